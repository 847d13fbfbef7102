#!/bin/sh
# The layer check itself: on a small tree of the five library folders, each row adds one file with
# one include and says whether scripts/check-layers must accept it (pass) or name it (fail); the rule a
# breach is named by must be one that `check-layers --rules` prints.
# Usage: tests/layers/check_layers_test.sh path/to/scripts/check-layers
set -u

check="$1"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/tessaly-layers.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT INT TERM

rules="$(sh "$check" --rules)"

failures=0
row() {  # row NAME EXPECTED FILE LINE [missing]: a quoted header is made in the tree unless "missing"
  name="$1" expected="$2" file="$3" line="$4" made="${5:-}"
  rm -rf "$scratch/tree"
  for layer in geometry game platform display audio app; do
    mkdir -p "$scratch/tree/$layer"
    printf '#include <cstdint>\n' > "$scratch/tree/$layer/clean.h"
  done
  mkdir -p "$(dirname "$scratch/tree/$file")"
  printf '// a row\n%s\n' "$line" > "$scratch/tree/$file"
  quoted=$(printf '%s' "$line" | sed -n 's/.*"\(.*\)".*/\1/p')
  if [ -n "$quoted" ] && [ "$made" != missing ]; then
    case "$quoted" in
      */*) header="$scratch/tree/$quoted" ;;
      *) header="$scratch/tree/$(dirname "$file")/$quoted" ;;
    esac
    case "$quoted" in ../*) header="$scratch/tree/$(dirname "$file")/$quoted" ;; esac
    mkdir -p "$(dirname "$header")"
    : > "$header"
  fi
  if output="$(sh "$check" "$scratch/tree" 2>&1)"; then got=pass; else got=fail; fi
  if [ "$got" != "$expected" ]; then
    echo "FAIL $name: expected $expected, got $got: $output"
    failures=$((failures + 1))
  elif [ "$got" = fail ] && ! printf '%s' "$output" | grep -q "$file:2: includes"; then
    echo "FAIL $name: the breach is not named as $file:2: $output"
    failures=$((failures + 1))
  elif [ "$got" = fail ] && ! printf '%s\n' "$rules" | grep -qxF "  $(printf '%s' "$output" | sed 's/^[^:]*: [^:]*:[0-9]*: includes [^:]*: //')"; then
    echo "FAIL $name: the rule it names is not among those --rules prints: $output"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

row "game: the standard library"            pass game/rules.cpp     '#include <vector>'
row "game: its own folder, by short name"   pass game/rules.cpp     '#include "board.h"'
row "game: a platform header"               fail game/rules.h       '#include "platform/system/clock.h"'
row "game: SDL"                             fail game/rules.h       '#include <SDL.h>'
row "game: a C header"                      fail game/rules.cpp     '#include <stdint.h>'
row "platform: SDL"                         pass platform/x.cpp     '#include <SDL.h>'
row "platform/screen: the screen layout"    fail platform/screen/x.h   '#include "game/screen_layout.h"'
row "platform/screen: the compose scale"    fail platform/screen/x.cpp '#include "game/compose_scale.h"'
row "platform/screen: the mapping rule"     fail platform/screen/x.h   '#include "game/screen_scale.h"'
row "platform/screen: the geometry"         pass platform/screen/x.h   '#include "geometry/screen_scale.h"'
row "platform/system: the geometry"         pass platform/system/x.h   '#include "geometry/screen_size.h"'
row "game: the geometry"                    pass game/x.h              '#include "geometry/screen_size.h"'
row "display: the geometry"                 pass display/x.cpp         '#include "geometry/compose_scale.h"'
row "geometry: the standard library"        pass geometry/x.h          '#include <cstdint>'
row "geometry: its own folder"              pass geometry/x.h          '#include "screen_size.h"'
row "geometry: the game"                    fail geometry/x.h          '#include "game/screen_layout.h"'
row "geometry: the platform"                fail geometry/x.h          '#include "platform/screen/surface.h"'
row "geometry: SDL"                         fail geometry/x.h          '#include <SDL.h>'
row "geometry: a C header"                  fail geometry/x.h          '#include <stdint.h>'
row "platform/screen: the file table"       fail platform/screen/x.cpp '#include "game/game_files.h"'
row "platform/system: the file table"       fail platform/system/x.h   '#include "game/game_files.h"'
row "platform/sound: the board"             fail platform/sound/x.cpp  '#include "game/board.h"'
row "platform top: the screen layout"       fail platform/x.h          '#include "game/screen_layout.h"'
row "platform/sound: game through .."       fail platform/sound/x.cpp  '#include "../../game/game_state.h"'
row "platform: audio"                       fail platform/x.cpp     '#include "audio/audio.h"'
row "platform: app"                         fail platform/x.cpp     '#include "app/main_loop.h"'
row "display: game and platform"            pass display/x.cpp      '#include "platform/screen/surface.h"'
row "display: a private platform header"   fail display/x.cpp      '#include "platform/screen/window_internal.h"'
row "app: the test doors"                   fail app/x.cpp          '#include "platform/test_doors.h"'
row "platform: its own private header"      pass platform/x.cpp     '#include "platform/screen/present_internal.h"'
row "display: app"                          fail display/x.cpp      '#include "app/main_loop.h"'
row "display: app through .."               fail display/x.cpp      '#include "../app/main_loop.h"'
row "display: GStreamer"                    fail display/x.cpp      '#include <gst/gst.h>'
row "audio: display"                        fail audio/x.cpp        '#include "display/hud.h"'
row "audio: SDL_mixer, spaced out"          fail audio/x.cpp        '  #  include <SDL_mixer.h>'
row "audio: fontconfig"                     fail audio/x.h          '#include <fontconfig/fontconfig.h>'
row "app: every layer"                      pass app/x.cpp          '#include "display/hud.h"'
row "app: a system header in quotes"       fail app/x.cpp          '#include "unistd.h"' missing
row "display: SDL in quotes"                fail display/x.cpp      '#include "SDL.h"' missing
row "app: unistd.h"                         fail app/x.cpp          '#include <unistd.h>'
row "app: sys/stat.h"                       fail app/x.cpp          '#include <sys/stat.h>'
row "app: the best-score file, no exception" fail app/best_score_file.cpp '#include <fcntl.h>'
row "app: the C library's option parser"    pass app/command_line.cpp '#include <getopt.h>'
row "platform/screen: the system side"      pass platform/screen/x.cpp '#include "platform/system/clock.h"'
row "platform/sound: the system side"       pass platform/sound/x.cpp  '#include "platform/system/regular_file.h"'
row "platform/screen: the sound side"       pass platform/screen/x.cpp '#include "platform/sound/sound.h"'
row "platform/system: the doors' state"     pass platform/system/x.cpp '#include "platform/test_doors_internal.h"'
row "platform/system: the screen side"      fail platform/system/x.cpp '#include "platform/screen/window.h"'
row "platform/system: the sound side"       fail platform/system/x.h   '#include "platform/sound/music.h"'
row "platform/system: screen through .."    fail platform/system/x.cpp '#include "../screen/window_internal.h"'
row "platform/sound: the screen side"       fail platform/sound/x.cpp  '#include "platform/screen/surface.h"'
row "platform top: every side"              pass platform/x.cpp        '#include "platform/screen/window_internal.h"'

if [ "$failures" -ne 0 ]; then
  echo "$failures row(s) failed"
  exit 1
fi
