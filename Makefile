# The one front door: make deps | build | run | install | uninstall | package | test | bench | voice-cost |
# rest-cost | test-asan | test-tsan | test-generators-ubsan | build-time | tour-pictures
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Where `make install` and `make uninstall` put and take the app (DESTDIR=<folder> stages it).
PREFIX ?= /usr/local

# Among them, for `make package` and its check: file (which CPack asks what a file is before
# dpkg-shlibdeps reads its libraries) and desktop-file-utils; for the tests of names in Chinese
# letters, a face that has them (fonts-wqy-microhei, which also has Latin and Cyrillic).
APT_PACKAGES := build-essential cmake pkg-config ccache juce-modules-source libgtest-dev \
	libgmock-dev libbenchmark-dev libasound2-dev libfreetype-dev libfontconfig1-dev libx11-dev \
	libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev libgl-dev libcurl4-gnutls-dev \
	libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev xvfb xauth \
	fonts-dejavu-core libhwy-dev valgrind libgl1-mesa-dri libjack-jackd2-dev desktop-file-utils libxtst-dev \
	xdotool file fonts-wqy-microhei
# The JACK server and its tools, for the check that the app plays as a JACK client, and an X
# server on the dummy video driver, a virtual display with a refresh rate for make rest-cost (xprop
# from x11-utils says its work area); without their recommendations, which would bring a
# graphical control panel.
APT_PACKAGES_NO_RECOMMENDS := jackd2 xserver-xorg-core xserver-xorg-video-dummy x11-utils

export CCACHE_BASEDIR := $(CURDIR)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
APP := $(BUILD_DIR)/Orlune_artefacts/Release/Standalone/ORLUNE
# The app and the UI tests get a virtual display when none is set. The tests' server picks a
# free display itself, so `make test` beside another run (a sanitizer's) never shares one.
WITH_DISPLAY := $(if $(DISPLAY),,xvfb-run -a -s "-screen 0 1920x1200x24 -noreset")
WITH_TEST_DISPLAY := $(if $(DISPLAY),,$(CURDIR)/tests/shards/on-own-display.sh -s "-screen 0 1920x1200x24 -noreset")

.PHONY: deps configure build run install uninstall package test bench voice-cost rest-cost test-asan test-tsan test-generators-ubsan build-time tour-pictures clean

deps:
	@missing() { for p in "$$@"; do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done; }; \
	all=$$(missing $(APT_PACKAGES)); bare=$$(missing $(APT_PACKAGES_NO_RECOMMENDS)); \
	if [ -n "$$all$$bare" ]; then \
		echo "Installing: $$all $$bare"; \
		$(SUDO) apt-get update -qq || exit 1; \
	fi; \
	if [ -n "$$all" ]; then \
		$(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$all || exit 1; \
	fi; \
	if [ -n "$$bare" ]; then \
		$(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$bare || exit 1; \
	fi

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

configure: $(BUILD_DIR)/CMakeCache.txt

build: deps configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(WITH_DISPLAY) "$(APP)"

# The app, its menu entry and its icons under $(DESTDIR)$(PREFIX), through sudo when that folder
# is not writable (the build itself stays the user's). `make uninstall` with the same PREFIX and
# DESTDIR removes them again; `make package` writes a Debian package of them into $(PACKAGE_DIR).
# An install as root leaves CMake's install manifest in the build folder to the user.
AS_OWNER_OF_DEST = dest="$(DESTDIR)$(PREFIX)"; while [ ! -e "$$dest" ]; do dest=$$(dirname "$$dest"); done; \
	run=; [ -w "$$dest" ] || run="$(SUDO)"

# Both build what they install and nothing more (the target OrluneInstall: the app, its icons and
# its documents), never the tests.
INSTALL_BUILD = cmake --build $(BUILD_DIR) -j $(JOBS) --target OrluneInstall

install: deps configure
	$(INSTALL_BUILD)
	@$(AS_OWNER_OF_DEST); \
	$$run env DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)" --strip || exit 1; \
	[ -z "$$run" ] || $$run chown "$$(id -u):$$(id -g)" $(BUILD_DIR)/install_manifest.txt

uninstall: configure
	@$(AS_OWNER_OF_DEST); \
	$$run env DESTDIR="$(DESTDIR)" cmake -DPREFIX="$(PREFIX)" -P $(BUILD_DIR)/orlune_uninstall.cmake

PACKAGE_DIR ?= $(BUILD_DIR)
package: deps configure
	$(INSTALL_BUILD)
	cpack -G DEB --config $(BUILD_DIR)/CPackConfig.cmake -B "$(PACKAGE_DIR)"

# ctest in <build folder> with every test program's shards (tests/shards) shuffled by one seed:
# SEED=<1..99999> replays a run's order, drawn afresh when none is given and printed before and
# after the run.
SEED ?=
CTEST_SHUFFLED = seed="$(SEED)"; [ -n "$$seed" ] || seed=$$(shuf -i 1-99999 -n 1); \
	echo "Tests shuffled with seed $$seed (make $@ SEED=$$seed runs them in this order again)"; \
	cd "$(1)" && ORLUNE_TEST_SEED=$$seed $(2) $(WITH_TEST_DISPLAY) ctest --output-on-failure -j $(JOBS); status=$$?; \
	echo "Tests shuffled with seed $$seed: make $@ SEED=$$seed"; exit $$status

test: build
	@$(call CTEST_SHUFFLED,$(BUILD_DIR))

bench: deps
	cmake -S . -B $(BUILD_DIR)-bench -DCMAKE_BUILD_TYPE=Release -DORLUNE_BUILD_BENCH=ON -DORLUNE_BUILD_TESTS=OFF
	cmake --build $(BUILD_DIR)-bench -j $(JOBS) --target orlune_bench
	$(WITH_DISPLAY) $(BUILD_DIR)-bench/bench/orlune_bench

# Instructions per voice-frame of the render loop, counted by callgrind (see bench/voicecost).
voice-cost: deps
	cmake -S . -B $(BUILD_DIR)-bench -DCMAKE_BUILD_TYPE=Release -DORLUNE_BUILD_BENCH=ON -DORLUNE_BUILD_TESTS=OFF
	cmake --build $(BUILD_DIR)-bench -j $(JOBS) --target orlune_voice_cost
	bench/voicecost/voice-cost.sh $(BUILD_DIR)-bench/bench/orlune_voice_cost

# The editor's CPU share per page at rest and with a chord held (tools/rest-cost); ROUNDS,
# PAGE_SECONDS, PAGES and MODES change what it measures.
rest-cost: deps
	$(MAKE) configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target Orlune_Standalone
	tools/rest-cost/rest-cost.sh "$(APP)"

# The sanitizer builds take the factory library from the plain build, made there once by the
# uninstrumented writer (cmake/FactoryPresets.cmake), first here with every job.
SANITIZED_FACTORY_PRESETS = -DORLUNE_FACTORY_PRESETS_FROM="$(abspath $(BUILD_DIR))"
PLAIN_FACTORY_PRESETS = cmake --build $(BUILD_DIR) -j $(JOBS) --target OrluneFactoryPresets

test-asan: deps configure
	$(PLAIN_FACTORY_PRESETS)
	cmake -S . -B $(BUILD_DIR)-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORLUNE_SANITIZE=address $(SANITIZED_FACTORY_PRESETS)
	cmake --build $(BUILD_DIR)-asan -j $(JOBS) --target orlune_tests orlune_ui_tests orlune_app_tests
	@$(call CTEST_SHUFFLED,$(BUILD_DIR)-asan,LSAN_OPTIONS="suppressions=$(CURDIR)/tests/support/sanitizers/lsan.supp $$LSAN_OPTIONS")

test-tsan: deps configure
	$(PLAIN_FACTORY_PRESETS)
	cmake -S . -B $(BUILD_DIR)-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORLUNE_SANITIZE=thread $(SANITIZED_FACTORY_PRESETS)
	cmake --build $(BUILD_DIR)-tsan -j $(JOBS) --target orlune_tests orlune_ui_tests orlune_app_tests
	@$(call CTEST_SHUFFLED,$(BUILD_DIR)-tsan,TSAN_OPTIONS="suppressions=$(CURDIR)/tests/support/sanitizers/tsan.supp $$TSAN_OPTIONS")

# The wavetable generators' tests alone under AddressSanitizer, UBSan and float-to-integer
# overflow checks (GCC's "undefined" leaves the latter out).
test-generators-ubsan: deps
	cmake -S . -B $(BUILD_DIR)-ubsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORLUNE_SANITIZE=address,undefined,float-cast-overflow
	cmake --build $(BUILD_DIR)-ubsan -j $(JOBS) --target orlune_generator_tests
	$(BUILD_DIR)-ubsan/tests/orlune_generator_tests_artefacts/RelWithDebInfo/orlune_generator_tests

# A clean build's CPU and wall time with ccache off, per step and for the ten slowest files
# (cmake/build-time.sh); BASE=<git revision> measures that revision first, in the same run,
# ROUNDS=<n> repeats the pair, alternating their order.
BUILD_TIME_JOBS ?= 8
ROUNDS ?= 1
build-time: deps
	cmake/build-time.sh $(BUILD_DIR)-time $(BUILD_TIME_JOBS) "$(BASE)" $(ROUNDS)

# The guided tours' pictures drawn again from the real pages into resources/onboarding; the
# next build embeds them, and the UI tests compare a fresh drawing with them.
tour-pictures: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) > /dev/null
	cmake --build $(BUILD_DIR) -j $(JOBS) --target orlune_tour_pictures
	$(WITH_DISPLAY) $(BUILD_DIR)/src/ui/orlune_tour_pictures resources/onboarding

clean:
	rm -rf $(BUILD_DIR) $(BUILD_DIR)-bench $(BUILD_DIR)-asan $(BUILD_DIR)-tsan $(BUILD_DIR)-ubsan \
		$(BUILD_DIR)-time $(BUILD_DIR)-time-base
