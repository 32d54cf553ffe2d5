#!/bin/sh
# Checks that no file of a window other than the main window includes the
# main window's header: they see it through KiruToolsHost only.
set -eu
cd "$(dirname "$0")/.."
status=0
for f in $(git ls-files 'src/tarvo/ui/*.h' 'src/tarvo/ui/*.cpp'); do
    case "$(basename "$f")" in
    TFormKiru*.* | main.cpp) continue ;;
    esac
    if grep -Eq '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]*/)?TFormKiru\.h[">]' "$f"; then
        echo "$f includes TFormKiru.h; take KiruToolsHost instead" >&2
        status=1
    fi
done
exit $status
