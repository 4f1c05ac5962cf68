#!/usr/bin/env bash
# Checks that the platform layer's modules include each other without a cycle.
#
# A module is a header and its source file (platform/Controls.h + platform/Controls.cpp); a
# module depends on another when one of its files has `#include "platform/..."` naming one of
# the other's files. Exits 0 when the graph is acyclic, 1 (printing one cycle as
# `a -> b -> a`) when it is not, 2 on wrong use.
#   usage: scripts/check-include-cycles.sh [source-root]   (default: the repository root)
set -euo pipefail

root=${1:-"$(dirname "$0")/.."}
[[ -d "$root/platform" ]] || { echo "usage: $0 [source-root with a platform/ folder]" >&2; exit 2; }
cd "$root"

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
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\(platform\/[^"]*\)".*/\1/p' "$file")
done < <(find platform -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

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
echo "platform includes: ${#deps[@]} modules, no cycle"
