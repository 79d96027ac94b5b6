# The README's commands. Everything builds into build/; each target builds only what it needs.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all configure build programs run test bench fuzz install uninstall clean

all: build

configure:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The two programs that make install puts in place (CMake's target "programs"), and no test.
programs: configure
	cmake --build $(BUILD) -j $(JOBS) --target programs

# Run TOLLIX on the sample logs in a scratch directory, so the real files stay as they are. Only
# the program is built: the tests wait for make test.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target tollix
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

# Both programs, stripped, and both man pages. The directories that the install makes are noted
# beside CMake's list of the files (install_manifest.txt), so that uninstall removes exactly what
# install put there.
PREFIX ?= /usr/local
ROOT = $(DESTDIR)$(abspath $(PREFIX))
install: programs
	@if [ -d "$(ROOT)" ]; then find "$(ROOT)" -type d | LC_ALL=C sort > $(BUILD)/dirs_before.txt; \
	  else : > $(BUILD)/dirs_before.txt; fi
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(abspath $(PREFIX))" --strip
	@find "$(ROOT)" -type d | LC_ALL=C sort | LC_ALL=C comm -13 $(BUILD)/dirs_before.txt - \
	  | cat - $(BUILD)/install_dirs.txt 2>/dev/null | LC_ALL=C sort -u > $(BUILD)/install_dirs.new
	@mv $(BUILD)/install_dirs.new $(BUILD)/install_dirs.txt && rm -f $(BUILD)/dirs_before.txt

uninstall:
	@test -f $(BUILD)/install_manifest.txt || { echo "make uninstall: $(BUILD)/install_manifest.txt is missing: nothing was installed from $(BUILD)" >&2; exit 1; }
	xargs -r -d '\n' rm -f -- < $(BUILD)/install_manifest.txt
	@if [ -f $(BUILD)/install_dirs.txt ]; then LC_ALL=C sort -r $(BUILD)/install_dirs.txt | xargs -r -d '\n' rmdir --ignore-fail-on-non-empty --; fi
	rm -f $(BUILD)/install_manifest.txt $(BUILD)/install_dirs.txt

clean:
	rm -rf $(BUILD)
