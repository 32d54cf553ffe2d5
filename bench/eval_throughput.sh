#!/bin/bash
# zifrel-eval beside bc (scale=10) and beside its own engine, on one file of
# random formulas of 2 to 7 numbers (the same file every time: a fixed seed).
# Each program runs RUNS times (default 5), taking turns, so that a slow
# spell falls on all of them; the best CPU time (user + system) of each
# counts, as the machine is shared. The engine's figure is the best of five
# passes in each of its runs (bench/eval_engine). bc is a bench
# tool only, not needed to build or test (Debian package bc).
#   bench/eval_throughput.sh [runs] [lines]
set -euo pipefail
runs=${1:-5}
lines=${2:-100000}
cd "$(dirname "$0")/.."
build=${BENCH_BUILD:-$PWD/build-bench}

if ! command -v bc >/dev/null; then
    echo "bc is missing: install it (apt-get install bc) to compare with it; nothing measured" >&2
    exit 1
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTARVO_BUILD_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"${BENCH_BUILD_JOBS:-2}" --target zifrel-eval eval_engine >/dev/null

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
input=$scratch/formulas.txt
# Park-Miller generator: exact in awk's doubles, so mawk and gawk write the
# same file. Numbers 1 to 9999, half of them with one or two decimals; now
# and then a parenthesis; + - * / at random.
awk -v count="$lines" '
function rnd(n) { seed = (seed * 48271) % 2147483647; return seed % n }
function number(v) {
    v = 1 + rnd(9999)
    if (rnd(2)) v = v "." (1 + rnd(99))
    return v
}
BEGIN {
    seed = 20261213
    split("+ - * /", ops, " ")
    for (i = 0; i < count; i++) {
        n = 2 + rnd(6)
        open = 0
        f = ""
        for (k = 1; k <= n; k++) {
            if (k < n && rnd(5) == 0) { f = f "("; open++ }
            f = f number()
            if (open && rnd(3) == 0) { f = f ")"; open-- }
            if (k < n) f = f ops[1 + rnd(4)]
        }
        while (open-- > 0) f = f ")"
        print f
    }
}' >"$input"
printf 'scale=10\n' >"$scratch/scale.bc"

# CPU seconds (user + system) of one run, stdin from $in (the formulas unless
# set), output dropped.
cpu() {
    local TIMEFORMAT='%3U %3S' t
    t=$( { time "$@" <"${in:-$input}" >/dev/null 2>&1; } 2>&1 )
    awk -v t="$t" 'BEGIN { split(t, a, " "); printf "%.3f\n", a[1] + a[2] }'
}
best() { sort -n | head -1; }

eval=$build/bin/zifrel-eval
: >"$scratch/eval"; : >"$scratch/bc"; : >"$scratch/eval0"; : >"$scratch/bc0"; : >"$scratch/engine"
for _ in $(seq "$runs"); do
    cpu "$eval" >>"$scratch/eval"
    # bc stops at nothing: a divisor that scale=10 cuts to 0 is one line on stderr.
    cpu bc -q "$scratch/scale.bc" >>"$scratch/bc"
    # Start-up alone, on empty input.
    in=/dev/null cpu "$eval" >>"$scratch/eval0"
    in=/dev/null cpu bc -q "$scratch/scale.bc" >>"$scratch/bc0"
    "$build/bench/eval_engine" "$input" 2>/dev/null >>"$scratch/engine"
done
eval_s=$(best <"$scratch/eval")
bc_s=$(best <"$scratch/bc")
eval0_s=$(best <"$scratch/eval0")
bc0_s=$(best <"$scratch/bc0")
engine_s=$(best <"$scratch/engine")

echo "$lines formulas ($(wc -c <"$input") bytes), best of $runs, CPU seconds:"
awk -v e="$eval_s" -v b="$bc_s" -v g="$engine_s" -v n="$lines" -v e0="$eval0_s" -v b0="$bc0_s" 'BEGIN {
    printf "  zifrel-eval   %.3f  (%.0f ns per line; start-up on empty input %.3f)\n", e, e / n * 1e9, e0
    printf "  bc scale=10   %.3f  (%.0f ns per line; start-up on empty input %.3f)\n", b, b / n * 1e9, b0
    printf "  engine alone  %.4f (%.0f ns per line)\n", g, g / n * 1e9
    printf "  zifrel-eval / bc      %.3f  (goal: at most 0.15)\n", e / b
    printf "  zifrel-eval / engine  %.2f   (goal: at most 3)\n", e / g
}'
