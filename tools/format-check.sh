#!/bin/sh
# Checks that every C++ source in the repository is laid out as .clang-format
# says; with --fix, lays them out. Hand-laid tables are fenced with
# "// clang-format off" / "// clang-format on".
set -eu
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format-14}
if [ "${1:-}" = "--fix" ]; then
    git ls-files -z '*.cpp' '*.h' | xargs -0 "$format" -i
else
    git ls-files -z '*.cpp' '*.h' | xargs -0 "$format" --dry-run --Werror
fi
