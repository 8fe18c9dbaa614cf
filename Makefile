# LUMIS — top-level commands. The build lives in build/ (build-asan/ with
# SANITIZE=1, build-bench/ and build-fuzz/ for the others).
# The build's own makes need not announce every directory they enter.
MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc)
SANITIZE ?= 0
WERROR ?= 0
CMAKE_FLAGS ?=
# What `make run` receives: the bundled test-chart recording, in real time.
# `make run INPUT=serial` for a receiver, or any other form --input takes
# (`lumis --help` lists them).
INPUT ?= wav:$(BUILD)/sample/testchart.wav,realtime
# The program runs in the build directory, so that the pictures it saves
# (in its current directory) land there and not among the sources; a
# recording named relative to the top of the tree is found all the same.
RUN_INPUT = $(if $(filter wav:/%,$(INPUT)),$(INPUT),$(patsubst wav:%,wav:$(CURDIR)/%,$(INPUT)))

ifeq ($(SANITIZE),1)
BUILD := build-asan
CMAKE_FLAGS += -DLUMIS_SANITIZE=ON
else
BUILD := build
endif
ifeq ($(WERROR),1)
CMAKE_FLAGS += -DLUMIS_WERROR=ON
endif

.PHONY: all deps configure build run test bench fuzz install uninstall deb clean screenshots

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD) && src/main/lumis --input $(RUN_INPUT) $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The README's screenshots, docs/screens/*.png: the program's own screens,
# drawn by the program from key scripts, so that they stay current.
screenshots: build
	@scripts/screenshots $(BUILD)/src/main/lumis $(BUILD)/sample/testchart.wav docs/screens

# The program, its manual page, desktop entry and icon under PREFIX, with
# DESTDIR in front for a staged install; `make uninstall` with the same
# PREFIX and DESTDIR removes them again.
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall: build
	@DESTDIR="$(DESTDIR)" scripts/uninstall $(BUILD) "$(PREFIX)"

# The Debian package lumis_VERSION_ARCH.deb, in the build directory.
deb: build
	cd $(BUILD) && cpack -G DEB

bench: deps
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DLUMIS_TESTS=OFF -DLUMIS_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@for b in build-bench/tests/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

# Each target runs FUZZ_SECONDS from its seeds in tests/data/fuzz/<target>/;
# what it learns stays in build-fuzz/corpus/<target>/, its log and any
# finding in build-fuzz/<target>.log and build-fuzz/<target>-*. All targets
# run; the failed ones are listed at the end.
FUZZ_SECONDS ?= 60
fuzz:
	@WITH_FUZZ=1 scripts/install-deps
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DLUMIS_TESTS=OFF -DLUMIS_FUZZ=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS)
	@failed=; for f in build-fuzz/tests/*_fuzz; do \
	  [ -x "$$f" ] || continue; name=$$(basename $$f); \
	  mkdir -p build-fuzz/corpus/$$name; \
	  seeds=tests/data/fuzz/$$name; [ -d $$seeds ] || seeds=; \
	  echo "fuzz: $$name for $(FUZZ_SECONDS) s"; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
	    -artifact_prefix=build-fuzz/$$name- build-fuzz/corpus/$$name $$seeds \
	    2>build-fuzz/$$name.log || { tail -n 30 build-fuzz/$$name.log; failed="$$failed $$name"; }; \
	done; \
	if [ -n "$$failed" ]; then echo "fuzz: findings in$$failed"; exit 1; fi

clean:
	rm -rf build build-asan build-bench build-fuzz
