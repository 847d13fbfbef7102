#!/bin/sh
# Keeps a guide's walks true: every `path:Function` it names is a file of the tree that defines or
# declares that function; `path:Type::Function` in a .cpp defines it as Type::Function, in a header
# declares the type and the function. Prints each
# step that does not hold and exits 1; a step written in another shape is refused too, so none is skipped.
# Usage: tests/docs/check_walks.sh GUIDE.md SOURCE-ROOT
set -u

guide="$1" root="$2"
if [ ! -r "$guide" ]; then
  echo "check_walks: cannot read $guide" >&2
  exit 2
fi

identifier='[A-Za-z_][A-Za-z0-9_]*'
failures=0 steps=0
# Every code span that names a source file and something after a colon.
spans="$(grep -o '`[^`]*\.\(cpp\|h\):[^`]*`' "$guide" | tr -d '`')"
while IFS= read -r step; do
  [ -n "$step" ] || continue
  steps=$((steps + 1))
  if ! printf '%s' "$step" | grep -Eqx "[A-Za-z0-9_/.-]+\.(cpp|h):$identifier(::$identifier)?"; then
    echo "check_walks: $step: not a file:Function step"
    failures=$((failures + 1))
    continue
  fi
  path="${step%%:*}" name="${step#*:}"
  function="${name##*::}"
  if [ ! -f "$root/$path" ]; then
    echo "check_walks: $step: no file $path"
    failures=$((failures + 1))
  elif [ "$name" != "$function" ] && [ "${path%.cpp}" != "$path" ]; then
    grep -Eq "(^|[^A-Za-z0-9_:])$name[[:space:]]*\(" "$root/$path" ||
      { echo "check_walks: $step: $path defines no $name"; failures=$((failures + 1)); }
  elif [ "$name" != "$function" ] && ! grep -Eq "(class|struct|namespace)[[:space:]]+${name%::*}([^A-Za-z0-9_]|$)" "$root/$path"; then
    echo "check_walks: $step: $path declares no ${name%::*}"
    failures=$((failures + 1))
  else
    grep -Eq "(^|[^A-Za-z0-9_])$function[[:space:]]*\(" "$root/$path" ||
      { echo "check_walks: $step: $path neither defines nor declares $function"; failures=$((failures + 1)); }
  fi
done <<EOF
$spans
EOF
if [ "$steps" -eq 0 ]; then
  echo "check_walks: $guide names no file:Function step"
  exit 1
fi
[ "$failures" -eq 0 ] || exit 1
echo "check_walks: all $steps steps of $guide hold"
