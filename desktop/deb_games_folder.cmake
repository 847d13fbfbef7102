# Run by CPack before the Debian package is made: Debian keeps games in /usr/games, not /usr/bin.
# The executable finds its data folder through ../share from either. Each is stripped as dh_strip
# strips an executable: its symbols, and the compilers' .comment and .note notes (lintian asks).
set(staging "${CPACK_TEMPORARY_DIRECTORY}/usr")
file(GLOB programs "${staging}/bin/*")
file(MAKE_DIRECTORY "${staging}/games")
foreach(program IN LISTS programs)
  get_filename_component(name "${program}" NAME)
  file(RENAME "${program}" "${staging}/games/${name}")
  execute_process(COMMAND "${CPACK_TESSALY_STRIP}" --remove-section=.comment --remove-section=.note
                          "${staging}/games/${name}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(GLOB left "${staging}/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${staging}/bin")
endif()
