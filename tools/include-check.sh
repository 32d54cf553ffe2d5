#!/bin/sh
# Checks the include rules (docs/architecture.md):
# - every quoted include names its folder below the include root: src/ for
#   the sources ("tarvo/core/billcheck.h"), tests/ for the tests' own headers
#   ("support/keyboard.h"), the project root for fuzz/ and bench/;
# - a core library (common/core, tarvo/core, zifrel/engine, zifrel/calculator,
#   the command-line programs) includes no window or module header, tarvo and
#   zifrel include nothing of each other, common nothing of either;
# - no window but the main window includes its header: the others see it
#   through KiruToolsHost only.
set -eu
cd "$(dirname "$0")/.."
status=0
fail() {
    echo "$1" >&2
    status=1
}
includes() {
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$1"
}
for f in $(git ls-files 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' 'bench/*.h' 'bench/*.cpp' \
    'fuzz/*.h' 'fuzz/*.cpp' 'tools/*.h' 'tools/*.cpp'); do
    for inc in $(includes "$f"); do
        case "$inc" in
        *.moc) continue ;;
        */*) ;;
        *)
            fail "$f: #include \"$inc\" names no folder"
            continue
            ;;
        esac
        found=0
        for root in src tests .; do
            [ -e "$root/$inc" ] || [ -e "$root/$inc.in" ] || continue
            found=$((found + 1))
        done
        case "$inc" in
        src/* | tests/*) found=0 ;; # the roots themselves are not spelled out
        esac
        [ "$found" -eq 1 ] || fail "$f: #include \"$inc\" is not one file below src/, tests/ or the project"
        case "$f" in
        src/common/core/* | src/tarvo/core/* | src/tarvo/cli/* | src/zifrel/engine/* | \
            src/zifrel/calculator/* | src/zifrel/cli/*)
            case "$inc" in
            */ui/* | modules/*) fail "$f: a core file includes \"$inc\"" ;;
            esac
            ;;
        esac
        case "$f:$inc" in
        src/tarvo/*:zifrel/* | src/zifrel/*:tarvo/* | src/common/*:tarvo/* | src/common/*:zifrel/*)
            fail "$f: includes \"$inc\" of another program"
            ;;
        esac
    done
done
for f in $(git ls-files 'src/tarvo/ui/*.h' 'src/tarvo/ui/*.cpp'); do
    case "$(basename "$f")" in
    TFormKiru*.* | main.cpp) continue ;;
    esac
    if includes "$f" | grep -qx 'tarvo/ui/TFormKiru\.h'; then
        fail "$f includes TFormKiru.h; take KiruToolsHost instead"
    fi
done
exit $status
