#!/bin/sh
# Figures of the real game under its own Xvfb: time from closing the introductory
# box to the first frame on screen, CPU share of one core while idle in play (10 s),
# and peak memory. Usage: bench/game_figures.sh [build dir]   (default build/release)
set -eu
build="$(cd "${1:-build/release}" && pwd)"
play=$(mktemp -d)
trap 'kill $game $xvfb 2>/dev/null || true; rm -rf "$play"' EXIT
cp -R "$build/res" "$play/res"
cp "$build/music" "$play/music"
: > "$play/result"

exec 3>"$play/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 2>/dev/null &
xvfb=$!
while [ ! -s "$play/display" ]; do sleep 0.05; done
export DISPLAY=":$(cat "$play/display")"

cd "$play"
SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" "$build/app/tessaly" 2>/dev/null &
game=$!
box=""
while [ -z "$box" ]; do
  box=$(xwininfo -root -tree | awk '/"Prismora - Cheats are disabled"/ {print $1; exit}')
  sleep 0.05
done
now_ms() { date +%s%3N; }
xdotool key --window "$box" Return
closed=$(now_ms)
# The first frame: the background's left panel appears where the box's desktop was black.
until [ "$(import -window root -crop 1x1+20+300 -depth 8 txt:- 2>/dev/null | grep -c '#000000')" = 0 ]; do
  sleep 0.01
done
first=$(now_ms)
echo "closing the box to the first frame: $((first - closed)) ms (screenshot polling, about 30 ms resolution)"

sleep 4  # the board's first replacement (about 2 s) is over
ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$game/stat"; }
before=$(cpu)
sleep 10
after=$(cpu)
awk -v t="$((after - before))" -v hz="$ticks" 'BEGIN { printf "CPU while idle in play: %.1f %% of one core over 10 s\n", 100 * t / hz / 10 }'
grep -E 'VmHWM' "/proc/$game/status" | awk '{print "peak memory (VmHWM): " $2 " kB"}'
