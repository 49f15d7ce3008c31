#!/usr/bin/python3
"""Reference look angles for kiertola's SGP4 orbit model (kiertola --orbit sgp4).

Skyfield's SGP4 (Debian's python3-skyfield, on python3-sgp4) computes, for
every element set of a TLE file seen from the demo station, the azimuth,
elevation and range at 1000 instants over the seven days from the set's
epoch, one every 7 days / 1000 = 604.8 s, above the horizon or below it.
The tracker's SGP4 path is held to these: the same model, so the look
angles agree far below the display's whole degrees and kilometres; what
remains is the frames. Skyfield turns TEME to the Earth by the sidereal
angle of UT1 (its prediction of UT1 - UTC for the instant) and puts its
station on the WGS-84 ellipsoid; the tracker turns it by the angle of UTC
(UT1 - UTC is below 0.9 s) and puts the station on its own ellipsoid of
flattening 1/298.25. So each instant is computed twice: as Skyfield has
it, and with UT1 taken as UTC as the tracker takes it, which leaves only
the stations' difference.

Writes sgp4_look_angles.csv into the output folder: name,step,azimuth,
elevation,range,azimuth_utc,elevation_utc,range_utc, the instant being the
set's epoch + step x 604.8 s; degrees and km; the _utc columns with UT1 =
UTC.

Run: /usr/bin/python3 tools/reference/make_sgp4_reference.py demo/amateur-2026-11-25.tle tests/data/reference
"""

import argparse
import pathlib

import numpy as np
from skyfield.api import EarthSatellite, load, wgs84

# The demo station (Helsinki area) and the TLE reading of the look-angle reference.
from make_reference import STATION_HEIGHT_M, STATION_LAT, STATION_LON, epoch_year_and_day, read_tle

INSTANTS = 1000
DAYS = 7
STEP_S = DAYS * 86400 / INSTANTS


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("tle", help="TLE file (three-line sets)")
    p.add_argument("outdir", help="folder for sgp4_look_angles.csv")
    a = p.parse_args()
    outdir = pathlib.Path(a.outdir)
    outdir.mkdir(parents=True, exist_ok=True)
    ts = load.timescale()
    # TT - UT1 = TT - UTC = 32.184 s + 37 leap seconds (since 2017): UT1 = UTC.
    ts_utc = load.timescale(delta_t=69.184)
    station = wgs84.latlon(STATION_LAT, STATION_LON, elevation_m=STATION_HEIGHT_M)
    steps = np.arange(INSTANTS)
    rows = 0
    with open(outdir / "sgp4_look_angles.csv", "w", newline="\n") as f:
        f.write("name,step,azimuth,elevation,range,azimuth_utc,elevation_utc,range_utc\n")
        for name, l1, l2 in read_tle(a.tle):
            year, day = epoch_year_and_day(l1)
            seen = []
            for scale in (ts, ts_utc):
                sat = EarthSatellite(l1, l2, name, scale)
                t = scale.utc(year, 1, day + steps * STEP_S / 86400.0)
                alt, az, dist = (sat - station).at(t).altaz()
                seen.append((az.degrees, alt.degrees, dist.km))
                if scale is ts:
                    dut1 = float(np.mean(t.dut1))
            (az1, el1, r1), (az2, el2, r2) = seen
            for k in steps:
                f.write(
                    f"{name},{k},{az1[k]:.6f},{el1[k]:.6f},{r1[k]:.6f},{az2[k]:.6f},{el2[k]:.6f},{r2[k]:.6f}\n"
                )
                rows += 1
            print(f"{name}: {INSTANTS} instants, UT1 - UTC {dut1:+.3f} s")
    print(f"{rows} rows")


if __name__ == "__main__":
    main()
