#!/usr/bin/env bash
# Includes run one way, as DESIGN.md draws the layers. Between the big folders: host (main.cpp
# and platform/host) -> subsystems -> app -> platform. Inside the platform: resources includes
# no other folder, display only resources, runtime only display and resources; the other
# folders may include those three and each other, with no circle.
# Usage: bash tests/layers.sh [anything]  (the arguments CTest passes are not needed)
set -u
src="$(cd "$(dirname "$0")/.." && pwd)/src"
bad=0
say() {
  echo "layers: $*" >&2
  bad=1
}

# "file folder sub" for every include of a project header: "shell/menuawal.h" gives
# "shell menuawal", "platform/runtime/runtime.h" gives "platform runtime".
includes() {
  grep -rHoE '^#include "[a-z_]+/[a-z_]+' "$@" 2>/dev/null |
    sed -E 's|^([^:]+):#include "([a-z_]+)/([a-z_]+)$|\1 \2 \3|'
}

# Between the big folders.
while read -r file top sub; do
  case "$top" in
    app | shell | exam | civil | entrance) say "${file#"$src"/} includes $top/ (the platform knows no app)" ;;
  esac
done < <(includes "$src/platform")
for dir in app shell exam civil entrance; do
  [ -d "$src/$dir" ] || continue
  while read -r file top sub; do
    if [ "$top/$sub" = platform/host ]; then
      say "${file#"$src"/} includes platform/host/ (the host lies above the app)"
    elif [ "$dir" = app ] && [ "$top" != app ] && [ "$top" != platform ]; then
      say "${file#"$src"/} includes $top/ (app/ lies below the subsystems)"
    fi
  done < <(includes "$src/$dir")
done

# Inside the platform: the edges between folders.
edges=$(for dir in "$src"/platform/*/; do
  from=$(basename "$dir")
  includes "$dir" | awk -v f="$from" '$2 == "platform" && $3 != f { print f, $3 }'
done | sort -u)

while read -r from to; do
  [ -n "$from" ] || continue
  case "$from" in
    resources) say "resources includes $to (it includes no other folder)" ;;
    display) [ "$to" = resources ] || say "display includes $to (only resources)" ;;
    runtime) [ "$to" = resources ] || [ "$to" = display ] || say "runtime includes $to (only display and resources)" ;;
  esac
done <<<"$edges"

# No circle among the rest: tsort refuses a graph with a loop.
if ! loop=$(printf '%s\n' "$edges" | tsort 2>&1 >/dev/null) || [ -n "$loop" ]; then
  say "the platform's folders include each other in a circle: $loop"
fi

[ $bad -eq 0 ] && echo "layers: includes run one way"
exit $bad
