#!/usr/bin/env bash
# Makes the world map's land-runs file (demo/land-runs.txt) from the GSHHG
# coastlines with GMT: one line "row first last" per horizontal run of land,
# for the unshifted map of KARPISTE.DTA (row = 100 - latitude, column =
# 320 + 1.6 x east longitude, Greenwich on column 320).
#
# The land mask is a grid with one node per map pixel: longitude -180..180
# every 0.625 degrees (columns 32..608) and latitude 76..-76 every degree
# (rows 24..176), gridline registration. A pixel is land when its node lies
# on land; lakes count as water. Resolution "low" (-Dl) from gmt-gshhg-low.
#
# Usage: tools/map/make-land-runs.sh [OUTPUT]    (default: demo/land-runs.txt)
# Needs the Debian packages gmt and gmt-gshhg-low; installs nothing itself.
set -euo pipefail

out="${1:-$(dirname "$0")/../../demo/land-runs.txt}"

missing=""
for p in gmt gmt-gshhg-low; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
if [ -n "$missing" ] || ! command -v gmt >/dev/null; then
    echo "make-land-runs.sh needs the Debian packages:${missing:- gmt gmt-gshhg-low}" >&2
    echo "Install them with:  sudo apt-get install -y$missing" >&2
    exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# GMT keeps its session files (gmt.history, gmt.conf) in the current directory.
cd "$work"

gmt grdlandmask -R-180/180/-76/76 -I0.625/1 -Dl -G"$work/mask.nc"
# grd2xyz writes the nodes north to south, west to east: join neighbouring
# land nodes of a row into runs.
gmt grd2xyz "$work/mask.nc" | awk '
{ r = 100 - $2; c = int(320 + 1.6*$1 + 0.5); land = ($3 > 0.5) }
NR > 1 && r != pr && s { print pr, s, pc; s = 0 }
land && !s { s = c }
!land && s { print r, s, pc; s = 0 }
{ pr = r; pc = c }
END { if (s) print pr, s, pc }' > "$work/land-runs.txt"

cd - >/dev/null
mv "$work/land-runs.txt" "$out"
echo "$(wc -l < "$out") runs written to $out"
