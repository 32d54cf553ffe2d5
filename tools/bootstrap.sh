#!/bin/sh
# Installs what the build needs on Debian (apt-get; sudo when not root), then
# runs one make goal: "run" builds and starts tarvo, "test" builds and runs
# every test.
set -eu
goal=${1:-run}
cd "$(dirname "$0")/.."

packages="build-essential cmake make pkg-config ccache
qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-svg-dev qt6-translations-l10n
libgl-dev libx11-dev libxkbcommon-dev libgtest-dev libgmock-dev libbenchmark-dev
libfparser-dev libmuparser-dev
fonts-dejavu-core
desktop-file-utils appstream man-db"
# The tests alone: the screen reader walk (tests/desktop/atspi_check.sh) and
# the rendering of the bill report (pdftoppm, pdftotext).
if [ "$goal" = test ]; then
    packages="$packages xvfb dbus at-spi2-core python3-pyatspi poppler-utils"
fi

missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
    $sudo apt-get update -qq
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
fi
exec make "$goal"
