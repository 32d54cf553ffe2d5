#!/bin/bash
# Checks what a user gets from the package, in a temporary root:
#   check_package.sh install BUILD_DIR      cmake --install of the build tree
#   check_package.sh deb BUILD_DIR FILE.deb the Debian package, unpacked with dpkg -x
# BUILD_DIR/packaging/programs.txt names the programs the build makes; each must
# be in usr/bin, with the desktop files that belong to it.
set -uo pipefail

mode=${1:-}
build=${2:-}
deb=${3:-}
if [ -z "$build" ] || { [ "$mode" != install ] && [ "$mode" != deb ]; } || { [ "$mode" = deb ] && [ -z "$deb" ]; }; then
    echo "usage: $0 install BUILD_DIR | $0 deb BUILD_DIR FILE.deb" >&2
    exit 2
fi

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
note() { echo "  $*"; }

for tool in desktop-file-validate appstreamcli readelf ldd; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (tools/bootstrap.sh installs it)"; exit 1; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
read -r -a programs <"$build/packaging/programs.txt" || programs=()
cpack_config="$build/CPackConfig.cmake"

# The value of a set(NAME "value") line in the generated CPack configuration.
cpack_value() { sed -n "s/^set($1 \"\(.*\)\")\$/\1/p" "$cpack_config" | head -n1; }

if [ "$mode" = install ]; then
    cmake --install "$build" --prefix "$tmp/usr" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; fail "cmake --install"; exit 1; }
    depends=$(cpack_value CPACK_DEBIAN_PACKAGE_DEPENDS)
    version=$(cpack_value CPACK_PACKAGE_VERSION)
else
    dpkg -x "$deb" "$tmp" || { fail "dpkg -x $deb"; exit 1; }
    depends=$(dpkg-deb -f "$deb" Depends)
    version=$(dpkg-deb -f "$deb" Version)
    [ "$(dpkg-deb -f "$deb" Package)" = tarvo ] || fail "package name is not tarvo"
    if dpkg-deb -c "$deb" | awk '{print $2}' | grep -qv '^root/root$'; then
        fail "files in the package not owned by root"
    fi
fi
root="$tmp/usr"
echo "checking ${mode} root, programs: ${programs[*]:-(none)}"
[ ${#programs[@]} -gt 0 ] || note "this build makes none of the programs yet"

has_program() { local p; for p in "${programs[@]}"; do [ "$p" = "$1" ] && return 0; done; return 1; }

# The programs, side by side: tarvo starts zifrel from its own folder.
for p in "${programs[@]}"; do
    [ -x "$root/bin/$p" ] && [ -f "$root/bin/$p" ] || fail "usr/bin/$p missing or not executable"
done
if has_program tarvo && ! [ -x "$root/bin/zifrel" ]; then
    fail "tarvo is installed without zifrel beside it"
fi
for f in "$root"/bin/*; do
    [ -e "$f" ] || continue
    has_program "$(basename "$f")" || fail "unexpected program usr/bin/$(basename "$f")"
done

# Desktop entries: valid, one per window program, each naming a program and
# an icon that the package holds.
declare -A categories=([tarvo]="Office;Finance;" [zifrel]="Utility;Calculator;")
for app in tarvo zifrel; do
    entry="$root/share/applications/example.tarvo.$app.desktop"
    if ! has_program "$app"; then
        [ -e "$entry" ] && fail "desktop entry for $app, which is not built"
        continue
    fi
    [ -f "$entry" ] || { fail "desktop entry for $app missing"; continue; }
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects $(basename "$entry")"
    exec_cmd=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
    [ -x "$root/bin/$exec_cmd" ] || fail "$(basename "$entry"): Exec=$exec_cmd is not in usr/bin"
    icon=$(sed -n 's/^Icon=//p' "$entry")
    [ -f "$root/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "$(basename "$entry"): icon $icon missing"
    grep -qx "Categories=${categories[$app]}" "$entry" || fail "$(basename "$entry"): categories are not ${categories[$app]}"
    grep -q '^Name=.' "$entry" && grep -q '^Comment=.' "$entry" || fail "$(basename "$entry"): name or comment missing"
done

# AppStream metainfo: valid offline, pointing at our desktop entry and
# binaries, and its newest release is the version being packaged.
for app in tarvo zifrel; do
    has_program "$app" || continue
    meta="$root/share/metainfo/example.tarvo.$app.metainfo.xml"
    [ -f "$meta" ] || { fail "metainfo for $app missing"; continue; }
    appstreamcli validate --no-net "$meta" >"$tmp/validate.log" 2>&1 || { cat "$tmp/validate.log"; fail "appstreamcli rejects $(basename "$meta")"; }
    launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$meta")
    [ -f "$root/share/applications/$launchable" ] || fail "$(basename "$meta"): launchable $launchable missing"
    for b in $(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$meta"); do
        if has_program "$b"; then
            [ -x "$root/bin/$b" ] || fail "$(basename "$meta"): binary $b missing"
        else
            note "$(basename "$meta") names $b, which this build does not make"
        fi
    done
    release=$(sed -n 's:.*<release version="\([^"]*\)".*:\1:p' "$meta" | head -n1)
    [ "$release" = "$version" ] || fail "$(basename "$meta"): newest release $release, package version $version"
done

# The modules, where the programs look for them: beside usr/bin at the path
# compiled into them.
read -r module_dir modules <"$build/packaging/modules.txt" || modules=""
module_files=()
for m in $modules; do
    file="$root/bin/$module_dir/$m.so"
    if [ -f "$file" ]; then
        module_files+=("$(realpath -m "$file")")
    else
        fail "module $m missing (expected at usr/bin/$module_dir/$m.so)"
    fi
done

# The man pages of the command-line programs render without groff warnings.
for cli in zifrel-eval tarvo-check; do
    has_program "$cli" || continue
    page="$root/share/man/man1/$cli.1.gz"
    if [ ! -f "$page" ]; then
        fail "man page of $cli missing"
    elif command -v man >/dev/null; then
        warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
        [ -z "$warnings" ] || fail "$cli man page warnings: $warnings"
    fi
done

# The packaged command-line program runs from its place and gives what its
# man page shows in EXAMPLES.
if has_program zifrel-eval && [ -x "$root/bin/zifrel-eval" ]; then
    answer=$(printf '2+3*4\n12+\n(2+3\n' | timeout 30 "$root/bin/zifrel-eval" 2>&1)
    expected=$(printf '= 14\n~ 12,00\n! \x27)\x27 expected but End of File found.')
    [ "$answer" = "$expected" ] || fail "zifrel-eval from the package answered: $answer"
fi

# tarvo-check from the package checks a small bill: 100 kWh at 30 ct + 19 %.
if has_program tarvo-check && [ -x "$root/bin/tarvo-check" ]; then
    printf '%s' '{"energy":"strom","from":"2024-01-01","to":"2024-01-31","readings":[{"date":"2024-01-01","value":"0"},{"date":"2024-01-31","value":"100"}],"tariffs":[{"from":"2024-01-01","price_ct":"30","base_eur_year":"0","vat":"19"}]}' >"$tmp/check.tvp"
    answer=$(timeout 30 "$root/bin/tarvo-check" "$tmp/check.tvp" 2>&1)
    case $answer in
        *'"gross":"35.70","relief":"0.00","credits":"0.00","to_pay":"35.70","paid":"0.00","balance":"-35.70","label":"Nachzahlung","warnings":[],"brake_months":[]}') ;;
        *) fail "tarvo-check from the package answered: $answer" ;;
    esac
fi

# Every library a program links comes from a package in Depends, and each of
# those packages exists.
dep_names=$(echo "$depends" | tr ',' '\n' | sed 's/(.*)//; s/|.*//; s/[[:space:]]//g' | grep -v '^$')
echo "Depends: $depends"
for name in $dep_names; do
    dpkg-query -W "$name" >/dev/null 2>&1 || apt-cache show "$name" >/dev/null 2>&1 || fail "Depends names $name, which Debian does not know"
done
# Files the programs load at run time without a linker record (Qt's German
# texts): on this system, and from a package in Depends.
if [ -f "$build/packaging/runtime-files.txt" ]; then
    while read -r file; do
        [ -n "$file" ] || continue
        [ -f "$file" ] || { fail "$file, which the programs load, is missing (tools/bootstrap.sh installs it)"; continue; }
        owner=$(dpkg -S "$file" 2>/dev/null | head -n1 | cut -d: -f1)
        [ -n "$owner" ] || { fail "$file belongs to no Debian package"; continue; }
        echo "$dep_names" | grep -qx "$owner" || fail "the programs load $file from $owner, which Depends lacks"
    done <"$build/packaging/runtime-files.txt"
else
    fail "$build/packaging/runtime-files.txt missing"
fi
declare -A lib_path=()
for bin in "${programs[@]/#/$root/bin/}" "${module_files[@]}"; do
    [ -f "$bin" ] || continue
    p=$(basename "$bin")
    needed=$(readelf -d "$bin" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    if echo "$needed" | grep -q '^libasan\|^libubsan'; then
        note "$p is a sanitizer build; library coverage not checked"
        continue
    fi
    resolved=$(ldd "$bin")
    for lib in $needed; do
        path=$(echo "$resolved" | awk -v l="$lib" '$1 == l && $3 ~ /^\// {print $3}' | head -n1)
        [ -n "$path" ] || { fail "$p: $lib not found on this system"; continue; }
        lib_path["$p $lib"]=$path
    done
done
if [ ${#lib_path[@]} -gt 0 ]; then
    # One dpkg -S for all (it is slow); with merged /usr a file may be
    # registered under /lib or /usr/lib, so ask for every spelling.
    declare -A owner_of=()
    candidates=()
    for path in "${lib_path[@]}"; do
        real=$(readlink -f "$path")
        for c in "$path" "$real" "${path#/usr}" "${real#/usr}" "/usr${path#/usr}" "/usr${real#/usr}"; do
            candidates+=("$c")
        done
    done
    while IFS= read -r line; do
        owner_of["${line#*: }"]=${line%%:*}
    done < <(printf '%s\n' "${candidates[@]}" | sort -u | xargs dpkg -S 2>/dev/null)
    for key in "${!lib_path[@]}"; do
        path=${lib_path[$key]}
        real=$(readlink -f "$path")
        owner=""
        for c in "$path" "$real" "${path#/usr}" "${real#/usr}" "/usr${path#/usr}" "/usr${real#/usr}"; do
            [ -n "${owner_of[$c]:-}" ] && { owner=${owner_of[$c]}; break; }
        done
        p=${key%% *} lib=${key#* }
        [ -n "$owner" ] || { fail "$p: $lib ($path) belongs to no Debian package"; continue; }
        echo "$dep_names" | grep -qx "$owner" || fail "$p links $lib from $owner, which Depends lacks"
    done
fi

if [ "$failures" -gt 0 ]; then
    echo "$failures packaging check(s) failed"
    exit 1
fi
echo "packaging checks passed"
