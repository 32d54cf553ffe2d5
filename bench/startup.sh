#!/bin/bash
# Start-up to the first mapped window and resident memory 2 s after exec, for
# zifrel and tarvo beside the minimal Qt window (the floor), under Xvfb.
# Medians over RUNS runs (default 9) and the ratios / differences to the floor.
#   bench/startup.sh [runs]
set -euo pipefail
runs=${1:-9}
cd "$(dirname "$0")/.."
build=${BENCH_BUILD:-$PWD/build-bench}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTARVO_BUILD_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
available=$(cmake --build "$build" --target help)
targets=(minimal_window mapwatch)
for t in zifrel tarvo; do
    if grep -qx "\.\.\. $t" <<<"$available"; then targets+=("$t"); else echo "$t: not in this tree, skipped"; fi
done
cmake --build "$build" -j"${BENCH_BUILD_JOBS:-2}" --target "${targets[@]}" >/dev/null

command -v Xvfb >/dev/null || { echo "needs Xvfb (Debian package xvfb)"; exit 1; }
# A display of our own, and a home where the programs may create their data.
scratch=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$scratch"' EXIT
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY=$display QT_QPA_PLATFORM=xcb HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

median() { sort -n | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

declare -A ms rss cpu
programs=()
for t in "${targets[@]}"; do
    [ "$t" = mapwatch ] && continue
    programs+=("$t")
    program="$build/bin/$t"; [ -x "$program" ] || program="$build/bench/$t"
    "$build/bench/mapwatch" "$program" >/dev/null 2>&1 || true # warm the caches
    : >"$scratch/$t"
done
# Round by round, each program once per round, so that a slower spell of a
# shared machine falls on all of them alike.
for _ in $(seq "$runs"); do
    for t in "${programs[@]}"; do
        program="$build/bin/$t"; [ -x "$program" ] || program="$build/bench/$t"
        "$build/bench/mapwatch" "$program" >>"$scratch/$t"
    done
done
for t in "${programs[@]}"; do
    ms[$t]=$(cut -d' ' -f1 "$scratch/$t" | median)
    rss[$t]=$(cut -d' ' -f2 "$scratch/$t" | median)
    cpu[$t]=$(cut -d' ' -f3 "$scratch/$t" | median)
done

printf '%-16s %10s %8s %10s %8s %10s %12s\n' program "ms(median)" ratio "CPU ms" ratio "RSS MiB" "vs floor MiB"
for t in "${!ms[@]}"; do
    awk -v t="$t" -v m="${ms[$t]}" -v r="${rss[$t]}" -v c="${cpu[$t]}" \
        -v fm="${ms[minimal_window]}" -v fr="${rss[minimal_window]}" -v fc="${cpu[minimal_window]}" \
        'BEGIN { printf "%-16s %10.1f %8.2f %10.0f %8.2f %10.1f %+12.1f\n", t, m, m / fm, c, c / fc, r / 1024, (r - fr) / 1024 }'
done | sort
echo "($runs runs each, $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg))"
