#!/bin/bash
# Both programs as a screen reader sees them: a private Xvfb and a private
# D-Bus session with the accessibility bus, then atspi_walk.py walks every
# window of tarvo and zifrel over AT-SPI.
#   bash tests/desktop/atspi_check.sh [build directory, default build]
# Exits 77 (skipped) when Xvfb, D-Bus, the accessibility bus or pyatspi is
# missing, unless ATSPI_CHECK_REQUIRED=1 (as in .ci/run): then that fails.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}

fail() {
    echo "atspi check: FAILED: $*" >&2
    exit 1
}
missing() {
    if [ "${ATSPI_CHECK_REQUIRED:-0}" = 1 ]; then
        fail "$* (apt-get install xvfb dbus at-spi2-core python3-pyatspi)"
    fi
    echo "atspi check: skipped: $*"
    exit 77
}

for t in "$build/bin/tarvo" "$build/bin/zifrel"; do
    [ -x "$t" ] || fail "$t is missing: build first"
done
command -v Xvfb >/dev/null || missing "Xvfb is not installed"
command -v dbus-run-session >/dev/null || missing "dbus-run-session is not installed"
[ -x /usr/libexec/at-spi-bus-launcher ] || missing "the accessibility bus (at-spi2-core) is not installed"
# pyatspi comes with Debian's own Python, whatever python3 is first on PATH.
python=/usr/bin/python3
"$python" -c "import pyatspi" 2>/dev/null || missing "pyatspi (python3-pyatspi) is not installed"

runtime=$(mktemp -d)
chmod 700 "$runtime"
xvfb_pid=""
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$runtime"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A display of its own: Xvfb picks a free number and writes it.
exec 3>"$runtime/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$runtime/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
    [ -s "$runtime/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$runtime/xvfb.log" >&2; fail "Xvfb ended at start"; }
    sleep 0.1
done
[ -s "$runtime/display" ] || fail "Xvfb did not start within 10 s"
display=":$(head -n1 "$runtime/display")"

# The calculator runs under another file name: closing any tarvo of the user
# (this one, or a test elsewhere on the machine) ends every "zifrel".
mkdir "$runtime/bin" "$runtime/home"
cp "$build/bin/zifrel" "$runtime/bin/zifrel-atspi-check"

# Qt speaks AT-SPI only when asked; the programs' files go to a fresh home.
status=0
env -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS \
    DISPLAY="$display" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    LANG=de_DE.UTF-8 LC_ALL=C.UTF-8 HOME="$runtime/home" XDG_RUNTIME_DIR="$runtime" \
    XDG_CONFIG_HOME="$runtime/home/config" XDG_DATA_HOME="$runtime/home/data" \
    timeout -k 10 300 dbus-run-session -- "$python" tests/desktop/atspi_walk.py \
    "$build/bin/tarvo" "$runtime/bin/zifrel-atspi-check" || status=$?
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    fail "the walk hung and was ended after 300 s"
fi
[ "$status" -eq 0 ] || fail "the walk found problems (above)"
echo "atspi check: passed"
