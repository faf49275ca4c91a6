# Tessary: `make` builds, `make run` plays, `make test` runs every test, `make install` installs.

BUILD      := build
TEST_BUILD := build-test
BENCH_BUILD := build-bench
FUZZ_BUILD := build-fuzz
MEMCHECK_BUILD := build-memcheck
JOBS       ?= $(shell nproc)
# Where `make install` puts the game (PREFIX is compiled in; DESTDIR, a staging directory, never is).
PREFIX     ?= /usr/local
DESTDIR    ?=
# Seconds each fuzz target runs: FUZZ_SECONDS for `make fuzz`, FUZZ_SMOKE_SECONDS in `make test`.
FUZZ_SECONDS ?= 600
FUZZ_SMOKE_SECONDS ?= 15
FUZZ_TARGETS := dictionary_fuzz savegame_fuzz key_decoder_fuzz

# Debian packages, installed with apt-get when missing: what the game needs to build, and
# what the tests, fuzzing, valgrind runs and benchmarks need besides.
PACKAGES      := cmake make g++ pkg-config ncurses-bin ncurses-base libncurses-dev
TEST_PACKAGES := $(PACKAGES) libgtest-dev libvterm-dev libbenchmark-dev libacl1-dev clang \
                 libclang-rt-14-dev valgrind scowl

.PHONY: all run test bench fuzz fuzz-build memcheck deps test-deps install uninstall clean

# Configures the build once; after that CMake itself notices what changed.
all: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DTESSARY_TESTS=OFF \
	  -DCMAKE_INSTALL_PREFIX="$(abspath $(PREFIX))"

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

# The build is configured again with the prefix given, so the game looks for its dictionary
# where it is installed; then CMake's own install rules run.
install:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DTESSARY_TESTS=OFF \
	  -DCMAKE_INSTALL_PREFIX="$(abspath $(PREFIX))"
	cmake --build $(BUILD) -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD)

uninstall:
	DESTDIR="$(DESTDIR)" cmake -DCMAKE_INSTALL_PREFIX="$(abspath $(PREFIX))" -P cmake/uninstall.cmake

test: test-deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTESSARY_SANITIZE=ON -DTESSARY_TESTS=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest -j $(JOBS) --output-on-failure --timeout 300
	$(MAKE) fuzz FUZZ_SECONDS=$(FUZZ_SMOKE_SECONDS)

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
