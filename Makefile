# The two everyday commands: `make run` and `make test`.
.PHONY: run test test-debian13 build build-asan build-soft test-soft deps bench screenshot format fuzz package install clean build-arm64 test-arm64 package-arm64 build-windows test-windows package-windows test-windows-screen-reader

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

# The extended format in software on x86, as other processors compute it.
build-soft: deps
	@cmake --preset soft >/dev/null
	@cmake --build --preset soft

test-soft: build-soft
	ctest --preset soft

run: build
	./build/default/src/app/pitchmoment

test: build build-asan
	ctest --preset default
	ctest --preset asan

# Longer random-event runs of the real window than `make test` has, on the
# sanitizer build at scales 1, 1.5 and 2: RANDOM_EVENTS events for each seed.
RANDOM_EVENTS ?= 3000
RANDOM_SEEDS ?= 2 3 4
.PHONY: test-random-events
test-random-events: build-asan
	@for seed in $(RANDOM_SEEDS); do for dpi in 96 144 192; do \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp tests/app/RandomEvents.sh build/asan/src/app/pitchmoment \
	    build/asan/tests/app/send_window_close $$dpi $(RANDOM_EVENTS) $$seed || exit 1; \
	done; done

# make test in a fresh Debian 13 root (debootstrap, chroot; root and network).
test-debian13:
	@scripts/install-deps --debian13
	scripts/test-debian13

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

# The Debian package of the default build: build/default/pitchmoment_*.deb,
# and SHA256SUMS beside it. CPack gives the .deb's own members (control.tar.gz,
# data.tar.gz) the modes that its scratch files get from the umask.
package: build
	umask 022 && cmake --build --preset default --target package

# Installs the default build below PREFIX (DESTDIR is honoured).
PREFIX ?= /usr/local
install: build
	cmake --install build/default --prefix $(PREFIX)

# Cross-built for arm64 and run under qemu-user: every test that needs no
# display server. Not part of `make test`; see the README's "Processors".
build-arm64:
	@scripts/install-deps --arm64
	@cmake --preset arm64 >/dev/null
	@cmake --build --preset arm64

test-arm64: build-arm64
	ctest --preset arm64

# The arm64 Debian package: build/arm64/pitchmoment_*_arm64.deb, checked by lintian.
package-arm64: build-arm64
	umask 022 && cmake --build --preset arm64 --target package
	lintian --fail-on error,warning --suppress-tags initial-upload-closes-no-bugs build/arm64/pitchmoment_*_arm64.deb

# Cross-built for 64-bit Windows with mingw-w64 (build/windows), Qt for
# Windows built once from Debian's source into a cache that every clone
# shares; tested under Wine and packaged as an .msi and a .zip. Not part of
# `make test`; see the README's "Windows". PITCHMOMENT_QT_WINDOWS_PREFIX and
# PITCHMOMENT_MPFR_WINDOWS_PREFIX name another Qt or MPFR for Windows to build with.
# A build folder that found another Qt or MPFR (an earlier key, whose folder
# may be gone) is configured afresh: CMake would keep what it found there.
build-windows:
	@scripts/install-deps --windows
	@qt=$${PITCHMOMENT_QT_WINDOWS_PREFIX:-$$(scripts/build-qt-windows)} && \
	  mpfr=$${PITCHMOMENT_MPFR_WINDOWS_PREFIX:-$$(scripts/build-mpfr-windows)} && \
	  cache=build/windows/CMakeCache.txt && fresh= && \
	  if [ -f $$cache ] && ! { grep -qxF "Qt6_DIR:PATH=$$qt/lib/cmake/Qt6" $$cache && \
	    grep -qxF "MPFR_PREFIX:INTERNAL=$$mpfr" $$cache; }; then fresh=--fresh; fi && \
	  PITCHMOMENT_QT_WINDOWS_PREFIX=$$qt PITCHMOMENT_MPFR_WINDOWS_PREFIX=$$mpfr cmake --preset windows $$fresh >/dev/null
	@cmake --build --preset windows

# The Linux build draws the chart that the Windows program must match.
test-windows: build build-windows
	ctest --preset windows

# The Windows build read through UI Automation, as a screen reader reads it,
# under Wine 10 in a fresh Debian 13 root (root and network); Debian 12's
# Wine 8 cannot. Not part of CI; see the README's commands.
test-windows-screen-reader: build-windows
	@scripts/install-deps --debian13
	scripts/test-windows-screen-reader build/windows

package-windows: build-windows
	cmake --build --preset windows --target package_windows
	@ls -l build/windows/package/*.msi build/windows/package/*.zip build/windows/package/SHA256SUMS

# The three packages built twice from clean clones of HEAD in other folders,
# with another umask, locale, time zone and number of jobs, and compared byte
# for byte (diffoscope shows a difference). Not part of `make test` nor of
# CI; see the README.
.PHONY: test-reproducible
test-reproducible:
	@scripts/install-deps --windows --reproducible
	scripts/test-reproducible

clean:
	rm -rf build
