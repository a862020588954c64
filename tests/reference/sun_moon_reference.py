"""Reference sun event times and Moon phases from PyEphem for the tide tests.

Reads one JSON request on standard input, writes one JSON answer:
  {"command": "sun", "cases": [[lat, lon, year, month, day], ...]}
    -> per case the eight events in UT hours (null when the Sun does not
       reach that altitude on the local day) and the Sun's highest and
       lowest altitude of the day in degrees.
  {"command": "moon", "months": [[year, month], ...]}
    -> per month the Julian days of the principal phases from 20 days
       before the month's middle to 40 days after it.
  {"command": "monthbench", "lat": lat, "lon": lon, "year": y, "month": m,
   "days": n, "repeats": r}
    -> {"bestMs": ...}: the best of r runs of a month's six sun events a
       day and its principal Moon phases, timed inside Python
       (time.perf_counter), start-up left out.
"""
import json
import math
import sys
import time

import ephem

# Altitude, whether the centre (True) or the upper limb (False) counts.
EVENTS = [
    ("astronomicalDawn", "-18", True, "rising"),
    ("nauticalDawn", "-12", True, "rising"),
    ("civilDawn", "-6", True, "rising"),
    ("sunrise", "-0:34", False, "rising"),
    ("sunset", "-0:34", False, "setting"),
    ("civilDusk", "-6", True, "setting"),
    ("nauticalDusk", "-12", True, "setting"),
    ("astronomicalDusk", "-18", True, "setting"),
]

DJD_OFFSET = 2415020.0  # ephem dates count days from noon of 31 December 1899


def sun_case(lat, lon, year, month, day):
    obs = ephem.Observer()
    obs.lat = str(lat)
    obs.lon = str(lon)
    obs.pressure = 0  # refraction is in the -0:34 horizon
    # The local day: from local mean midnight for 24 hours.
    start = ephem.Date((year, month, day, 0, 0, 0)) - lon / 360.0
    out = {}
    sun = ephem.Sun()
    for name, horizon, centre, kind in EVENTS:
        obs.horizon = horizon
        obs.date = start
        try:
            if kind == "rising":
                t = obs.next_rising(sun, use_center=centre)
            else:
                t = obs.next_setting(sun, use_center=centre)
        except (ephem.AlwaysUpError, ephem.NeverUpError):
            out[name] = None
            continue
        if t - start >= 1.0:
            out[name] = None
            continue
        out[name] = ((t - ephem.Date((year, month, day))) * 24.0) % 24.0
    alts = []
    for i in range(0, 24 * 12 + 1):
        obs.date = start + i / (24.0 * 12.0)
        sun.compute(obs)
        alts.append(math.degrees(sun.alt))
    out["maxAlt"] = max(alts)
    out["minAlt"] = min(alts)
    return out


def moon_month(year, month):
    mid = ephem.Date((year, month, 15))
    t = ephem.Date(mid - 20)
    end = mid + 40
    found = []
    finders = [
        ("NEW", ephem.next_new_moon),
        ("FIRST", ephem.next_first_quarter_moon),
        ("FULL", ephem.next_full_moon),
        ("LAST", ephem.next_last_quarter_moon),
    ]
    for name, finder in finders:
        d = finder(t)
        while d < end:
            found.append([name, float(d) + DJD_OFFSET])
            d = finder(ephem.Date(d + 1))
    found.sort(key=lambda x: x[1])
    return found


def month_bench(lat, lon, year, month, days, repeats):
    best = None
    for _ in range(repeats):
        t0 = time.perf_counter()
        for day in range(1, days + 1):
            sun_events_only(lat, lon, year, month, day)
        moon_month(year, month)
        ms = (time.perf_counter() - t0) * 1000.0
        best = ms if best is None else min(best, ms)
    return {"bestMs": best}


def sun_events_only(lat, lon, year, month, day):
    obs = ephem.Observer()
    obs.lat = str(lat)
    obs.lon = str(lon)
    obs.pressure = 0
    start = ephem.Date((year, month, day, 0, 0, 0)) - lon / 360.0
    sun = ephem.Sun()
    out = []
    for name, horizon, centre, kind in EVENTS:
        if name.startswith("astronomical"):
            continue
        obs.horizon = horizon
        obs.date = start
        try:
            if kind == "rising":
                out.append(obs.next_rising(sun, use_center=centre))
            else:
                out.append(obs.next_setting(sun, use_center=centre))
        except (ephem.AlwaysUpError, ephem.NeverUpError):
            out.append(None)
    return out


def main():
    req = json.load(sys.stdin)
    if req["command"] == "sun":
        ans = [sun_case(*c) for c in req["cases"]]
    elif req["command"] == "moon":
        ans = [moon_month(*m) for m in req["months"]]
    elif req["command"] == "monthbench":
        ans = month_bench(req["lat"], req["lon"], req["year"], req["month"], req["days"], req["repeats"])
    else:
        raise SystemExit("unknown command")
    json.dump(ans, sys.stdout)


main()
