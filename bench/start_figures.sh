#!/bin/sh
# The time from closing the introductory box to the first frame and to the board at rest (the opening
# zoom ended), for one or more builds taking turns in every round, each game under an Xvfb of its own;
# the box is closed half a second after it shows, as bench/x_server.sh's start_game does.
# Usage: bench/start_figures.sh [build dir ...]   (default build/release; ROUNDS=5,
#        SIZES="1024x768 1920x1080 3840x2160")
set -eu
[ $# -gt 0 ] || set -- build/release
rounds="${ROUNDS:-5}"
sizes="${SIZES:-1024x768 1920x1080 3840x2160}"
checkout="$(cd "$(dirname "$0")/.." && pwd)"
. "$checkout/bench/x_server.sh"
work=$(mktemp -d)
trap 'stop; rm -rf "$work"' EXIT

# first-frame-ms at-rest-ms, both from the box closing
run_game() {
  start_x "$1"
  start_game "$2/app/tessaly"
  first=$("$2/bench/first_frame_probe" 20 300)
  still=$("$2/bench/play_driver" still 30000)
  echo "$first $((first + ${still%% *}))"
  stop
}

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
column() { awk -v c="$1" '{print $c}' "$2" | median; }

echo "$rounds interleaved rounds per screen, medians; ms from the box closing"
for size in $sizes; do
  n=0
  for b in "$@"; do n=$((n + 1)); : >"$work/game.$n"; done
  round=1
  while [ "$round" -le "$rounds" ]; do
    n=0
    for b in "$@"; do
      n=$((n + 1))
      run_game "$size" "$(cd "$b" && pwd)" >>"$work/game.$n"
    done
    round=$((round + 1))
  done
  n=0
  for b in "$@"; do
    n=$((n + 1))
    printf '%-10s %-40s first frame %6s  board at rest %6s\n' "$size" "$b" "$(column 1 "$work/game.$n")" \
      "$(column 2 "$work/game.$n")"
  done
done
