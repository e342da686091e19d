# Front door of the build: every target wraps the CMake presets of CMakePresets.json.
JOBS ?= $(shell nproc)
TEST_PRESETS ?= release asan tsan
WINDOWS_PRESETS ?= windows-i686 windows-x86_64

.PHONY: all deps build test bench clean

all: build

deps:
	@tools/install-deps.sh

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

test: deps windows-deps
	@set -e; for p in $(TEST_PRESETS); do \
	  echo "== $$p: configure, build, test"; \
	  cmake --preset $$p >/dev/null; \
	  cmake --build --preset $$p -j $(JOBS) >/dev/null; \
	  ctest --preset $$p -j $(JOBS); \
	done
	@tools/windows/run-tests.sh $(JOBS) $(WINDOWS_PRESETS)

bench: build
	@cmake --build --preset release --target run-benchmarks

# Windows: MinGW-w64 cross builds, tests under Wine (tools/windows/).
.PHONY: windows-deps windows dist

windows-deps: deps
	@tools/windows/install-deps.sh

windows: windows-deps
	@tools/windows/build-windows.sh $(JOBS) $(WINDOWS_PRESETS)

dist: windows
	@tools/windows/dist.sh

clean:
	rm -rf build
