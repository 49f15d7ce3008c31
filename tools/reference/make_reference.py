#!/usr/bin/python3
"""Reference look angles and Earth rotation angles for kiertola's orbit tests.

An independent model computes what the tracker's simplified orbit model is
held to: SGP4 with the element sets of a TLE file (through Skyfield, Debian's
python3-skyfield) seen from a fixed station, and Greenwich mean sidereal time.

Writes into the output folder:
  reference.tle        the element sets used, as read
  look_angles.csv      name,step,azimuth,elevation,range: for each set, every
                       30 s over 3 days from its epoch (step = seconds / 30),
                       the instants at which the satellite is above the horizon;
                       degrees and km
  earth_angles.csv     year,day,angle: GMST in degrees at day number `day` of
                       the four-digit year (1 January 00:00 = 1.0; 0 is
                       31 December of the year before; past the year's end the
                       scale runs on into the next year). The day is taken as
                       UT1, the Earth's own time, so that the angle does not
                       carry UT1 - UTC (below 0.9 s since 1972; before 1972
                       Skyfield's UTC is TAI - 10 s, up to 10 s from UT1).

Run: /usr/bin/python3 tools/reference/make_reference.py demo/amateur-2026-11-25.tle tests/data/reference
"""

import argparse
import calendar
import pathlib
import shutil

import numpy as np
from skyfield.api import EarthSatellite, load, wgs84

# The demo station (Helsinki area).
STATION_LAT = 60.1699
STATION_LON = 24.9384
STATION_HEIGHT_M = 30.0

STEP_S = 30
DAYS = 3


def read_tle(path):
    lines = [l.rstrip("\r\n") for l in pathlib.Path(path).read_text().splitlines() if l.strip()]
    sets = []
    for i in range(0, len(lines) - 2, 3):
        name, l1, l2 = lines[i].strip(), lines[i + 1], lines[i + 2]
        if not (l1.startswith("1 ") and l2.startswith("2 ")):
            raise SystemExit(f"{path}: line {i + 2}: not a three-line element set")
        sets.append((name, l1, l2))
    return sets


def epoch_year_and_day(l1):
    yy = int(l1[18:20])
    year = 1900 + yy if yy >= 57 else 2000 + yy
    return year, float(l1[20:32])


def look_angles(ts, sets, out):
    station = wgs84.latlon(STATION_LAT, STATION_LON, elevation_m=STATION_HEIGHT_M)
    steps = np.arange(0, DAYS * 86400 // STEP_S + 1)
    rows = 0
    with open(out, "w", newline="\n") as f:
        f.write("name,step,azimuth,elevation,range\n")
        for name, l1, l2 in sets:
            sat = EarthSatellite(l1, l2, name, ts)
            year, day = epoch_year_and_day(l1)
            # The same instants as the tracker's day numbers: epoch day + step × 30 s.
            t = ts.utc(year, 1, day + steps * STEP_S / 86400.0)
            alt, az, dist = (sat - station).at(t).altaz()
            up = alt.degrees > 0
            for k, a, e, r in zip(steps[up], az.degrees[up], alt.degrees[up], dist.km[up]):
                f.write(f"{name},{k},{a:.4f},{e:.4f},{r:.3f}\n")
                rows += 1
            print(f"{name}: {int(up.sum())} instants above the horizon")
    return rows


def earth_angles(ts, out):
    cases = []
    for year in range(1957, 2057):
        days = 366 if calendar.isleap(year) else 365
        # the reference instant, 1 January, an afternoon in the year, the last
        # evening of the year and two instants in the next year on this year's scale
        for d in (0.0, 1.0, 123.6875, days + 0.75, days + 1.25, days + 20.5):
            cases.append((year, d))
    with open(out, "w", newline="\n") as f:
        f.write("year,day,angle\n")
        for year, d in cases:
            t = ts.ut1(year, 1, d)
            f.write(f"{year},{d},{t.gmst * 15.0:.6f}\n")
    return len(cases)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("tle", help="TLE file (three-line sets)")
    p.add_argument("outdir", help="folder for reference.tle, look_angles.csv, earth_angles.csv")
    a = p.parse_args()
    outdir = pathlib.Path(a.outdir)
    outdir.mkdir(parents=True, exist_ok=True)
    ts = load.timescale()
    sets = read_tle(a.tle)
    shutil.copyfile(a.tle, outdir / "reference.tle")
    rows = look_angles(ts, sets, outdir / "look_angles.csv")
    cases = earth_angles(ts, outdir / "earth_angles.csv")
    print(f"{rows} look-angle rows, {cases} Earth angles")


if __name__ == "__main__":
    main()
