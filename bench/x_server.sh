# What the figure scripts share, sourced by them: an Xvfb of their own, the game started on it with its
# introductory box closed, stopping both, a process's CPU ticks and peak, and the memory goal's reference. The caller sets `work` (its scratch
# folder) and `checkout`; start_x sets `xvfb` (the server's pid) and exports DISPLAY; start_game sets
# `pid` (the game's).
pid=""
xvfb=""

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }  # user + system time of the process
peak_mb() { awk '/^VmHWM:/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }

# start_x WIDTHxHEIGHT: the server picks its own display number (-displayfd), or, when
# TESSALY_TEST_DISPLAYS names a range (200-299, or one number), takes the first free one in it as the
# tests' servers do (tests/support/x_server.h): a number whose lock file names a live process is passed
# over, Xvfb refuses one whose socket another server holds, the next is tried, and while all are held it
# waits for one, up to x_wait seconds (60).
start_x() {
  range="${TESSALY_TEST_DISPLAYS:-}"
  if [ -z "$range" ]; then
    launch_x "" "$1" || exit 1
    return
  fi
  first="${range%%-*}"
  last="${range#*-}"
  case "$first:$last" in
    *[!0-9:]* | :* | *:) first="" ;;
  esac
  if [ -z "$first" ] || [ "${#first}" -gt 5 ] || [ "${#last}" -gt 5 ] || [ "$first" -gt 59535 ] ||
     [ "$last" -gt 59535 ] || [ "$last" -lt "$first" ]; then
    echo "$(basename "$0"): TESSALY_TEST_DISPLAYS=$range is not a display number or a range of them, such as 200-299" >&2
    exit 1
  fi
  looks=0
  while :; do
    n=$first
    while [ "$n" -le "$last" ]; do
      if ! locked "$n"; then
        launch_x ":$n" "$1" && return
        [ "$launched" = taken ] || exit 1
      fi
      n=$((n + 1))
    done
    looks=$((looks + 1))
    if [ "$looks" -gt "$((${x_wait:-60} * 10))" ]; then
      echo "$(basename "$0"): every display of TESSALY_TEST_DISPLAYS=$range was held by another server for ${x_wait:-60} s" >&2
      exit 1
    fi
    sleep 0.1
  done
}

# locked N: display N's lock file names a live process (or is not yet written), as a server started
# without -displayfd leaves it; Xvfb with -displayfd does not look.
locked() {
  [ -e "/tmp/.X$1-lock" ] || return 1
  owner=$(tr -d ' \n' < "/tmp/.X$1-lock" 2>/dev/null || true)
  case "$owner" in '' | *[!0-9]*) return 0 ;; esac
  kill -0 "$owner" 2>/dev/null || [ -n "$(ps -o pid= -p "$owner" 2>/dev/null)" ]
}

# launch_x DISPLAY WIDTHxHEIGHT: Xvfb on DISPLAY ("": its own pick); sets launched to started, taken (the
# number is held by another server) or broken, and exports DISPLAY once it serves.
launch_x() {
  rm -f "$work/display"
  Xvfb $1 -displayfd 3 -screen 0 "$2x24" -nolisten tcp -noreset -br 3>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  tries=0
  while [ ! -s "$work/display" ]; do
    state=$(cut -d ' ' -f 3 "/proc/$xvfb/stat" 2>/dev/null || echo Z)
    if [ "$state" = Z ]; then  # it ended without a number
      wait "$xvfb" || true
      xvfb=""
      n="${1#:}"
      if [ -n "$n" ] && { [ -e "/tmp/.X11-unix/X$n" ] || locked "$n"; }; then
        launched=taken
      else
        echo "$(basename "$0"): Xvfb did not start${1:+ on $1}" >&2
        launched=broken
      fi
      return 1
    fi
    tries=$((tries + 1))
    [ "$tries" -le 500 ] || { echo "$(basename "$0"): Xvfb did not start within 10 s" >&2; launched=broken; return 1; }
    sleep 0.02
  done
  DISPLAY=":$(cat "$work/display")"
  export DISPLAY
  launched=started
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
