# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: run test deps build build-debug build-tsan test-debug test-release test-tsan bench clean

deps:
	@tools/install-deps.sh

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

build-debug: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

# Only the web view and render suites run under ThreadSanitizer: they hold what works on worker
# threads (page loads, image decodes).
build-tsan: deps
	@cmake --preset tsan >/dev/null
	@cmake --build --preset tsan -j $(JOBS)

run: build
	./build/kelvora $(ARGS)

# Every suite under AddressSanitizer and UndefinedBehaviorSanitizer, every suite in the release
# build, and the web view and render suites under ThreadSanitizer.
test: test-debug test-release test-tsan

test-debug: build-debug
	ctest --preset debug -j $(JOBS)

test-release: build
	ctest --preset release -j $(JOBS)

test-tsan: build-tsan
	ctest --preset tsan -j $(JOBS)

# Without a display the accelerated renderer's benchmarks run under a virtual one.
bench: build
	@for b in build/bench/bench_*; do \
	  [ -x "$$b" ] || continue; \
	  if [ -z "$$DISPLAY" ] && command -v xvfb-run >/dev/null; then \
	    xvfb-run -a -s "-screen 0 640x480x24" "$$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true; \
	  else "$$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true; fi; \
	done

clean:
	rm -rf build build-debug build-tsan
