# Front door over CMake. `make run` builds and starts the game, `make test` runs every test.
# Optional: `make install PREFIX=...`, `make package` (a Debian package in build/), `make check-install`,
# `make check-sanitize` (everything built with ASan + UBSan + LSan in build-asan/, then every test).
BUILD ?= build
GAME_DIR := $(BUILD)/game
JOBS ?= $(shell nproc)

.PHONY: all deps configure build stage run test install package check-install check-sanitize clean

all: build

deps:
	@bash tools/scripts/install-deps.sh

configure: deps
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

stage: build
	@cmake --build $(BUILD) --target stage -j $(JOBS)

run: stage
	cd $(GAME_DIR) && ./VanteroVista

test: build
	@cmake --build $(BUILD) --target stage icons -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

PREFIX ?= $(HOME)/.local

install: stage
	@cmake --build $(BUILD) --target icons -j $(JOBS)
	cmake --install $(BUILD) --prefix $(PREFIX)

package: stage
	@cmake --build $(BUILD) --target icons -j $(JOBS)
	cd $(BUILD) && cpack -G DEB

check-install: stage
	@cmake --build $(BUILD) --target icons -j $(JOBS)
	bash tools/scripts/check-install.sh --no-build $(BUILD)

check-sanitize: deps
	JOBS=$(JOBS) bash tools/sanitize/sanitize.sh test

clean:
	rm -rf $(BUILD)
