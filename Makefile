# Tessary: `make` builds, `make run` plays, `make test` runs every test.

BUILD      := build
TEST_BUILD := build-test
BENCH_BUILD := build-bench
JOBS       ?= $(shell nproc)

# Debian packages the build and the tests need; missing ones are installed with apt-get.
PACKAGES := cmake make g++ pkg-config ncurses-bin ncurses-base libncurses-dev \
            libgtest-dev libvterm-dev libbenchmark-dev

.PHONY: all run test bench deps clean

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

bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DTESSARY_TESTS=OFF -DTESSARY_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@for b in $(BENCH_BUILD)/bench/*_bench; do echo "== $$b"; $$b || exit 1; done

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(BENCH_BUILD)

FORCE:
