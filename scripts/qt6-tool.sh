#!/usr/bin/env bash
# Prints the full path of Qt 6's own tool NAME (qmltestrunner, qml, uic, designer, lupdate, ...):
# the one in Qt 6's host folders, as Qt reports them, never whatever NAME finds first on PATH.
# With Debian's qtchooser installed (qt5-qmake brings it, and python3-pyqtbuild recommends that),
# /usr/bin/qmltestrunner, /usr/bin/uic and the like are Qt 5's chooser, which runs Qt 5's tool or
# fails ("could not exec '/usr/lib/qt5/bin/qmltestrunner'").
#   scripts/qt6-tool.sh NAME
# Exits 1, saying where it looked, when Qt 6 has no such tool.
set -euo pipefail

name=${1:?usage: qt6-tool.sh NAME}

# Qt 6's folders: asked of qtpaths6 (or qmake6), which know the installation they belong to;
# Debian's folders when neither answers.
folders=()
for query in qtpaths6 qmake6; do
    command -v "$query" >/dev/null || continue
    for key in QT_HOST_BINS QT_HOST_LIBEXECS QT_INSTALL_BINS QT_INSTALL_LIBEXECS; do
        folder=$("$query" -query "$key" 2>/dev/null || true)
        [[ -n "$folder" && " ${folders[*]} " != *" $folder "* ]] && folders+=("$folder")
    done
    ((${#folders[@]})) && break
done
((${#folders[@]})) || folders=(/usr/lib/qt6/bin /usr/lib/qt6/libexec)

for folder in "${folders[@]}"; do
    tool="$folder/$name"
    [[ -x "$tool" && ! -d "$tool" ]] || continue
    # A chooser is no Qt 6 tool, wherever it stands.
    [[ "$(basename "$(readlink -f "$tool")")" == qtchooser ]] && continue
    echo "$tool"
    exit 0
done
echo "qt6-tool: Qt 6 has no $name in ${folders[*]}" >&2
exit 1
