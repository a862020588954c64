#!/usr/bin/env python3
"""Writes the sample GRIB edition 1 wind files data/Grib/<area>.grb.

A smooth made-up wind field, not a forecast: U and V at 10 m above ground
(WMO Table 2 parameters 33 and 34, level type 105, level 10) on a 0.25 degree
grid given with longitudes 0-360 as global models give them (the English
Channel's crosses 0 degrees), every 3 hours from 0 to 120 hours after a fixed
reference time. Written by eccodes' grib_filter (Debian libeccodes-tools)
from its own GRIB edition 1 template, so the files are byte-identical from
run to run. Run alone (python3 make_grib.py) or from generate.sh; it touches
no other file under data/.
"""
import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.normpath(os.path.join(HERE, "..", "..", "data"))
REFERENCE_DATE = 20260601  # 00:00 UTC
STEPS = range(0, 121, 3)

# Grid corners (first point north-west, scanning eastward then southward).
AREAS = [
    dict(name="Sample Outline", north=42.5, south=40.5, west=288.0, east=291.5),
    dict(name="English Channel", north=51.5, south=48.5, west=353.5, east=2.75),
]


def field(lat, lon, hours):
    """U and V in m/s: a wind backing slowly through the period, 4-16 m/s."""
    phase = 2 * math.pi * hours / 96.0
    speed = 10.0 + 5.0 * math.sin(phase + 0.6 * lat) * math.cos(0.4 * lon)
    from_deg = (200.0 + 120.0 * math.sin(phase / 2) + 15.0 * math.cos(lat + lon)) % 360.0
    r = math.radians(from_deg)
    return -speed * math.sin(r), -speed * math.cos(r)


def rules(area, out):
    ni = int(round(((area["east"] - area["west"]) % 360.0) / 0.25)) + 1
    nj = int(round((area["north"] - area["south"]) / 0.25)) + 1
    lines = []
    for step in STEPS:
        for param, index in ((33, 0), (34, 1)):
            values = []
            for j in range(nj):
                lat = area["north"] - 0.25 * j
                for i in range(ni):
                    lon = area["west"] + 0.25 * i
                    values.append("%.2f" % field(lat, lon, step)[index])
            lines.append(
                "set centre=7; set table2Version=2; set indicatorOfParameter=%d; "
                "set indicatorOfTypeOfLevel=105; set level=10; "
                "set dataDate=%d; set dataTime=0; set unitOfTimeRange=1; set timeRangeIndicator=0; set P1=%d; "
                "set Ni=%d; set Nj=%d; set latitudeOfFirstGridPointInDegrees=%s; set longitudeOfFirstGridPointInDegrees=%s; "
                "set latitudeOfLastGridPointInDegrees=%s; set longitudeOfLastGridPointInDegrees=%s; "
                "set iDirectionIncrementInDegrees=0.25; set jDirectionIncrementInDegrees=0.25; "
                "set bitsPerValue=12; set values={%s}; write \"%s\";"
                % (param, REFERENCE_DATE, step, ni, nj, area["north"], area["west"], area["south"],
                   area["east"], ",".join(values), out))
    return "\n".join(lines) + "\n"


def main():
    template = os.path.join(
        subprocess.run(["codes_info", "-s"], check=True, capture_output=True, text=True).stdout.strip(),
        "regular_ll_sfc_grib1.tmpl")
    os.makedirs(os.path.join(DATA, "Grib"), exist_ok=True)
    for area in AREAS:
        out = os.path.join(DATA, "Grib", area["name"] + ".grb")
        with tempfile.TemporaryDirectory() as tmp:
            part = os.path.join(tmp, "out.grb")
            rules_path = os.path.join(tmp, "rules.txt")
            with open(rules_path, "w") as f:
                f.write(rules(area, part))
            subprocess.run(["grib_filter", rules_path, template], check=True, cwd=tmp)
            with open(part, "rb") as f:
                data = f.read()
        with open(out, "wb") as f:
            f.write(data)
        count = int(subprocess.run(["grib_count", out], check=True, capture_output=True, text=True).stdout)
        expected = 2 * len(STEPS)
        print("%s: %d bytes, %d messages" % (out, len(data), count))
        if count != expected:
            sys.exit("check failed: %s holds %d messages, not %d" % (out, count, expected))


if __name__ == "__main__":
    main()
