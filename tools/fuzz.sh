#!/usr/bin/env bash
# Runs fuzz targets with libFuzzer for a set time, in a clang build of their own (build-fuzz/):
#   tools/fuzz.sh TARGET [SECONDS]   one target (script, page, style, address, command_line,
#                                    color, content), 300 seconds by default
#   tools/fuzz.sh all [SECONDS]      every target, one after the other
# New inputs go to build-fuzz/corpus/TARGET, findings to build-fuzz/findings/. The seed
# inputs in fuzz/corpus/ are replayed by `make test` in the usual builds.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
target="${1:-}"
seconds="${2:-300}"
if [ -z "$target" ]; then
  sed -n '2,7s/^# \{0,1\}//p' "$0"
  exit 2
fi
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is needed (tools/install-deps.sh installs it)" >&2
  exit 2
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKELVORA_FUZZ=ON -DKELVORA_SANITIZE=ON -DKELVORA_TESTS=OFF -DKELVORA_BENCH=OFF >/dev/null
fi
if [ "$target" = all ]; then
  targets=$(cd "$root/fuzz" && ls fuzz_*.cpp | sed 's/^fuzz_//; s/\.cpp$//')
else
  targets="$target"
fi
for t in $targets; do
  [ -f "$root/fuzz/fuzz_$t.cpp" ] || { echo "fuzz: no target $t" >&2; exit 2; }
  cmake --build "$build" -j "${JOBS:-6}" --target "fuzz_$t" >/dev/null
  mkdir -p "$build/corpus/$t" "$build/findings"
  # Seeds that live elsewhere in the tree (fuzz/Fuzz.cmake names the same folders).
  extra=()
  case "$t" in
    page) extra=("$root/content/doc") ;;
    content) extra=("$root/content/keys") ;;
  esac
  echo "fuzz: $t for $seconds s"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=0" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$build/fuzz/fuzz_$t" "$build/corpus/$t" "$root/fuzz/corpus/fuzz_$t" "${extra[@]}" \
    -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$t-"
done
