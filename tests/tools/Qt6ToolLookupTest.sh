#!/usr/bin/env bash
# Qt 6's tools are Qt 6's wherever a script or the build looks them up, even with Qt 5's tool
# chooser (Debian's qtchooser) first on PATH: a fake chooser named after each tool, which fails
# as the real one does without Qt 5's tools, is put before everything else, and the lookups of
# scripts/qt6-tool.sh and of cmake/QuorilQt6Tools.cmake must pass it by. A tool Qt 6 lacks is
# refused, not taken from PATH.
#   usage: Qt6ToolLookupTest.sh SOURCE_DIR
set -euo pipefail

root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# The fake chooser and its names, as qtchooser installs them: links to one program.
tools=(qmltestrunner uic designer lupdate qmake)
mkdir -p "$work/chooser/bin"
cat >"$work/chooser/bin/qtchooser" <<'CHOOSER'
#!/bin/sh
echo "qtchooser: could not exec '/usr/lib/qt5/bin/$(basename "$0")': No such file or directory" >&2
exit 1
CHOOSER
chmod +x "$work/chooser/bin/qtchooser"
for name in "${tools[@]}" qml qtpaths; do ln -s qtchooser "$work/chooser/bin/$name"; done
chooser_path="$work/chooser/bin:$PATH"

# not_the_chooser WHERE NAME PATH -- PATH is an executable of Qt 6, not the chooser.
not_the_chooser() {
    local where=$1 name=$2 found=$3
    if [[ -z "$found" || ! -x "$found" ]]; then
        fail "$where: $name found as '$found'"
    elif [[ "$(basename "$(readlink -f "$found")")" == qtchooser || "$found" == "$work"/* ]]; then
        fail "$where: $name is the chooser ($found)"
    fi
}

# The scripts' lookup.
for name in "${tools[@]}"; do
    found=$(PATH="$chooser_path" "$root/scripts/qt6-tool.sh" "$name" 2>&1) || fail "qt6-tool.sh $name: $found"
    not_the_chooser qt6-tool.sh "$name" "$found"
done
if output=$(PATH="$chooser_path" "$root/scripts/qt6-tool.sh" no-such-qt-tool 2>&1); then
    fail "qt6-tool.sh no-such-qt-tool answered '$output'"
fi
# What it finds runs as Qt 6's.
uic=$(PATH="$chooser_path" "$root/scripts/qt6-tool.sh" uic) || true
version=$("$uic" -v 2>&1) || true
[[ "$version" == "uic 6."* ]] || fail "qt6-tool.sh uic gave '$uic', which says '$version'"
runner=$(PATH="$chooser_path" "$root/scripts/qt6-tool.sh" qmltestrunner) || true
help=$(QT_QPA_PLATFORM=offscreen "$runner" -help 2>&1) || true
[[ "$help" == *"-import"* ]] || fail "qt6-tool.sh qmltestrunner gave '$runner', which says '${help:0:200}'"

# The build's lookup, with the chooser first on PATH and in CMake's own search paths.
if ! PATH="$chooser_path" CMAKE_PROGRAM_PATH="$work/chooser/bin" cmake -S "$root/tests/tools/qt6-tool-lookup" \
        -B "$work/build" -DQUORIL_SOURCE_DIR="$root" -DCMAKE_PREFIX_PATH="$work/chooser" \
        "-DQUORIL_TOOLS=$(IFS=';'; echo "${tools[*]}")" >"$work/configure.txt" 2>&1; then
    fail "the CMake lookup did not configure: $(tail -n 5 "$work/configure.txt")"
fi
for name in "${tools[@]}"; do
    found=$(sed -n "s/^-- found $name //p" "$work/configure.txt")
    not_the_chooser QuorilQt6Tools.cmake "$name" "$found"
done

if ((failures)); then
    echo "$failures failure(s)"
    exit 1
fi
echo "Qt 6's tools found past a chooser: ${tools[*]}"
