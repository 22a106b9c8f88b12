#!/usr/bin/env bash
# The accelerated renderer against the software one, under a virtual X display: the render
# suite's Accelerated tests (skipped on the suites' dummy display) run here for real.
# Usage: bash tests/accelerated_render.sh <kelvora binary> <build dir>
set -u
build=${2:?build dir}
if ! command -v xvfb-run >/dev/null; then
  echo "accelerated_render: xvfb-run is missing (tools/install-deps.sh installs xvfb)" >&2
  exit 1
fi
# As in window_smoke.sh, the X11 and GL libraries keep a few blocks until exit under ASan.
out=$(timeout -k 5 120 xvfb-run -a -s "-screen 0 1024x1024x24" \
  env -u SDL_VIDEODRIVER ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$build/test_render" --gtest_filter='Accelerated.*' 2>&1)
rc=$?
echo "$out" | tail -n 15
if [ "$rc" -ne 0 ]; then exit 1; fi
if echo "$out" | grep -q "SKIPPED"; then
  echo "accelerated_render: skipped (no accelerated renderer under Xvfb: libgl1-mesa-dri?)" >&2
  exit 1
fi
echo "accelerated_render: ok"
