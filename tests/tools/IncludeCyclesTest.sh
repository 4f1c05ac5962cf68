#!/usr/bin/env bash
# Runs scripts/check-include-cycles.sh on small made-up trees: it passes an acyclic one, fails on
# a cycle and prints the cycle in order, in platform/, in control/ and across the two.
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
    mkdir -p "$dir/platform" "$dir/control"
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

# expect NAME STATUS TEXT [FOLDER...] -- the check on tree NAME (and the folders named, else its
# default ones) exits with STATUS and prints TEXT.
expect() {
    local name=$1 status=$2 text=$3 output actual=0
    shift 3
    output=$(bash "$check" "$work/$name" "$@" 2>&1) || actual=$?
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

# The control: a source including a header that includes the control's header back.
tree control-cycle \
    'control/Quoril.h:#include "platform/Controls.h"' \
    'control/Quoril.cpp:#include "control/Quoril.h",#include "control/QuorilAccessible.h"' \
    'control/QuorilAccessible.h:#include "control/Quoril.h",#include "platform/Accessibility.h"' \
    'control/QuorilAccessible.cpp:#include "control/QuorilAccessible.h"' \
    'platform/Controls.h' 'platform/Accessibility.h'
expect control-cycle 1 "include cycle: control/Quoril -> control/QuorilAccessible -> control/Quoril"
# Checked alone, the platform knows nothing of the control's cycle.
expect control-cycle 0 "no cycle" platform

# The same parts with the dependency one way: only the accessible part includes the control.
tree control-one-way \
    'control/Quoril.h:#include "platform/Controls.h"' \
    'control/Quoril.cpp:#include "control/Quoril.h",#include "platform/Accessibility.h"' \
    'control/QuorilAccessible.h:#include "control/Quoril.h",#include "platform/Accessibility.h"' \
    'control/QuorilAccessible.cpp:#include "control/QuorilAccessible.h"' \
    'platform/Controls.h:#include "platform/Accessibility.h"' 'platform/Accessibility.h'
expect control-one-way 0 "no cycle"

# A cycle that leaves the control for the platform and comes back.
tree across-folders \
    'control/Part.h' \
    'control/Part.cpp:#include "control/Part.h",#include "platform/Host.h"' \
    'platform/Host.h' \
    'platform/Host.cpp:#include "platform/Host.h",#include "control/Part.h"'
expect across-folders 1 "include cycle: control/Part -> platform/Host -> control/Part"

expect missing-tree 2 "usage"
expect own-header 2 "usage" platform widget
expect own-header 2 "usage" ../platform

((failures == 0)) && echo "all cases pass"
exit $((failures > 0))
