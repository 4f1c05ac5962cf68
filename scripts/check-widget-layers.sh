#!/usr/bin/env bash
# Checks that the Qt faces (the widget in widget/ and designer/, the Qt Quick item in quick/, and
# what they share in qtgui/) stand on Qt and the tag engine alone: no file includes the windowing
# layer or the control written on it (platform/, control/), and no build description of theirs
# links either.
#   usage: scripts/check-widget-layers.sh [source-root]
# Exits 0 when all is clean, 1 (printing every offence) when not.
set -euo pipefail

root=${1:-"$(dirname "$0")/.."}
offences=$( (cd "$root" && grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<](platform|control)/' \
                 widget designer quick qtgui --include='*.h' --include='*.cpp' || true)
            grep -nE '^[^#]*quoril_(platform|control)' "$root/widget/CMakeLists.txt" "$root/designer/CMakeLists.txt" \
                "$root/quick/CMakeLists.txt" "$root/qtgui/CMakeLists.txt" || true)
if [[ -n "$offences" ]]; then
    echo "a Qt face reaches past Qt and the engine:" >&2
    echo "$offences" >&2
    exit 1
fi
