#!/usr/bin/python3
"""Compares civil twilight, the Moon's transits and its principal phases with PyEphem.

astronomy_reference_dump prints ours for a place and a year; this script computes the same
with Debian's python3-ephem (libastro): civil twilight as the Sun's centre 6 degrees below the
horizon with no refraction, the Moon's upper and lower meridian transits for the observer,
and ephem's new Moon, first quarter, full Moon and last quarter. Differences are ours minus
the ephemeris's, in minutes.

Without --markdown it checks the limits (twilight and transits within 1 minute, phases within
2 minutes, the same dates having each event) and exits 1 on a failure. With --markdown it
prints the table of docs/astronomy-accuracy.md.

Usage: astronomy_reference.py --dump PATH [--markdown] [YEAR ...]
"""
import argparse
import math
import subprocess
import sys

import ephem

PLACES = [("Seattle", 47.6, -122.3333), ("Spokane", 47.6667, -117.4167),
          ("Neah Bay", 48.3667, -124.6167), ("Walla Walla", 46.0667, -118.3333)]
# Far enough north that summer twilight lasts all night: the dates without a dawn or dusk.
NORTH = ("70 N, 122 W", 70.0, -122.0)
YEARS = [1901, 1950, 1994, 2026, 2099]
LIMITS = {"civil dawn": 1.0, "civil dusk": 1.0, "moon overhead": 1.0, "moon underfoot": 1.0,
          "phases": 2.0}
PHASES = {"new": ephem.next_new_moon, "first quarter": ephem.next_first_quarter_moon,
          "full": ephem.next_full_moon, "last quarter": ephem.next_last_quarter_moon}
# An event this close to midnight may fall on either date by the two sides' small differences.
BOUNDARY_MINUTES = 1.0
GRAZING_MINUTES = 15.0


def dump(binary, latitude, longitude, year):
    out = subprocess.run([binary, str(latitude), str(longitude), str(year)], check=True,
                         capture_output=True, text=True).stdout
    dates, phases = [], []
    for line in out.splitlines():
        fields = line.split(",")
        if fields[0] == "date":
            hours = [float(v) if v else None for v in fields[3:7]]
            dates.append((fields[1], int(fields[2]), hours))
        else:
            phases.append((fields[1], float(fields[2])))
    return dates, phases


def observer(latitude, longitude, horizon="0"):
    o = ephem.Observer()
    o.lat = str(latitude)
    o.lon = str(longitude)
    o.elevation = 0
    o.pressure = 0
    o.horizon = horizon
    return o


def midnight_of(date_text, zone):
    y, m, d = (int(part) for part in date_text.split("-"))
    return ephem.Date((y, m, d, 0, 0, 0)) + zone * ephem.hour


def next_event(o, midnight, kind):
    """Hours after midnight of the next event, or None when the Sun never crosses."""
    o.date = midnight
    try:
        if kind == "civil dawn":
            t = o.next_rising(ephem.Sun(), use_center=True)
        elif kind == "civil dusk":
            t = o.next_setting(ephem.Sun(), use_center=True)
        elif kind == "moon overhead":
            t = o.next_transit(ephem.Moon())
        else:
            t = o.next_antitransit(ephem.Moon())
    except (ephem.AlwaysUpError, ephem.NeverUpError):
        return None
    return (t - midnight) * 24.0


def previous_event(o, midnight, kind):
    o.date = midnight
    try:
        if kind == "civil dawn":
            t = o.previous_rising(ephem.Sun(), use_center=True)
        elif kind == "civil dusk":
            t = o.previous_setting(ephem.Sun(), use_center=True)
        elif kind == "moon overhead":
            t = o.previous_transit(ephem.Moon())
        else:
            t = o.previous_antitransit(ephem.Moon())
    except (ephem.AlwaysUpError, ephem.NeverUpError):
        return None
    return (t - midnight) * 24.0


def compare_dates(dates, latitude, longitude):
    """Per event: the differences in minutes and the dates where only one side has it."""
    kinds = ["civil dawn", "civil dusk", "moon overhead", "moon underfoot"]
    results = {kind: ([], []) for kind in kinds}
    twilight = observer(latitude, longitude, "-6")
    for date_text, zone, ours in dates:
        midnight = midnight_of(date_text, zone)
        for index, kind in enumerate(kinds):
            theirs = next_event(twilight, midnight, kind)
            if theirs is not None and theirs >= 24.0:
                theirs = None
            mine = ours[index]
            differences, lone = results[kind]
            if mine is not None and theirs is not None:
                differences.append((mine - theirs) * 60.0)
            elif mine is not None or theirs is not None:
                # Allowed only where the event lies within a minute of the date's ends.
                near = [h for h in (mine, theirs, next_event(twilight, midnight, kind),
                                    previous_event(twilight, midnight, kind)) if h is not None]
                edge = any(abs(h) * 60.0 <= BOUNDARY_MINUTES or
                           abs(h - 24.0) * 60.0 <= BOUNDARY_MINUTES for h in near)
                # Or the Sun only grazes 6 degrees below: the ephemeris's dawn and dusk lie
                # minutes apart, and a few seconds of arc decide whether they happen at all.
                if kind.startswith("civil") and theirs is not None:
                    other = next_event(twilight, midnight,
                                       "civil dusk" if kind == "civil dawn" else "civil dawn")
                    edge = edge or (other is not None and
                                    abs(other - theirs) * 60.0 <= GRAZING_MINUTES)
                lone.append((date_text, mine, theirs, edge))
    return results


def compare_phases(phases, year):
    start = ephem.Date((year, 1, 1))
    end = ephem.Date((year + 1, 1, 1))
    theirs = []
    for name, finder in PHASES.items():
        t = finder(start - 1)
        while t < end + 1:
            theirs.append((name, float(t)))
            t = finder(t + 1)
    differences = []
    unmatched = 0
    for name, instant in phases:
        candidates = [t for n, t in theirs if n == name and abs(t - instant) < 2.0]
        if not candidates:
            unmatched += 1
            continue
        differences.append((instant - candidates[0]) * 1440.0)
    expected = sum(1 for n, t in theirs if start <= t < end)
    return differences, unmatched + abs(expected - len(phases))


def summary(differences):
    if not differences:
        return "-", "-", "-"
    mean = sum(differences) / len(differences)
    mean_abs = sum(abs(d) for d in differences) / len(differences)
    largest = max(abs(d) for d in differences)
    return f"{mean:+.2f}", f"{mean_abs:.2f}", f"{largest:.2f}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dump", required=True)
    parser.add_argument("--markdown", action="store_true")
    parser.add_argument("years", nargs="*", type=int, default=YEARS)
    args = parser.parse_args()
    failures = []
    # (year, places, event) -> [differences, dates with the event on one side only]
    rows = {}
    for year in args.years:
        for place, latitude, longitude in PLACES + [NORTH]:
            if place == NORTH[0] and year != 2026:
                continue
            dates, phases = dump(args.dump, latitude, longitude, year)
            for kind, (differences, lone) in compare_dates(dates, latitude, longitude).items():
                worst = max((abs(d) for d in differences), default=0.0)
                if worst > LIMITS[kind]:
                    failures.append(f"{year} {place} {kind}: {worst:.2f} min")
                for date_text, mine, theirs, edge in lone:
                    if not edge:
                        failures.append(f"{year} {place} {kind} {date_text}: ours {mine}, "
                                        f"ephemeris {theirs}")
                group = "70 N" if place == NORTH[0] else "Washington"
                row = rows.setdefault((year, group, kind), [[], 0])
                row[0].extend(differences)
                row[1] += len(lone)
            if place == PLACES[0][0]:
                differences, unmatched = compare_phases(phases, year)
                worst = max((abs(d) for d in differences), default=0.0)
                if worst > LIMITS["phases"] or unmatched:
                    failures.append(f"{year} phases: {worst:.2f} min, {unmatched} unmatched")
                rows[(year, "geocentric", "principal phases")] = [differences, unmatched]
    if args.markdown:
        print("| year | place | event | compared | mean (min) | mean absolute (min) | "
              "largest absolute (min) | on one side only |")
        print("|---|---|---|---|---|---|---|---|")
        for (year, group, kind), (differences, lone) in rows.items():
            cells = (year, group, kind, len(differences), *summary(differences), lone)
            print("| " + " | ".join(str(v) for v in cells) + " |")
    for failure in failures:
        print("FAIL", failure, file=sys.stderr)
    return 1 if failures and not args.markdown else 0


if __name__ == "__main__":
    sys.exit(main())
