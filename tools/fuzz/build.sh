#!/bin/sh
# Builds the libFuzzer harnesses of the picture, ".gfx" and ".pak" readers and of the stored player
# data against a library built with clang and the address and undefined-behaviour sanitizers (not
# part of the normal build).
#   tools/fuzz/build.sh            # configures and builds build-fuzz/, fuzz_readers and fuzz_players
#   mkdir corpus && FUZZ_TARGET=pak build-fuzz/fuzz_readers --make-seeds=corpus
#   FUZZ_TARGET=pak build-fuzz/fuzz_readers -max_total_time=300 -rss_limit_mb=4096 corpus
# Targets of fuzz_readers: png gif jpg gfx pak content.
#   build-fuzz/fuzz_players --make-seeds=players && build-fuzz/fuzz_players -max_total_time=300 players
# (FUZZ_STORE=1 also sends every input through the player store and its copies of damaged values.)
# Targets of fuzz_files: cfg xml store des field (see its head comment).
#   FUZZ_TARGET=cfg build-fuzz/fuzz_files --make-seeds=cfg && FUZZ_TARGET=cfg build-fuzz/fuzz_files -max_total_time=600 cfg
# Seed the picture targets with the generated pictures too:
#   cp build/game/graphics/*/*.png png/ (and the same for gif and jpg)
set -e
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${BUILD:-$SOURCE/build-fuzz}
FLAGS="-O1 -g -fsanitize=address,undefined -fno-sanitize-recover=undefined"
CC=clang CXX=clang++ cmake -S "$SOURCE" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="$FLAGS -fsanitize=fuzzer-no-link" -DCMAKE_C_FLAGS="$FLAGS -fsanitize=fuzzer-no-link" >/dev/null
cmake --build "$BUILD" --target vantero vantero_bots -j2
# What the library links with (keep in step with CMakeLists.txt).
LIBS="$(pkg-config --cflags --libs sdl2 SDL2_mixer pugixml icu-uc icu-i18n zlib libpng libjpeg vorbisfile libdeflate) -lgif -lGL -lpthread -ldl"
clang++ -std=c++20 $FLAGS -fsanitize=fuzzer -I"$SOURCE" "$SOURCE/tools/fuzz/fuzz_readers.cpp" \
  "$BUILD/libvantero.a" $LIBS -o "$BUILD/fuzz_readers"
clang++ -std=c++20 $FLAGS -fsanitize=fuzzer -I"$SOURCE" "$SOURCE/tools/fuzz/fuzz_players.cpp" \
  "$BUILD/libvantero.a" $LIBS -o "$BUILD/fuzz_players"
clang++ -std=c++20 $FLAGS -fsanitize=fuzzer -I"$SOURCE" "$SOURCE/tools/fuzz/fuzz_files.cpp" \
  "$BUILD/tools/botkit/libvantero_bots.a" "$BUILD/libvantero.a" $LIBS -o "$BUILD/fuzz_files"
