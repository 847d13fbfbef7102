#!/bin/sh
# Two builds side by side (a before and an after), each at rest on 1920x1080, 2560x1440 and 3840x2160 full
# screen and as a --window game made 1920x1080 on a 1920x1080 screen: whole shots, 1:1 crops of the side
# panel's fixed art (the title and the gem legend, the same in every game) put side by side, and the share
# of each crop's columns and rows that repeat the one before (a picture blown up by the nearest pixel
# repeats about 1 - 1/s of them).
# Usage: bench/side_by_side_shots.sh OLD_BUILD NEW_BUILD OUT_FOLDER   (SIZES="1920x1080 ... 1920x1080w")
set -eu
old="$(cd "$1" && pwd)"; new="$(cd "$2" && pwd)"; out="$3"
checkout="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$out"
work=$(mktemp -d)
. "$checkout/bench/x_server.sh"
trap 'stop; rm -rf "$work"' EXIT
repeats() {
  convert "$1" -depth 8 txt:- | awk -F'[,: ]+' 'NR > 1 { v[$1, $2] = $NF; if ($1 > mx) mx = $1; if ($2 > my) my = $2 }
    END {
      for (x = 1; x <= mx; ++x) { flat = 1; same = 1
        for (y = 0; y <= my; ++y) { if (v[x, y] != v[x, 0]) flat = 0; if (v[x, y] != v[x - 1, y]) same = 0 }
        if (!flat) { cn++; c += same } }
      for (y = 1; y <= my; ++y) { flat = 1; same = 1
        for (x = 0; x <= mx; ++x) { if (v[x, y] != v[0, y]) flat = 0; if (v[x, y] != v[x, y - 1]) same = 0 }
        if (!flat) { rn++; r += same } }
      printf "%.1f%% %.1f%%", cn ? 100 * c / cn : 0, rn ? 100 * r / rn : 0 }'
}
letterbox() {
  awk -v w="$1" -v h="$2" 'BEGIN {
    if (w * 768 <= h * 1024) { s = w / 1024; left = 0; top = int((h - int(768 * w / 1024)) / 2) }
    else { s = h / 768; top = 0; left = int((w - int(1024 * h / 768)) / 2) }
    printf "%.6f %d %d\n", s, left, top }'
}
crop_geom() { awk -v s="$1" -v l="$2" -v t="$3" -v x="$4" -v y="$5" -v cw="$6" -v ch="$7" \
      'BEGIN {printf "%dx%d+%d+%d\n", cw * s, ch * s, l + x * s, t + y * s}'; }
findbox() {  # the game's own box by name, or the library's box through the tree
  b=$(xdotool search --name "^$title\$" 2>/dev/null | head -n 1)
  [ -n "$b" ] || b=$(xwininfo -root -tree 2>/dev/null | awk -v t="\"$title\"" 'index($0, t) {print $1; exit}')
  echo "$b"
}
title=$(sed -n 's/.*IntroductionTitle = "\(.*\)";.*/\1/p' "$checkout/app/introduction.h")
# shoot BUILD SIZE FILE [window]: the game at rest on a screen of SIZE (in a window made that size), shot.
shoot() {
  start_x "$2"
  rm -rf "$work/xdg"
  mkdir -p "$work/xdg"
  (cd / && SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/xdg" exec "$1/app/tessaly" ${4:+--window} 2>>"$work/game.log") &
  pid=$!
  box=""
  tries=0
  while [ -z "$box" ]; do
    tries=$((tries + 1))
    [ "$tries" -le 600 ] || { echo "side_by_side_shots: no introductory box within 30 s" >&2; exit 1; }
    box=$(findbox)
    sleep 0.05
  done
  sleep 0.5  # a key sent before the box is ready for it is lost
  xdotool key --window "$box" Return 2>/dev/null || true
  sleep 3
  if [ -n "${4:-}" ]; then
    window=$(xdotool search --name 'Tessaly$' 2>/dev/null | tail -n 1)
    xdotool windowmove "$window" 0 0 windowsize "$window" "${2%x*}" "${2#*x}" 2>/dev/null || true
  fi
  "$1/bench/play_driver" still 60000 >/dev/null 2>&1 || sleep 3  # it reads a full-screen board only
  sleep 1.5
  import -window root "$3"
  stop
}
for size in ${SIZES:-1920x1080 2560x1440 3840x2160 1920x1080w}; do
  sz=${size%w}; mode=""; [ "$size" != "$sz" ] && mode=window
  w=${sz%x*}; h=${sz#*x}
  set -- $(letterbox "$w" "$h")
  g=$(crop_geom "$1" "$2" "$3" 8 8 250 222)
  for b in old new; do
    eval dir=\$$b
    shoot "$dir" "$sz" "$out/${b}_$size.png" $mode
    convert "$out/${b}_$size.png" -crop "$g" +repage "$out/${b}_panel_$size.png"
  done
  convert "$out/old_panel_$size.png" "$out/new_panel_$size.png" +append "$out/side_panel_$size.png"
  echo "$size panel repeats (cols rows): old $(repeats "$out/old_panel_$size.png")  new $(repeats "$out/new_panel_$size.png")"
done
