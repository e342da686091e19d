# Front door of the build: every target wraps the CMake presets of CMakePresets.json.
JOBS ?= $(shell nproc)
TEST_PRESETS ?= release asan tsan

.PHONY: all deps build test bench clean

all: build

deps:
	@tools/install-deps.sh

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

test: deps
	@set -e; for p in $(TEST_PRESETS); do \
	  echo "== $$p: configure, build, test"; \
	  cmake --preset $$p >/dev/null; \
	  cmake --build --preset $$p -j $(JOBS) >/dev/null; \
	  ctest --preset $$p -j $(JOBS); \
	done

bench: build
	@cmake --build --preset release --target run-benchmarks

clean:
	rm -rf build
