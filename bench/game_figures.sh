#!/bin/sh
# The real game against the floor program (../shared/floor/floor.c, compiled here from that path: what
# an ideal frame costs) and a reference (a plain SDL program drawing a 1024 x 768 picture into its
# window's own surface every 25 ms, bench/reference_presenter.cpp), each under an Xvfb of its own, in
# interleaved rounds on 1024 x 768, 1920 x 1080 and 3840 x 2160 screens. CPU is of the process and of
# its X server together (from /proc/PID/stat), % of one core or ms per frame:
#   the opening zoom from the first frame to the board at rest, per frame shown (bench/present_counter)
#                                                                            against the floor's zoom
#   idle on the board, 10 s                                                  against the floor's idle
#   active play: a scoring move every 1.5 s read off the screen, 10 s        against the floor's vanish
#   the results screen, 5 s
# (the game's main thread, where every frame is drawn and sent, with the server; and the whole process,
# its music decoding and sound mixing threads too, beside it),
# and memory (peak VmHWM, also against the reference presenting through a texture, the memory goal's;
# private, in play and on the results screen), the time to the first frame
# (the game: from closing its box; the reference: from its start) read with a 1 x 1 image a millisecond
# (bench/first_frame_probe.cpp), and the pace of one vanishing run on the real clock
# (bench/bench_vanish_pacing.cpp). Prints the medians and the ratios with their goals.
# Usage: bench/game_figures.sh [build dir]   (default build/release; ROUNDS=3
#        SIZES="1024x768 1920x1080 3840x2160"; FLOOR_SOURCE, default ../shared/floor/floor.c of the checkout)
set -eu
build="$(cd "${1:-build/release}" && pwd)"
rounds="${ROUNDS:-3}"
sizes="${SIZES:-1024x768 1920x1080 3840x2160}"
checkout="$(cd "$(dirname "$0")/.." && pwd)"
. "$checkout/bench/x_server.sh"
floor_source="${FLOOR_SOURCE:-$checkout/../shared/floor/floor.c}"
probe="$build/bench/first_frame_probe"
driver="$build/bench/play_driver"
pacing="$build/bench/bench_vanish_pacing"
reference="$build/bench/reference_presenter"
counter="$build/bench/present_counter"
game="$build/app/tessaly"
for program in "$probe" "$driver" "$pacing" "$reference" "$counter" "$game"; do
  [ -x "$program" ] || { echo "game_figures: $program is missing (scripts/setup test, then cmake --build --preset release)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'stop; rm -rf "$work"' EXIT
[ -r "$floor_source" ] || { echo "game_figures: no floor program at $floor_source (FLOOR_SOURCE)" >&2; exit 1; }
cc -O2 -o "$work/floor" "$floor_source" -lX11 -lXext || { echo "game_figures: the floor program did not build" >&2; exit 1; }
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY

hz=$(getconf CLK_TCK)
# The main thread (every frame is drawn and presented there) and the X server: what the floor does.
both() { echo $(($(ticks "$pid/task/$pid") + $(ticks "$xvfb"))); }
# The whole process (its music and sound threads too) and the X server.
all() { echo $(($(ticks "$pid") + $(ticks "$xvfb"))); }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# Private: pages no other process maps. Its clean part is library code no other program running has
# mapped, so it falls when another program of the same libraries runs; the dirty part is the process's own.
private_mb() { awk '/^Private_(Clean|Dirty):/ {s += $2} END {printf "%.1f", s / 1024}' "/proc/$1/smaps_rollup"; }
dirty_mb() { awk '/^Private_Dirty:/ {s += $2} END {printf "%.1f", s / 1024}' "/proc/$1/smaps_rollup"; }
percent() { awk -v t="$1" -v ms="$2" -v hz="$hz" 'BEGIN {printf "%.2f", 100 * t / hz / (ms / 1000)}'; }
per_frame_ms() { awk -v t="$1" -v n="$2" -v hz="$hz" 'BEGIN {printf "%.2f", 1000 * t / hz / n}'; }


# CPU % of the main thread and the server over the next $1 seconds; with `all` second, of the whole
# process and the server too.
idle_percent() {
  t0=$(both)
  a0=$(all)
  m0=$(now_ms)
  sleep "$1"
  t=$(($(both) - t0))
  a=$(($(all) - a0))
  ms=$(($(now_ms) - m0))
  if [ "${2:-}" = all ]; then echo "$(percent "$t" "$ms") $(percent "$a" "$ms")"; else percent "$t" "$ms"; fi
}

# first-frame-ms idle-% peak-MB private-MB private-dirty-MB
run_reference() {
  start_x "$1"
  "$probe" 20 300 >"$work/first" &
  waiting=$!
  "$reference" 2>/dev/null &
  pid=$!
  wait "$waiting"
  sleep 2
  cpu=$(idle_percent 10)
  echo "$(cat "$work/first") $cpu $(peak_mb "$pid") $(private_mb "$pid") $(dirty_mb "$pid")"
  stop
}

# The floor's frames over 10 s, after a second to settle: mode, then % of a core (zoom: ms per frame of
# its 12 ms period).
run_floor() {
  start_x "$1"
  "$work/floor" "$2" 13 >/dev/null &
  pid=$!
  sleep 1
  t0=$(both)
  m0=$(now_ms)
  sleep 10
  t=$(($(both) - t0))
  ms=$(($(now_ms) - m0))
  if [ "$2" = zoom ]; then echo "$(per_frame_ms "$t" $((ms / 12)))"; else echo "$(percent "$t" "$ms")"; fi
  stop
}

# first-frame-ms zoom-ms-per-frame zoom-ms idle-% private-play-MB active-% moves results-% peak-MB
# private-results-MB dirty-play-MB dirty-results-MB idle-all-% active-all-% zoom-frames-sent
# zoom-ms-per-step
run_game() {
  start_x "$1"
  start_game "$game"
  "$probe" 20 300 >"$work/first"
  # The opening zoom: 100 steps growing, 100 shrinking, then the board at rest. A frame that overran its
  # pause makes the steps it overran go undrawn, so its cost is per frame the board showed (counted from
  # the server's damage reports over the zoom's 2 s), and per step beside it.
  "$counter" "$(xwininfo -root | awk '/Window id:/ {print $4}')" 2100 >"$work/sent" &
  counting=$!
  t0=$(both)
  "$driver" still 30000 >"$work/zoom"
  zoom_ticks=$(($(both) - t0))
  wait "$counting"
  sent=$(sed 's/frames=\([0-9]*\).*/\1/' "$work/sent")
  zoom=$(per_frame_ms "$zoom_ticks" "$sent")
  zoom_step=$(per_frame_ms "$zoom_ticks" 200)
  sleep 2
  set -- $(idle_percent 10 all)
  idle=$1
  idle_all=$2
  private_play=$(private_mb "$pid")
  dirty_play=$(dirty_mb "$pid")
  t0=$(both)
  a0=$(all)
  m0=$(now_ms)
  "$driver" play 10 1500 >"$work/moves"
  ms=$(($(now_ms) - m0))
  active=$(percent $(($(both) - t0)) "$ms")
  active_all=$(percent $(($(all) - a0)) "$ms")
  moves=$(sed 's/moves=\([0-9]*\).*/\1/' "$work/moves")
  sleep 2  # the last move's cascade
  xdotool key q 2>/dev/null
  sleep 1
  results=$(idle_percent 5)
  echo "$(cat "$work/first") $zoom $(cat "$work/zoom") $idle $private_play $active $moves $results" \
    "$(peak_mb "$pid") $(private_mb "$pid") $dirty_play $(dirty_mb "$pid") $idle_all $active_all $sent $zoom_step"
  stop
}

run_pacing() {
  start_x "$1"
  rm -rf "$work/xdg"
  mkdir -p "$work/xdg"
  XDG_DATA_HOME="$work/xdg" TESSALY_DATA_DIR="$build/share/tessaly" "$pacing" 5 2>/dev/null | tail -1
  stop
}

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
column() { awk -v c="$1" '{print $c}' "$2" | median; }
# name, game figure, other figure, goal ratio (empty: none)
row() {
  awk -v n="$1" -v g="$2" -v r="$3" -v goal="$4" 'BEGIN {
    ratio = r > 0 ? g / r : 0
    verdict = goal == "" ? "" : sprintf("<= %s: %s", goal, ratio <= goal ? "met" : "MISSED")
    printf "  %-46s %9s %9s %8.3f   %s\n", n, g, r, ratio, verdict }'
}

echo "machine: $(nproc) cores; $rounds interleaved rounds per screen, medians"
echo "CPU: the game's main thread (its frames) + X server, unless with the music's threads; reference and floor: all"
for size in $sizes; do
  for kind in reference texture game idle vanish zoom; do : >"$work/$kind.$size"; done
  round=1
  while [ "$round" -le "$rounds" ]; do
    run_reference "$size" >>"$work/reference.$size"
    texture_reference_peak "$reference" "$size" >>"$work/texture.$size"
    run_game "$size" >>"$work/game.$size"
    for mode in idle vanish zoom; do run_floor "$size" "$mode" >>"$work/$mode.$size"; done
    round=$((round + 1))
  done
  g="$work/game.$size"
  r="$work/reference.$size"
  echo
  echo "screen $size"
  printf '  %-46s %9s %9s %8s   %s\n' "" game floor ratio goal
  row "idle on the board, % of a core" "$(column 4 "$g")" "$(column 1 "$work/idle.$size")" 1.3
  row "active play (floor: vanish), % of a core" "$(column 6 "$g")" "$(column 1 "$work/vanish.$size")" 1.5
  row "opening zoom, ms of CPU per frame shown" "$(column 2 "$g")" "$(column 1 "$work/zoom.$size")" 1.3
  row "  per step of its 200 (undrawn ones too)" "$(column 16 "$g")" "$(column 1 "$work/zoom.$size")" ""
  row "results screen (floor: idle), % of a core" "$(column 8 "$g")" "$(column 1 "$work/idle.$size")" ""
  row "idle with the music's threads, % of a core" "$(column 13 "$g")" "$(column 1 "$work/idle.$size")" ""
  row "active with the music's threads, % of a core" "$(column 14 "$g")" "$(column 1 "$work/vanish.$size")" ""
  printf '  %-46s %9s %9s %8s   %s\n' "" game reference ratio goal
  row "idle, % of a core" "$(column 4 "$g")" "$(column 2 "$r")" ""
  row "peak memory (VmHWM), MB" "$(column 9 "$g")" "$(column 3 "$r")" ""
  row "  against the reference through a texture" "$(column 9 "$g")" "$(column 1 "$work/texture.$size")" 2
  row "private memory in play, MB" "$(column 5 "$g")" "$(column 4 "$r")" ""
  row "private memory on the results screen, MB" "$(column 10 "$g")" "$(column 4 "$r")" ""
  row "  of it dirty in play, MB" "$(column 11 "$g")" "$(column 5 "$r")" ""
  row "  of it dirty on the results screen, MB" "$(column 12 "$g")" "$(column 5 "$r")" ""
  row "to the first frame, ms (game: box closed)" "$(column 1 "$g")" "$(column 1 "$r")" 0.8
  printf '  %-46s %9s %9s\n' "board at rest after the first frame, ms" "$(column 3 "$g")" "(2000 at no cost)"
  printf '  %-46s %9s\n' "scoring moves made in 10 s of active play" "$(column 7 "$g")"
  printf '  %-46s %9s %9s\n' "zoom frames the board showed" "$(column 15 "$g")" "(of 200 steps)"
  private=$(awk '{print ($5 > $10 ? $5 : $10)}' "$g" | median)
  dirty=$(awk '{print ($11 > $12 ? $11 : $12)}' "$g" | median)
  awk -v p="$private" -v d="$dirty" 'BEGIN {
    printf "  %-46s %9s   <= 20 MB: %s\n", "private memory, larger of the two, MB", p, p <= 20 ? "met" : "MISSED"
    printf "  %-46s %9s   <= 20 MB: %s\n", "  of it dirty, larger of the two, MB", d, d <= 20 ? "met" : "MISSED" }'
  echo "  pacing: $(run_pacing "$size")"
done
grep -m1 'presenting' "$work/game.log" | sed 's/^/game: /' || true
