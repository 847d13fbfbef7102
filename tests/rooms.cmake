# The tests' rooms. Every test is in exactly one: it carries the room as its label and begins its name
# with it and a dot, so that `ctest -L display` and `ctest -R '^display\.'` run the same tests
# (support.EveryTestHasOneRoom checks every test). A folder tests/<room>/ registers its tests in that
# room; ROOM names another (the desktop and sound-server tests live in tests/app/, the tree's own
# checks in tests/). The fuzz preset's targets are the room fuzz (fuzz/CMakeLists.txt).
set(TESSALY_TEST_ROOMS
    game display audio app platform tools install  # tests/<room>/: a library and what it reaches
    desktop       # the real game under window managers and a panel of the test's own
    sound-server  # the real game with a PulseAudio daemon of the test's own
    fuzz          # the libFuzzer targets, in the fuzz preset's build alone
    layers        # the include rules and the game's symbols, checked on the whole tree
    docs          # CONTRIBUTING's walks
    support       # the tests' own machinery: the hang report, the X servers' range, this room check
)

# tessaly_test_room(<variable> <room or "">): the room given, else the folder's under tests/.
function(tessaly_test_room variable room)
  if(room STREQUAL "")
    cmake_path(RELATIVE_PATH CMAKE_CURRENT_SOURCE_DIR BASE_DIRECTORY ${PROJECT_SOURCE_DIR}/tests
               OUTPUT_VARIABLE folder)
    string(REGEX REPLACE "/.*" "" room "${folder}")
  endif()
  if(NOT room IN_LIST TESSALY_TEST_ROOMS)
    message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}: \"${room}\" is no room of TESSALY_TEST_ROOMS (tests/rooms.cmake)")
  endif()
  set(${variable} ${room} PARENT_SCOPE)
endfunction()

# tessaly_discover_tests(<target> [ROOM <room>] [TEST_PREFIX <prefix>] [PROPERTIES ...] ...):
# gtest_discover_tests, each test named <room>.<prefix><suite>.<test> and labelled <room>; the other
# arguments are gtest_discover_tests' own.
function(tessaly_discover_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "ROOM;TEST_PREFIX" "PROPERTIES")
  tessaly_test_room(room "${arg_ROOM}")
  gtest_discover_tests(${target} TEST_PREFIX "${room}.${arg_TEST_PREFIX}" ${arg_UNPARSED_ARGUMENTS}
                       PROPERTIES LABELS ${room} ${arg_PROPERTIES})
endfunction()

# tessaly_add_test(NAME <name> [ROOM <room>] COMMAND ... [PROPERTIES ...]): add_test as <room>.<name>,
# labelled <room>, with the properties given.
function(tessaly_add_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;ROOM" "PROPERTIES")
  tessaly_test_room(room "${arg_ROOM}")
  add_test(NAME ${room}.${arg_NAME} ${arg_UNPARSED_ARGUMENTS})
  set_tests_properties(${room}.${arg_NAME} PROPERTIES LABELS ${room} ${arg_PROPERTIES})
endfunction()
