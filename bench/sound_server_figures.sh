#!/bin/sh
# The idle game with a sound server beside it, against the floor: a PulseAudio daemon of the script's own
# (a null sink, its own runtime folder and home), an Xvfb of each run's own, in interleaved rounds:
#   game:      tessaly in play (its music and its clicks' device on the daemon) + its X server + the daemon
#   reference: the floor program (/work/shared/floor, "idle") + its X server + a plain gst-launch-1.0
#              playbin of the same music + the daemon
# CPU over 10 s (after 6 s: the opening board replacement, and the clicks' device closed 3 s after the
# start and drained), as % of one core, and wake-ups a
# second (context switches of every thread) of the sound-side processes. Prints medians and the ratio.
# Usage: bench/sound_server_figures.sh [build dir]   (default build/release; ROUNDS=3 SIZE=1024x768
#        FLOOR_SOURCE=<floor.c>, by default ../shared/floor/floor.c beside the checkout)
set -eu
checkout="$(cd "$(dirname "$0")/.." && pwd)"
. "$checkout/bench/x_server.sh"
build="$(cd "${1:-build/release}" && pwd)"
rounds="${ROUNDS:-3}"
size="${SIZE:-1024x768}"
floor_source="${FLOOR_SOURCE:-$checkout/../shared/floor/floor.c}"
game="$build/app/tessaly"
data="$build/share/tessaly"
[ -x "$game" ] || { echo "sound_server_figures: $game is missing (cmake --build --preset release)" >&2; exit 1; }
# The music the game plays by default: the first line of the data folder's "music", relative to it.
music=$(head -n 1 "$data/music")
case "$music" in /*) ;; *) music="$data/$music" ;; esac
[ -r "$music" ] || { echo "sound_server_figures: no default music at $music" >&2; exit 1; }
[ -r "$floor_source" ] || { echo "sound_server_figures: no floor program at $floor_source (FLOOR_SOURCE)" >&2; exit 1; }
for tool in pulseaudio pactl gst-launch-1.0 Xvfb xdotool cc; do
  command -v "$tool" >/dev/null || { echo "sound_server_figures: $tool is missing (scripts/setup test)" >&2; exit 1; }
done
work=$(mktemp -d)
pids=""
xvfb=""
pulse=""
stop() {
  for p in $pids $xvfb; do kill "$p" 2>/dev/null || true; done
  for p in $pids $xvfb; do wait "$p" 2>/dev/null || true; done
  pids=""
  xvfb=""
}
trap 'stop; [ -n "$pulse" ] && kill "$pulse" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY

# The floor is built here from its one source, never kept in the repository.
cc -O2 -o "$work/floor" "$floor_source" -lX11 -lXext

# The sound server: nothing of the machine's own is read or written.
mkdir -p "$work/pa/run" "$work/pa/home"
cat >"$work/pa/default.pa" <<EOF
load-module module-null-sink sink_name=null
load-module module-native-protocol-unix socket=$work/pa/run/native auth-anonymous=1
load-module module-stream-restore
set-default-sink null
EOF
env -i PATH=/usr/bin:/bin HOME="$work/pa/home" XDG_RUNTIME_DIR="$work/pa/run" \
  XDG_CONFIG_HOME="$work/pa/home/.config" \
  pulseaudio -n --daemonize=no --exit-idle-time=-1 -F "$work/pa/default.pa" --log-level=error \
  >"$work/pa/log" 2>&1 &
pulse=$!
PULSE_SERVER="unix:$work/pa/run/native"
export PULSE_SERVER
tries=0
until pactl info >/dev/null 2>&1; do
  tries=$((tries + 1))
  [ "$tries" -le 200 ] || { echo "sound_server_figures: the daemon did not answer:" >&2; cat "$work/pa/log" >&2; exit 1; }
  sleep 0.05
done

hz=$(getconf CLK_TCK)
switches() { cat /proc/"$1"/task/*/status | awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ {s += $2} END {print s}'; }
sum() { t=0; for p in "$@"; do t=$((t + $($2 "$p"))); done; echo "$t"; }


# CPU of `sound` and `picture` processes (% of a core) and wake-ups a second of `sound`, over 10 s.
measure() {  # sound pids (quoted list), picture pids (quoted list)
  sleep "${SETTLE:-6}"
  s0=0; for p in $1; do s0=$((s0 + $(ticks "$p"))); done
  w0=0; for p in $1; do w0=$((w0 + $(switches "$p"))); done
  v0=0; for p in $2; do v0=$((v0 + $(ticks "$p"))); done
  d0=$(ticks "$pulse"); dw0=$(switches "$pulse")
  sleep 10
  s1=0; for p in $1; do s1=$((s1 + $(ticks "$p"))); done
  w1=0; for p in $1; do w1=$((w1 + $(switches "$p"))); done
  v1=0; for p in $2; do v1=$((v1 + $(ticks "$p"))); done
  d1=$(ticks "$pulse"); dw1=$(switches "$pulse")
  awk -v s=$((s1 - s0)) -v v=$((v1 - v0)) -v d=$((d1 - d0)) -v w=$((w1 - w0)) -v dw=$((dw1 - dw0)) -v hz="$hz" \
    'BEGIN { printf "%.2f %.2f %.2f %.1f %.1f %.2f\n", 10 * s / hz, 10 * v / hz, 10 * d / hz, w / 10, dw / 10,
             10 * (s + v + d) / hz }'
}

run_reference() {
  start_x "$size"
  "$work/floor" idle 20 >/dev/null &
  floor=$!
  gst-launch-1.0 -q playbin "uri=file://$music" >/dev/null 2>&1 &
  player=$!
  pids="$floor $player"
  # columns: the player, the floor + X, the daemon, wake-ups of the player and of the daemon, all
  measure "$player" "$floor $xvfb"
  stop
}

run_game() {
  start_x "$size"
  # Its clicks' device on the daemon too; started as the other figure scripts start it, the box closed.
  SDL_AUDIODRIVER="${CLICKS_DRIVER:-pulseaudio}" start_game "$game"
  pids=$pid
  pid=""
  # columns: the game, its X server, the daemon, wake-ups of the game and of the daemon, all
  measure "$pids" "$xvfb"
  stop
}

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
column() { awk -v c="$1" '{print $c}' "$2" | median; }

: >"$work/reference"
: >"$work/game"
round=1
while [ "$round" -le "$rounds" ]; do
  run_reference >>"$work/reference"
  run_game >>"$work/game"
  round=$((round + 1))
done

echo "machine: $(nproc) cores; screen $size; $rounds interleaved rounds, medians; PulseAudio with a null sink"
printf '  %-52s %10s %10s %8s   %s\n' "" game floor ratio goal
row() {  # name, column, goal ratio (empty: none)
  g=$(column "$2" "$work/game")
  r=$(column "$2" "$work/reference")
  awk -v n="$1" -v g="$g" -v r="$r" -v goal="$3" 'BEGIN {
    ratio = r > 0 ? g / r : 0
    verdict = goal == "" ? "" : sprintf("<= %s: %s", goal, ratio <= goal ? "met" : "MISSED")
    printf "  %-52s %10s %10s %8.3f   %s\n", n, g, r, ratio, verdict }'
}
row "CPU of the game / of gst-launch playbin, % of a core" 1 ""
row "CPU of its X server / floor + X server, % of a core" 2 ""
row "CPU of the sound server, % of a core" 3 ""
row "wake-ups a second, game / gst-launch playbin" 4 ""
row "wake-ups a second, sound server" 5 ""
row "CPU of all of it, % of a core" 6 1.5
