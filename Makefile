# The README's commands. Everything builds into build/.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all configure build run test bench fuzz install clean

all: build

configure:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Run TOLLIX on the sample logs in a scratch directory, so the real files stay as they are.
run: build
	rm -rf $(BUILD)/scratch && mkdir -p $(BUILD)/scratch
	cp examples/AUTOSIG.* $(BUILD)/scratch/ 2>/dev/null || true
	cd $(BUILD)/scratch && ../tollix

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The benchmark suite, then the whole program against awk, in a Release tree of its own.
bench:
	python3 bench/side_by_side.py --build $(BUILD)-bench

# Every fuzz target for a minute, built with clang in a tree of its own.
fuzz:
	bash fuzz/smoke.sh 60 $(BUILD)-fuzz

install: build
	cmake --install $(BUILD) --prefix $(or $(PREFIX),/usr/local)

clean:
	rm -rf $(BUILD)
