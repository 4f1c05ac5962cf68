# Shared by fuzz-smoke.sh and fuzz-run.sh (sourced, not run).
FUZZERS=(delimited session)
BIN=build/fuzz/fuzz
ARTIFACTS=build/fuzz/artifacts

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

build_fuzzers() {
    echo "=== Building the fuzzers (preset fuzz) ==="
    cmake --preset fuzz >/dev/null
    cmake --build --preset fuzz -j "$(nproc 2>/dev/null || echo 2)" --target "${FUZZERS[@]/#/fuzz_}"
    mkdir -p "$ARTIFACTS"
}

# replay_corpus NAME WORKDIR: runs every input of fuzz/corpus/NAME once.
replay_corpus() {
    local name=$1 log="$2/replay-$1.log"
    local inputs=(fuzz/corpus/"$name"/*)
    echo "=== fuzz_$name: replaying ${#inputs[@]} corpus inputs ==="
    if ! "$BIN/fuzz_$name" -artifact_prefix="$ARTIFACTS/" -timeout=60 "${inputs[@]}" >"$log" 2>&1; then
        tail -n 60 "$log"
        echo "fuzz_$name: a corpus input failed" >&2
        return 1
    fi
}

# run_fuzzer NAME CORPUS SECONDS LOG: fuzzes for SECONDS, adding new inputs to CORPUS.
run_fuzzer() {
    "$BIN/fuzz_$1" "$2" -max_total_time="$3" -timeout=60 -max_len=4096 -rss_limit_mb=3072 -print_final_stats=1 \
        -artifact_prefix="$ARTIFACTS/" >"$4" 2>&1
}

# fuzz_all ROOT SECONDS: fuzzes every target at once for SECONDS, each on the corpus ROOT/NAME
# (which must exist) with its log in ROOT/NAME.log, then reports each run.
fuzz_all() {
    local root=$1 seconds=$2 status=0 name i
    local pids=()
    for name in "${FUZZERS[@]}"; do
        run_fuzzer "$name" "$root/$name" "$seconds" "$root/$name.log" &
        pids+=($!)
    done
    for i in "${!pids[@]}"; do
        wait "${pids[$i]}" || status=1
    done
    for name in "${FUZZERS[@]}"; do report_run "$name" "$root/$name.log" || status=1; done
    return $status
}

# report_run NAME LOG: prints the run's counts, or the failure.
report_run() {
    local name=$1 log=$2
    if grep -q "^stat::number_of_executed_units" "$log" && ! grep -qE "ERROR: |SUMMARY: |runtime error" "$log"; then
        local runs
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "fuzz_$name: $runs executions, no failure$(sed -n "s/^fuzz_$name: totals: /; /p" "$log")"
        return 0
    fi
    tail -n 80 "$log"
    echo "fuzz_$name: FAILED (input kept in $ARTIFACTS/)" >&2
    return 1
}
