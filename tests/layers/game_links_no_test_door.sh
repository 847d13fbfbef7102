#!/bin/sh
# The game's executable holds none of the test machinery: no function platform/test_doors.h declares,
# no state of the doors, and nothing of the check mode or of the window's read-back, which the tests
# link in through the seam (platform/seam.h).
# Usage: tests/layers/game_links_no_test_door.sh path/to/tessaly path/to/platform/test_doors.h
set -eu

game="$1"
doors="$2"
names=$(sed -n 's/^[A-Za-z][A-Za-z0-9_:<>* ]* \([A-Z][A-Za-z0-9]*\)(.*/\1/p' "$doors")
[ -n "$names" ] || { echo "no door found in $doors" >&2; exit 2; }
# What the check mode and the read-back are made of, by the words their names are built from.
machinery="testDoors FrameCheck ScreenCompareShown ScreenMismatch ReadBack"
symbols=$(nm --defined-only -C "$game")
# A stripped executable lists nothing, and would pass without a look: the game's own entry must show.
printf '%s\n' "$symbols" | grep -q " RunGame(" || { echo "no symbols to look at in $game" >&2; exit 2; }
found=0
for name in $names; do
  if printf '%s\n' "$symbols" | grep -q "[ :]$name("; then
    echo "the game links the test door $name"
    found=1
  fi
done
for word in $machinery; do
  hits=$(printf '%s\n' "$symbols" | grep "$word" || true)
  if [ -n "$hits" ]; then
    printf 'the game links test machinery (%s):\n%s\n' "$word" "$hits"
    found=1
  fi
done
[ "$found" -eq 0 ] && echo "none of $(echo $names | wc -w) test doors and no check or read-back is in $game"
exit "$found"
