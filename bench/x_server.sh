# What the figure scripts share, sourced by them: an Xvfb of their own and a process's CPU ticks.
# The caller sets `work` (its scratch folder); start_x sets `xvfb` (the server's pid) and exports DISPLAY.

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }  # user + system time of the process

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
