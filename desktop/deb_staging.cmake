# Run by CPack on the staged files before the Debian package is made.
# Debian keeps games in /usr/games, not /usr/bin; the executable finds its data folder through ../share
# from either. Each executable is stripped as dh_strip strips one, the compilers' .comment and .note
# notes too (lintian asks), its symbols kept first in a file named for its build-id, which
# deb_debug_package.cmake packs as the -dbgsym package.
set(staging "${CPACK_TEMPORARY_DIRECTORY}/usr")
set(debug_root "${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_NAME}-dbgsym")
file(REMOVE_RECURSE "${debug_root}")
file(GLOB programs "${staging}/bin/*")
file(MAKE_DIRECTORY "${staging}/games")
foreach(program IN LISTS programs)
  get_filename_component(name "${program}" NAME)
  set(program "${staging}/games/${name}")
  file(RENAME "${staging}/bin/${name}" "${program}")
  execute_process(COMMAND env LC_ALL=C "${CPACK_TESSALY_READELF}" -n "${program}"
                  OUTPUT_VARIABLE notes COMMAND_ERROR_IS_FATAL ANY)
  if(NOT notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
    message(FATAL_ERROR "${program} has no build-id: its symbols could not be found by it")
  endif()
  set(debug_file "${debug_root}/usr/lib/debug/.build-id/${CMAKE_MATCH_1}/${CMAKE_MATCH_2}.debug")
  get_filename_component(debug_folder "${debug_file}" DIRECTORY)
  file(MAKE_DIRECTORY "${debug_folder}")
  execute_process(COMMAND "${CPACK_TESSALY_OBJCOPY}" --only-keep-debug --compress-debug-sections "${program}" "${debug_file}"
                  COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND "${CPACK_TESSALY_STRIP}" --remove-section=.comment --remove-section=.note "${program}"
                  COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND "${CPACK_TESSALY_OBJCOPY}" --add-gnu-debuglink=${debug_file} "${program}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(GLOB left "${staging}/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${staging}/bin")
endif()
# The changelog of a package with a Debian revision is changelog.Debian (lintian asks): this one is both
# the release notes and the packaging's.
set(doc "${staging}/share/doc/${CPACK_PACKAGE_NAME}")
if(EXISTS "${doc}/changelog.gz")
  file(RENAME "${doc}/changelog.gz" "${doc}/changelog.Debian.gz")
endif()
# The modes Debian's own tools give (dh_fixperms), whatever the builder's umask: folders and
# executables 0755, other files 0644 (the debug files' modes: deb_debug_package.cmake).
execute_process(COMMAND chmod -R u+rwX,go=rX,a-s "${CPACK_TEMPORARY_DIRECTORY}" COMMAND_ERROR_IS_FATAL ANY)
