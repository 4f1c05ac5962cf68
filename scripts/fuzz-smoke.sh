#!/usr/bin/env bash
# Short, bounded fuzzing for the test command: builds the libFuzzer targets (preset `fuzz`:
# clang++-14 with AddressSanitizer and UndefinedBehaviorSanitizer, in build/fuzz), replays every
# input of each seed corpus, then runs each fuzzer for a bounded time on a temporary copy of its
# corpus (both at once, one per core). Prints what ran and exits non-zero on any failure, leaving
# the failing input in build/fuzz/artifacts/.
#   FUZZ_SMOKE_SECONDS   time for each fuzzer (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/fuzz-common.sh

seconds=${FUZZ_SMOKE_SECONDS:-60}
build_fuzzers

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for name in "${FUZZERS[@]}"; do
    replay_corpus "$name" "$work" || status=1
done
((status == 0)) || exit 1

echo "=== Fuzzing each target for ${seconds} s ==="
mkdir "$work/fuzzing"
for name in "${FUZZERS[@]}"; do cp -r "fuzz/corpus/$name" "$work/fuzzing/$name"; done
fuzz_all "$work/fuzzing" "$seconds"
