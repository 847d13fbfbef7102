#!/bin/sh
# Screenshots of the game at rest on large desktops, drawn at the desktop's own resolution, beside the
# 1024 x 768 game scaled up by the nearest pixel (what a 1x frame on that desktop looked like), with 1:1
# crops of a gem and of the time number for looking at closely, and a count of blocks: the share of a crop's
# columns and rows that repeat the one before them exactly (a nearest-scaled picture repeats about
# 1 - 1/s of them; a picture drawn at the desktop's resolution almost none).
# Usage: bench/crisp_shots.sh [build dir]   (default build/release; SIZES="1920x1080 2560x1440 3840x2160")
# Writes PNGs into <build dir>/shots/.
set -eu
build="$(cd "${1:-build/release}" && pwd)"
sizes="${SIZES:-1920x1080 2560x1440 3840x2160}"
checkout="$(cd "$(dirname "$0")/.." && pwd)"
. "$checkout/bench/x_server.sh"
game="$build/app/tessaly"
driver="$build/bench/play_driver"
for program in "$game" "$driver"; do
  [ -x "$program" ] || { echo "crisp_shots: $program is missing (cmake --build --preset release)" >&2; exit 1; }
done
command -v import >/dev/null || { echo "crisp_shots: ImageMagick's import is missing (scripts/setup test)" >&2; exit 1; }
shots="$build/shots"
mkdir -p "$shots"
work=$(mktemp -d)
trap 'stop; rm -rf "$work"' EXIT

# The layout's own numbers, from its one home.
layout() { sed -n "s/^inline constexpr int $1 = \([0-9]*\);.*/\1/p" "$checkout/game/screen_layout.h"; }
cell=$(layout CellSize)
origin_x=$(layout BoardOriginX)
origin_y=$(layout BoardOriginY)
hud_right=$(layout HudRight)
hud_cell=$(layout HudCellHeight)
time_top=$(sed -n 's/^inline constexpr int HudTops\[4\] = {[0-9, ]*, \([0-9]*\)};.*/\1/p' "$checkout/game/screen_layout.h")
[ -n "$cell" ] && [ -n "$time_top" ] || { echo "crisp_shots: the layout was not read" >&2; exit 1; }

# The game on a screen of $1, its box closed, its board at rest, the whole screen into $2.
shoot() {
  start_x "$1"
  start_game "$game"
  "$driver" still 60000 >/dev/null
  sleep 1
  import -window root "$2"
  stop
}

# The letterbox of a 1024 x 768 picture on a W x H screen: "scale left top" (window pixels).
letterbox() {
  awk -v w="$1" -v h="$2" 'BEGIN {
    if (w * 768 <= h * 1024) { s = w / 1024; left = 0; top = int((h - int(768 * w / 1024)) / 2) }
    else { s = h / 768; top = 0; left = int((w - int(1024 * h / 768)) / 2) }
    printf "%.6f %d %d\n", s, left, top }'
}

# Of the crop's columns (then rows) that are not of one colour, the share equal to the one before:
# "columns% rows%" (a plain background's columns repeat whatever the scaling, so they are not counted).
repeats() {
  convert "$1" -depth 8 txt:- | awk -F'[,: ]+' 'NR > 1 { v[$1, $2] = $NF; if ($1 > mx) mx = $1; if ($2 > my) my = $2 }
    END {
      for (x = 1; x <= mx; ++x) {
        flat = 1; same = 1
        for (y = 0; y <= my; ++y) { if (v[x, y] != v[x, 0]) flat = 0; if (v[x, y] != v[x - 1, y]) same = 0 }
        if (!flat) { cn++; c += same }
      }
      for (y = 1; y <= my; ++y) {
        flat = 1; same = 1
        for (x = 0; x <= mx; ++x) { if (v[x, y] != v[0, y]) flat = 0; if (v[x, y] != v[x, y - 1]) same = 0 }
        if (!flat) { rn++; r += same }
      }
      printf "%.0f%% %.0f%%\n", cn ? 100 * c / cn : 0, rn ? 100 * r / rn : 0 }'
}

shoot 1024x768 "$shots/today_1024x768.png"
printf '%-10s %-22s %-22s\n' screen "gem: cols rows repeated" "time: cols rows repeated"
for size in $sizes; do
  w=${size%x*}
  h=${size#*x}
  set -- $(letterbox "$w" "$h")
  s=$1
  left=$2
  top=$3
  shoot "$size" "$shots/new_$size.png"
  pw=$(awk -v s="$s" 'BEGIN {print int(1024 * s)}')
  ph=$(awk -v s="$s" 'BEGIN {print int(768 * s)}')
  convert "$shots/today_1024x768.png" -filter point -resize "${pw}x${ph}!" -background black -gravity center \
    -extent "${w}x${h}" "$shots/today_$size.png"
  # Window boxes of the first cell's gem and of the time number, 1:1.
  crop() {  # crop LOGICAL_X LOGICAL_Y LOGICAL_W LOGICAL_H
    awk -v s="$s" -v l="$left" -v t="$top" -v x="$1" -v y="$2" -v cw="$3" -v ch="$4" \
      'BEGIN {printf "%dx%d+%d+%d\n", cw * s, ch * s, l + x * s, t + y * s}'
  }
  gem=$(crop "$origin_x" "$origin_y" "$cell" "$cell")
  number=$(crop $((hud_right - 4 * hud_cell)) "$time_top" $((4 * hud_cell)) "$hud_cell")
  for kind in today new; do
    convert "$shots/${kind}_$size.png" -crop "$gem" +repage "$shots/${kind}_gem_$size.png"
    convert "$shots/${kind}_$size.png" -crop "$number" +repage "$shots/${kind}_time_$size.png"
  done
  convert "$shots/today_gem_$size.png" "$shots/new_gem_$size.png" +append "$shots/side_gem_$size.png"
  convert "$shots/today_time_$size.png" "$shots/new_time_$size.png" +append "$shots/side_time_$size.png"
  printf '%-10s today %-16s today %s\n' "$size" "$(repeats "$shots/today_gem_$size.png")" \
    "$(repeats "$shots/today_time_$size.png")"
  printf '%-10s new   %-16s new   %s\n' "" "$(repeats "$shots/new_gem_$size.png")" \
    "$(repeats "$shots/new_time_$size.png")"
done
echo "shots in $shots (side_gem_*, side_time_*: today left, drawn at the desktop's scale right)"
