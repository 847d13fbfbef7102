# Run by CPack before the Debian package is made: Debian keeps games in /usr/games, not /usr/bin.
# The executable finds its data folder through ../share from either.
set(staging "${CPACK_TEMPORARY_DIRECTORY}/usr")
file(GLOB programs "${staging}/bin/*")
file(MAKE_DIRECTORY "${staging}/games")
foreach(program IN LISTS programs)
  get_filename_component(name "${program}" NAME)
  file(RENAME "${program}" "${staging}/games/${name}")
endforeach()
file(GLOB left "${staging}/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${staging}/bin")
endif()
