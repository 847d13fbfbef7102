# What the figure scripts share, sourced by them: an Xvfb of their own, the game started on it with its
# introductory box closed, stopping both, a process's CPU ticks and peak, and the memory goal's reference. The caller sets `work` (its scratch
# folder) and `checkout`; start_x sets `xvfb` (the server's pid) and exports DISPLAY; start_game sets
# `pid` (the game's).
pid=""
xvfb=""

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }  # user + system time of the process
peak_mb() { awk '/^VmHWM:/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }

start_x() {  # start_x WIDTHxHEIGHT
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset -br 3>"$work/display" 2>/dev/null &
  xvfb=$!
  tries=0
  while [ ! -s "$work/display" ]; do
    tries=$((tries + 1))
    [ "$tries" -le 500 ] || { echo "$(basename "$0"): Xvfb did not start within 10 s" >&2; exit 1; }
    sleep 0.02
  done
  DISPLAY=":$(cat "$work/display")"
  export DISPLAY
}

stop() {  # the game and the server, whichever runs
  for p in $pid $xvfb; do kill "$p" 2>/dev/null || true; done
  for p in $pid $xvfb; do wait "$p" 2>/dev/null || true; done
  pid=""
  xvfb=""
}

# start_game GAME: GAME on $DISPLAY with a play folder of its own ($work/xdg; it finds its pictures in its
# build's data folder), its introductory box closed. Standard error goes to $work/game.log.
start_game() {
  rm -rf "$work/xdg"
  mkdir -p "$work/xdg"
  (cd / && SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" XDG_DATA_HOME="$work/xdg" exec "$1" 2>>"$work/game.log") &
  pid=$!
  title=$(sed -n 's/.*IntroductionTitle = "\(.*\)";.*/\1/p' "$checkout/app/introduction.h")
  box=""
  tries=0
  while [ -z "$box" ]; do
    kill -0 "$pid" 2>/dev/null || { echo "$(basename "$0"): the game ended before its box:" >&2; cat "$work/game.log" >&2; exit 1; }
    tries=$((tries + 1))
    [ "$tries" -le 600 ] || { echo "$(basename "$0"): no introductory box within 30 s" >&2; exit 1; }
    box=$(xdotool search --name "^$title\$" 2>/dev/null | head -n 1)
    sleep 0.05
  done
  sleep 0.5  # a key sent before the box is ready for it is lost
  xdotool key --window "$box" Return 2>/dev/null  # it warns of the window manager Xvfb does not have
}

# The memory goal's reference: PRESENTER (bench/reference_presenter) through the library's software
# renderer and a streaming texture, as most plain SDL games present; its peak in MB after 3 s on a
# WIDTHxHEIGHT screen of its own.
texture_reference_peak() {  # texture_reference_peak PRESENTER WIDTHxHEIGHT
  start_x "$2"
  "$1" texture 2>/dev/null &
  pid=$!
  sleep 3
  echo "$(peak_mb "$pid")"
  stop
}
