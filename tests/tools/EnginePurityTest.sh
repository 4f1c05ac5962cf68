#!/usr/bin/env bash
# Runs scripts/check-engine-purity.sh on small made-up trees and on two programs: it passes a
# clean tree and a program without Qt, and rejects every kind of offence, naming it.
#   usage: EnginePurityTest.sh path/to/check-engine-purity.sh clean-program qt-program
set -euo pipefail

check=$1
clean_program=$2
qt_program=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# tree NAME FILE:LINE ... -- writes each file with its one line.
tree() {
    local dir="$work/$1" entry file
    shift
    mkdir -p "$dir/engine"
    for entry in "$@"; do
        file=${entry%%:*}
        mkdir -p "$(dirname "$dir/$file")"
        printf '%s\n' "${entry#*:}" >"$dir/$file"
    done
}

# expect STATUS TEXT ARGS... -- the check with ARGS exits with STATUS and prints TEXT.
expect() {
    local status=$1 text=$2 output actual=0
    shift 2
    output=$(bash "$check" "$@" 2>&1) || actual=$?
    if [[ $actual != "$status" || "$output" != *"$text"* ]]; then
        echo "FAIL $*: exit $actual (want $status), output: $output (want: $text)"
        failures=$((failures + 1))
    fi
}

tree clean \
    'engine/A.h:#include "engine/B.h"' \
    'engine/B.cpp:#include <unicode/ucol.h>' \
    'engine/C.cpp:// no Qt: #include <QString> would not belong here' \
    'engine/CMakeLists.txt:target_link_libraries(e PRIVATE ICU::uc) # not Qt6::Core' \
    'platform/P.h:#include <QWidget>'
expect 0 "standard library and ICU only" "$work/clean"

tree platform 'engine/A.h:#include "platform/Types.h"'
expect 1 'engine/A.h:1:#include "platform/Types.h"' "$work/platform"
tree control 'engine/A.cpp:  #  include "control/Quoril.h"'
expect 1 "control/Quoril.h" "$work/control"
tree widget 'engine/sub/A.h:#include "widget/quoril/TagEdit.h"'
expect 1 "engine/sub/A.h" "$work/widget"
tree qt-class 'engine/A.h:#include <QString>'
expect 1 "<QString>" "$work/qt-class"
tree qt-module 'engine/A.cpp:#include <QtCore/QObject>'
expect 1 "<QtCore/QObject>" "$work/qt-module"
tree qt-quoted 'engine/A.cpp:#include "QDebug"'
expect 1 '"QDebug"' "$work/qt-quoted"
tree cmake 'engine/CMakeLists.txt:target_link_libraries(e PRIVATE Qt6::Core)'
expect 1 "engine/CMakeLists.txt uses Qt" "$work/cmake"
tree two 'engine/A.h:#include <QList>' 'engine/B.h:#include "platform/X.h"'
expect 1 "2 offence(s)" "$work/two"

expect 0 "standard library and ICU only" "$work/clean" "$clean_program"
expect 1 "loads Qt: libQt6" "$work/clean" "$qt_program"
expect 2 "usage" "$work/missing-tree"
expect 2 "no program" "$work/clean" "$work/no-such-program"

((failures == 0)) && echo "all cases pass"
exit $((failures > 0))
