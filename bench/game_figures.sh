#!/bin/sh
# The real game against a reference presenter (a plain SDL program presenting a 1024 x 768 texture every
# 25 ms with the library's software renderer, bench/reference_presenter.cpp) and against the floor
# program (../shared/floor/floor.c, compiled here from that path: what an ideal frame costs), each under
# an Xvfb of its own, in interleaved rounds on 1024 x 768, 1920 x 1080 and 3840 x 2160 screens: CPU of
# the process and of its X server over 10 s idle in play, peak and private memory, and the time to the
# first frame (the game: from closing its box; the reference: from its start), read with a 1 x 1 image a
# millisecond (bench/first_frame_probe.cpp). Prints the medians and the ratios game / reference and
# game / floor.
# Usage: bench/game_figures.sh [build dir]   (default build/release; ROUNDS=3
#        SIZES="1024x768 1920x1080 3840x2160"; FLOOR_SOURCE, default ../shared/floor/floor.c of the checkout)
set -eu
build="$(cd "${1:-build/release}" && pwd)"
rounds="${ROUNDS:-3}"
sizes="${SIZES:-1024x768 1920x1080 3840x2160}"
checkout="$(cd "$(dirname "$0")/.." && pwd)"
floor_source="${FLOOR_SOURCE:-$checkout/../shared/floor/floor.c}"
probe="$build/bench/first_frame_probe"
reference="$build/bench/reference_presenter"
game="$build/app/tessaly"
for program in "$probe" "$reference" "$game"; do
  [ -x "$program" ] || { echo "game_figures: $program is missing (cmake --build --preset release)" >&2; exit 1; }
done
work=$(mktemp -d)
pid=""
xvfb=""
stop() {
  for p in $pid $xvfb; do kill "$p" 2>/dev/null || true; done
  for p in $pid $xvfb; do wait "$p" 2>/dev/null || true; done
  pid=""
  xvfb=""
}
trap 'stop; rm -rf "$work"' EXIT
[ -r "$floor_source" ] || { echo "game_figures: no floor program at $floor_source (FLOOR_SOURCE)" >&2; exit 1; }
cc -O2 -o "$work/floor" "$floor_source" -lX11 -lXext || { echo "game_figures: the floor program did not build" >&2; exit 1; }
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY

hz=$(getconf CLK_TCK)
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }  # user + system time of the process
peak_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status"; }
private_kb() { awk '/^Private_(Clean|Dirty):/ {s += $2} END {print s}' "/proc/$1/smaps_rollup"; }

start_x() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset -br 3>"$work/display" 2>/dev/null &
  xvfb=$!
  tries=0
  while [ ! -s "$work/display" ]; do
    tries=$((tries + 1))
    [ "$tries" -le 500 ] || { echo "game_figures: Xvfb did not start within 10 s" >&2; exit 1; }
    sleep 0.02
  done
  DISPLAY=":$(cat "$work/display")"
  export DISPLAY
}

# After the first frame: 4 s for the game's opening board replacement, then 10 s measured.
measure() {
  sleep 4
  p0=$(ticks "$pid")
  x0=$(ticks "$xvfb")
  sleep 10
  p1=$(ticks "$pid")
  x1=$(ticks "$xvfb")
  awk -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v hz="$hz" -v first="$1" -v peak="$(peak_kb "$pid")" \
    -v private="$(private_kb "$pid")" \
    'BEGIN { printf "%s %.2f %.2f %.2f %.1f %.1f\n", first, 10 * p / hz, 10 * x / hz, 10 * (p + x) / hz, peak / 1024, private / 1024 }'
}

run_reference() {
  start_x "$1"
  "$probe" 20 300 >"$work/first" &
  waiting=$!
  SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 "$reference" 2>/dev/null &
  pid=$!
  wait "$waiting"
  measure "$(cat "$work/first")"
  stop
}

# The floor's idle frame (one number's box a frame, 40 frames a second) over the same 10 s.
run_floor() {
  start_x "$1"
  "$work/floor" idle 16 >/dev/null &
  pid=$!
  measure 0
  stop
}

run_game() {
  start_x "$1"
  # The game finds its pictures in the build's data folder and prepares a play folder of its own here.
  rm -rf "$work/xdg"
  mkdir -p "$work/xdg"
  (cd / && SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" XDG_DATA_HOME="$work/xdg" \
    exec "$game" 2>>"$work/game.log") &
  pid=$!
  box=""
  tries=0
  while [ -z "$box" ]; do
    kill -0 "$pid" 2>/dev/null || { echo "game_figures: the game ended before its box:" >&2; cat "$work/game.log" >&2; exit 1; }
    tries=$((tries + 1))
    [ "$tries" -le 600 ] || { echo "game_figures: no introductory box within 30 s" >&2; exit 1; }
    box=$(xwininfo -root -tree 2>/dev/null | awk '/"Prismora - Cheats are disabled"/ {print $1; exit}')
    sleep 0.05
  done
  sleep 0.5  # a key sent before the box is ready for it is lost
  xdotool key --window "$box" Return 2>/dev/null  # it warns of the window manager Xvfb does not have
  "$probe" 20 300 >"$work/first"
  measure "$(cat "$work/first")"
  stop
}

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
column() { awk -v c="$1" '{print $c}' "$2" | median; }

echo "machine: $(nproc) cores; $rounds interleaved rounds per screen, medians"
for size in $sizes; do
  : >"$work/reference.$size"
  : >"$work/game.$size"
  : >"$work/floor.$size"
  round=1
  while [ "$round" -le "$rounds" ]; do
    run_reference "$size" >>"$work/reference.$size"
    run_game "$size" >>"$work/game.$size"
    run_floor "$size" >>"$work/floor.$size"
    round=$((round + 1))
  done
  echo
  echo "screen $size"
  printf '  %-44s %10s %10s %8s   %s\n' "" game reference ratio goal
  row() {  # name, column, goal ratio (empty: none)
    g=$(column "$2" "$work/game.$size")
    r=$(column "$2" "$work/reference.$size")
    awk -v n="$1" -v g="$g" -v r="$r" -v goal="$3" 'BEGIN {
      ratio = r > 0 ? g / r : 0
      verdict = goal == "" ? "" : sprintf("<= %s: %s", goal, ratio <= goal ? "met" : "MISSED")
      printf "  %-44s %10s %10s %8.3f   %s\n", n, g, r, ratio, verdict }'
  }
  row "CPU of the process, % of a core" 2 ""
  row "CPU of its X server, % of a core" 3 ""
  row "CPU of process + X server, % of a core" 4 0.08
  row "peak memory (VmHWM), MB" 5 0.45
  row "private memory, MB" 6 ""
  row "to the first frame, ms (game: box closed)" 1 0.8
  g=$(column 4 "$work/game.$size")
  f=$(column 4 "$work/floor.$size")
  awk -v g="$g" -v f="$f" 'BEGIN {
    ratio = f > 0 ? g / f : 0
    printf "  %-44s %10s %10s %8.3f   <= 1.3: %s\n", "idle CPU, process + X, against the floor", g, f, ratio, ratio <= 1.3 ? "met" : "MISSED" }'
done
grep -m1 'presenting' "$work/game.log" | sed 's/^/game: /' || true
