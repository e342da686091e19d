# Front door of the build: every target wraps the CMake presets of CMakePresets.json.
JOBS ?= $(shell nproc)
TEST_PRESETS ?= release asan tsan fuzz
WINDOWS_PRESETS ?= windows-i686 windows-x86_64
# The legs that install the packages into fresh systems and check them there.
PACKAGE_LEGS ?= package windows-installer
# Runs one step: its message on the terminal, the step's own output in a log
# under build/logs/ that is shown when it fails.
STEP := tools/step.sh

.PHONY: all deps build check test bench demo install fuzz format clean

all: build

deps:
	@tools/install-deps.sh

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

# The fast loop while changing code: the release build and every test of it
# that starts no third-party host and no X server (ctest preset check).
check: deps
	@$(STEP) build/logs/check-configure.log "Configuring build/release" cmake --preset release
	@$(STEP) build/logs/check-build.log "Building build/release" cmake --build --preset release -j $(JOBS)
	@ctest --preset check -j $(JOBS) --progress

# Every leg (each Linux preset, each Windows architecture under Wine) side by
# side; a summary per leg at the end, every test's lines in build/test-logs/.
test: deps windows-deps
	@tools/test-legs.sh $(TEST_PRESETS) $(WINDOWS_PRESETS) $(PACKAGE_LEGS)

bench: deps windows-deps
	@$(STEP) build/logs/bench-configure.log "Configuring build/release" cmake --preset release
	@$(STEP) build/logs/bench-build.log "Building the benchmarks" cmake --build --preset release -j $(JOBS)
	@build/release/bench/run-benchmarks.sh
	@tools/windows/run-bench.sh $(JOBS) $(WINDOWS_PRESETS)

# Synthesizes a demo input, renders it with the first factory preset and plots it, all into out/.
RENDER := build/release/tools/render/tamblor-render
demo: deps
	@$(STEP) build/logs/demo-configure.log "Configuring the release build in build/release" cmake --preset release
	@$(STEP) build/logs/demo-build.log "Building the plug-in and tamblor-render (a minute or two the first time)" \
	  cmake --build --preset release -j $(JOBS) --target tamblor-render
	@mkdir -p out
	@$(RENDER) --synth-demo out/demo-input.wav
	@$(RENDER) --preset 0 --plot out/demo-plot.png out/demo-input.wav out/demo-output.wav

# Longer libFuzzer runs over the module (FUZZ_SECONDS per target, default 600).
fuzz: deps
	@cmake --preset fuzz -DTAMBLOR_FUZZ_LONG_SECONDS=$(or $(FUZZ_SECONDS),600) >/dev/null
	@cmake --build --preset fuzz -j $(JOBS) --target fuzz-long

# Copies the bundles to where Linux hosts look for VST 3 and LV2 plug-ins, and
# the CLAP module to where they look for CLAP plug-ins.
VST3_DIR ?= $(HOME)/.vst3
LV2_DIR ?= $(HOME)/.lv2
CLAP_DIR ?= $(HOME)/.clap
# One line per installed format: the build's own output goes to a log, shown
# only when it fails.
install: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) >build/release/install-build.log 2>&1 || \
	  { cat build/release/install-build.log; exit 1; }
	@mkdir -p $(VST3_DIR)
	@rm -rf $(VST3_DIR)/Tamblor.vst3
	@cp -r build/release/Tamblor.vst3 $(VST3_DIR)/
	@echo "Installed $(VST3_DIR)/Tamblor.vst3"
	@mkdir -p $(LV2_DIR)
	@rm -rf $(LV2_DIR)/Tamblor.lv2
	@cp -r build/release/Tamblor.lv2 $(LV2_DIR)/
	@echo "Installed $(LV2_DIR)/Tamblor.lv2"
	@mkdir -p $(CLAP_DIR)
	@cp build/release/Tamblor.clap $(CLAP_DIR)/
	@echo "Installed $(CLAP_DIR)/Tamblor.clap"

# A Debian package of the plug-in and tamblor-render, built with Debian's
# tools from debian/ into build/package/ and checked with lintian.
.PHONY: deb
deb: deps
	@tools/package/build-deb.sh $(JOBS)

# Windows: MinGW-w64 cross builds, tests under Wine (tools/windows/).
.PHONY: windows-deps windows dist

windows-deps: deps
	@tools/windows/install-deps.sh

windows: windows-deps
	@tools/windows/build-windows.sh $(JOBS) $(WINDOWS_PRESETS)

dist: windows
	@tools/windows/dist.sh

# build/installer/Tamblor-<version>-setup.exe: one NSIS installer of the
# VST 3 and CLAP plug-ins for 32-bit and 64-bit Windows (tools/windows/installer).
.PHONY: windows-installer
windows-installer: windows
	@tools/windows/installer/build-installer.sh

# Formats the sources with the tree's .clang-format; `tools/format.sh --check` only lists.
format:
	@tools/format.sh

clean:
	rm -rf build
