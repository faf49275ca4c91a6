# Tessary: `make` builds, `make run` plays, `make test` runs every test, `make install` installs.
# Only deps, test-deps and the targets that need them (run, test, fuzz, memcheck, bench) install
# Debian packages; building and installing never do.

BUILD      := build
TEST_BUILD := build-test
BENCH_BUILD := build-bench
FUZZ_BUILD := build-fuzz
MEMCHECK_BUILD := build-memcheck
JOBS       ?= $(shell nproc)
# Where `make install` puts the game (prefix, or PREFIX, which wins; DESTDIR stages the files).
# Installing never rebuilds: the game finds its dictionary from where it is installed, and
# the prefix it was configured with serves only where that place cannot be known.
prefix     ?= /usr/local
PREFIX     ?= $(prefix)
DESTDIR    ?=
# How `make` configures build/: the build type (with CXXFLAGS set, none of our own, so that a
# packager's optimisation holds), CPPFLAGS, CXXFLAGS and LDFLAGS from the environment or the
# command line, and further CMake options such as -DTESSARY_GAMES_DIR=bin. build/ is
# configured the first time, and again whenever one of these is given on the command line.
BUILD_TYPE ?= $(if $(CXXFLAGS),None,Release)
CMAKE_OPTIONS ?=
CONFIGURE_VARIABLES := BUILD_TYPE CMAKE_OPTIONS CPPFLAGS CXXFLAGS LDFLAGS
reconfigure := $(filter command line,$(foreach v,$(CONFIGURE_VARIABLES),$(origin $(v))))
# Seconds each fuzz target runs: FUZZ_SECONDS for `make fuzz`, FUZZ_SMOKE_SECONDS in `make test`.
FUZZ_SECONDS ?= 600
FUZZ_SMOKE_SECONDS ?= 15
FUZZ_TARGETS := dictionary_fuzz savegame_fuzz key_decoder_fuzz

# Debian packages, installed with apt-get when missing: what the game needs to build, and
# what the tests, fuzzing, valgrind runs and benchmarks need besides.
PACKAGES      := cmake make g++ pkg-config ncurses-bin ncurses-base libncurses-dev
TEST_PACKAGES := $(PACKAGES) libgtest-dev libvterm-dev libbenchmark-dev libacl1-dev clang \
                 libclang-rt-14-dev valgrind scowl

.PHONY: all run test check bench fuzz fuzz-build memcheck deps test-deps install uninstall clean

define configure
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE="$(BUILD_TYPE)" -DTESSARY_TESTS=OFF \
	  -DCMAKE_INSTALL_PREFIX="$(abspath $(PREFIX))" -DCMAKE_CXX_FLAGS="$(strip $(CPPFLAGS) $(CXXFLAGS))" \
	  -DCMAKE_EXE_LINKER_FLAGS="$(LDFLAGS)" $(CMAKE_OPTIONS)
endef

# Builds the game; between configurations CMake itself notices what changed.
all: $(BUILD)/CMakeCache.txt
	$(if $(reconfigure),$(configure))
	cmake --build $(BUILD) -j $(JOBS)

$(BUILD)/CMakeCache.txt:
	$(configure)

# Installs the packages of $(1) that are missing; without dpkg there is nothing to ask.
define install_missing
	@if ! command -v dpkg >/dev/null 2>&1; then \
	  echo "No dpkg here: not checking for the Debian packages $(strip $(1))"; \
	  exit 0; \
	fi; \
	missing=""; \
	for p in $(1); do \
	  dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))

test-deps:
	$(call install_missing,$(TEST_PACKAGES))

# Runs from the source tree, so the game loads the tree's own `words`.
run: deps
	@$(MAKE) --no-print-directory all
	./$(BUILD)/tessary

# Copies the files `make` built into place, building only when nothing is built yet: even a
# build with nothing to do rewrites files in the tree, which `sudo make install` would leave
# owned by root, as it would the list of installed files that CMake writes, removed here.
install:
	@test -x $(BUILD)/tessary || $(MAKE) --no-print-directory all
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(abspath $(PREFIX))"
	rm -f $(BUILD)/install_manifest.txt

# The directories build/ was configured with, when it was, as options for the uninstall script.
cached_value = $(shell sed -n 's/^$(1):[A-Z]*=//p' $(BUILD)/CMakeCache.txt 2>/dev/null)
LAYOUT_OPTIONS = $(foreach v,TESSARY_GAMES_DIR TESSARY_DATA_DIR TESSARY_MAN_DIR,\
                   $(if $(call cached_value,$(v)),"-D$(v)=$(call cached_value,$(v))"))

uninstall:
	DESTDIR="$(DESTDIR)" cmake -DCMAKE_INSTALL_PREFIX="$(abspath $(PREFIX))" $(LAYOUT_OPTIONS) \
	  -P cmake/uninstall.cmake

# Every test, after installing what they need; then each fuzz target for a short while.
test: test-deps
	@$(MAKE) --no-print-directory check
	$(MAKE) fuzz FUZZ_SECONDS=$(FUZZ_SMOKE_SECONDS)

# The tests alone, in a build with sanitizers, installing nothing: for a packager's test step.
check:
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTESSARY_SANITIZE=ON -DTESSARY_TESTS=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest -j $(JOBS) --output-on-failure --timeout 300

# The fuzz targets and the core library built by clang with libFuzzer and the sanitizers.
fuzz-build: test-deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTESSARY_TESTS=OFF -DTESSARY_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

fuzz: fuzz-build
	@for t in $(FUZZ_TARGETS); do \
	  echo "== $$t for $(FUZZ_SECONDS) s"; \
	  fuzz/run.sh $(FUZZ_BUILD) $$t $(FUZZ_SECONDS) || exit 1; \
	done

# A scripted game under valgrind memcheck, on a build without sanitizers.
memcheck: test-deps
	cmake -S . -B $(MEMCHECK_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTESSARY_SANITIZE=OFF -DTESSARY_TESTS=ON \
	  -DTESSARY_MEMCHECK=ON
	cmake --build $(MEMCHECK_BUILD) -j $(JOBS) --target tessary memcheck_game
	$(MEMCHECK_BUILD)/tests/memcheck/memcheck_game

bench: test-deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DTESSARY_TESTS=OFF -DTESSARY_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@for b in $(BENCH_BUILD)/bench/*_bench; do echo "== $$b"; $$b || exit 1; done

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) $(MEMCHECK_BUILD)
