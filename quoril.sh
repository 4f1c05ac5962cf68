#!/usr/bin/env bash
# Quoril's one entry point on a Debian 12 machine. Installs what is missing, builds, runs.
#   ./quoril.sh run         build the test program alone and start it (offscreen screenshot without a display)
#   ./quoril.sh test        normal build + sanitizer build, each running the whole test suite;
#                           then the package test (install, examples built against it, the Python
#                           module's pytest suite against the install), fuzzers
#   ./quoril.sh screenshot  save a PNG of the test window (docs/screenshot.png), no display needed
#   ./quoril.sh bench       Release build, benchmark table, ratios and plot
#   ./quoril.sh fuzz [SECONDS]  build the fuzzers and run each for SECONDS (default 600)
set -euo pipefail
cd "$(dirname "$0")"

JOBS=$(nproc 2>/dev/null || echo 2)
# qt6-tools-dev: Qt Designer's modules for the Designer plugin (its CMake files also need
# libqt6opengl6-dev, which it does not pull in); uic is in qt6-base-dev-tools.
PACKAGES=(cmake ninja-build g++ make pkg-config qt6-base-dev qt6-base-dev-tools qt6-tools-dev
          libqt6opengl6-dev libgl-dev libicu-dev libgtest-dev
          libbenchmark-dev fonts-wine fonts-dejavu-core clang-14 libclang-rt-14-dev
          # Qt's private headers: the widget tests switch Qt's accessibility on without a bus.
          qt6-base-private-dev
          # Assistive technology tests: a real X server, the accessibility bus, AT-SPI from Python.
          xvfb xdotool dbus at-spi2-core python3-pyatspi qt6-qpa-plugins
          # A real screen reader speaking into the void: Orca through speech-dispatcher and eSpeak NG.
          orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
          # Input method tests: IBus with its Hangul and Anthy (Japanese) engines, settings through
          # dconf, a font with Hangul, and GDK from Python to read the screen.
          ibus ibus-hangul ibus-anthy dconf-gsettings-backend libglib2.0-bin fonts-nanum python3-gi
          gir1.2-gtk-3.0
          # The PyQt6 module: PyQt6 and its .sip files, SIP and pyqtbuild to generate the
          # bindings, uic for forms (pyqt6-dev-tools), pytest with pytest-qt for its tests, mypy
          # for its type stubs.
          python3-pyqt6 pyqt6-dev pyqt6-dev-tools sip-tools python3-pyqtbuild python3-pytest
          python3-pytestqt mypy
          # The Qt Quick module: QML, Qt Quick and its Controls, Qt Quick Test (qmltestrunner), and
          # the QML modules they import (Debian only recommends them).
          qt6-declarative-dev qt6-declarative-dev-tools qml6-module-qtquick-controls
          qml6-module-qtquick-layouts qml6-module-qttest qml6-module-qtqml qml6-module-qtqml-models
          qml6-module-qtqml-workerscript qml6-module-qtquick qml6-module-qtquick-templates
          qml6-module-qtquick-window)

install_packages() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if ((${#missing[@]})); then
        echo "Installing: ${missing[*]}"
        local sudo=""; [[ $(id -u) -ne 0 ]] && sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

build() {  # build PRESET [TARGET...] -- every target of the preset unless some are named
    cmake --preset "$1" >/dev/null
    local targets=()
    if (($# > 1)); then targets=(--target "${@:2}"); fi
    cmake --build --preset "$1" -j "$JOBS" "${targets[@]}"
}

run_tests() {  # run_tests PRESET
    echo "=== Tests: $1 build ==="
    ctest --preset "$1" -j "$JOBS" --timeout 600
}

cmd=${1:-}
case "$cmd" in
    run)
        install_packages
        # The program alone: the test suites are built by `test`, which builds everything.
        build debug quorilTest
        if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
            echo "No display: showing the window offscreen and saving docs/screenshot.png instead."
            QT_QPA_PLATFORM=offscreen ./build/debug/testapp/quorilTest --screenshot docs/screenshot.png
        else
            exec ./build/debug/testapp/quorilTest
        fi
        ;;
    test)
        install_packages
        build debug
        run_tests debug
        build asan
        run_tests asan
        JOBS="$JOBS" tests/package/run-package-test.sh
        if [[ -x scripts/fuzz-smoke.sh ]]; then scripts/fuzz-smoke.sh; fi
        ;;
    screenshot)
        install_packages
        build debug quorilTest
        mkdir -p docs
        QT_QPA_PLATFORM=offscreen ./build/debug/testapp/quorilTest --screenshot docs/screenshot.png
        echo "Saved docs/screenshot.png"
        ;;
    bench)
        install_packages
        build release
        ./build/release/bench/quoril_bench "${@:2}"
        ;;
    fuzz)
        install_packages
        scripts/fuzz-run.sh "${2:-600}"
        ;;
    *)
        sed -n '2,10p' "$0"; exit 2 ;;
esac
