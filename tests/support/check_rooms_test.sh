#!/bin/sh
# The room check itself: each row is a listing of one or two tests, as `ctest --show-only=json-v1`
# prints it, and says whether tests/support/check_rooms.cmake must accept it (pass) or name the test
# with the fault (fail).
# Usage: tests/support/check_rooms_test.sh path/to/cmake path/to/check_rooms.cmake
set -u

cmake="$1"
check="$2"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/tessaly-rooms.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT INT TERM

test_entry() {  # test_entry NAME LABELS-JSON-ARRAY (empty: no LABELS property)
  if [ -n "$2" ]; then
    printf '{"name": "%s", "properties": [{"name": "TIMEOUT", "value": 60}, {"name": "LABELS", "value": %s}]}' "$1" "$2"
  else
    printf '{"name": "%s", "properties": [{"name": "TIMEOUT", "value": 60}]}' "$1"
  fi
}

failures=0
row() {  # row NAME EXPECTED WHAT-THE-FAULT-SAYS TESTS-JSON
  name="$1" expected="$2" says="$3"
  printf '{"kind": "ctestInfo", "tests": [%s]}' "$4" > "$scratch/tests.json"
  if output="$("$cmake" -DROOMS="game;display;sound-server" -DTESTS="$scratch/tests.json" -P "$check" 2>&1)"; then
    got=pass
  else
    got=fail
  fi
  if [ "$got" != "$expected" ]; then
    echo "FAIL $name: expected $expected, got $got: $output"
    failures=$((failures + 1))
  elif [ -n "$says" ] && ! printf '%s' "$output" | grep -qF "$says"; then
    echo "FAIL $name: the fault is not told as \"$says\": $output"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

row "one room, named for it"            pass "" "$(test_entry display.Frame.Shown '["display"]')"
row "a room with a dash"                pass "" "$(test_entry sound-server.Pulse.Plays '["sound-server"]')"
row "a room and a label that is none"   pass "" "$(test_entry game.Board.Swap '["slow", "game"]')"
row "no labels at all"                  fail "game.Board.Swap: no room" "$(test_entry game.Board.Swap '')"
row "only a label that is no room"      fail "Board.Swap: no room (labels: slow)" "$(test_entry Board.Swap '["slow"]')"
row "two rooms"                         fail "display.Frame: 2 rooms (labels: display, game)" \
    "$(test_entry display.Frame '["display", "game"]')"
row "a bare name"                       fail "BoardSwap: in room game, but its name does not begin with \"game.\"" \
    "$(test_entry BoardSwap '["game"]')"
row "named for another room"            fail "display.Board: in room game" "$(test_entry display.Board '["game"]')"
row "the room without its dot"          fail "gameBoard: in room game" "$(test_entry gameBoard '["game"]')"
row "the good one beside a fault"       fail "1 of 2 tests" \
    "$(test_entry game.Board '["game"]'), $(test_entry Refill '["game"]')"
row "not a listing"                     fail "not a ctest listing" "oops"

[ "$failures" -eq 0 ]
