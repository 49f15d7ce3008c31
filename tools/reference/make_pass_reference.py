#!/usr/bin/python3
"""Reference passes for kiertola's pass search.

An independent model (SGP4 through Skyfield, Debian's python3-skyfield)
finds, for the low-orbit element sets of a TLE file seen from the demo
station, every pass over two days from each set's epoch: the instant the
satellite rises through -0.3 degrees (the search's AOS threshold), its
highest elevation, and the instant it sets through -0.1 degrees (the LOS
threshold). The elevations are geometric, without refraction, as the
tracker's are.

Writes passes.csv into the output folder: name,aos,peak_day,peak_elevation,los
with the instants as day numbers of the set's epoch year (1 January
00:00 UTC = 1.0) and the elevation in degrees. Only passes that reach the
horizon (highest elevation 0 or more) are listed.

Run: /usr/bin/python3 tools/reference/make_pass_reference.py demo/amateur-2026-11-25.tle tests/data/reference
"""

import argparse
import pathlib

from skyfield.api import EarthSatellite, load, wgs84

# The demo station (Helsinki area) and the TLE reading of the look-angle reference.
from make_reference import STATION_HEIGHT_M, STATION_LAT, STATION_LON, epoch_year_and_day, read_tle

DAYS = 2
AOS_THRESHOLD = -0.3
LOS_THRESHOLD = -0.1
LOW_ORBIT = 11.0  # revolutions a day and more


def passes(ts, station, name, l1, l2):
    sat = EarthSatellite(l1, l2, name, ts)
    year, day = epoch_year_and_day(l1)
    year_start = ts.utc(year, 1, 1)
    t0 = ts.utc(year, 1, day)
    t1 = ts.utc(year, 1, day + DAYS)

    def day_number(t):
        return 1.0 + (t - year_start)

    sets = [t for t, e in zip(*sat.find_events(station, t0, t1, altitude_degrees=LOS_THRESHOLD)) if e == 2]
    times, events = sat.find_events(station, t0, t1, altitude_degrees=AOS_THRESHOLD)
    found = []
    rise = culmination = None
    for t, e in zip(times, events):
        if e == 0:
            rise, culmination = t, None
        elif e == 1 and rise is not None:
            culmination = t
        elif e == 2 and rise is not None and culmination is not None:
            alt, _, _ = (sat - station).at(culmination).altaz()
            # the set through -0.1 degrees lies before the set through -0.3
            los = [s for s in sets if culmination.tt < s.tt <= t.tt]
            if alt.degrees >= 0 and los:
                found.append((day_number(rise), day_number(culmination), alt.degrees, day_number(los[0])))
            rise = culmination = None
    return found


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("tle", help="TLE file (three-line sets)")
    p.add_argument("outdir", help="folder for passes.csv")
    a = p.parse_args()
    outdir = pathlib.Path(a.outdir)
    outdir.mkdir(parents=True, exist_ok=True)
    ts = load.timescale()
    station = wgs84.latlon(STATION_LAT, STATION_LON, elevation_m=STATION_HEIGHT_M)
    rows = 0
    with open(outdir / "passes.csv", "w", newline="\n") as f:
        f.write("name,aos,peak_day,peak_elevation,los\n")
        for name, l1, l2 in read_tle(a.tle):
            if float(l2[52:63]) < LOW_ORBIT:
                continue
            found = passes(ts, station, name, l1, l2)
            for aos, peak_day, peak, los in found:
                f.write(f"{name},{aos:.7f},{peak_day:.7f},{peak:.4f},{los:.7f}\n")
            rows += len(found)
            print(f"{name}: {len(found)} passes")
    print(f"{rows} passes")


if __name__ == "__main__":
    main()
