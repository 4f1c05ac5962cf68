#!/usr/bin/env bash
# Runs scripts/check-include-cycles.sh on small made-up trees: it passes an acyclic one, fails on
# a cycle and prints the cycle in order.
#   usage: IncludeCyclesTest.sh path/to/check-include-cycles.sh
set -euo pipefail

check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# tree NAME FILE:INCLUDE,INCLUDE ... -- writes each file with its #include lines.
tree() {
    local dir="$work/$1" entry file list target
    shift
    mkdir -p "$dir/platform"
    for entry in "$@"; do
        file=${entry%%:*}
        list=${entry#*:}
        mkdir -p "$(dirname "$dir/$file")"
        : >"$dir/$file"
        [[ "$entry" == *:* && -n "$list" ]] || continue
        IFS=, read -ra targets <<<"$list"
        for target in "${targets[@]}"; do echo "$target" >>"$dir/$file"; done
    done
}

# expect NAME STATUS TEXT -- the check on tree NAME exits with STATUS and prints TEXT.
expect() {
    local name=$1 status=$2 text=$3 output actual=0
    output=$(bash "$check" "$work/$name" 2>&1) || actual=$?
    if [[ $actual != "$status" || "$output" != *"$text"* ]]; then
        echo "FAIL $name: exit $actual (want $status), output: $output (want: $text)"
        failures=$((failures + 1))
    fi
}

tree own-header \
    'platform/A.h:#include "platform/B.h"' \
    'platform/A.cpp:#include "platform/A.h"' \
    'platform/B.h'
expect own-header 0 "no cycle"

tree through-source \
    'platform/A.h' \
    'platform/A.cpp:#include "platform/A.h",#include "platform/B.h"' \
    'platform/B.h:#include "platform/A.h"'
expect through-source 1 "include cycle: platform/A -> platform/B -> platform/A"

tree three-modules \
    'platform/A.cpp:#include "platform/B.h"' \
    'platform/B.cpp:  #  include "platform/C.h"' \
    'platform/C.h:#include "platform/A.h"' \
    'platform/A.h' 'platform/B.h'
expect three-modules 1 "include cycle: platform/A -> platform/B -> platform/C -> platform/A"

tree qt-side \
    'platform/X.h' \
    'platform/qt/X.cpp:#include "platform/X.h",#include "platform/Y.h"' \
    'platform/Y.cpp:#include "platform/X.h"' \
    'platform/Y.h'
expect qt-side 0 "no cycle"

tree qt-cycle \
    'platform/X.h' \
    'platform/X.cpp:#include "platform/qt/Helper.h"' \
    'platform/qt/Helper.h:#include "platform/X.h"'
expect qt-cycle 1 "include cycle: platform/X -> platform/qt/Helper -> platform/X"

tree commented \
    'platform/A.cpp:// #include "platform/B.h",#include <QWidget>' \
    'platform/B.h:#include "platform/A.h"'
expect commented 0 "no cycle"

expect missing-tree 2 "usage"

((failures == 0)) && echo "all cases pass"
exit $((failures > 0))
