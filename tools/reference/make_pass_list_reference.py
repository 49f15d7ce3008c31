#!/usr/bin/python3
"""Reference pass list for kiertola-data passes.

An independent model (SGP4 through Skyfield, Debian's python3-skyfield)
lists every pass of the demo station's satellites (demo/station.toml: its
[elements] and its first station) over the two days from the demo's clock
start, 2026-11-25 14:00 UTC: the instant the satellite rises through
-0.3 degrees (the pass search's AOS threshold), its highest elevation and
when, and the instant it sets through -0.1 degrees (the LOS threshold). The
elevations are geometric, without refraction, as the tracker's are.

A pass under way at the window's start is listed with that instant as its
rise (the tracker, started then, takes it so) and up_at_start=yes; a pass
that has not set by the window's end is followed to its set; a satellite
that does not set (a geostationary one) is one pass up at the start with an
empty set. Only passes that reach the horizon (highest elevation 0 or more)
are listed.

Writes pass_list.csv into the output folder:
  satellite,aos_utc,max_utc,max_el,los_utc,up_at_start
with the satellites under their stored names, the instants as
YYYY-MM-DD HH:MM:SS.s UTC and the elevation in degrees.

Run: /usr/bin/python3 tools/reference/make_pass_list_reference.py demo/station.toml tests/data/reference
"""

import argparse
import pathlib
import tomllib

from skyfield.api import EarthSatellite, load, wgs84

from make_reference import read_tle

START_UTC = (2026, 11, 25, 14, 0, 0)
DAYS = 2
AOS_THRESHOLD = -0.3
LOS_THRESHOLD = -0.1
# A set this long after the window's end is looked for; a satellite up for
# longer does not set.
SET_LOOKAHEAD_DAYS = 10


def utc_text(t):
    y, mo, d, h, mi, s = t.utc
    return f"{y:04d}-{mo:02d}-{d:02d} {h:02d}:{mi:02d}:{s:04.1f}"


def window_passes(ts, station, sat):
    t0 = ts.utc(*START_UTC)
    t1 = ts.utc(*START_UTC[:2], START_UTC[2] + DAYS, *START_UTC[3:])
    far = ts.utc(*START_UTC[:2], START_UTC[2] + DAYS + SET_LOOKAHEAD_DAYS, *START_UTC[3:])
    topocentric = sat - station

    def elevation(t):
        return topocentric.at(t).altaz()[0].degrees

    rises = sat.find_events(station, t0, far, altitude_degrees=AOS_THRESHOLD)
    sets = [t for t, e in zip(*sat.find_events(station, t0, far, altitude_degrees=LOS_THRESHOLD)) if e == 2]
    # The instants at which the elevation turns from rising to falling: the
    # culminations of both searches' thresholds.
    peaks = [t for t, e in zip(*rises) if e == 1]
    starts = [(t0, True)] if elevation(t0) > AOS_THRESHOLD else []
    starts += [(t, False) for t, e in zip(*rises) if e == 0 and t.tt < t1.tt]
    found = []
    for rise, at_start in starts:
        later_sets = [s for s in sets if s.tt > rise.tt]
        los = later_sets[0] if later_sets else None
        end = los.tt if los is not None else far.tt
        inside = [p for p in peaks if rise.tt < p.tt < end]
        if at_start and (not inside or elevation(t0) > elevation(inside[0])):
            # Falling at the start: its highest point is the start itself.
            top, top_el = t0, elevation(t0)
        elif inside:
            top = max(inside, key=elevation)
            top_el = elevation(top)
        else:
            continue
        if top_el < 0:
            continue  # a grazing rise that never reaches the horizon
        found.append((rise, top, top_el, los, at_start))
    return found


def demo_station(setup):
    first = setup["station"][0]
    return wgs84.latlon(first["latitude"], first["longitude"], elevation_m=first["height_metres"])


def demo_sets(setup, folder):
    """The set-up's satellites as (stored name, line 1, line 2), in its order."""
    lines = {}
    for tle in setup["elements"]["tle"]:
        for name, l1, l2 in read_tle(folder / tle):
            lines[name] = (l1, l2)
    return [(c.get("as", c["name"]), *lines[c["name"]]) for c in setup["elements"]["satellites"]]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("setup", help="the demo's station.toml")
    parser.add_argument("outdir", help="folder for pass_list.csv")
    args = parser.parse_args()
    setup_path = pathlib.Path(args.setup)
    setup = tomllib.loads(setup_path.read_text())
    station = demo_station(setup)
    ts = load.timescale()
    outdir = pathlib.Path(args.outdir)
    outdir.mkdir(parents=True, exist_ok=True)
    rows = 0
    with open(outdir / "pass_list.csv", "w", newline="\n") as f:
        f.write("satellite,aos_utc,max_utc,max_el,los_utc,up_at_start\n")
        for stored, l1, l2 in demo_sets(setup, setup_path.parent):
            found = window_passes(ts, station, EarthSatellite(l1, l2, stored, ts))
            for rise, top, top_el, los, at_start in found:
                f.write(f"{stored},{utc_text(rise)},{utc_text(top)},{top_el:.3f},"
                        f"{utc_text(los) if los is not None else ''},{'yes' if at_start else 'no'}\n")
            rows += len(found)
            print(f"{stored}: {len(found)} passes")
    print(f"{rows} passes")


if __name__ == "__main__":
    main()
