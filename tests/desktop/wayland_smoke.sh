#!/bin/bash
# Both programs under Wayland: a headless Weston on a private socket, then the
# desktop smoke test of each program with QT_QPA_PLATFORM=wayland, one after
# the other (closing the cost calculator ends every calculator of the user).
#   bash tests/desktop/wayland_smoke.sh [build directory, default build]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
tests_dir="$build/tests"

fail() {
    echo "wayland smoke: FAILED: $*" >&2
    exit 1
}

for t in "$tests_dir/tarvo_desktop_smoke" "$tests_dir/zifrel_desktop_smoke" "$build/bin/tarvo" \
    "$build/bin/zifrel"; do
    [ -x "$t" ] || fail "$t is missing: build first"
done
command -v weston >/dev/null || fail "weston is not installed (apt-get install weston qt6-wayland)"

runtime=$(mktemp -d)
chmod 700 "$runtime"
weston_pid=""
cleanup() {
    if [ -n "$weston_pid" ] && kill -0 "$weston_pid" 2>/dev/null; then
        kill "$weston_pid" 2>/dev/null || true
        # Weston ends on SIGTERM at once; one that doesn't is made to.
        for _ in $(seq 50); do kill -0 "$weston_pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$weston_pid" 2>/dev/null || true
    fi
    rm -rf "$runtime"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

socket="wayland-smoke-$$"
XDG_RUNTIME_DIR="$runtime" weston --backend=headless-backend.so --socket="$socket" \
    --no-config --idle-time=0 >"$runtime/weston.log" 2>&1 &
weston_pid=$!

# Up when its socket is there; a Weston that died or never comes fails here.
for _ in $(seq 100); do
    [ -S "$runtime/$socket" ] && break
    kill -0 "$weston_pid" 2>/dev/null || { cat "$runtime/weston.log" >&2; fail "weston ended at start"; }
    sleep 0.1
done
[ -S "$runtime/$socket" ] || { cat "$runtime/weston.log" >&2; fail "weston did not start within 10 s"; }

# A headless Weston has no seat. Qt 6.4's Wayland text-input context then
# reads a missing input device and crashes as soon as a line edit with the
# focus paints its cursor or takes a key; a real keyboard seat (Weston's X11
# backend on Xvfb) does not crash, and neither does Qt without that context:
# QT_IM_MODULE=none, which only the test sets.
session() {
    env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland \
        QT_IM_MODULE=none LANG=de_DE.UTF-8 LC_ALL=C.UTF-8 HOME="$runtime/home" \
        XDG_CONFIG_HOME="$runtime/home/config" XDG_DATA_HOME="$runtime/home/data" "$@"
}
mkdir -m 700 "$runtime/home"

# The real programs, each alone for 5 s: still running then, and silent. The
# calculator runs under another file name: closing any tarvo of the user (a
# test elsewhere on the machine) would end it otherwise.
mkdir "$runtime/bin"
cp "$build/bin/zifrel" "$runtime/bin/zifrel-wayland-smoke"
start() {
    local program=$1 path=$2 log="$runtime/$1.start.log" status=0
    echo "wayland smoke: $program starts"
    session timeout -k 5 5 "$path" >"$log" 2>&1 || status=$?
    cat "$log"
    [ "$status" -eq 124 ] || fail "$program ended at start with status $status"
    [ ! -s "$log" ] || fail "$program printed at start (above)"
}

run() {
    local test=$1 log="$runtime/$1.log" status=0
    echo "wayland smoke: $test"
    # The test waits at most 20 s for any window; the whole run gets 180 s.
    session timeout -k 10 180 "$tests_dir/$test" >"$log" 2>&1 || status=$?
    cat "$log"
    if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
        fail "$test hung and was ended after 180 s"
    fi
    [ "$status" -eq 0 ] || fail "$test ended with status $status"
    grep -q "^QINFO  : .* platform: wayland$" "$log" || fail "$test did not run on the Wayland platform"
    kill -0 "$weston_pid" 2>/dev/null || fail "weston ended during $test"
}

start tarvo "$build/bin/tarvo"
start zifrel "$runtime/bin/zifrel-wayland-smoke"
run tarvo_desktop_smoke
run zifrel_desktop_smoke
echo "wayland smoke: passed"
