#!/usr/bin/env bash
# Quoril as its users get it: builds the library and the Designer plugin, installs them into a
# temporary prefix and uses that prefix from outside, as another project would:
#   - examples/ configured with find_package(Quoril) and built, the pkg-config example built
#     with pkg_check_modules, each run offscreen with --print and its output checked
#     (without LD_LIBRARY_PATH: the RUNPATH of the build has to be enough);
#   - the installed library: its SONAME, no internal quoril:: class among its exported symbols;
#   - the installed header compiled alone with nothing but Qt Widgets' flags;
#   - the installed CMake export set naming neither the static libraries nor ICU;
#   - the Python module quoril: the pytest suite (python/tests) and examples/python against the
#     prefix's Python folder, with nothing but PYTHONPATH pointing there; its type stubs, marked
#     by py.typed, against the header, and mypy on a typed program and on a wrong type;
#   - the QML module Quoril: the Qt Quick tests (tests/quick) run by qmltestrunner importing the
#     prefix's QML folder alone, and examples/qml typing a tag into its window and reading it back.
# Prints PASS or FAIL at the end and exits non-zero on failure. Uses ccache when it is there.
#   JOBS=N to set the build's parallelism (default 2); KEEP=1 keeps the work folder.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
WORK="$ROOT/build/package-test"
PREFIX="$WORK/prefix"
JOBS=${JOBS:-2}
LOG="$WORK/log.txt"

failures=0
fail() { echo "  FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "  ok: $*"; }
finish() {
    if ((failures)); then
        echo "Package test: FAIL ($failures problem(s); logs in $LOG)"
        exit 1
    fi
    echo "Package test: PASS"
    [[ "${KEEP:-0}" == 1 ]] || rm -rf "$WORK"
    exit 0
}
# Runs a step with its output in the log; on failure shows the log's end and stops.
step() {  # step DESCRIPTION COMMAND...
    local what=$1; shift
    echo "--- $what" >>"$LOG"
    if "$@" >>"$LOG" 2>&1; then
        ok "$what"
    else
        fail "$what"
        tail -n 40 "$LOG"
        finish
    fi
}

rm -rf "$WORK"
mkdir -p "$WORK"
: >"$LOG"
echo "=== Package test (work folder $WORK) ==="

# ccache keyed on paths relative to the source, so that a fresh clone elsewhere hits the cache too.
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=true
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

# The library as the debug preset builds it (less the tests), installed into the prefix. The
# Python module is built here only: once is enough, and here it is tested as it is installed.
step "configure the project" cmake -S "$ROOT" -B "$WORK/build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DQUORIL_BUILD_TESTS=OFF -DQUORIL_BUILD_PYTHON=ON -DCMAKE_INSTALL_PREFIX="$PREFIX" "${launcher[@]}"
step "build the library, the Designer plugin, quorilTest and the Python module" \
    cmake --build "$WORK/build" -j "$JOBS"
step "install into $PREFIX" cmake --install "$WORK/build"

LIBDIR=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$WORK/build/CMakeCache.txt")
LIB="$PREFIX/$LIBDIR/libquoril-qt6.so.0"

# Without a display, and with nothing but each program's own RUNPATH to find the library.
run_and_check() {  # run_and_check DESCRIPTION EXPECTED PROGRAM ARGS...
    local what=$1 expected=$2; shift 2
    local output
    if ! output=$(env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen "$@" 2>>"$LOG"); then
        fail "$what: exit status not 0"
    elif [[ "$output" != "$expected" ]]; then
        fail "$what printed:"$'\n'"$output"$'\n'"  expected:"$'\n'"$expected"
    else
        ok "$what"
    fi
}

# The examples against the installed CMake package.
step "configure examples/ with find_package(Quoril)" cmake -S "$ROOT/examples" -B "$WORK/examples" \
    -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_PREFIX_PATH="$PREFIX" "${launcher[@]}"
found=$(sed -n 's/^Quoril_DIR:PATH=//p' "$WORK/examples/CMakeCache.txt")
if [[ "$found" == "$PREFIX/$LIBDIR/cmake/Quoril" ]]; then ok "find_package found the prefix's package"
else fail "find_package(Quoril) found '$found'"; fi
step "build examples/" cmake --build "$WORK/examples" -j "$JOBS"
run_and_check "basic example --print" $'kiwi\nmango\npapaya\npassion fruit' \
    "$WORK/examples/basic/quoril-basic" --print
run_and_check "designer example --print" $'qt\ndesigner\nwidgets' \
    "$WORK/examples/designer/quoril-designer-form" --print
run_and_check "model example --print" $'bug: Something does not work\nfeature: A new capability\ndocs: Documentation only\nneeds review: Waiting for a reviewer\ngood first issue: Easy to start with\nreleased: Shipped: the label stays (disabled)\nquestion: Added here' \
    "$WORK/examples/model/quoril-model" --print
run_and_check "suggestions example --print" $'Python\n"Cobra" refused: UnknownTag' \
    "$WORK/examples/suggestions/quoril-suggestions" --print

# The QML module from the prefix alone: the plugin finds the installed library, the Qt Quick tests
# pass importing the prefix's QML folder (the build tree is not on the import path), and the
# example, built against the package, types a tag into its TagField and prints the tags.
QMLDIR="$PREFIX/$(sed -n 's/^QUORIL_INSTALL_QMLDIR:STRING=//p' "$WORK/build/CMakeCache.txt")"
QUICKLIB="$PREFIX/$LIBDIR/libquoril-quick-qt6.so.0"
qmlplugin="$QMLDIR/Quoril/libquoril_quickplugin.so"
resolved=$(env -u LD_LIBRARY_PATH ldd "$qmlplugin" 2>>"$LOG" | sed -n 's/^\s*libquoril-quick-qt6\.so\.0 => \(\S*\) .*/\1/p')
if [[ ! -f "$qmlplugin" ]]; then fail "no QML plugin at $qmlplugin"
elif [[ -n "$resolved" && "$resolved" -ef "$QUICKLIB" ]]; then ok "the installed QML plugin finds the installed library"
else fail "the installed QML plugin finds '$resolved', not $QUICKLIB"; fi
# Qt 6's own qmltestrunner: the one on PATH may be Qt 5's chooser.
step "find Qt 6's qmltestrunner" "$ROOT/scripts/qt6-tool.sh" qmltestrunner
QMLTESTRUNNER=$("$ROOT/scripts/qt6-tool.sh" qmltestrunner)
step "qmltestrunner: the Qt Quick tests against the installed module" env -u LD_LIBRARY_PATH \
    QT_QPA_PLATFORM=offscreen QT_QUICK_CONTROLS_STYLE=Fusion \
    "$QMLTESTRUNNER" -platform offscreen -import "$QMLDIR" -input "$ROOT/tests/quick"
run_and_check "qml example --self-test" $'kiwi\nmango\npapaya\nlime' "$WORK/examples/qml/quoril-qml" --self-test

# The pkg-config example.
export PKG_CONFIG_PATH="$PREFIX/$LIBDIR/pkgconfig"
step "configure the pkg-config example" cmake -S "$ROOT/examples/pkg-config" -B "$WORK/pkg-config" \
    -G Ninja -DCMAKE_BUILD_TYPE=Debug "${launcher[@]}"
step "build the pkg-config example" cmake --build "$WORK/pkg-config" -j "$JOBS"
run_and_check "pkg-config example" $'three\nfour\ntwo' "$WORK/pkg-config/quoril-pkgconfig"
if [[ "$(pkg-config --variable=prefix quoril-qt6)" -ef "$PREFIX" ]]; then ok "quoril-qt6.pc points into the prefix"
else fail "quoril-qt6.pc's prefix is $(pkg-config --variable=prefix quoril-qt6)"; fi

# The library's name and its exported symbols.
soname=$(readelf -d "$LIB" 2>>"$LOG" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')
if [[ "$soname" == libquoril-qt6.so.0 ]]; then ok "SONAME libquoril-qt6.so.0"; else fail "SONAME is '$soname'"; fi
symbols=$(nm -DC --defined-only "$LIB" 2>>"$LOG")
if ! grep -q 'quoril::TagEdit::TagEdit(QWidget\*)' <<<"$symbols"; then
    fail "the TagEdit constructor is not exported"
fi
internal=$(grep -oE 'quoril::[A-Za-z_][A-Za-z_0-9]*' <<<"$symbols" | sort -u | grep -vx 'quoril::TagEdit')
if [[ -z "$internal" ]]; then ok "no internal quoril:: class exported"
else fail "internal classes exported: $(tr '\n' ' ' <<<"$internal")"; fi

# The library is the widget on Qt and the engine: none of the windowing layer the test program
# stands on is built into it.
all_symbols=$(nm -C "$LIB" 2>>"$LOG")
layer=$(grep -owE 'TForm|TMemo|TCheckBox|TApplication|TPageControl|TWinControl|WindowBinding|FormReader' <<<"$all_symbols" | sort -u)
if ! grep -q 'quoril::TagEdit::TagEdit(QWidget\*)' <<<"$all_symbols"; then fail "nm could not read the library's symbols"
elif [[ -z "$layer" ]]; then ok "no windowing-layer class in the library ($(stat -L -c %s "$LIB") bytes)"
else fail "the library carries $(tr '\n' ' ' <<<"$layer")"; fi

# The focus as a Qt program meets it, built against the installed package.
step "configure the focus tests with find_package(Quoril)" cmake -S "$ROOT/tests/package/installed" \
    -B "$WORK/installed" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_PREFIX_PATH="$PREFIX" "${launcher[@]}"
step "build the focus tests" cmake --build "$WORK/installed" -j "$JOBS"
step "the focus tests pass against the installed library" env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen \
    "$WORK/installed/installed_focus_tests"

# The installed plugin finds the installed library by its RUNPATH, as Designer would load it.
plugin="$PREFIX/$LIBDIR/qt6/plugins/designer/libquoril-designer.so"
resolved=$(env -u LD_LIBRARY_PATH ldd "$plugin" 2>>"$LOG" | sed -n 's/^\s*libquoril-qt6\.so\.0 => \(\S*\) .*/\1/p')
if [[ ! -f "$plugin" ]]; then fail "no Designer plugin at $plugin"
elif [[ -n "$resolved" && "$resolved" -ef "$LIB" ]]; then ok "the installed Designer plugin finds the installed library"
else fail "the installed Designer plugin finds '$resolved', not $LIB"; fi

# The header alone, with the flags Qt Widgets' own pkg-config file gives and no more.
header_test() {
    echo '#include <quoril/TagEdit.h>' | g++ -std=c++17 -fPIC -fsyntax-only -Wall -Wextra -Wpedantic -Werror \
        -x c++ - -I"$PREFIX/include" $(pkg-config --cflags Qt6Widgets)
}
step "installed header compiles alone (C++17, Qt6Widgets flags)" header_test

# The export set: Qt6::Widgets only.
targets=$(cat "$PREFIX/$LIBDIR/cmake/Quoril/"QuorilTargets*.cmake)
if grep -qE 'quoril_platform|quoril_control|ICU' <<<"$targets"; then
    fail "QuorilTargets.cmake names internal libraries: $(grep -oE 'quoril_platform|quoril_control|ICU::[a-z0-9]+' <<<"$targets" | sort -u | tr '\n' ' ')"
else
    ok "export set free of the static libraries and ICU"
fi

# Python: the module from the prefix alone (no LD_LIBRARY_PATH, the build tree out of reach).
PYTHON=$(sed -n 's/^QUORIL_PYTHON_EXECUTABLE:FILEPATH=//p' "$WORK/build/CMakeCache.txt")
PYTHONDIR="$PREFIX/$(sed -n 's/^QUORIL_INSTALL_PYTHONDIR:STRING=//p' "$WORK/build/CMakeCache.txt")"
module="$PYTHONDIR/quoril/_widgets.abi3.so"
resolved=$(env -u LD_LIBRARY_PATH ldd "$module" 2>>"$LOG" | sed -n 's/^\s*libquoril-qt6\.so\.0 => \(\S*\) .*/\1/p')
if [[ ! -f "$module" ]]; then fail "no Python module at $module"
elif [[ -n "$resolved" && "$resolved" -ef "$LIB" ]]; then ok "the installed Python module finds the installed library"
else fail "the installed Python module finds '$resolved', not $LIB"; fi
python_env=(env -u LD_LIBRARY_PATH PYTHONPATH="$PYTHONDIR" PYTHONDONTWRITEBYTECODE=1 QT_QPA_PLATFORM=offscreen)
run_and_check "Python example --print" $'kiwi\npapaya\nmango' \
    "${python_env[@]}" "$PYTHON" "$ROOT/examples/python/tags.py" --print
step "pytest: the Python module against the installed prefix" "${python_env[@]}" QUORIL_PYTHONDIR="$PYTHONDIR" \
    "$PYTHON" -m pytest -p no:cacheprovider "$ROOT/python/tests"
grep -E '^=+ .*(passed|failed).* in [0-9.]+s' "$LOG" | tail -n 1

# The type stubs: installed with py.typed, they are the package's own (PEP 561), and mypy reads
# them from the prefix as from any folder on the Python path: they name all the header declares,
# a typed program passes, and a wrong type is reported as one (not as stubs missing).
typing="$ROOT/tests/package/typing"
if [[ -f "$PYTHONDIR/quoril/py.typed" ]]; then ok "py.typed installed"; else fail "no py.typed in $PYTHONDIR/quoril"; fi
step "the stubs name everything the header declares" "$PYTHON" "$typing/stub_coverage.py" \
    "$ROOT/widget/quoril/TagEdit.h" "$PYTHONDIR/quoril/_widgets.pyi"
# From the work folder: mypy takes a package in the current folder for the user's own code,
# which needs no py.typed.
mypy_run() {
    (cd "$WORK" && env -u MYPYPATH PYTHONPATH="$PYTHONDIR" "$PYTHON" -m mypy --cache-dir "$WORK/mypy-cache" \
        --python-executable "$PYTHON" --no-error-summary "$@")
}
step "mypy --strict: a typed program passes" mypy_run --strict "$typing/typed_program.py"
wrong_expected='wrong_type.py:7: error: Argument 1 to "setMaximumTagLength" of "TagEdit" has incompatible type "str"; expected "int"'
if output=$(mypy_run "$typing/wrong_type.py" 2>&1); then
    fail "mypy passed a program with a wrong type"
elif [[ "$output" != *"$wrong_expected"* || "$output" == *"py.typed"* ]]; then
    fail "mypy on a wrong type said:"$'\n'"$output"$'\n'"  expected:"$'\n'"$wrong_expected"
else
    ok "mypy reports the wrong type"
fi

finish
