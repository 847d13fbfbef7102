# Run by CPack once the Debian package is made: its -dbgsym package beside it, as Debian's tools make
# one (dh_strip, dh_gencontrol): the symbols deb_staging.cmake kept, found by build-id, the
# documentation folder a link to the game's, packed by dpkg-deb with the sources' time.
set(debug_root "${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_NAME}-dbgsym")
list(FILTER CPACK_PACKAGE_FILES INCLUDE REGEX "\\.deb$")
list(GET CPACK_PACKAGE_FILES 0 package)
foreach(field IN ITEMS Package Version Architecture Maintainer)
  execute_process(COMMAND dpkg-deb -f "${package}" ${field} OUTPUT_VARIABLE ${field}
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(GLOB_RECURSE debug_files RELATIVE "${debug_root}" "${debug_root}/usr/lib/debug/*.debug")
list(SORT debug_files)
if(NOT debug_files)
  message(FATAL_ERROR "no debug symbols were kept in ${debug_root}")
endif()
file(MAKE_DIRECTORY "${debug_root}/usr/share/doc" "${debug_root}/DEBIAN")
file(CREATE_LINK ${Package} "${debug_root}/usr/share/doc/${Package}-dbgsym" SYMBOLIC)
# Installed-Size as dpkg-gencontrol counts it: kB per file, rounded up, and one per folder and link.
set(md5sums "")
set(build_ids "")
set(kilobytes 0)
foreach(file IN LISTS debug_files)
  file(MD5 "${debug_root}/${file}" sum)
  string(APPEND md5sums "${sum}  ${file}\n")
  string(REGEX REPLACE "^.*/([0-9a-f][0-9a-f])/([0-9a-f]+)\\.debug$" "\\1\\2" id "${file}")
  list(APPEND build_ids ${id})
  file(SIZE "${debug_root}/${file}" bytes)
  math(EXPR kilobytes "${kilobytes} + (${bytes} + 1023) / 1024")
endforeach()
file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${debug_root}" "${debug_root}/usr/*")
list(LENGTH entries entry_count)
list(LENGTH debug_files file_count)
math(EXPR kilobytes "${kilobytes} + ${entry_count} - ${file_count}")
list(JOIN build_ids " " build_ids)
file(WRITE "${debug_root}/DEBIAN/control"
     "Package: ${Package}-dbgsym\n"
     "Source: ${Package}\n"
     "Version: ${Version}\n"
     "Auto-Built-Package: debug-symbols\n"
     "Architecture: ${Architecture}\n"
     "Maintainer: ${Maintainer}\n"
     "Installed-Size: ${kilobytes}\n"
     "Depends: ${Package} (= ${Version})\n"
     "Section: debug\n"
     "Priority: optional\n"
     "Description: debug symbols for ${Package}\n"
     "Build-Ids: ${build_ids}\n")
file(WRITE "${debug_root}/DEBIAN/md5sums" "${md5sums}")
# Modes as Debian's tools give them, whatever the builder's umask: folders 0755, the debug files (data,
# though objcopy gives them the executable's mode) and the control files 0644.
execute_process(COMMAND find "${debug_root}" -type d -exec chmod 0755 {} + COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND find "${debug_root}" -type f -exec chmod 0644 {} + COMMAND_ERROR_IS_FATAL ANY)
# Every member at the sources' time (dpkg-deb takes only newer times back to it).
execute_process(COMMAND find "${debug_root}" -exec touch -h -d @$ENV{SOURCE_DATE_EPOCH} {} +
                COMMAND_ERROR_IS_FATAL ANY)
# Where cpack puts the package (-B, else the build folder).
set(debug_package "${CPACK_PACKAGE_DIRECTORY}/${Package}-dbgsym_${Version}_${Architecture}.ddeb")
execute_process(COMMAND dpkg-deb --root-owner-group -Zxz --build "${debug_root}" "${debug_package}"
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "Package: ${debug_package} generated, the symbols of ${Package}")
