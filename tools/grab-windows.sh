#!/bin/bash
# Pictures of every window of tarvo and zifrel, taken offscreen with a fixed
# clock, home and language, so that two runs give the same bytes. Take them
# before a change that must not alter what users see, and compare after it:
#   tools/grab-windows.sh OUTDIR              grabs into OUTDIR (new or empty)
#   tools/grab-windows.sh --compare BEFOREDIR grabs anew, compares with BEFOREDIR
# Builds in "build", or in $GRAB_BUILD (a relative one inside the repository).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${GRAB_BUILD:-build}
case $build in /*) ;; *) build="$repo/$build" ;; esac

usage() {
    echo "usage: $0 OUTDIR | --compare BEFOREDIR" >&2
    exit 2
}

# Installs the Debian packages among "$@" that are missing (sudo when not root).
ensure_packages() {
    missing=""
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
    $sudo apt-get update -qq
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
}

# Both programs' pictures into $1, at 100 % and at 200 %.
grab() {
    local out=$1 home status=0
    home=$(mktemp -d)
    mkdir -p "$home/.config" "$home/runtime"
    chmod 700 "$home/runtime"
    for scale in 1 2; do
        for program in grab_tarvo_windows grab_zifrel_windows; do
            # Only what is set here reaches the programs' look: a user's Qt
            # settings, scaling or locale would change the pictures. The
            # monotonic clock stays real, or no timer would ever fire.
            env -u LC_ALL -u LANGUAGE -u LC_MESSAGES -u LC_NUMERIC -u LC_TIME \
                -u QT_SCREEN_SCALE_FACTORS -u QT_AUTO_SCREEN_SCALE_FACTOR -u QT_FONT_DPI \
                -u QT_STYLE_OVERRIDE -u QT_QPA_PLATFORMTHEME -u XDG_DATA_HOME -u XDG_CACHE_HOME \
                HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home/runtime" \
                LANG=de_DE.UTF-8 QT_SCALE_FACTOR=$scale DONT_FAKE_MONOTONIC=1 \
                QT_QPA_PLATFORM="offscreen:configfile=$repo/tests/data/screens/large.json" \
                faketime '2026-03-15 10:00:00' "$build/bin/$program" "$out" || status=1
        done
    done
    rm -rf "$home"
    return $status
}

[ $# -ge 1 ] || usage
compare=""
if [ "$1" = "--compare" ]; then
    [ $# -eq 2 ] || usage
    compare=$2
    [ -d "$compare" ] || { echo "$compare: no such folder" >&2; exit 2; }
else
    [ $# -eq 1 ] || usage
    if [ -d "$1" ] && [ -n "$(ls -A "$1")" ]; then
        echo "$1 is not empty: pictures left from another run would be compared too" >&2
        exit 2
    fi
fi

ensure_packages faketime
[ -f "$build/CMakeCache.txt" ] || cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" --target grab_windows -j2 >/dev/null

if [ -z "$compare" ]; then
    mkdir -p "$1"
    grab "$1"
    echo "$(find "$1" -maxdepth 1 -name '*.png' | wc -l) pictures in $1"
    exit 0
fi

after=$(mktemp -d)
trap 'rm -rf "$after"' EXIT
grab "$after" || true # a window that failed shows below as missing
differ=0 same=0
while read -r name; do
    if [ ! -f "$compare/$name" ]; then
        echo "new, not in $compare: $name"
        differ=1
    elif [ ! -f "$after/$name" ]; then
        echo "missing now: $name"
        differ=1
    elif ! cmp -s "$compare/$name" "$after/$name"; then
        echo "differs: $name"
        differ=1
    else
        same=$((same + 1))
    fi
done < <( (cd "$compare" && find . -maxdepth 1 -name '*.png'; cd "$after" && find . -maxdepth 1 -name '*.png') \
    | sed 's|^\./||' | sort -u)
[ $differ -eq 0 ] || exit 1
echo "$same pictures identical"
