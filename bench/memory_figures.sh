#!/bin/sh
# The game's memory on each screen against the reference (bench/reference_presenter.cpp, a plain SDL
# program drawing into its window's own surface, and the same through the software renderer's texture,
# the peak goal's reference), each under an Xvfb of its own, in interleaved rounds; with several build
# folders their games take turns in every round, so a before and an after are measured in the same run.
# For each screen and build: the letterbox scale s, what the game must hold at s (its pictures made at s:
# the background or the results picture in its place, the mark, the gems and their copies prepared at the
# cells' sizes, and the font's glyphs (bench/font_bytes.cpp); and its one frame, the window's own surface,
# on which it draws), the peak (VmHWM) and private memory in play and on the results screen; then how far
# the peak grew from the first screen against what the pictures and frames grew.
# Usage: bench/memory_figures.sh [build dir ...]   (default build/release; ROUNDS=3,
#        SIZES="1024x768 1920x1080 3840x2160"; the first size is the one growth is counted from)
set -eu
[ $# -gt 0 ] || set -- build/release
rounds="${ROUNDS:-3}"
sizes="${SIZES:-1024x768 1920x1080 3840x2160}"
checkout="$(cd "$(dirname "$0")/.." && pwd)"
. "$checkout/bench/x_server.sh"
builds=""
for b in "$@"; do
  b="$(cd "$b" && pwd)"
  for program in bench/first_frame_probe bench/play_driver bench/reference_presenter bench/font_bytes app/tessaly; do
    [ -x "$b/$program" ] || { echo "memory_figures: $b/$program is missing" >&2; exit 1; }
  done
  builds="$builds $b"
done
reference="$1/bench/reference_presenter"
work=$(mktemp -d)
trap 'stop; rm -rf "$work"' EXIT
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY

# Private: pages no other process maps. Its clean part is library code no other program running maps
# (it falls while another program of the same libraries runs); the dirty part is the process's own.
private_mb() { awk '/^Private_(Clean|Dirty):/ {s += $2} END {printf "%.1f", s / 1024}' "/proc/$1/smaps_rollup"; }
dirty_mb() { awk '/^Private_Dirty:/ {s += $2} END {printf "%.1f", s / 1024}' "/proc/$1/smaps_rollup"; }
# What the resident pages are made of: "own-MB library-MB", the process's own (its heap, its other
# anonymous pages and the shared images it made) and the pages of library files mapped in. At the end
# of a run the resident size is the peak (the pictures and frames are held to the last), so this is the
# peak's make-up; where it is not, the lines below say so.
own_mb() { awk '/^RssAnon:|^RssShmem:/ {s += $2} END {printf "%.1f", s / 1024}' "/proc/$1/status"; }
library_mb() { awk '/^RssFile:/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }
resident_mb() { awk '/^VmRSS:/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }

# What the game holds on a WxH screen: "s pictures-MB frames-MB": every picture made for the window's
# scale s and the font (bench/font_bytes.cpp), and the one frame, the window's own surface.
held_mb() {
  w=${1%x*}
  h=${1#*x}
  set -- $("$2/bench/font_bytes" "$1")  # s and the bytes, by the game's own rule
  awk -v s="$1" -v p="$2" -v w="$w" -v h="$h" 'BEGIN { printf "%s %.1f %.1f\n", s, p / 1048576, w * h * 4 / 1048576 }'
}

run_reference() {
  start_x "$1"
  "$reference" 2>/dev/null &
  pid=$!
  sleep 3
  echo "$(peak_mb "$pid") $(private_mb "$pid")"
  stop
}

# peak-MB private-play-MB private-results-MB dirty-play-MB dirty-results-MB own-MB library-MB resident-MB
run_game() {
  start_x "$1"
  start_game "$2/app/tessaly"
  "$2/bench/first_frame_probe" 20 300 >/dev/null
  # A board that did not come to rest in time (a loaded machine) is still measured, without the play.
  if "$2/bench/play_driver" still 60000 >/dev/null; then "$2/bench/play_driver" play 5 1500 >/dev/null; fi
  sleep 2  # the last move's cascade
  private_play=$(private_mb "$pid")
  dirty_play=$(dirty_mb "$pid")
  xdotool key q 2>/dev/null
  sleep 2
  echo "$(peak_mb "$pid") $private_play $(private_mb "$pid") $dirty_play $(dirty_mb "$pid")" \
    "$(own_mb "$pid") $(library_mb "$pid") $(resident_mb "$pid")"
  stop
}

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
column() { awk -v c="$1" '{print $c}' "$2" | median; }

echo "$rounds interleaved rounds per screen, medians; MB"
for size in $sizes; do
  : >"$work/reference.$size"
  : >"$work/texture.$size"
  n=0
  for b in $builds; do n=$((n + 1)); : >"$work/game.$n.$size"; done
  round=1
  while [ "$round" -le "$rounds" ]; do
    run_reference "$size" >>"$work/reference.$size"
    texture_reference_peak "$reference" "$size" >>"$work/texture.$size"
    n=0
    for b in $builds; do
      n=$((n + 1))
      run_game "$size" "$b" >>"$work/game.$n.$size"
    done
    round=$((round + 1))
  done
  echo
  echo "screen $size: reference peak $(column 1 "$work/reference.$size"), private $(column 2 "$work/reference.$size");" \
    "through a texture, peak $(column 1 "$work/texture.$size")"
  n=0
  for b in $builds; do
    n=$((n + 1))
    set -- $(held_mb "$size" "$b")
    scale=$1
    pictures=$2
    frames=$3
    g="$work/game.$n.$size"
    peak=$(column 1 "$g")
    own=$(column 6 "$g")
    library=$(column 7 "$g")
    if [ "$size" = "${sizes%% *}" ]; then echo "$pictures $frames $peak $own $library" >"$work/base.$n"; fi
    awk -v b="$b" -v s="$scale" -v p="$pictures" -v f="$frames" -v peak="$peak" -v play="$(column 2 "$g")" \
      -v results="$(column 3 "$g")" \
      -v dplay="$(column 4 "$g")" -v dresults="$(column 5 "$g")" -v ref="$(column 1 "$work/reference.$size")" -v tex="$(column 1 "$work/texture.$size")" -v base="$(cat "$work/base.$n")" \
      -v own="$own" -v library="$library" -v resident="$(column 8 "$g")" 'BEGIN {
      split(base, o, " ")
      printf "  %s\n", b
      printf "    s=%s: pictures at s %6.1f, frame %6.1f; peak %6.1f = %.2f x reference, %.2f x through a texture (<= 2: %s)\n",
        s, p, f, peak, peak / ref, peak / tex, peak / tex <= 2 ? "met" : "MISSED"
      printf "    private in play %6.1f (dirty %.1f), on the results screen %6.1f (dirty %.1f)\n", play, dplay,
        results, dresults
      printf "    resident at the end %6.1f: its own pages %6.1f, library pages %6.1f%s\n", resident, own, library,
        resident < peak - 0.2 ? " (below the peak: the make-up is not the peak'"'"'s)" : ""
      if (p != o[1]) {
        held = p + f - o[1] - o[2]
        printf "    from the first screen: peak grew %6.1f, pictures and frames %6.1f (<=: %s)\n",
          peak - o[3], held, peak - o[3] <= held ? "met" : "MISSED"
        printf "      of it own pages %6.1f (%+.1f beside the pictures and frames), library pages %+.1f\n",
          own - o[4], own - o[4] - held, library - o[5]
      } }'
  done
done
