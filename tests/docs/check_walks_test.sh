#!/bin/sh
# The walk check itself: each row is a one-line guide and whether tests/docs/check_walks.sh must accept it
# (pass) against the real tree or name its step (fail).
# Usage: tests/docs/check_walks_test.sh path/to/check_walks.sh SOURCE-ROOT
set -u

check="$1" root="$2"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/tessaly-walks.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT INT TERM

failures=0
row() {  # row NAME EXPECTED LINE
  name="$1" expected="$2" line="$3"
  printf '# A guide\n%s\n' "$line" > "$scratch/guide.md"
  if output="$(sh "$check" "$scratch/guide.md" "$root" 2>&1)"; then got=pass; else got=fail; fi
  if [ "$got" != "$expected" ]; then
    echo "FAIL $name: expected $expected, got $got: $output"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

row "a free function where it is defined"    pass '`app/main_loop.cpp:RunGame` starts it.'
row "a member defined in its .cpp"           pass 'Then `game/board.cpp:Board::Swap`.'
row "a member declared in its header"        pass 'Then `game/board.h:Board::Swap`.'
row "a constructor"                          pass '`display/selection_mark.cpp:SelectionMark::SelectionMark`'
row "a member of another type's header"     fail 'Then `game/board.h:GameState::Swap`.'
row "a misspelt function"                    fail 'Then `app/main_loop.cpp:RunFrames`.'
row "a function of another file"             fail 'Then `app/window_proc.cpp:RunFrame`.'
row "a member of another type"               fail 'Then `game/board.cpp:GameState::Swap`.'
row "a file that is not there"               fail 'Then `app/main_loop2.cpp:RunFrame`.'
row "a name that only begins a longer one"   fail 'Then `app/main_loop.cpp:Run`.'
row "a step with a space in it"              fail 'Then `app/main_loop.cpp:Run Frame`.'
row "a guide without steps"                  fail 'Nothing to walk.'
row "one wrong step among right ones"        fail '`app/main_loop.cpp:RunGame` → `app/main_loop.cpp:ShowStilFrame`'

if [ "$failures" -ne 0 ]; then
  echo "$failures row(s) failed"
  exit 1
fi
