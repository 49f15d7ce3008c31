#!/usr/bin/python3
"""Reference range rates of a demo ISS pass, for kiertola's Doppler tests.

The receiver Doppler control takes the range rate from the change of the
range between two samples 0.0015 hour apart; this writes what an independent
model gives for the same pass: SGP4 with the demo's ISS element set (through
Skyfield, Debian's python3-skyfield) seen from the demo station, the range
rate taken from Skyfield's own rates of the topocentric position.

The pass is the highest ISS pass over the demo station in the day after the
demo's clock start (2026-11-25 14:00 UTC).

Writes:
  doppler_iss_pass.csv   day,utc_hours,elevation,range,range_rate: every 10 s
                         from AOS to LOS; day on the tracker's scale (1 January
                         of the epoch year 00:00 UTC = 1.0), degrees, km, km/s
                         (positive when the range grows)

Run: /usr/bin/python3 tools/reference/make_doppler_reference.py demo/amateur-2026-11-25.tle tests/data/reference
"""

import argparse
import pathlib

import numpy as np
from skyfield.api import EarthSatellite, load, wgs84

from make_reference import STATION_HEIGHT_M, STATION_LAT, STATION_LON, epoch_year_and_day, read_tle

SATELLITE = "ISS (ZARYA)"
START_UTC = (2026, 11, 25, 14, 0, 0)
STEP_S = 10


def highest_pass(ts, sat, station):
    t0 = ts.utc(*START_UTC)
    t1 = ts.utc(START_UTC[0], START_UTC[1], START_UTC[2] + 1, START_UTC[3])
    times, events = sat.find_events(station, t0, t1, altitude_degrees=0.0)
    passes = []
    for k in range(len(events) - 2):
        if list(events[k : k + 3]) == [0, 1, 2]:
            peak = (sat - station).at(times[k + 1]).altaz()[0].degrees
            passes.append((peak, times[k], times[k + 2]))
    if not passes:
        raise SystemExit("no complete pass in the day")
    return max(passes, key=lambda p: p[0])


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("tle", help="TLE file (three-line sets) holding " + SATELLITE)
    p.add_argument("outdir", help="folder for doppler_iss_pass.csv")
    a = p.parse_args()
    outdir = pathlib.Path(a.outdir)
    outdir.mkdir(parents=True, exist_ok=True)
    ts = load.timescale()
    sets = {name: (l1, l2) for name, l1, l2 in read_tle(a.tle)}
    l1, l2 = sets[SATELLITE]
    sat = EarthSatellite(l1, l2, SATELLITE, ts)
    station = wgs84.latlon(STATION_LAT, STATION_LON, elevation_m=STATION_HEIGHT_M)
    peak, aos, los = highest_pass(ts, sat, station)
    year, _ = epoch_year_and_day(l1)
    start = ts.utc(year, 1, 1)
    seconds = np.arange(np.ceil((aos - start) * 86400 / STEP_S) * STEP_S, (los - start) * 86400, STEP_S)
    t = ts.utc(year, 1, 1, 0, 0, seconds)
    topocentric = (sat - station).at(t)
    alt, _, distance = topocentric.altaz()
    _, _, _, _, _, range_rate = topocentric.frame_latlon_and_rates(station)
    out = outdir / "doppler_iss_pass.csv"
    with open(out, "w", newline="\n") as f:
        f.write("day,utc_hours,elevation,range,range_rate\n")
        for s, e, r, v in zip(seconds, alt.degrees, distance.km, range_rate.km_per_s):
            f.write(f"{1 + s / 86400:.8f},{(s % 86400) / 3600:.6f},{e:.3f},{r:.3f},{v:.5f}\n")
    print(f"{SATELLITE}: pass {aos.utc_strftime()} - {los.utc_strftime()}, peak {peak:.1f} deg, {len(seconds)} rows")


if __name__ == "__main__":
    main()
