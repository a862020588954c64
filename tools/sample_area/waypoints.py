#!/usr/bin/python3
"""Writes the sample waypoint file of each sea area, data/Waypoints/<area>.gpx.

The program copies the default area's file into the user's waypoint folder
as Sample.gpx when that file is missing, so its points must lie in that
area. The Sample Outline's waypoints are the NOAA current stations of its
chart database whose names fit a waypoint's name and say where they are
(one per name, in the diamonds' order), each described by its NOAA
identifier; the English Channel's are headlands,
buoys and light vessels on both sides of the Channel. Every point is checked
to lie on its area's overview chart.

Only the standard library is needed: `python3 waypoints.py` remakes the two
files alone from the shipped chart databases; make_sample.py calls it after
writing them. Two runs give byte-identical files.
"""

import os
import sqlite3
import sys
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.normpath(os.path.join(HERE, "..", "..", "data"))
SAMPLE_AREA = "Sample Outline"
CHANNEL_AREA = "English Channel"
GPX_START_TAG = '<gpx xmlns="http://www.topografix.com/GPX/1/1" version="1.1" creator="Quorvel">'
TEXT_CHARS = 20  # a waypoint's name, description and symbol hold at most this many characters

# Headlands, buoys and light vessels on both sides of the English Channel:
# name, latitude, longitude (decimal degrees, west negative), description, symbol.
CHANNEL_WAYPOINTS = [
    ("Anvil Point", 50.58233, -1.930833, "White Tower", "W"),
    ("Bassurelle Buoy", 50.54667, 0.9633333, "", ""),
    ("Berry Head", 50.4, -3.455, "White Tower", "W"),
    ("Bridge Buoy(Needles)", 50.66, -1.613333, "West Cardinal Buoy", "YBY"),
    ("Brighton", 50.8, -0.105, "", ""),
    ("Cap Frehel", 48.685, -2.32, "Gray square tower", "gray"),
    ("Ch 1 Buoy", 49.72167, -1.701667, "", "RW"),
    ("Ch de Sein Buoy", 48.06333, -5.128333, "", ""),
    ("Channel Met Stn", 49.90667, -2.895, "Racon(O)", "R"),
    ("Dartmouth Approaches", 50.31667, -3.533333, "", ""),
    ("Dieppe D1 Buoy", 49.95, 1.025, "", ""),
    ("Dungeness", 50.9, 0.9783334, "", ""),
    ("East Channel", 49.97833, -2.481667, "Racon(T)", "Y"),
    ("Exmouth Appr", 50.615, -3.376667, "", ""),
    ("Granvill Buoy", 48.81667, -2.7, "", ""),
    ("Greenwich LV", 50.40833, 0.00166, "", "R"),
    ("Ile de Batz", 48.78, -4.026667, "", ""),
    ("L Aberwratch Buoy", 48.625, -4.64, "", ""),
    ("Le Four", 48.525, -4.833333, "", ""),
    ("Le Harve LV", 49.52833, -0.17, "", "OWO"),
    ("Le Trieux", 48.93333, -2.933333, "", ""),
    ("Les Vieux Moines", 48.31667, -4.783333, "", ""),
    ("Lizard", 49.91667, -5.2, "", ""),
    ("Manacles Buoy", 50.045, -5.03, "", ""),
    ("N Alderney", 49.7475, -2.171667, "", ""),
    ("NE Guernsey", 49.51667, -2.466667, "", ""),
    ("Ouistreham Buoy", 49.33333, -0.2416667, "", ""),
    ("Owers Lanby", 50.62167, -0.7766666, "", ""),
    ("Perros Guirec (E)", 48.86167, -3.35, "", ""),
    ("Plymouth Appr", 50.31667, -4.183333, "", ""),
    ("Portland Bill", 50.48333, -2.455, "", ""),
    ("Royal Sovereign", 50.725, 0.435, "Wh tower, heli pad", "WRW"),
    ("Runnel Stone", 50.01416, -5.666667, "South Cardinal Buoy", "YB"),
    ("Salcombe", 50.18333, -3.776667, "", ""),
    ("SE Guernsey", 49.41667, -2.508333, "", ""),
    ("Shoreham", 50.81667, -0.245, "", ""),
    ("St Catherines", 50.55833, -1.296667, "", ""),
    ("St Malo Freeway", 48.71667, -2.15, "", ""),
    ("St Vaast Entrance", 49.58717, -1.251667, "", ""),
    ("Start Point", 50.18833, -3.641667, "", "WB"),
    ("SW Jersey", 49.16667, -2.283333, "", ""),
    ("Treguier", 48.90833, -3.2, "", ""),
    ("Ushant NE Buoy", 48.765, -5.193333, "", ""),
    ("Bembridge Ledge Buoy", 50.685833333, -1.046833333, "", "BYB"),
    ("East Bramble", 50.787166667, -1.227333333, "", "BYB"),
    ("Hamble Point", 50.835833333, -1.311, "", "YB"),
    ("Lepe Spit", 50.779666667, -1.344, "", "YB"),
]


# Station names that name no place on their own.
PART_OF_A_PASSAGE = {"Middle", "North End", "South End"}


def check(ok, what):
    if not ok:
        sys.exit(f"FAILED: {what}")
    print(f"ok: {what}")


def overview_edges(area):
    """(north, south, west, east) of the area's overview chart (rank 1)."""
    db = sqlite3.connect(os.path.join(DATA, "Charts", area + ".l35"))
    row = db.execute("SELECT UpperLat, LowerLat, LeftLon, rightLon FROM charts WHERE rank = 1").fetchone()
    db.close()
    return row


def station_waypoints():
    """One waypoint per NOAA current station name of the Sample Outline: names
    longer than a waypoint's are left out rather than cut, and so are the
    names that only say which part of a passage the station lies in."""
    db = sqlite3.connect(os.path.join(DATA, "Charts", SAMPLE_AREA + ".l35"))
    rows = db.execute("SELECT lat, Lon, StationId, StationName FROM diamonds ORDER BY iD").fetchall()
    db.close()
    points, names = [], set()
    for lat, lon, station_id, station_name in rows:
        name = station_name.strip()
        if len(name) > TEXT_CHARS or name in names or name in PART_OF_A_PASSAGE:
            continue
        names.add(name)
        desc = "NOAA " + station_id.split("/")[-1]
        points.append((name, round(lat, 5), round(lon, 5), desc[:TEXT_CHARS], ""))
    return points


def gpx_bytes(points):
    """The file as the program's GPX waypoint writer lays it out: CR LF after
    every line and one empty line at the end."""
    lines = ['<?xml version="1.0"?>', GPX_START_TAG]
    for name, lat, lon, desc, sym in points:
        lines += [f'<wpt lat="{lat!r}" lon="{lon!r}">', f"   <name>{escape(name)}</name>",
                  f"   <desc>{escape(desc)}</desc>", f"   <sym>{escape(sym)}</sym>", "</wpt>"]
    lines += ["</gpx>", ""]
    return ("\r\n".join(lines) + "\r\n").encode("utf-8")


def write_area(area, points):
    north, south, west, east = overview_edges(area)
    inside = [p for p in points if south < p[1] < north and west < p[2] < east]
    check(len(inside) == len(points),
          f"Waypoints/{area}.gpx: all {len(points)} waypoints lie on the area's overview chart "
          f"({south:.2f} to {north:.2f} N, {west:.2f} to {east:.2f} E)")
    check(all(len(t) <= TEXT_CHARS for p in points for t in (p[0], p[3], p[4])),
          f"Waypoints/{area}.gpx: names, descriptions and symbols of at most {TEXT_CHARS} characters")
    folder = os.path.join(DATA, "Waypoints")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, area + ".gpx"), "wb") as f:
        f.write(gpx_bytes(points))


def main():
    write_area(SAMPLE_AREA, station_waypoints())
    write_area(CHANNEL_AREA, CHANNEL_WAYPOINTS)


if __name__ == "__main__":
    main()
