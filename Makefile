# The two everyday commands: `make run` and `make test`.
.PHONY: run test build build-asan deps bench screenshot format fuzz package install clean

# Seconds of `make fuzz`, shared by its two targets.
FUZZ_SECONDS ?= 300

deps:
	@scripts/install-deps

build: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default

build-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan

run: build
	./build/default/src/app/pitchmoment

test: build build-asan
	ctest --preset default
	ctest --preset asan

bench: build
	scripts/run-benchmarks
	bench/startup.sh

# The number texts under libFuzzer (clang); not part of `make test`.
fuzz:
	@scripts/install-deps --fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz
	scripts/fuzz $(FUZZ_SECONDS)

# The window after four calculations, at scale 1 and at scale 2.
SCREENSHOT_KEYS = Return ctrl+a 9 Return ctrl+a 1 4 Return ctrl+a 7 Return
screenshot: build
	scripts/screenshot docs/window.png $(SCREENSHOT_KEYS)
	XFT_DPI=192 scripts/screenshot docs/window@2x.png $(SCREENSHOT_KEYS)

# Formats every C++ source in place with the project's .clang-format.
format: deps
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

# The Debian package of the default build: build/default/pitchmoment_*.deb
package: build
	cmake --build --preset default --target package

# Installs the default build below PREFIX (DESTDIR is honoured).
PREFIX ?= /usr/local
install: build
	cmake --install build/default --prefix $(PREFIX)

clean:
	rm -rf build
