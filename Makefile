# Top-level driver over CMake: a native host build (plain and sanitized), the
# 32-bit Windows build (MinGW-w64) whose tests run under Wine, and the fuzz build.
JOBS ?= $(shell nproc)
B ?= build
export QV_BUILD := $(abspath $(B))
CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all build deps host host-asan win32 check demo gallery fuzz fuzz-long fuzz-build bench bench-peer size crash-test clean

all: build
build: host win32

deps:
	@QV_BUILD=$(QV_BUILD) ./cmake/deps.sh

$(B)/host/CMakeCache.txt:
	cmake -S . -B $(B)/host $(CMAKE_FLAGS) >/dev/null
$(B)/host-asan/CMakeCache.txt:
	cmake -S . -B $(B)/host-asan -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON >/dev/null
$(B)/win32/CMakeCache.txt:
	cmake -S . -B $(B)/win32 $(CMAKE_FLAGS) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
$(B)/fuzz/CMakeCache.txt:
	CC=clang CXX=clang++ cmake -S . -B $(B)/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_FUZZ=ON \
	  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fsanitize=fuzzer-no-link" >/dev/null

host: deps $(B)/host/CMakeCache.txt
	cmake --build $(B)/host -j$(JOBS)
host-asan: deps $(B)/host-asan/CMakeCache.txt
	cmake --build $(B)/host-asan -j$(JOBS)
win32: deps $(B)/win32/CMakeCache.txt
	cmake --build $(B)/win32 -j$(JOBS)
fuzz-build: deps $(B)/fuzz/CMakeCache.txt
	cmake --build $(B)/fuzz -j$(JOBS)

# Every test: host, host with sanitizers, Windows under Wine, then each fuzz
# target briefly. Ends with the plain line "N passed, N failed".
check: deps
	@$(MAKE) --no-print-directory host host-asan win32 fuzz-build
	@./cmake/harness.sh ./cmake/run-tests.sh $(B)

# Each fuzz target for FUZZ_SECONDS (default 60) on its own.
fuzz: deps fuzz-build
	@FUZZ_SECONDS=$${FUZZ_SECONDS:-60} ./cmake/run-fuzz.sh $(B)/fuzz

# Each fuzz target for 10 minutes, four at a time (about half an hour; not
# part of check). Findings stay in $(B)/fuzz/findings/.
fuzz-long: deps fuzz-build
	@FUZZ_SECONDS=600 FUZZ_JOBS=$${FUZZ_JOBS:-4} ./cmake/run-fuzz.sh $(B)/fuzz

bench: deps host win32
	@./cmake/harness.sh ./cmake/run-bench.sh $(B)

# Our setup program against NSIS installers of the same payloads, under Wine
# (minutes; not part of check).
bench-peer: deps host win32
	@./cmake/harness.sh ./cmake/bench-peer.sh $(B)

# What the setup program and the uninstaller weigh, stripped as they ship,
# and the setup program's bytes per library and object (from its link map);
# BASELINE=<build folder> puts an earlier build's figures beside them.
size: deps win32
	@./cmake/size-report.sh $(B)

# The crash series: a setup update and a removal killed at moments spread over
# their runs and ended by the test seam after each step, then started again;
# prints exact / differs / hung (minutes; not part of check). CRASH_RUNS kills
# per random series (default 40), CRASH_SEED their moments.
crash-test: deps win32
	@./cmake/harness.sh ./tests/crash/crash-test.sh $(B)

# Only what the demo needs: the host's package builder, the setup program, the
# uninstaller and the sample product's setup (no test programs).
demo: deps $(B)/host/CMakeCache.txt $(B)/win32/CMakeCache.txt
	cmake --build $(B)/host -j$(JOBS) --target mkpackage
	cmake --build $(B)/win32 -j$(JOBS) --target installer qvuninst sample_setup
	@QV_USE_DISPLAY=1 ./cmake/harness.sh ./examples/demo.sh $(B)

# Screenshots of the drawing gallery, of the window classes and of a wizard
# page in Japanese and in Russian, for a person to look at (not a test):
# $(B)/gallery-text.png, $(B)/gallery-classes.png, $(B)/gallery-wizard-ja.png,
# $(B)/gallery-wizard-ru.png.
gallery: deps win32
	@./cmake/harness.sh sh -c './tests/gallery/shot.sh $(B)/win32/tests/gallery/gallery.exe \
	  $(QV_BUILD)/gallery-text.png && ./tests/gallery/shot.sh \
	  $(B)/win32/tests/gallery/gallery.exe $(QV_BUILD)/gallery-classes.png --classes && \
	  ./tests/gallery/shot.sh $(B)/win32/tests/gallery/gallery.exe $(QV_BUILD)/gallery-wizard-ja.png \
	  --wizard ja && ./tests/gallery/shot.sh $(B)/win32/tests/gallery/gallery.exe \
	  $(QV_BUILD)/gallery-wizard-ru.png --wizard ru'

clean:
	rm -rf $(B)
