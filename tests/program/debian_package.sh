#!/usr/bin/env bash
# The Debian package, made by CPack from this build: dpkg-deb lists the
# programs, the manual pages, the demo station's sources, the desktop entry,
# its icon and the copyright; its Depends name the package of every shared
# library the programs link. Unpacked into a scratch root (dpkg -x), the
# installed programs give their version, kiertola-data demo writes the demo
# from the installed sources alone, and kiertola --headless runs a key
# script on it to the tracking screen. cmake --install into another prefix
# works the same way.
# Usage: debian_package.sh KIERTOLA OUTDIR KIERTOLA_DATA ROOT
set -u
kiertola="$1"
work="$2"
data_tool="$3"
source_root="$4"
build=$(dirname "$kiertola")
rm -rf "$work" && mkdir -p "$work" && cd "$work"
fail=0

failed() {
    echo "FAILED: $*"
    fail=1
}

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >cpack.txt 2>&1; then
    failed "cpack -G DEB:"; cat cpack.txt
    exit 1
fi
debs=("$work"/package/*.deb)
deb=${debs[0]}
if [ ${#debs[@]} -ne 1 ] || [ ! -f "$deb" ]; then
    failed "cpack made no single package: ${debs[*]}"
    exit 1
fi
version=$(dpkg-deb -f "$deb" Version)
echo "ok: $(basename "$deb"), version $version"

# --- what dpkg-deb -c lists --------------------------------------------------
dpkg-deb -c "$deb" >contents.txt
listed() {  # listed MODE PATH: the package holds PATH with permissions MODE, owned by root
    grep -qE "^$1 root/root +[0-9]+ [0-9-]+ [0-9:]+ \./${2#/}\$" contents.txt ||
        failed "dpkg-deb -c does not list $2 ($1 root/root)"
}
listed -rwxr-xr-x /usr/bin/kiertola
listed -rwxr-xr-x /usr/bin/kiertola-data
listed -rw-r--r-- /usr/share/man/man1/kiertola.1.gz
listed -rw-r--r-- /usr/share/man/man1/kiertola-data.1.gz
listed -rw-r--r-- /usr/share/applications/kiertola.desktop
listed -rw-r--r-- /usr/share/icons/hicolor/256x256/apps/kiertola.png
listed -rw-r--r-- /usr/share/doc/kiertola/copyright
for source in "$source_root"/demo/*; do
    listed -rw-r--r-- "/usr/share/kiertola/demo/$(basename "$source")"
done
if grep -vE '^d' contents.txt | grep -vqE ' \./usr/(bin|share)/'; then
    failed "files outside /usr/bin and /usr/share:"; grep -vE '^d' contents.txt | grep -vE ' \./usr/(bin|share)/'
fi
echo "ok: dpkg-deb -c lists $(grep -vcE '^d' contents.txt) files"

# --- what dpkg-deb -I gives as dependencies ----------------------------------
dpkg-deb -I "$deb" >info.txt
depends=$(dpkg-deb -f "$deb" Depends)
depends_names=$(tr ',|' '\n\n' <<<"$depends" | awk '{ print $1 }')
for program in "$kiertola" "$data_tool"; do
    for library in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
        path=$(ldd "$program" | awk -v lib="$library" '$1 == lib { print $3 }')
        owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(realpath "$path")" 2>/dev/null)
        owner=${owner%%:*}
        if [ -z "$owner" ]; then
            failed "no Debian package holds $library ($path) of $(basename "$program")"
        elif ! grep -qxF "$owner" <<<"$depends_names"; then
            failed "Depends does not name $owner, which holds $library of $(basename "$program"): $depends"
        fi
    done
done
grep -q '^ Depends: ' info.txt || failed "dpkg-deb -I shows no Depends"
echo "ok: Depends: $depends"

# --- installed into a scratch root ------------------------------------------
dpkg -x "$deb" root
bin="$work/root/usr/bin"
[ "$("$bin/kiertola" --version)" = "kiertola $version (tracker 08.03.94)" ] ||
    failed "kiertola --version: $("$bin/kiertola" --version)"
[ "$("$bin/kiertola-data" --version)" = "kiertola-data $version" ] ||
    failed "kiertola-data --version: $("$bin/kiertola-data" --version)"
# No path of the build machine's demo is baked into the programs.
for program in "$bin/kiertola" "$bin/kiertola-data"; do
    grep -qaF -e "$build/share" -e "$source_root/demo" "$program" &&
        failed "$(basename "$program") holds a path of the build's demo"
done
desktop-file-validate root/usr/share/applications/kiertola.desktop >validate.txt 2>&1 ||
    { failed "desktop-file-validate:"; cat validate.txt; }
file root/usr/share/icons/hicolor/256x256/apps/kiertola.png | grep -qF 'PNG image data, 256 x 256' ||
    failed "the icon is not a 256 x 256 PNG: $(file root/usr/share/icons/hicolor/256x256/apps/kiertola.png)"
for page in kiertola kiertola-data; do
    MANWIDTH=80 man --warnings -l "root/usr/share/man/man1/$page.1.gz" >"$page.txt" 2>warnings.txt
    if [ -s warnings.txt ] || ! grep -q '^NAME' "$page.txt"; then
        failed "man -l of the installed $page(1):"; cat warnings.txt
    fi
done

# The demo from the installed sources, and the tracker on it to the tracking screen.
{ sed '/^wait /,$d' "$source_root/demo/demo.keys"; printf '%s\n' 'wait 60000' 'dump tracking.txt' 'key F10'; } >to-tracking.keys
try_installed() {  # try_installed BIN-FOLDER WHAT: demo and a headless run with the programs of BIN-FOLDER
    local programs="$1" what="$2" station="$work/station-$2"
    if ! "$programs/kiertola-data" demo "$station" >demo.txt 2>&1; then
        failed "$what: kiertola-data demo:"; cat demo.txt; return
    fi
    local start
    start=$(grep -E '^  kiertola --dir' demo.txt)
    [ -f "$station/RADAT.SAT" ] && [ -n "$start" ] || { failed "$what: no demo station:"; cat demo.txt; return; }
    (cd "$station" && "$programs/kiertola" --headless --clock "2026-11-25 16:00:00" --port sim \
        --keys "$work/to-tracking.keys" >"$work/run.txt" 2>&1)
    local status=$?
    if [ "$status" -ne 0 ] || ! grep -qF 'KIERTOLA TUNNUS 08.03.94' "$station/tracking.txt" ||
        ! grep -qF 'Kierros' "$station/tracking.txt" || ! grep -qE '^ +1\. ISS' "$station/tracking.txt"; then
        failed "$what: kiertola did not reach the tracking screen (exit $status):"
        cat "$work/run.txt" "$station/tracking.txt" 2>/dev/null
        return
    fi
    echo "ok: $what: demo written and tracked: $(grep -E '^ +1\. ISS' "$station/tracking.txt" | sed 's/  */ /g')"
}
try_installed "$bin" dpkg-x
cmake --install "$build" --prefix "$work/prefix" >install.txt 2>&1 || { failed "cmake --install:"; cat install.txt; }
try_installed "$work/prefix/bin" cmake-install
exit $fail
