# Run by CPack once the Debian package is made: the modes of its three ar members (debian-binary and the
# two tar archives) are those of CPack's temporary files, which follow the builder's umask (0664 at
# 002); they are set to 0644, as dpkg-deb writes them. Each header is 60 bytes after the 8 of the
# archive's magic: name 16, time 12, owner 6, group 6, mode 8, size 10, then the member padded to even.
list(FILTER CPACK_PACKAGE_FILES INCLUDE REGEX "\\.deb$")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  execute_process(
    COMMAND perl -e [[
      open(my $f, '+<:raw', $ARGV[0]) or die "$ARGV[0]: $!\n";
      my $magic;
      read($f, $magic, 8) == 8 && $magic eq "!<arch>\n" or die "$ARGV[0]: not an ar archive\n";
      my $head;
      for (my $at = 8; read($f, $head, 60) == 60; ) {
        my $size = substr($head, 48, 10) + 0;
        seek($f, $at + 40, 0); print $f sprintf('%-8s', '100644');
        $at += 60 + $size + ($size % 2);
        seek($f, $at, 0);
      }
      close($f) or die "$ARGV[0]: $!\n";]] "${package}"
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
