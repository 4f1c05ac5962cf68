#!/usr/bin/env bash
# Checks that the tag engine (engine/) stands on the standard library and ICU alone: no file of
# it includes a Qt header or one of the layers above it (platform/, control/, widget/), its
# CMakeLists.txt names no Qt target, and programs built from it alone load no Qt library and
# call no Qt code.
#   usage: scripts/check-engine-purity.sh [source-root] [program ...]
# Exits 0 when all is clean, 1 (printing every offence) when not, 2 on wrong use.
set -euo pipefail

root=${1:-"$(dirname "$0")/.."}
[[ -d "$root/engine" ]] || { echo "usage: $0 [source-root with an engine/ folder] [program ...]" >&2; exit 2; }
shift || true
offences=0

offence() {
    echo "$1" >&2
    offences=$((offences + 1))
}

# Includes, as the preprocessor sees them: "#", blanks allowed around it, at a line's start.
while IFS= read -r hit; do
    offence "engine includes what it must not: $hit"
done < <(cd "$root" && grep -rnE \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*(["<](platform|control|widget|designer|testapp)/|<Q[A-Za-z]|"Q[A-Za-z]+(\.h)?")' \
    engine --include='*.h' --include='*.hpp' --include='*.cpp' || true)

# Qt targets or packages in the engine's build description.
if [[ -f "$root/engine/CMakeLists.txt" ]]; then
    while IFS= read -r hit; do
        offence "engine/CMakeLists.txt uses Qt: $hit"
    done < <(grep -nE '^[^#]*(Qt[0-9]*::|find_package\([[:space:]]*Qt)' "$root/engine/CMakeLists.txt" || true)
fi

for program in "$@"; do
    [[ -f "$program" ]] || { echo "usage: $0 [source-root] [program ...]: no program $program" >&2; exit 2; }
    while IFS= read -r lib; do
        offence "$(basename "$program") loads Qt: $lib"
    done < <(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(libQt[^]]*\)\].*/\1/p')
    # Qt's classes all begin with Q and a capital; a call into one is an undefined symbol.
    while IFS= read -r symbol; do
        offence "$(basename "$program") calls Qt: $symbol"
    done < <(nm -C --undefined-only "$program" | grep -E '(^|[^A-Za-z0-9_])Q[A-Z][A-Za-z]*::' | head -5 || true)
done

if ((offences > 0)); then
    echo "engine: $offences offence(s)" >&2
    exit 1
fi
echo "engine: standard library and ICU only"
