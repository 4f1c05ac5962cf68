#!/usr/bin/env bash
# Checks that the modules of the engine, the platform layer and the control include each other
# without a cycle.
#
# A module is a header and its source file (platform/Controls.h + platform/Controls.cpp); a
# module depends on another when one of its files has `#include "FOLDER/..."`, for one of the
# checked folders, naming one of the other's files. The checked folders form one graph, so a
# cycle that passes from control/ into platform/ and back is found too. Exits 0 when the graph
# is acyclic, 1 (printing one cycle as `a -> b -> a`) when it is not, 2 on wrong use.
#   usage: scripts/check-include-cycles.sh [source-root [folder...]]
#          (default: the repository root, those of its folders engine, platform and control
#          that it has)
set -euo pipefail

root=${1:-"$(dirname "$0")/.."}
shift $(($# > 0 ? 1 : 0))
folders=("$@")
usage() { echo "usage: $0 [source-root [folder...]]: $1" >&2; exit 2; }
[[ -d "$root" ]] || usage "no folder $root"
cd "$root"
if ((${#folders[@]} == 0)); then
    for folder in engine platform control; do [[ -d "$folder" ]] && folders+=("$folder"); done
    ((${#folders[@]})) || usage "none of the folders engine, platform, control under $root"
fi
for folder in "${folders[@]}"; do
    [[ "$folder" =~ ^[A-Za-z0-9_-]+$ ]] || usage "a folder is a plain name under the root: $folder"
    [[ -d "$folder" ]] || usage "no folder $folder under $root"
done
alternatives=$(IFS='|'; echo "${folders[*]}")

declare -A deps=()   # module -> space-separated modules it includes
declare -A state=()  # unset: unvisited, 1: on the current path, 2: done
path=()

module_of() { local f=${1%.*}; echo "$f"; }

while IFS= read -r -d '' file; do
    from=$(module_of "$file")
    deps[$from]+=""
    while IFS= read -r target; do
        to=$(module_of "$target")
        [[ "$to" == "$from" || " ${deps[$from]} " == *" $to "* ]] && continue
        deps[$from]+=" $to"
    done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"(('"$alternatives"')\/[^"]*)".*/\1/p' "$file")
done < <(find "${folders[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

# Depth first; a module met again while still on the path closes a cycle.
visit() {
    local node=$1 next i
    state[$node]=1
    path+=("$node")
    for next in ${deps[$node]:-}; do
        if [[ "${state[$next]:-}" == 1 ]]; then
            local cycle=""
            for ((i = ${#path[@]} - 1; i >= 0; i--)); do
                cycle="${path[i]} -> ${cycle}"
                [[ "${path[i]}" == "$next" ]] && break
            done
            echo "include cycle: ${cycle}${next}" >&2
            exit 1
        fi
        [[ -z "${state[$next]:-}" ]] && visit "$next"
    done
    unset 'path[${#path[@]}-1]'
    state[$node]=2
}

for node in $(printf '%s\n' "${!deps[@]}" | sort); do
    [[ -z "${state[$node]:-}" ]] && visit "$node"
done
echo "includes of ${folders[*]}: ${#deps[@]} modules, no cycle"
