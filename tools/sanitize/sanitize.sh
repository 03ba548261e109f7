#!/usr/bin/env bash
# The sanitizer configuration: the game library, the programs, the tools and the tests built with
# clang's AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer in their own folder
# (build-asan/ unless ASAN_BUILD says otherwise), and the test suite run under them.
#   tools/sanitize/sanitize.sh configure      # configure the folder (once)
#   tools/sanitize/sanitize.sh build [TARGET] # build everything, or one target
#   tools/sanitize/sanitize.sh test           # stage the game folder, then every test under the sanitizers
#   tools/sanitize/sanitize.sh env            # print the sanitizer settings, for running a program by hand:
#                                             #   eval "$(tools/sanitize/sanitize.sh env)"; build-asan/soak
# JOBS sets the build's parallel jobs (default: the number of cores).
# Any finding ends the program with a report and a non-zero status; leaks in the system's libraries
# are suppressed by tools/sanitize/lsan.supp, nothing of the game is.
set -euo pipefail
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${ASAN_BUILD:-$SOURCE/build-asan}
JOBS=${JOBS:-$(nproc)}
FLAGS="-O1 -gline-tables-only -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined"

sanitizer_env() {
	echo "export ASAN_OPTIONS='detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1'"
	echo "export UBSAN_OPTIONS='print_stacktrace=1:halt_on_error=1'"
	echo "export LSAN_OPTIONS='suppressions=$SOURCE/tools/sanitize/lsan.supp:print_suppressions=0'"
	echo "export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy"
}

configure() {
	if [ -f "$BUILD/CMakeCache.txt" ]; then
		return
	fi
	CC=clang CXX=clang++ cmake -S "$SOURCE" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Sanitize \
		-DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" \
		-DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
		-DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
}

case "${1:-}" in
configure)
	configure
	;;
build)
	configure
	eval "$(sanitizer_env)"
	if [ -n "${2:-}" ]; then
		cmake --build "$BUILD" --target "$2" -j "$JOBS"
	else
		cmake --build "$BUILD" -j "$JOBS"
	fi
	;;
test)
	configure
	eval "$(sanitizer_env)"
	cmake --build "$BUILD" -j "$JOBS"
	cmake --build "$BUILD" --target stage icons -j "$JOBS"
	cd "$BUILD" && ctest --output-on-failure -j "$JOBS"
	;;
env)
	sanitizer_env
	;;
*)
	echo "usage: $0 configure | build [TARGET] | test | env" >&2
	exit 2
	;;
esac
