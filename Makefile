# Tessary: `make` builds, `make run` plays, `make test` runs every test.

BUILD      := build
TEST_BUILD := build-test
BENCH_BUILD := build-bench
FUZZ_BUILD := build-fuzz
MEMCHECK_BUILD := build-memcheck
JOBS       ?= $(shell nproc)
# Seconds each fuzz target runs: FUZZ_SECONDS for `make fuzz`, FUZZ_SMOKE_SECONDS in `make test`.
FUZZ_SECONDS ?= 600
FUZZ_SMOKE_SECONDS ?= 15
FUZZ_TARGETS := dictionary_fuzz savegame_fuzz

# Debian packages the build and the tests need; missing ones are installed with apt-get.
PACKAGES := cmake make g++ pkg-config ncurses-bin ncurses-base libncurses-dev \
            libgtest-dev libvterm-dev libbenchmark-dev clang libclang-rt-14-dev valgrind

.PHONY: all run test bench fuzz fuzz-build memcheck deps clean

all: $(BUILD)/tessary

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	fi

$(BUILD)/tessary: deps FORCE
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DTESSARY_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS) --target tessary

run: $(BUILD)/tessary
	./$(BUILD)/tessary

test: deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTESSARY_SANITIZE=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest -j $(JOBS) --output-on-failure --timeout 300
	$(MAKE) fuzz FUZZ_SECONDS=$(FUZZ_SMOKE_SECONDS)

# The fuzz targets and the core library built by clang with libFuzzer and the sanitizers.
fuzz-build: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTESSARY_TESTS=OFF -DTESSARY_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

fuzz: fuzz-build
	@for t in $(FUZZ_TARGETS); do \
	  echo "== $$t for $(FUZZ_SECONDS) s"; \
	  fuzz/run.sh $(FUZZ_BUILD) $$t $(FUZZ_SECONDS) || exit 1; \
	done

# A scripted game under valgrind memcheck, on a build without sanitizers.
memcheck: deps
	cmake -S . -B $(MEMCHECK_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTESSARY_SANITIZE=OFF -DTESSARY_MEMCHECK=ON
	cmake --build $(MEMCHECK_BUILD) -j $(JOBS) --target tessary memcheck_game
	$(MEMCHECK_BUILD)/tests/memcheck/memcheck_game

bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DTESSARY_TESTS=OFF -DTESSARY_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@for b in $(BENCH_BUILD)/bench/*_bench; do echo "== $$b"; $$b || exit 1; done

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) $(MEMCHECK_BUILD)

FORCE:
