#!/bin/bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) and runs each for
# the given seconds, starting from the seed corpus in fuzz/corpus/<name>.
# Exits non-zero on any crash, hang (10 s per input), sanitizer report or
# leak; the input is kept in <build>/findings/.
#   fuzz/run.sh 60            every target for 60 s
#   fuzz/run.sh 600 formula   only fuzz_formula
#   FUZZ_RUNS=10000000 fuzz/run.sh 3600 power   stops at 10 million executions or an hour
#   FUZZ_SEED=1 fuzz/run.sh 60   the same inputs in the same order on every run
set -euo pipefail
seconds=${1:?usage: fuzz/run.sh <seconds-per-target> [target-name...]}
shift
cd "$(dirname "$0")/.."
root=$PWD
build=${FUZZ_BUILD:-$root/build-fuzz}
jobs=${FUZZ_BUILD_JOBS:-2}

CC=${FUZZ_CC:-clang-14} CXX=${FUZZ_CXX:-clang++-14} cmake -S "$root" -B "$build" \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
    -DTARVO_BUILD_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for dir in "$root"/fuzz/corpus/*/; do names+=("$(basename "$dir")"); done
fi
available=$(cmake --build "$build" --target help)
targets=()
for n in "${names[@]}"; do
    # Targets whose library is not there yet (no such CMake target) are skipped.
    if grep -qx "\.\.\. fuzz_$n" <<<"$available"; then
        targets+=("fuzz_$n")
    else
        echo "fuzz_$n: not configured in this tree, skipped"
    fi
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets"; exit 1; }
cmake --build "$build" -j"$jobs" --target "${targets[@]}"

# Every thrown error makes ASan sweep its whole fake stack (kept for
# stack-use-after-return checks) at the next call; at the default size that
# sweep took a quarter to a third of the calculator target's time. A sixteenth
# of it keeps the check for all but very deep call chains.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:max_uar_stack_size_log=16}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
mkdir -p "$build/findings" "$build/logs"
failed=0
printf '%-16s %12s %10s %s\n' target executions exec/s result > "$build/fuzz-summary.txt"
for t in "${targets[@]}"; do
    name=${t#fuzz_}
    work="$build/corpus/$name"
    mkdir -p "$work"
    log="$build/logs/$t.log"
    echo "== $t for ${seconds}s"
    set +e
    "$build/fuzz/$t" "$work" "$root/fuzz/corpus/$name" \
        -max_total_time="$seconds" ${FUZZ_RUNS:+-runs="$FUZZ_RUNS"} ${FUZZ_SEED:+-seed="$FUZZ_SEED"} -timeout=10 -rss_limit_mb=2560 -max_len=4096 \
        -print_final_stats=1 -artifact_prefix="$build/findings/$t-" >"$log" 2>&1
    rc=$?
    set -e
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    if [ $rc -eq 0 ]; then result=ok; else result="FINDING (exit $rc, see $log)"; failed=1; fi
    printf '%-16s %12s %10s %s\n' "$t" "${runs:-?}" "${rate:-?}" "$result" >> "$build/fuzz-summary.txt"
    if [ $rc -ne 0 ]; then
        grep -E 'ERROR|runtime error|SUMMARY|Test unit written|^    #' "$log" | head -40 || true
    fi
done
cat "$build/fuzz-summary.txt"
exit $failed
