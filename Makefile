# The README's commands. Everything builds into build/; each target builds only what it needs.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all packages configure build programs run test bench fuzz install install-strip uninstall clean

all: build

# Before anything is built, the Debian packages the goals need (packaging/packages.txt): what is
# missing is installed when root may, else the apt-get line to type is shown.
NEED_run = build
NEED_test = build test browser
NEED_fuzz = build fuzz
NEED_bench = build bench
NEED_packages = build test browser fuzz bench
NEED = $(sort $(foreach goal,$(MAKECMDGOALS),$(NEED_$(goal))))
packages:
	$(if $(NEED),@sh packaging/need.sh $(NEED))

configure: packages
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

# The benchmark suite, then the whole program against awk, then tollix-report on twenty
# directories against awk, then its plans against its forums, in a Release tree of its own.
bench: packages
	python3 bench/side_by_side.py --build $(BUILD)-bench
	python3 bench/sources_side_by_side.py --build $(BUILD)-bench
	python3 bench/plans_side_by_side.py --build $(BUILD)-bench

# Every fuzz target for a minute, built with clang in a tree of its own.
fuzz: packages
	bash fuzz/smoke.sh 60 $(BUILD)-fuzz

# Both programs (unstripped, or stripped by install-strip), their man pages and their bash and
# zsh completions, under PREFIX within DESTDIR. Each install records the files and directories
# it made in PREFIX/share/tollix/installed, and uninstall with the same DESTDIR and PREFIX
# removes exactly those, with the build tree or without it (packaging/install.sh).
PREFIX ?= /usr/local
INSTALL = DESTDIR="$(if $(DESTDIR),$(abspath $(DESTDIR)))" sh packaging/install.sh
install: programs
	@$(INSTALL) install "$(abspath $(BUILD))" "$(abspath $(PREFIX))"

install-strip: programs
	@$(INSTALL) install-strip "$(abspath $(BUILD))" "$(abspath $(PREFIX))"

uninstall:
	@$(INSTALL) uninstall "$(abspath $(BUILD))" "$(abspath $(PREFIX))"

clean:
	rm -rf $(BUILD)
