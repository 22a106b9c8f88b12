#!/usr/bin/env bash
# The real window under a virtual X display, driven by a short script: it must open, take a
# tap, write a screenshot of the whole screen and close with status 0.
# Usage: bash tests/window_smoke.sh <kelvora binary> <build dir>
set -u
bin=${1:?kelvora binary}
build=${2:?build dir}

if ! command -v xvfb-run >/dev/null; then
  echo "window_smoke: xvfb-run is missing (tools/install-deps.sh installs xvfb)" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shot="$work/window.png"
cat >"$work/script" <<EOF
wait 500
tap 160 240
wait 100
shot $shot
EOF

# The suites run with SDL's dummy display; this one needs the X server xvfb-run starts.
# Under the sanitizer build, the X11 and D-Bus libraries that SDL loads keep a few blocks
# until exit, so leak checking is off for this process (the suites check our own code).
timeout -k 5 60 xvfb-run -a -s "-screen 0 1024x1024x24" \
  env -u SDL_VIDEODRIVER ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$bin" --resources "$build" --documents "$work/docs" \
  --script "$work/script" >"$work/out" 2>&1
rc=$?
if [ "$rc" -ne 0 ]; then
  echo "window_smoke: kelvora exited with $rc" >&2
  cat "$work/out" >&2
  exit 1
fi
if [ ! -s "$shot" ]; then
  echo "window_smoke: no screenshot written" >&2
  cat "$work/out" >&2
  exit 1
fi
# A PNG of the default screen, 360 by 780 pixels (IHDR width and height, big-endian).
magic=$(od -An -tx1 -N4 "$shot" | tr -d ' \n')
size=$(od -An -tu1 -j16 -N8 "$shot" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
if [ "$magic" != "89504e47" ] || [ "$size" != "360x780" ]; then
  echo "window_smoke: screenshot is not a 360x780 PNG (magic $magic, size $size)" >&2
  exit 1
fi
echo "window_smoke: ok ($size)"
