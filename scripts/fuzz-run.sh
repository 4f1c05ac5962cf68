#!/usr/bin/env bash
# Long fuzzing: `./quoril.sh fuzz [SECONDS]` builds the libFuzzer targets (preset `fuzz`) and runs
# each for SECONDS (default 600), both at once, on a lasting work corpus in build/fuzz/work/
# seeded from fuzz/corpus/ and growing run after run. A failing input is left in
# build/fuzz/artifacts/. To keep what a run found, merge the work corpus into the seeds:
#   build/fuzz/fuzz/fuzz_session -merge=1 fuzz/corpus/session build/fuzz/work/session
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/fuzz-common.sh

seconds=${1:-600}
build_fuzzers

for name in "${FUZZERS[@]}"; do
    mkdir -p "build/fuzz/work/$name"
    cp -rn "fuzz/corpus/$name/." "build/fuzz/work/$name/"
done
fuzz_all build/fuzz/work "$seconds"
