#!/bin/sh
# The figure scripts' X servers (bench/x_server.sh) keep to TESSALY_TEST_DISPLAYS as the tests' do: two
# servers in a range of two take its two numbers, a third waits and then says every number was held, and
# a text that is no range starts none and says why.
# Usage: tests/support/bench_x_server_test.sh path/to/bench/x_server.sh
set -u

work="$(mktemp -d "${TMPDIR:-/tmp}/tessaly-bench-x.XXXXXX")"
servers=""
lock=""
trap 'for s in $servers; do kill "$s" 2>/dev/null; done; rm -rf "$work" $lock' EXIT INT TERM
. "$1"

held() { [ -e "/tmp/.X$1-lock" ] || [ -e "/tmp/.X11-unix/X$1" ]; }
# Two numbers in a row that no server holds, where -displayfd's own picks (from 0 upwards) do not reach.
first=""
step=0
while [ -z "$first" ] && [ "$step" -lt 400 ]; do
  n=$((1000 + ($$ + step * 7) % 400))
  held "$n" || held "$((n + 1))" || first=$n
  step=$((step + 1))
done
[ -n "$first" ] || { echo "FAIL no two free display numbers between 1000 and 1400"; exit 1; }
last=$((first + 1))

failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

export TESSALY_TEST_DISPLAYS="$first-$last"
taken=""
for server in a b; do
  start_x 640x480
  servers="$servers $xvfb"
  number="${DISPLAY#:}"
  if [ "$number" -lt "$first" ] || [ "$number" -gt "$last" ]; then
    fail "server $server on $DISPLAY, outside $TESSALY_TEST_DISPLAYS"
  fi
  case " $taken " in *" $number "*) fail "server $server on $DISPLAY, which the other holds" ;; esac
  taken="$taken $number"
  echo "ok   server $server on $DISPLAY"
done

if told="$(x_wait=1 start_x 640x480 2>&1)"; then
  fail "a third server started in a range of two"
elif ! printf '%s' "$told" | grep -q "every display of TESSALY_TEST_DISPLAYS=$first-$last was held by another server for 1 s"; then
  fail "the third server's refusal says: $told"
else
  echo "ok   a third waits, then is refused: $told"
fi

# A number locked by a live process is passed over; in a range of it alone the server waits, then is refused.
stop_one() { kill "$1" 2>/dev/null; wait "$1" 2>/dev/null; }
for s in $servers; do stop_one "$s"; done
servers=""
lock="/tmp/.X$first-lock"
printf '%10d\n' $$ > "$lock"
start_x 640x480
servers="$xvfb"
[ "$DISPLAY" = ":$last" ] || fail "with :$first locked by a live process the server took $DISPLAY"
if told="$(TESSALY_TEST_DISPLAYS=$first x_wait=1 start_x 640x480 2>&1)"; then
  fail "a server started on :$first, locked by a live process"
else
  echo "ok   :$first, locked, is passed over"
fi
rm -f "/tmp/.X$first-lock"

for range in "two hundred" "300-200" "200-" "99999"; do
  if told="$(TESSALY_TEST_DISPLAYS="$range" start_x 640x480 2>&1)"; then
    fail "a server started on the range \"$range\""
  elif ! printf '%s' "$told" | grep -qF "TESSALY_TEST_DISPLAYS=$range is not a display number"; then
    fail "the range \"$range\" is refused saying: $told"
  else
    echo "ok   \"$range\" is refused"
  fi
done

[ "$failures" -eq 0 ]
