#!/usr/bin/python3
"""Builds the sample sea areas of the program folder (data/) from public data.

Input: build/neaps.json written by predict.mjs (stations of @neaps/tide-database
and full harmonic predictions by @neaps/tide-predictor), and the GSHHG
coastline through GMT. Run through generate.sh; see README.md beside it.
"""

import json
import math
import os
import shutil
import sqlite3
import struct
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

import records
import engine
import waypoints

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
DATA = os.path.join(REPO, "data")
BUILD = os.path.join(HERE, "build")

SAMPLE_AREA = "Sample Outline"
CHANNEL_AREA = "English Channel"
SAMPLE_PORT_FILE = "Sample Outline.hc"
CHANNEL_PORT_FILE = "UK.hc"
# Tide times of the Sample Outline area are in its standard time, US Eastern
# Standard Time; every phase lag of that area is referred to it. The Channel
# keeps Greenwich phase lags. Each area's chart database names its clock.
SAMPLE_ZONE_HOURS = -5.0
SAMPLE_CLOCK = (SAMPLE_ZONE_HOURS, "EST")
CHANNEL_ZONE_HOURS = 0.0
CHANNEL_CLOCK = (CHANNEL_ZONE_HOURS, "UT")
# The configuration's default tide-height port: Woods Hole, record 39 of the
# Sample Outline port file. The record number must not move.
MAIN_PORT_ID = "noaa/8447930"
MAIN_PORT_NUMBER = 39
# The edition of the sample charts as month.year, the form the chart
# window's status bar reads ("Chart issued 12/2026"): the whole part is the
# month, the four-digit fraction the year.
ISSUE_DATE = 12.2026
# The year of the magnetic variation each chart database states (on 1 January).
VARIATION_YEAR = 2026
PIXEL_DPI = 100  # GMT draws at this many pixels per inch

# Speeds in degrees per hour of the constituents the files carry.
SPEED = {
    "M2": 28.9841042, "S2": 30.0, "N2": 28.4397295, "K1": 15.0410686,
    "O1": 13.9430356, "M4": 57.9682084, "M6": 86.9523127,
    "SA": 0.0410686, "SSA": 0.0821373,
}

CHECKS = []
# A current station is usable as a diamond when single mean-spring tides
# stray from its table by at most 20% of the peak rate, or this much.
USABLE_SCATTER_KN = 0.15


def check(ok, what):
    CHECKS.append((ok, what))
    print(("ok    " if ok else "FAIL  ") + what)
    if not ok:
        raise SystemExit("check failed: " + what)


def norm360(a):
    a = math.fmod(a, 360.0)
    return a + 360.0 if a < 0 else a


def f32(x):
    return float(np.float32(x))


def consts(station):
    return {c["name"].upper(): (c["amplitude"], c["phase"]) for c in station["constituents"]}


def const(cs, name):
    return cs.get(name, (0.0, 0.0))


def zone_phase(g, name, zone_hours):
    """Phase lag referred to a zone time from the Greenwich phase lag."""
    return norm360(g + SPEED[name] * zone_hours)


def sun_longitude(jd):
    return norm360(280.460 + 0.9856474 * (jd - 2451545.0))


def month_mean_level_corrections(cs, year=2026):
    """Seasonal change of the mean level per month from Sa and Ssa."""
    h_sa, g_sa = const(cs, "SA")
    h_ssa, g_ssa = const(cs, "SSA")
    jd0 = 2451544.5 + (year - 2000) * 365.25  # close enough for a monthly mean
    jd0 = 2451544.5 + sum(366 if (y % 4 == 0) else 365 for y in range(2000, year))
    days = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
    out = []
    start = 0
    for n in days:
        vals = []
        for d in range(start, start + n):
            h = sun_longitude(jd0 + d + 0.5)
            vals.append(h_sa * math.cos(math.radians(h - g_sa))
                        + h_ssa * math.cos(math.radians(2 * h - g_ssa)))
        out.append(sum(vals) / n)
        start += n
    return out


def port_record(number, name, station, zone_hours, tz_letter, chart_datum):
    cs = consts(station)
    dat = station["datums"]
    msl = dat.get("MSL")
    cd = dat.get(chart_datum)
    if msl is not None and cd is not None:
        z0 = msl - cd
    else:  # no datum published: mean level above the lowest astronomical tide, roughly
        z0 = sum(a for a, _ in cs.values())
    g = {}
    h = {}
    for n in ("M2", "S2", "K1", "O1", "M4", "M6"):
        a, ph = const(cs, n)
        h[n] = a
        g[n] = zone_phase(ph, n, zone_hours)
    F4 = h["M4"] / h["M2"] ** 2 if h["M2"] > 0 else 0.0
    F6 = h["M6"] / h["M2"] ** 3 if h["M2"] > 0 else 0.0
    f4 = norm360(g["M4"] - 2 * g["M2"])
    f6 = norm360(g["M6"] - 3 * g["M2"])
    return {
        "PortNo": str(number), "PortName": name, "UserDepth": 0.0,
        "Lat": station["lat"], "Lon": station["lon"], "TimeZone": tz_letter,
        "Z0": z0,
        "M2g": g["M2"], "M2Hm": h["M2"], "S2g": g["S2"], "S2Hm": h["S2"],
        "K1g": g["K1"], "K1Hm": h["K1"], "O1g": g["O1"], "O1Hm": h["O1"],
        "f4": f4, "F4": F4, "f6": f6, "F6": F6,
        "MonthDZ0": month_mean_level_corrections(cs),
        "MonthHM2": [h["M2"]] * 12,
    }


def write_records(path, recs):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        for r in recs:
            f.write(r)


def check_port_file(path, ports):
    raw = open(path, "rb").read()
    check(len(raw) == records.PORT_SIZE * len(ports),
          f"{os.path.relpath(path, DATA)}: {len(ports)} records of 197 bytes")
    for i, p in enumerate(ports):
        back = records.unpack_port(raw[i * 197:(i + 1) * 197])
        assert back["PortName"] == p["PortName"].strip(), back["PortName"]
        assert back["PortNo"] == p["PortNo"]
        assert back["TimeZone"] == p["TimeZone"]
        for k in ("Lat", "Lon", "Z0", "M2g", "M2Hm", "S2g", "S2Hm", "K1g", "K1Hm",
                  "O1g", "O1Hm", "f4", "F4", "f6", "F6"):
            assert back[k] == f32(p[k]), (k, back[k], p[k])
        assert back["MonthHM2"] == [f32(x) for x in p["MonthHM2"]]
        assert back["MonthDZ0"] == [f32(x) for x in p["MonthDZ0"]]
        assert all(x > 0 for x in back["MonthHM2"])
    check(True, f"{os.path.relpath(path, DATA)}: every field decodes to the value written")


# ---------------------------------------------------------------- Channel ports

# Approximate positions of the places the Channel stations are named after,
# used to catch station names attached to the wrong gauge. in_channel: the
# place lies on the English Channel (or its approaches).
GAZETTEER = {
    "dieppe": (49.93, 1.08, True), "brighton": (50.82, -0.13, True),
    "newhaven": (50.79, 0.06, True), "hastings": (50.85, 0.57, True),
    "herne bay": (51.37, 1.12, False), "dover": (51.12, 1.32, True),
    "deal": (51.22, 1.40, True), "boulogne": (50.73, 1.60, True),
    "etaples": (50.51, 1.64, True), "calais": (50.96, 1.86, True),
    "dunkerque": (51.05, 2.37, True), "weymouth": (50.61, -2.45, True),
    "teignmouth": (50.55, -3.49, True), "devonport": (50.37, -4.18, True),
    "west bay": (50.71, -2.76, True), "exmouth": (50.62, -3.41, True),
    "swanage": (50.61, -1.95, True), "sandown": (50.65, -1.15, True),
    "port isaac": (50.59, -4.83, False), "newlyn": (50.10, -5.55, True),
    "bournemouth": (50.72, -1.88, True), "lymington": (50.75, -1.53, True),
    "arun": (50.77, -0.49, True), "southampton": (50.90, -1.40, True),
    "hinkley point": (51.21, -3.13, False), "ilfracombe": (51.21, -4.11, False),
    "portsmouth": (50.80, -1.11, True), "st helier": (49.18, -2.11, True),
    "ouistreham": (49.28, -0.25, True), "rouen": (49.44, 1.09, True),
    "le havre": (49.48, 0.11, True), "havre": (49.48, 0.11, True),
    "dielette": (49.55, -1.86, True), "saint malo": (48.64, -2.03, True),
    "cherbourg": (49.65, -1.63, True), "morlaix": (48.58, -3.83, True),
    "brest": (48.38, -4.49, True), "le conquet": (48.36, -4.78, True),
    "saint quay portrieux": (48.65, -2.82, True), "audierne": (48.02, -4.54, False),
    "roscoff": (48.72, -3.97, True), "scarborough": (54.28, -0.40, False),
}
NAME_TOLERANCE_KM = 15.0
SOURCE_PREFERENCE = ["bodc", "refmar", "uhslc", "da_idh", "cmems", "cco"]


def km(lat1, lon1, lat2, lon2):
    dlat = math.radians(lat2 - lat1)
    dlon = math.radians(lon2 - lon1) * math.cos(math.radians((lat1 + lat2) / 2))
    return 6371.0 * math.hypot(dlat, dlon)


def place_of(text):
    t = text.lower().replace("_", " ").replace("-", " ")
    best = None
    for key in GAZETTEER:
        if key in t and (best is None or len(key) > len(best)):
            best = key
    return best


def slug_name(station_id):
    slug = station_id.split("/", 1)[1].split("-", 1)[0]
    words = [w for w in slug.split("_") if w]
    return " ".join(w.capitalize() for w in words)


def channel_ports(stations):
    """Channel ports with names checked against their positions."""
    chosen = {}
    notes = []
    for st in stations:
        name = st["name"]
        place = place_of(name)
        ok = place is not None and km(st["lat"], st["lon"], *GAZETTEER[place][:2]) <= NAME_TOLERANCE_KM
        if not ok:
            alt = slug_name(st["id"])
            alt_place = place_of(alt)
            if alt_place and km(st["lat"], st["lon"], *GAZETTEER[alt_place][:2]) <= NAME_TOLERANCE_KM:
                notes.append(f"renamed {st['id']}: database name {name!r} lies "
                             f"{km(st['lat'], st['lon'], *GAZETTEER[place][:2]) if place else float('nan'):.0f} km "
                             f"from that place; named {alt!r} after its gauge")
                name, place = alt, alt_place
            else:
                notes.append(f"left out {st['id']} ({name!r}): name does not match its position")
                continue
        if not GAZETTEER[place][2]:
            notes.append(f"left out {st['id']} ({name!r}): not on the Channel")
            continue
        src = st["id"].rsplit("-", 1)[-1]
        rank = SOURCE_PREFERENCE.index(src) if src in SOURCE_PREFERENCE else 99
        key = "le havre" if place == "havre" else place
        if key in chosen and chosen[key][0] <= rank:
            notes.append(f"left out {st['id']} ({name!r}): second gauge of {key}")
            continue
        if key in chosen:
            notes.append(f"left out {chosen[key][1]['id']}: second gauge of {key}")
        chosen[key] = (rank, st, name)
    for n in notes:
        print("  " + n)
    # River-gauge suffixes of the French network are no part of a port's name.
    return [(st, name.replace(" Vigicrues", "")) for _, st, name in chosen.values()], notes


# ---------------------------------------------------------------- diamonds


def mean_vectors(events):
    return np.array([e["vec"] for e in events]).mean(axis=0)  # 13 x (east, north)


def diamond_tables(cur):
    """Direction (whole degrees) and spring and neap rates (knots, 0.01) at
    HW-6..HW+6 from the mean stream of the mean-spring and mean-neap tides."""
    s = mean_vectors(cur["spring"])
    n = mean_vectors(cur["neap"])
    dirs, sp, npr = [], [], []
    for k in range(13):
        # One direction serves springs and neaps: that of the spring or the
        # neap mean stream, whichever leaves the smaller error (they differ
        # only near slack water, where the two may set opposite ways).
        best = None
        for ref in (s[k], n[k]):
            if math.hypot(*ref) < 0.005:
                continue
            d = round(norm360(math.degrees(math.atan2(ref[0], ref[1])))) % 360
            u = (math.sin(math.radians(d)), math.cos(math.radians(d)))
            rs = round(max(0.0, s[k][0] * u[0] + s[k][1] * u[1]), 2)
            rn = round(max(0.0, n[k][0] * u[0] + n[k][1] * u[1]), 2)
            err = max(math.hypot(s[k][0] - rs * u[0], s[k][1] - rs * u[1]),
                      math.hypot(n[k][0] - rn * u[0], n[k][1] - rn * u[1]))
            if best is None or err < best[0]:
                best = (err, d, rs, rn)
        _, d, rs, rn = best if best else (0.0, 0, 0.0, 0.0)
        dirs.append(float(d))
        sp.append(rs)
        npr.append(rn)
    return dirs, sp, npr


def table_vector(dirs, rates, k, rate=None):
    r = rates[k] if rate is None else rate
    d = math.radians(dirs[k])
    return r * math.sin(d), r * math.cos(d)


def diamond_scatter(cur, table, sprange, nprange):
    """RMS over the individual mean-spring high waters of the difference
    between the full prediction and the diamond's stream interpolated by each
    tide's range, per tabulated hour (knots): how far one spring tide may
    stray from the table."""
    dirs, sp, npr = table
    errs = np.zeros(13)
    for e in cur["spring"]:
        frac = min(1.0, max(0.0, (e["range"] - nprange) / (sprange - nprange)))
        for k in range(13):
            de, dn = table_vector(dirs, None, k, npr[k] + (sp[k] - npr[k]) * frac)
            errs[k] += (de - e["vec"][k][0]) ** 2 + (dn - e["vec"][k][1]) ** 2
    return np.sqrt(errs / len(cur["spring"]))


def diamond_reproduces(back, cur, which):
    """Largest difference (knots) over HW-6..HW+6 between the decoded
    diamond's stream at mean springs (or neaps) and the full prediction at
    the station averaged over the mean-spring (neap) tides."""
    mean = mean_vectors(cur[which])
    table = back["sp"] if which == "spring" else back["np"]
    worst = 0.0
    for k in range(13):
        de, dn = table_vector(back["dir"], table, k)
        worst = max(worst, math.hypot(de - mean[k][0], dn - mean[k][1]))
    return worst


# ---------------------------------------------------------------- charts


def merc(lat):
    s = math.sin(math.radians(lat))
    return 0.5 * math.log((1 + s) / (1 - s))


def inv_merc(y):
    return math.degrees(math.atan(math.sinh(y)))


def chart_geometry(c):
    """Fixes the image size and the exact south edge so the image height is a
    whole number of pixels."""
    width = c["width"]
    px_per_rad = width / math.radians(c["east"] - c["west"])
    height = round((merc(c["north"]) - merc(c["south"])) * px_per_rad)
    south = inv_merc(merc(c["north"]) - height / px_per_rad)
    return width, height, south


def gmt(args, out=None, cwd=None):
    if out:
        with open(out, "ab") as f:
            subprocess.run(["gmt"] + args, check=True, stdout=f, cwd=cwd)
    else:
        subprocess.run(["gmt"] + args, check=True, cwd=cwd)


LAND = "245/228/178"
WATER = "205/228/246"


def gmt_setup(work, w_in, h_in, font_pt):
    gmt(["gmtset", f"PS_MEDIA=Custom_{w_in}ix{h_in}i", "MAP_ORIGIN_X=0i", "MAP_ORIGIN_Y=0i",
         "PROJ_ELLIPSOID=Sphere", "MAP_FRAME_TYPE=inside", "PS_PAGE_ORIENTATION=portrait",
         f"FONT_ANNOT_PRIMARY={font_pt}p,Helvetica,black", "MAP_FRAME_PEN=1.5p,black",
         "MAP_GRID_PEN_PRIMARY=0.35p,110/110/110", "MAP_TICK_PEN_PRIMARY=0.75p,black",
         "FORMAT_GEO_MAP=ddd:mmF", "MAP_ANNOT_OFFSET_PRIMARY=4p",
         "PS_CHAR_ENCODING=ISOLatin1+"], cwd=work)


def render_chart(c, work):
    width, height, south = chart_geometry(c)
    w_in = width / PIXEL_DPI
    h_in = height / PIXEL_DPI
    region = f"-R{c['west']}/{c['east']}/{south}/{c['north']}"
    proj = f"-JM{w_in}i"
    gmt_setup(work, w_in, h_in, c["font"])
    ps = os.path.join(work, "chart.ps")
    if os.path.exists(ps):
        os.remove(ps)
    gmt(["pscoast", region, proj, f"-D{c.get('resolution', 'f')}", "-A0/0/1", f"-G{LAND}", f"-S{WATER}",
         "-W1/0.6p,40/40/40", "-W2/0.4p,40/40/40", "-K"], ps, work)
    for line in c.get("waterways", []):
        # Waterways too narrow for the coastline data, drawn in water colour
        # along their charted course, with the coastline pen either side.
        pts = os.path.join(work, "waterway.txt")
        with open(pts, "w") as f:
            f.write("\n".join(f"{lon} {lat}" for lat, lon in line["points"]) + "\n")
        width_px = line["width_m"] / metres_per_pixel(c, south)
        width_pt = max(2.0, width_px) * 72 / PIXEL_DPI
        gmt(["psxy", region, proj, pts, f"-W{width_pt + 1.0:.2f}p,40/40/40", "-O", "-K"], ps, work)
        gmt(["psxy", region, proj, pts, f"-W{width_pt:.2f}p,{WATER}", "-O", "-K"], ps, work)
    gmt(["psbasemap", region, proj, f"-Bxa{c['annot']}f{c['tick']}g{c['annot']}",
         f"-Bya{c['annot']}f{c['tick']}g{c['annot']}", "-BWSen", "-O", "-K"], ps, work)
    labels = os.path.join(work, "labels.txt")
    with open(labels, "w", encoding="latin-1") as f:
        for lon, lat, size, style, text in c["labels"]:
            # names that would run off this chart's edges are left to the others
            margin_x = 0.08 * (c["east"] - c["west"])
            margin_y = 0.04 * (c["north"] - south)
            if not (c["west"] + margin_x < lon < c["east"] - margin_x
                    and south + margin_y < lat < c["north"] - margin_y):
                continue
            colour = "20/60/140" if style == "sea" else "70/50/20"
            font = "Helvetica-Oblique" if style == "sea" else "Helvetica-Bold"
            size = round(size * c.get("label_scale", 1.0))
            f.write(f"{lon} {lat} {size}p,{font},{colour} {text}\n")
    gmt(["pstext", region, proj, labels, "-F+f+jCM", "-O", "-K"], ps, work)
    # Title block in the chart's empty corner, laid out in page inches.
    page = [f"-R0/{w_in}/0/{h_in}", f"-JX{w_in}i/{h_in}i"]
    size = c["font"] + 2
    line_in = size * 1.45 / 72
    box_w = max(len(t) * (size + (4 if k == 0 else 0)) * 0.56 / 72
                for k, t in enumerate(c["title"])) + 0.35
    box_h = line_in * len(c["title"]) + 0.25
    corner = c["title_corner"]
    x0 = 0.3 if corner[1] == "L" else w_in - 0.3 - box_w
    y0 = 0.3 if corner[0] == "B" else h_in - 0.3 - box_h
    # The chart window keeps its thumbnail over the top-left corner of the
    # view, so the title block must stay out of the chart's top-left quarter
    # (page y runs upwards from the south edge).
    check(x0 >= w_in / 2 or y0 + box_h <= h_in / 2,
          f"chart {c['number']}: title block ({corner}) clear of the top-left quarter under the thumbnail")
    box = os.path.join(work, "box.txt")
    with open(box, "w") as f:
        f.write(f"{x0} {y0}\n{x0 + box_w} {y0}\n{x0 + box_w} {y0 + box_h}\n{x0} {y0 + box_h}\n")
    gmt(["psxy", box, *page, "-Gwhite", "-W1.2p,black", "-L", "-O", "-K"], ps, work)
    lines = os.path.join(work, "title.txt")
    with open(lines, "w", encoding="latin-1") as f:
        for k, text in enumerate(c["title"]):
            font = f"{size + 4}p,Helvetica-Bold" if k == 0 else f"{size}p,Helvetica"
            y = y0 + box_h - 0.12 - line_in * (k + 0.5) - (0.05 if k else 0)
            f.write(f"{x0 + 0.15} {y} {font},black {text}\n")
    gmt(["pstext", lines, *page, "-F+f+jLM", "-O"], ps, work)
    gmt(["psconvert", ps, "-Tg", f"-E{PIXEL_DPI}", "-Fchart"], cwd=work)
    img = Image.open(os.path.join(work, "chart.png")).convert("RGB")
    check(img.size == (width, height), f"chart {c['number']}: image {img.size} is {width} x {height}")
    return img, width, height, south


def marker_pixel(c, south, lat, lon, work):
    """Draws one dot at a position with the chart's projection and returns
    the centre of the drawn pixels (column, row)."""
    width, height, _ = chart_geometry(c)
    w_in, h_in = width / PIXEL_DPI, height / PIXEL_DPI
    gmt_setup(work, w_in, h_in, c["font"])
    ps = os.path.join(work, "marker.ps")
    if os.path.exists(ps):
        os.remove(ps)
    pt = os.path.join(work, "pt.txt")
    with open(pt, "w") as f:
        f.write(f"{lon} {lat}\n")
    gmt(["psxy", pt, f"-R{c['west']}/{c['east']}/{south}/{c['north']}", f"-JM{w_in}i",
         "-Sc0.12i", "-Gred"], ps, work)
    gmt(["psconvert", ps, "-Tg", f"-E{PIXEL_DPI}", "-Fmarker"], cwd=work)
    a = np.asarray(Image.open(os.path.join(work, "marker.png")).convert("RGB")).astype(int)
    red = (a[:, :, 0] > 200) & (a[:, :, 1] < 80) & (a[:, :, 2] < 80)
    rows, cols = np.nonzero(red)
    return cols.mean(), rows.mean()


def calibrated_pixel(row, lat, lon):
    """Pixel of a position by the chart table's calibration, as the program
    computes it (linear in longitude, linear in the Mercator ordinate)."""
    up, lo = merc(row["UpperLat"]), merc(row["LowerLat"])
    x = row["LeftPixels"] + (lon - row["LeftLon"]) * (row["RightPixels"] - row["LeftPixels"]) / (
        row["rightLon"] - row["LeftLon"])
    y = row["UpperPixels"] + (up - merc(lat)) * (row["LowerPixels"] - row["UpperPixels"]) / (up - lo)
    return x, y


def metres_per_pixel(c, south):
    width, _, _ = chart_geometry(c)
    mid = (c["north"] + south) / 2
    return math.radians(c["east"] - c["west"]) * 6371000 * math.cos(math.radians(mid)) / width


def scale_denominator(c, south):
    d = metres_per_pixel(c, south) / 0.00028  # a screen pixel of 0.28 mm
    mag = 10 ** (len(str(int(d))) - 2)
    return float(round(d / mag) * mag)


def save_chart_files(img, number, charts_dir):
    pal = img.quantize(colors=48, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    l55 = os.path.join(charts_dir, number + ".l55")
    pal.save(l55, format="PNG", optimize=True)
    thumb = img.copy()
    thumb.thumbnail((480, 480), Image.Resampling.LANCZOS)
    # The preview keeps the chart catalogue's ".tif" name but holds PNG
    # bytes like the chart image: readers decide the format from the content,
    # and Qt reads PNG without an extra image-format plugin.
    tif = os.path.join(charts_dir, number + ".tif")
    thumb.quantize(colors=64, method=Image.Quantize.MEDIANCUT).save(tif, format="PNG", optimize=True)
    back = Image.open(l55)
    check(back.format == "PNG" and back.size == img.size,
          f"{number}.l55 is a PNG of {img.size[0]} x {img.size[1]} ({os.path.getsize(l55) // 1024} KB)")
    check(Image.open(tif).format == "PNG", f"{number}.tif preview opens ({os.path.getsize(tif) // 1024} KB)")


# ---------------------------------------------------------------- chart database

CHART_COLUMNS = [
    ("iD", "INTEGER"), ("chartName", "TEXT"), ("chartNumber", "TEXT"), ("chartScale", "REAL"),
    ("rank", "INTEGER"), ("TSArea", "TEXT"), ("issueDate", "REAL"),
    ("UpperLat", "REAL"), ("UpperPixels", "REAL"), ("LowerLat", "REAL"), ("LowerPixels", "REAL"),
    ("LeftLon", "REAL"), ("LeftPixels", "REAL"), ("rightLon", "REAL"), ("RightPixels", "REAL"),
]
HOUR_SUFFIX = ["M6", "M5", "M4", "M3", "M2", "M1", "0", "p1", "p2", "p3", "p4", "p5", "p6"]
DIR_COLS = ["dir" + s for s in HOUR_SUFFIX]
SP_COLS = ["spM6", "spM5", "spM4", "spM3", "spM2", "spM1", "sp0",
           "spP1", "spP2", "spP3", "spP4", "spP5", "spP6"]
NP_COLS = ["npm6", "npm5", "npm4", "npm3", "npm2", "npm1", "np0",
           "npP1", "npP2", "npP3", "npP4", "npP5", "npP6"]
DIAMOND_COLUMNS = ["chartNumber", "DiaRef", "lat", "Lon", "RefPort", "NPRange", "SPRange"]

VESSEL_TYPES = [(1, "Unknown", 0), (2, "Cargo vessel", 1), (3, "Fishing vessel", 2),
                (4, "Yacht", 3), (5, "Tug", 4), (6, "Barge", 5), (7, "Warship", 6)]


def area_variation(charts):
    """The magnetic variation at the centre of the area's overview chart (its
    rank 1 chart) from the World Magnetic Model 2025 (npm geomagnetism):
    (Degrees on 1 January of VARIATION_YEAR, VARIATION_YEAR, AnnualChange),
    degrees east positive, to a hundredth."""
    overview = min(charts, key=lambda c: c["rank"])
    lat = (overview["UpperLat"] + overview["LowerLat"]) / 2
    lon = (overview["LeftLon"] + overview["rightLon"]) / 2
    out = subprocess.run(["node", os.path.join(HERE, "variation.mjs"),
                          json.dumps([{"lat": lat, "lon": lon, "year": VARIATION_YEAR}])],
                         check=True, capture_output=True, text=True, cwd=HERE).stdout
    v = json.loads(out)[0]
    return (round(v["degrees"], 2), VARIATION_YEAR, round(v["nextYearDegrees"] - v["degrees"], 2))


def write_chart_db(path, clock, variation, charts, diamonds, wrecks):
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    # The area's clock: the one its port file's phase lags, its stream model
    # and its diamonds' tide times are referred to, as hours east of UT and a
    # short name. An area without this table keeps UT.
    db.execute("CREATE TABLE clock (HoursFromUT REAL, Name TEXT)")
    db.execute("INSERT INTO clock VALUES (?, ?)", clock)
    # The area's magnetic variation, as a compass rose states it: degrees
    # (east positive) on 1 January of a year and the annual change.
    if variation is not None:
        db.execute("CREATE TABLE variation (Degrees REAL, Year INTEGER, AnnualChange REAL)")
        db.execute("INSERT INTO variation VALUES (?, ?, ?)", variation)
    db.execute("CREATE TABLE charts (" + ", ".join(f"{n} {t}" for n, t in CHART_COLUMNS) + ")")
    for row in charts:
        db.execute(f"INSERT INTO charts VALUES ({', '.join('?' * len(CHART_COLUMNS))})",
                   [row[n] for n, _ in CHART_COLUMNS])
    cols = DIAMOND_COLUMNS + [c for trio in zip(DIR_COLS, SP_COLS, NP_COLS) for c in trio]
    db.execute("CREATE TABLE diamonds (iD INTEGER PRIMARY KEY, " + ", ".join(f"{c} REAL" for c in cols)
               + ", StationId TEXT, StationName TEXT)")
    for i, d in enumerate(diamonds, start=1):
        vals = [d["chartNumber"], d["DiaRef"], d["lat"], d["Lon"], d["RefPort"], d["Nprange"], d["Sprange"]]
        for k in range(13):
            vals += [d["dir"][k], d["sp"][k], d["np"][k]]
        vals = [f32(v) for v in vals]
        db.execute(f"INSERT INTO diamonds VALUES ({', '.join('?' * (len(cols) + 3))})",
                   [i] + vals + [d["stationId"], d["stationName"]])
    db.execute("CREATE TABLE wrecks (" + ", ".join(f"{n} {t}" for n, t in WRECK_COLUMNS) + ")")
    for w in wrecks:
        db.execute(f"INSERT INTO wrecks VALUES ({', '.join('?' * len(WRECK_COLUMNS))})",
                   [w.get(n) for n, _ in WRECK_COLUMNS])
    db.execute("CREATE TABLE vesseltypes (iD INTEGER PRIMARY KEY, description TEXT, type INTEGER)")
    db.executemany("INSERT INTO vesseltypes VALUES (?,?,?)", VESSEL_TYPES)
    db.commit()
    db.close()


def write_portfolio(path, charts):
    """The area's chart portfolio: one record per chart, in table order."""
    recs = [records.pack_portfolio({
        "Label": c["chartNumber"], "ChartImage": c["chartNumber"] + ".l55", "SortValue": float(c["rank"]),
        "LowerLat": c["LowerLat"], "LeftLon": c["LeftLon"], "UpperLat": c["UpperLat"],
        "RightLon": c["rightLon"], "Flag1": " ", "Flag2": " "}) for c in charts]
    write_records(path, recs)
    check(os.path.getsize(path) == 102 * len(charts), f"{os.path.basename(path)}: {len(charts)} records of 102 bytes")


def check_chart_db(path, clock, variation, charts, diamonds, l25_path):
    db = sqlite3.connect(path)
    db.row_factory = sqlite3.Row
    rows = [tuple(r) for r in db.execute("SELECT HoursFromUT, Name FROM clock").fetchall()]
    check(rows == [clock] and isinstance(rows[0][0], float),
          f"{os.path.basename(path)}: clock {rows[0][1]} ({rows[0][0]:+g} h from UT)")
    rows = [tuple(r) for r in db.execute("SELECT Degrees, Year, AnnualChange FROM variation").fetchall()]
    check(rows == [variation] and isinstance(rows[0][1], int),
          f"{os.path.basename(path)}: variation {rows[0][0]:+.2f} deg on 1 January {rows[0][1]}, "
          f"{rows[0][2]:+.2f} deg a year")
    rows = db.execute("SELECT * FROM charts").fetchall()
    check(len(rows) == len(charts), f"{os.path.basename(path)}: {len(rows)} charts")
    # The issue as the program reads it: a 4-byte real, month.year.
    issued = {(int(f32(r["issueDate"])), round((f32(r["issueDate"]) - int(f32(r["issueDate"]))) * 10000))
              for r in rows}
    meant = (int(ISSUE_DATE), round((ISSUE_DATE - int(ISSUE_DATE)) * 10000))
    check(issued == {meant} and 1 <= meant[0] <= 12,
          f"{os.path.basename(path)}: every chart issued {'/'.join(map(str, min(issued)))}")
    for r in rows:
        assert r["RightPixels"] != r["LeftPixels"] and r["LowerPixels"] != r["UpperPixels"]
        assert -32768 <= r["iD"] <= 32767 and 0 < r["rank"] < 100
    drows = db.execute("SELECT * FROM diamonds").fetchall()
    check(len(drows) == len(diamonds), f"{os.path.basename(path)}: {len(drows)} diamonds")
    raw = open(l25_path, "rb").read() if l25_path else b""
    if l25_path:
        check(len(raw) == 196 * len(drows), f"{os.path.basename(l25_path)}: {len(drows)} records of 196 bytes")
    for i, r in enumerate(drows):
        back = records.unpack_diamond(raw[196 * i:196 * (i + 1)])
        assert back["table0"] == (0.0, 0.0, 0.0)
        assert back["chartNumber"] == r["chartNumber"] and back["DiaRef"] == r["DiaRef"]
        assert back["RefPort"] == r["RefPort"] and back["lat"] == f32(r["lat"]) and back["Lon"] == f32(r["Lon"])
        assert back["Sprange"] == r["SPRange"] and back["Nprange"] == r["NPRange"]
        assert back["Sprange"] != back["Nprange"]
        for k in range(13):
            assert back["dir"][k] == r[DIR_COLS[k]]
            assert back["sp"][k] == r[SP_COLS[k]] and back["np"][k] == r[NP_COLS[k]]
    if drows:
        check(True, f"{os.path.basename(l25_path)} and the diamonds table hold the same values")
    w = db.execute("SELECT * FROM wrecks WHERE (((wrecks.status)<>505 And (wrecks.status)<>506))").fetchall()
    check(len(w) > 0, f"{os.path.basename(path)}: wreck statement finds {len(w)} rows")
    v = db.execute("SELECT * FROM vesseltypes").fetchall()
    check(len(v) == len(VESSEL_TYPES), f"{os.path.basename(path)}: {len(v)} vessel types")
    db.close()


def at_sea(points):
    """True for each (lon, lat) that GSHHG puts in water."""
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        for lon, lat in points:
            f.write(f"{lon} {lat}\n")
        name = f.name
    out = subprocess.run(["gmt", "gmtselect", name, "-Df", "-Nk/s", "-R-180/180/-80/80"],
                         check=True, capture_output=True, text=True,
                         cwd=os.path.dirname(name)).stdout
    os.remove(name)
    kept = {tuple(round(float(x), 5) for x in line.split()[:2]) for line in out.splitlines() if line.strip()}
    return [(round(lon, 5), round(lat, 5)) in kept for lon, lat in points]


def sample_wrecks(entries):
    ok = at_sea([(w["longitude"], w["latitude"]) for w in entries])
    check(all(ok), f"{len(entries)} sample wreck positions lie at sea")
    rows = []
    for i, w in enumerate(entries, start=1):
        row = {n: None for n, _ in WRECK_COLUMNS}
        row.update({"iD": i, "wreck_id": f"SAMPLE-{i:03d}", "classification": 1, "vessel_type": 1,
                    "notes": "Sample entry made up for demonstration; not a real wreck or obstruction"})
        row.update(w)
        if "sunk" in row:
            y, m, d = row.pop("sunk")
            row["date_sunk"] = julian_day(y, m, d)
        rows.append(row)
    return rows


def julian_day(year, month, day):
    """Julian day number of 00:00 UT on a date of the Gregorian calendar."""
    import datetime
    return datetime.date(year, month, day).toordinal() + 1721424.5


# ---------------------------------------------------------------- polars


def polar_speed(angle, wind, hull, upwind_min=32.0):
    if wind <= 0:
        return 0.0
    if angle < upwind_min:
        a_factor = 0.25
    else:
        # rises steeply off the wind, best on a beam reach, eases downwind
        x = math.radians(angle)
        a_factor = 0.62 + 0.45 * math.sin(x) ** 1.5 - 0.10 * max(0.0, math.cos(x)) \
            - 0.12 * max(0.0, -math.cos(x)) ** 2
        a_factor *= min(1.0, (angle - upwind_min + 8) / 20.0)
    w_factor = math.tanh(wind / 9.0) * (1.0 + 0.04 * max(0.0, wind - 16) / 14.0)
    return round(hull * a_factor * w_factor, 2)


POLAR_FIELDS = ["Wind0kn", "wind2kn", "wind4kn", "wind6kn", "wind8kn", "wind10kn", "Wind12kn",
                "wind14kn", "wind16kn", "wind18kn", "wind20kn", "Wind22kn", "Wind24kn",
                "Wind26kn", "Wind28kn", "Wind30kn"]
POLAR_BOATS = [("Cruiser32", 7.0, 32.0), ("Cruiser32Reefed", 6.4, 36.0), ("Racer36", 8.0, 30.0)]


def write_polars(path):
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.execute("CREATE TABLE SetUps (SetUp TEXT)")
    for name, hull, upwind in POLAR_BOATS:
        db.execute("INSERT INTO SetUps VALUES (?)", (name,))
        db.execute(f'CREATE TABLE "{name}" (windangle INTEGER, '
                   + ", ".join(f"{f} REAL" for f in POLAR_FIELDS) + ")")
        for angle in range(30, 181, 5):
            speeds = [polar_speed(angle, 1.0 if i == 0 else 2 * i, hull, upwind)
                      for i in range(len(POLAR_FIELDS))]
            db.execute(f'INSERT INTO "{name}" VALUES ({", ".join("?" * (1 + len(speeds)))})',
                       [angle] + speeds)
    db.commit()
    db.close()
    db = sqlite3.connect(path)
    setups = [r[0] for r in db.execute("SELECT * FROM SetUps")]
    check(setups == [b[0] for b in POLAR_BOATS], f"Polars.mdb: set-ups {setups}")
    for s in setups:
        rows = db.execute(f'SELECT * FROM "{s.strip()}"').fetchall()
        assert [r[0] for r in rows] == list(range(30, 181, 5))
        assert all(v is not None and v >= 0 for r in rows for v in r[1:])
        assert all(v > 0 for r in rows for v in r[2:])
    check(True, "Polars.mdb: 31 rows of 30..180 degrees per set-up, every speed cell filled")
    db.close()


# ---------------------------------------------------------------- areas

SAMPLE_LABELS = [
    (-70.84, 41.62, 20, "sea", "BUZZARDS BAY"), (-70.74, 41.44, 18, "sea", "VINEYARD SOUND"),
    (-70.27, 41.47, 22, "sea", "NANTUCKET SOUND"), (-70.62, 41.40, 16, "land", "Martha's Vineyard"),
    (-70.07, 41.275, 16, "land", "Nantucket"), (-70.35, 41.70, 18, "land", "CAPE COD"),
    (-70.97, 41.43, 12, "land", "Elizabeth Islands"), (-71.27, 41.60, 12, "sea", "Narragansett Bay"),
    (-70.40, 41.31, 14, "sea", "Muskeget Channel"), (-69.99, 41.50, 12, "sea", "Pollock Rip"),
    (-70.545, 41.793, 12, "land", "Cape Cod Canal"), (-70.93, 41.67, 12, "land", "New Bedford"),
    (-70.67, 41.545, 12, "land", "Woods Hole"), (-70.29, 41.67, 12, "land", "Hyannis"),
    (-71.31, 41.49, 12, "land", "Newport"), (-70.61, 41.30, 14, "sea", "ATLANTIC OCEAN"),
]
CHANNEL_LABELS = [
    (-2.2, 50.05, 30, "sea", "ENGLISH CHANNEL"), (-1.2, 51.2, 22, "land", "ENGLAND"),
    (-1.0, 48.7, 22, "land", "FRANCE"), (1.32, 51.16, 14, "land", "Dover"),
    (1.86, 50.92, 14, "land", "Calais"), (-1.63, 49.60, 14, "land", "Cherbourg"),
    (-4.19, 50.42, 14, "land", "Plymouth"), (-1.25, 50.93, 14, "land", "Southampton"),
    (-2.35, 49.17, 14, "land", "Jersey"), (-2.85, 49.45, 14, "land", "Guernsey"),
    (0.20, 49.43, 14, "land", "Le Havre"), (-2.02, 48.58, 14, "land", "St Malo"),
    (-4.45, 48.33, 14, "land", "Brest"), (-1.40, 50.66, 12, "land", "Isle of Wight"),
    (1.2, 50.4, 16, "sea", "Dover Strait approaches"), (-5.3, 49.6, 16, "sea", "Western Approaches"),
]
# The Cape Cod Canal, which the coastline data closes, along the NOAA current
# stations in it from Buzzards Bay to Cape Cod Bay.
CAPE_COD_CANAL = {"width_m": 150.0, "points": [
    (41.7160, -70.6470), (41.7239, -70.6394), (41.7375, -70.6249), (41.7427, -70.6142),
    (41.7550, -70.5900), (41.7665, -70.5670), (41.7762, -70.5433), (41.7770, -70.5200),
    (41.7755, -70.4993), (41.7740, -70.4850)]}
TITLE_SUFFIX = ["Mercator projection, WGS 84, degrees and minutes",
                "Coastline: GSHHG 2.3.7 full resolution (LGPL), drawn with GMT 6",
                "SAMPLE CHART FOR THE QUORVEL PROGRAM - NOT FOR NAVIGATION"]

SAMPLE_CHARTS = [
    dict(number="N11-0", waterways=[CAPE_COD_CANAL], name="Sample Outline - Buzzards Bay to Nantucket Sound",
         west=-71.45, east=-69.85, north=41.85, south=41.20, width=3000, annot="10m", tick="1m",
         font=12, title_just="BL", title_corner="BL", title_offset="0.25i/0.25i", title_width=6.2,
         labels=SAMPLE_LABELS),
    dict(number="1101", waterways=[CAPE_COD_CANAL], label_scale=1.5, name="Buzzards Bay and Cape Cod Canal", west=-71.12, east=-70.47, north=41.80,
         south=41.40, width=3000, annot="5m", tick="1m", font=13, title_just="BR",
         title_corner="BR", title_offset="-0.25i/0.25i", title_width=5.6, labels=SAMPLE_LABELS),
    dict(number="1102", waterways=[CAPE_COD_CANAL], label_scale=1.5, name="Vineyard Sound", west=-70.98, east=-70.42, north=41.58,
         south=41.30, width=3400, annot="5m", tick="1m", font=13, title_just="BL",
         title_corner="BL", title_offset="0.25i/0.25i", title_width=5.6, labels=SAMPLE_LABELS),
    dict(number="1103", waterways=[CAPE_COD_CANAL], label_scale=1.5, name="Nantucket Sound approaches", west=-70.48, east=-69.88,
         north=41.72, south=41.22, width=3000, annot="5m", tick="1m", font=13, title_just="BL",
         title_corner="BL", title_offset="0.25i/0.25i", title_width=5.6, labels=SAMPLE_LABELS),
]
CHANNEL_CHARTS = [
    dict(number="C10-0", label_scale=1.3, name="English Channel", west=-6.2, east=2.6, north=51.40,
         south=47.95, width=3600, annot="1d", tick="10m", font=12, title_just="BL",
         title_corner="BL", title_offset="0.25i/0.25i", title_width=6.2, labels=CHANNEL_LABELS),
]

# The wrecks table: the columns the wreck details read, then the generator's
# own (vessel_type, notes). Codes are those of the S-57 attribute lists
# (CATWRK, CATOBS, STATUS, TECSOU, QUASOU, WATLEV, VERDAT, NATSUR) with the
# survey's extensions from 501, flags ISO 3166-1 alpha-2; dates sunk are
# Julian day numbers.
WRECK_COLUMNS = [
    ("iD", "INTEGER PRIMARY KEY"), ("wreck_id", "TEXT"), ("Name", "TEXT"), ("latitude", "REAL"),
    ("longitude", "REAL"), ("wreck_category", "INTEGER"), ("obstruction_category", "INTEGER"),
    ("status", "INTEGER"), ("classification", "INTEGER"), ("depth", "REAL"), ("date_sunk", "REAL"),
    ("type", "TEXT"), ("magnetic_anomaly", "INTEGER"), ("cargo", "TEXT"), ("Flag", "TEXT"),
    ("bottom_texture", "INTEGER"), ("position_method", "INTEGER"), ("depth_method", "INTEGER"),
    ("depth_quality", "INTEGER"), ("depth_accuracy", "REAL"), ("water_level_effect", "INTEGER"),
    ("vertical_datum", "INTEGER"), ("reported_year", "INTEGER"), ("Length", "REAL"), ("width", "REAL"),
    ("draught", "REAL"), ("sonar_length", "REAL"), ("sonar_width", "REAL"), ("shadow_height", "REAL"),
    ("orientation", "REAL"), ("tonnage", "REAL"), ("circumstances_of_loss", "TEXT"),
    ("surveying_details", "TEXT"), ("vessel_type", "INTEGER"), ("notes", "TEXT"),
]

MADE_UP = "*Made-up sample entry for demonstrating the program; not a real wreck and not for navigation."


def sample_wreck(name, lat, lon, wcat, ocat, status, depth, **more):
    w = dict(Name=name, latitude=lat, longitude=lon, wreck_category=wcat, obstruction_category=ocat,
             status=status, depth=depth)
    w.update(more)
    return w


# Two wrecks of each area lie 1 nm apart (one minute of latitude), so the
# details near a point between them list both.
SAMPLE_WRECKS = [
    sample_wreck("SAMPLE wreck, Vineyard Sound", 41.415, -70.79, 2, 0, 1, 9.0,
                 sunk=(1917, 3, 2), type="STEAM COLLIER", magnetic_anomaly=503, cargo="COAL", Flag="GB",
                 bottom_texture=4, position_method=4, depth_method=2, depth_quality=6, depth_accuracy=0.5,
                 water_level_effect=3, vertical_datum=12, reported_year=1917, Length=76.2, width=11.3,
                 draught=5.1, sonar_length=74.0, sonar_width=12.5, shadow_height=4.2, orientation=45,
                 tonnage=2400,
                 circumstances_of_loss="Made-up sample: in collision in fog while bound for Boston with "
                 "coal, she sank within minutes; the crew took to the boats and were picked up by a "
                 "passing schooner.**Later reports place the wreck upright on a sandy bottom. " + MADE_UP,
                 surveying_details="Made-up sample survey: located by side scan sonar, hull largely "
                 "intact, boilers standing 4 m proud of the sea bed.**Least depth found by diver. " + MADE_UP),
    sample_wreck("SAMPLE wreck, Vineyard Sound north", 41.415 + 1 / 60, -70.79, 1, 0, 13, 12.5,
                 sunk=(1942, 6, 15), type="TRAWLER", magnetic_anomaly=501, cargo="-", Flag="US",
                 bottom_texture=1, position_method=8, depth_method=1, depth_quality=1, water_level_effect=3,
                 vertical_datum=12, Length=35.0, orientation=360.4, tonnage=310,
                 circumstances_of_loss="Made-up sample: foundered in a gale with her nets down.",
                 surveying_details="Made-up sample survey: broken in two, scattered debris. " + MADE_UP),
    sample_wreck("SAMPLE wreck, Buzzards Bay", 41.585, -70.84, 4, 0, 7, 7.5,
                 sunk=(1898, 11, 27), type="SCHOONER", magnetic_anomaly=0, cargo="LUMBER", Flag="CA",
                 bottom_texture=6, position_method=19, depth_method=5, depth_quality=8, water_level_effect=4,
                 vertical_datum=13, orientation=120,
                 circumstances_of_loss="Made-up sample: driven ashore and then off again in a November "
                 "storm.", surveying_details=""),
    sample_wreck("SAMPLE obstruction, Nantucket Sound", 41.46, -70.25, 0, 6, 501, 4.0,
                 type="FOUL GROUND", position_method=12, depth_method=13, depth_quality=3,
                 water_level_effect=5, vertical_datum=501, bottom_texture=9,
                 circumstances_of_loss="", surveying_details="Made-up sample survey: foul ground. " + MADE_UP),
    sample_wreck("SAMPLE lifted wreck, Muskeget Channel", 41.36, -70.33, 1, 0, 506, 12.0,
                 sunk=(1965, 8, 1), type="MOTOR YACHT", cargo="", Flag="BS", bottom_texture=17,
                 position_method=26, depth_quality=9, vertical_datum=3,
                 circumstances_of_loss="Made-up sample: fire in the engine room; raised the next spring.",
                 surveying_details=MADE_UP),
]
CHANNEL_WRECKS = [
    sample_wreck("SAMPLE wreck, mid-Channel", 50.20, -1.00, 2, 0, 1, 45.0,
                 sunk=(1940, 1, 1), type="CARGO VESSEL", magnetic_anomaly=504, cargo="GENERAL", Flag="NO",
                 bottom_texture=5, position_method=4, depth_method=3, depth_quality=6, depth_accuracy=1.25,
                 water_level_effect=3, vertical_datum=23, reported_year=1940, Length=120.0, width=16.0,
                 draught=7.3, sonar_length=118.0, sonar_width=17.0, shadow_height=9.5, orientation=275,
                 tonnage=5600,
                 circumstances_of_loss="Made-up sample: torpedoed on New Year's Day while in convoy; "
                 "she broke in two and sank in ten minutes with the loss of three crew.**Her bow section "
                 "lies some 50 m from the stern. " + MADE_UP,
                 surveying_details="Made-up sample survey: both sections located by multi-beam sonar.**"
                 "The stern stands upright. " + MADE_UP),
    sample_wreck("SAMPLE wreck, mid-Channel north", 50.20 + 1 / 60, -1.00, 5, 0, 18, 990.0,
                 sunk=(1945, 12, 31), type="TANKER", magnetic_anomaly=502, cargo="CRUDE OIL", Flag="PA",
                 bottom_texture=4, position_method=23, depth_method=6, depth_quality=2,
                 water_level_effect=1, vertical_datum=30,
                 circumstances_of_loss="Made-up sample: mined on the last day of 1945.",
                 surveying_details=MADE_UP),
    sample_wreck("SAMPLE wreck, Lyme Bay", 50.45, -3.00, 3, 0, 505, 30.0,
                 sunk=(1945, 1, 1), type="LANDING CRAFT", cargo="VEHICLES", Flag="FR", bottom_texture=2,
                 position_method=17, depth_method=4, depth_quality=7, water_level_effect=7, vertical_datum=1,
                 circumstances_of_loss="Made-up sample: lost on exercise in heavy weather.",
                 surveying_details=MADE_UP),
    sample_wreck("SAMPLE obstruction, Dover Strait", 50.95, 1.45, 0, 10, 501, 18.0,
                 type="BOOM", position_method=6, depth_method=14, depth_quality=11, water_level_effect=6,
                 vertical_datum=24, bottom_texture=18,
                 circumstances_of_loss="", surveying_details=MADE_UP),
    sample_wreck("SAMPLE dead wreck, Baie de Seine", 49.60, -0.60, 1, 0, 505, 25.0,
                 sunk=(1944, 6, 6), type="BLOCKSHIP", cargo="BALLAST", Flag="XX", bottom_texture=3,
                 position_method=13, depth_method=9, depth_quality=5, water_level_effect=2,
                 vertical_datum=10, circumstances_of_loss="Made-up sample: scuttled as a breakwater.",
                 surveying_details=MADE_UP),
]



# Coastline outline files (".l40"): 8-byte records, latitude then longitude
# as little-endian 4-byte reals; a record with latitude above 89 breaks the
# line. The chart's own GSHHG coastline (full resolution, the same features
# the chart draws), one run per coastline segment.
OUTLINE_MARKER = (99.0, 0.0)


def write_outline(path, c):
    _, _, south = chart_geometry(c)
    region = f"-R{c['west']}/{c['east']}/{south}/{c['north']}"
    out = subprocess.run(["gmt", "coast", region, f"-D{c.get('resolution', 'f')}", "-A0/0/1", "-W", "-M",
                          "--FORMAT_FLOAT_OUT=%.9f", "--IO_SEGMENT_MARKER=>"],
                         check=True, capture_output=True, text=True).stdout
    recs = []
    for line in out.splitlines():
        line = line.strip()
        if not line:
            continue
        if line.startswith(">"):
            if recs and recs[-1] != OUTLINE_MARKER:
                recs.append(OUTLINE_MARKER)
            continue
        lon, lat = (float(v) for v in line.split()[:2])
        recs.append((lat, lon))
    while recs and recs[-1] == OUTLINE_MARKER:
        recs.pop()
    raw = b"".join(struct.pack("<ff", lat, lon) for lat, lon in recs)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(raw)
    back = [struct.unpack_from("<ff", raw, i) for i in range(0, len(raw), 8)]
    points = sum(1 for lat, _ in back if lat <= 89)
    check(len(raw) % 8 == 0 and back == [(f32(a), f32(b)) for a, b in recs],
          f"{os.path.basename(path)}: {len(back)} records ({points} points), read back exactly")


def build_charts(area, charts, ts_area, charts_dir, known):
    rows = []
    work = tempfile.mkdtemp(prefix="quorvel-gmt-")
    try:
        for i, c in enumerate(charts, start=1):
            c = dict(c)
            c["title"] = [f"{c['number']}  {c['name']}"] + TITLE_SUFFIX
            img, width, height, south = render_chart(c, work)
            row = {
                "iD": i, "chartName": c["name"], "chartNumber": c["number"],
                "chartScale": scale_denominator(c, south), "rank": None, "TSArea": ts_area,
                "issueDate": ISSUE_DATE,
                # The edges of the image in pixel-centre coordinates: pixel k
                # is centred on k, so the left edge is -0.5 and a position
                # rounds to the pixel that holds it.
                "UpperLat": c["north"], "UpperPixels": -0.5, "LowerLat": south,
                "LowerPixels": height - 0.5, "LeftLon": c["west"], "LeftPixels": -0.5,
                "rightLon": c["east"], "RightPixels": width - 0.5,
            }
            # A known station must fall on the pixel the calibration gives,
            # with the calibration read back as the program holds it (4-byte reals).
            stored = {k: (f32(v) if isinstance(v, float) else v) for k, v in row.items()}
            inside = [k for k in known if c["west"] < k[2] < c["east"] and south < k[1] < c["north"]]
            check(bool(inside), f"chart {c['number']}: has a known station inside")
            name, lat, lon = inside[0]
            mx, my = marker_pixel(c, south, lat, lon, work)
            x, y = calibrated_pixel(stored, lat, lon)
            err = math.hypot(mx - x, my - y)
            check(err <= 0.5, f"chart {c['number']}: {name} drawn at pixel ({mx:.1f}, {my:.1f}), "
                  f"calibration gives ({x:.1f}, {y:.1f}), off by {err:.2f} px")
            save_chart_files(img, c["number"], charts_dir)
            rows.append(row)
    finally:
        shutil.rmtree(work)
    rank_by_scale(rows)
    return rows


def rank_by_scale(rows):
    """Ranks the charts of an area by scale: the overview (largest scale
    denominator) 1, each larger scale one more, so the chart window's "In a
    Chart" always reaches the more detailed chart at a position. Charts of one
    scale share a rank."""
    denominators = sorted({r["chartScale"] for r in rows}, reverse=True)
    for r in rows:
        r["rank"] = denominators.index(r["chartScale"]) + 1
    overview = min(rows, key=lambda r: r["rank"])
    check(overview["rank"] == 1 and all(
        overview["LeftLon"] <= r["LeftLon"] and r["rightLon"] <= overview["rightLon"]
        and overview["LowerLat"] <= r["LowerLat"] and r["UpperLat"] <= overview["UpperLat"] for r in rows),
        f"chart {overview['chartNumber']}: rank 1, the overview holding every chart of its area")
    for a in rows:
        for b in rows:
            assert (a["chartScale"] < b["chartScale"]) == (a["rank"] > b["rank"]), (a["chartNumber"], b["chartNumber"])
    check(True, "ranks by scale: " + ", ".join(
        f"{r['chartNumber']} 1:{r['chartScale']:.0f} rank {r['rank']}" for r in sorted(rows, key=lambda r: r["rank"])))


def chart_number_of(lat, lon, chart_rows):
    """The most detailed (highest-ranked) large-scale chart a position lies
    on, else 1100 for the overview only."""
    best = None
    for r in chart_rows:
        if r["rank"] >= 2 and r["LeftLon"] < lon < r["rightLon"] and r["LowerLat"] < lat < r["UpperLat"]:
            if best is None or r["rank"] > best["rank"]:
                best = r
    return float(best["chartNumber"]) if best else 1100.0


def port_names(stations):
    overrides = {"noaa/8447930": "Woods Hole"}
    counts = {}
    for s in stations:
        counts[s["name"]] = counts.get(s["name"], 0) + 1
    names = {}
    for s in stations:
        n = overrides.get(s["id"], s["name"])
        if counts[s["name"]] > 1 and s["id"] not in overrides:
            n = f"{s['name']} {s['source']['id']}"
        names[s["id"]] = n[:31]
    return names


def main():
    src = json.load(open(os.path.join(BUILD, "neaps.json")))
    charts_dir = os.path.join(DATA, "Charts")
    ts_dir = os.path.join(DATA, "TS")
    harm_dir = os.path.join(DATA, "HarmTS")
    for d in (charts_dir, ts_dir, harm_dir):
        os.makedirs(d, exist_ok=True)

    # ---- Sample Outline tide-height ports (all NOAA tide reference stations)
    tide = src["sampleTide"]
    names = port_names(tide)
    tide = sorted(tide, key=lambda s: names[s["id"]].lower())
    ports = [port_record(i, names[s["id"]], s, SAMPLE_ZONE_HOURS, "L", "MLLW")
             for i, s in enumerate(tide, start=1)]
    path = os.path.join(ts_dir, SAMPLE_PORT_FILE)
    write_records(path, [records.pack_port(p) for p in ports])
    check_port_file(path, ports)
    main_port = next(p for p, s in zip(ports, tide) if s["id"] == MAIN_PORT_ID)
    check(int(main_port["PortNo"]) == MAIN_PORT_NUMBER and main_port["PortName"] == "Woods Hole",
          f"default port: {SAMPLE_PORT_FILE} record {main_port['PortNo']} {main_port['PortName']}")

    # ---- reference ports
    by_id = {s["id"]: s for s in src["sampleTide"]}
    ref_ports = []
    ref_number = {}
    for i, r in enumerate(src["refPorts"], start=1):
        s = by_id[r["id"]]
        ref_ports.append(port_record(i, names[s["id"]], s, SAMPLE_ZONE_HOURS, "L", "MLLW"))
        ref_number[r["id"]] = i
    for path in (os.path.join(DATA, "Refports.hc"), os.path.join(ts_dir, "Refports.hc")):
        write_records(path, [records.pack_port(p) for p in ref_ports])
        check_port_file(path, ref_ports)

    # The tide engine's simplified prediction from the written constants must
    # agree with the full prediction at the reference ports.
    for r, p in zip(src["refPorts"], ref_ports):
        engine.check_against_full(p, r, SAMPLE_ZONE_HOURS, check)

    # ---- Channel ports
    ch, notes = channel_ports(src["channelTide"])
    uk = sorted([x for x in ch if x[0]["country"] == "GB"], key=lambda x: x[0]["lon"])
    fr = sorted([x for x in ch if x[0]["country"] != "GB"], key=lambda x: -x[0]["lon"])
    ch_ports = [port_record(i, name, st, CHANNEL_ZONE_HOURS, "L" if st["country"] == "GB" else "K", "LAT")
                for i, (st, name) in enumerate(uk + fr, start=1)]
    path = os.path.join(ts_dir, CHANNEL_PORT_FILE)
    write_records(path, [records.pack_port(p) for p in ch_ports])
    check_port_file(path, ch_ports)
    check(any(p["PortName"] == "Dover" for p in ch_ports), "UK.hc holds Dover")

    # ---- charts of both areas
    known_sample = [(names[s["id"]], s["lat"], s["lon"]) for s in tide
                    if s["id"] in ("noaa/8447930", "noaa/8447636", "noaa/8448558", "noaa/8447605")]
    sample_rows = build_charts(SAMPLE_AREA, SAMPLE_CHARTS, SAMPLE_AREA, charts_dir, known_sample)
    write_outline(os.path.join(DATA, "OutlineData", SAMPLE_AREA + ".l40"), SAMPLE_CHARTS[0])
    known_channel = [(name, st["lat"], st["lon"]) for st, name in ch if name == "Dover"]
    channel_rows = build_charts(CHANNEL_AREA, CHANNEL_CHARTS, "", charts_dir, known_channel)

    # ---- diamonds
    diamonds = []
    per_chart = {}
    refs = {r["id"]: r for r in src["refPorts"]}
    currents = sorted(src["currents"], key=lambda c: (-c["lat"], c["lon"]))
    not_usable = []
    kept = []
    for cur in currents:
        # the reference port whose springs and neaps describe the station best
        best = None
        for ref_id, tides in cur["byRefPort"].items():
            ref = refs[ref_id]
            sprange, nprange = f32(ref["springRange"]), f32(ref["neapRange"])
            trial = dict(cur, spring=tides["spring"], neap=tides["neap"])
            table = diamond_tables(trial)
            scatter = diamond_scatter(trial, table, sprange, nprange).max()
            if best is None or scatter < best[0]:
                best = (scatter, ref, trial, table, sprange, nprange)
        scatter, ref, cur, table, sprange, nprange = best
        # usable when a single spring tide keeps near the table: within 20%
        # of the peak rate, or 0.15 kn for the weak streams
        if scatter > max(0.2 * max(table[1]), USABLE_SCATTER_KN):
            not_usable.append((cur["id"], cur["name"], scatter, max(table[1])))
            continue
        kept.append(cur)
        chart = chart_number_of(cur["lat"], cur["lon"], sample_rows)
        per_chart[chart] = per_chart.get(chart, 0) + 1
        diamonds.append({
            "chartNumber": chart, "DiaRef": float(per_chart[chart]),
            "RefPort": float(ref_number[ref["id"]]), "Sprange": sprange, "Nprange": nprange,
            "lat": cur["lat"], "Lon": cur["lon"], "dir": table[0], "sp": table[1], "np": table[2],
            "stationId": cur["id"], "stationName": cur["name"],
        })
    currents = kept
    for sid, name, scatter, peak in not_usable:
        print(f"  not usable as a diamond: {sid} {name}: single spring tides stray {scatter:.2f} kn RMS "
              f"from the table (peak {peak:.1f} kn) with either reference port")
    l25 = os.path.join(ts_dir, SAMPLE_AREA + ".l25")
    write_records(l25, [records.pack_diamond(d) for d in diamonds])
    raw = open(l25, "rb").read()
    worst_spring = worst_neap = 0.0
    worst_scatter = 0.0
    for i, (cur, d) in enumerate(zip(currents, diamonds)):
        back = records.unpack_diamond(raw[196 * i:196 * (i + 1)])
        ws = diamond_reproduces(back, cur, "spring")
        wn = diamond_reproduces(back, cur, "neap")
        scatter = diamond_scatter(cur, (back["dir"], back["sp"], back["np"]), d["Sprange"], d["Nprange"])
        peak = max(back["sp"])
        label = f"{int(d['chartNumber'])}-{int(d['DiaRef'])}"
        print(f"  {label:8s} {cur['id'] + ' ' + cur['name']:44.44s} {cur['method'][:3]} "
              f"ref {int(d['RefPort'])}: springs {len(cur['spring'])} tides, neaps {len(cur['neap'])}; "
              f"table vs prediction {ws:.3f}/{wn:.3f} kn; single spring tides RMS {scatter.max():.2f} kn "
              f"(peak {peak:.1f} kn)")
        assert ws <= 0.2 and wn <= 0.2, label
        assert scatter.max() <= max(0.2 * peak, USABLE_SCATTER_KN), label
        worst_spring, worst_neap = max(worst_spring, ws), max(worst_neap, wn)
        worst_scatter = max(worst_scatter, scatter.max() / max(peak, USABLE_SCATTER_KN / 0.2))
    check(len(diamonds) >= 10,
          f"{len(diamonds)} diamonds read back from the .l25 file give the full prediction at their station "
          f"at mean springs and mean neaps within 0.2 kn at every hour HW-6..HW+6 (worst {worst_spring:.3f} kn "
          f"at springs, {worst_neap:.3f} kn at neaps)")
    check(True, f"single mean-spring tides stray from the diamonds' tables by at most "
          f"{worst_scatter * 100:.0f}% of the peak rate (RMS per hour)")

    # ---- harmonic stream model
    streams = []
    harmonic = [c for c in src["currents"] if c["method"] == "harmonic"]
    for cur in harmonic:
        cs = consts(cur)
        fd = math.radians(cur["current"]["flood_direction"])
        se, sn = math.sin(fd), math.cos(fd)
        entry = {"label": f"{cur['source']['id']} {cur['name']}", "lat": cur["lat"], "lon": cur["lon"],
                 "zoneHours": SAMPLE_ZONE_HOURS, "meanEast": cur["current"]["mean_flow"] * se,
                 "meanNorth": cur["current"]["mean_flow"] * sn, "constituents": {}}
        for n in records.STREAM_CONSTITUENTS:
            a, g = const(cs, n)
            g = zone_phase(g, n, SAMPLE_ZONE_HOURS)
            entry["constituents"][n] = {
                "ampEast": abs(a * se), "phaseEast": g if se >= 0 else norm360(g + 180),
                "ampNorth": abs(a * sn), "phaseNorth": g if sn >= 0 else norm360(g + 180)}
        streams.append(entry)
    l27 = os.path.join(harm_dir, SAMPLE_AREA + ".l27")
    write_records(l27, [records.pack_stream(s) for s in streams])
    raw = open(l27, "rb").read()
    check(len(raw) == 156 * len(streams), f"{SAMPLE_AREA}.l27: {len(streams)} records of 156 bytes")
    for i, s in enumerate(streams):
        back = records.unpack_stream(raw[156 * i:156 * (i + 1)])
        assert back["label"] == s["label"][:24].rstrip(" ") and back["lat"] == f32(s["lat"])
        for n in records.STREAM_CONSTITUENTS:
            for k, v in s["constituents"][n].items():
                assert back["constituents"][n][k] == f32(v)
    engine.check_stream_model(raw, harmonic, check)

    # ---- chart databases
    wrecks = sample_wrecks(SAMPLE_WRECKS)
    db = os.path.join(charts_dir, SAMPLE_AREA + ".l35")
    variation = area_variation(sample_rows)
    write_chart_db(db, SAMPLE_CLOCK, variation, sample_rows, diamonds, wrecks)
    check_chart_db(db, SAMPLE_CLOCK, variation, sample_rows, diamonds, l25)
    db = os.path.join(charts_dir, CHANNEL_AREA + ".l35")
    variation = area_variation(channel_rows)
    write_chart_db(db, CHANNEL_CLOCK, variation, channel_rows, [], sample_wrecks(CHANNEL_WRECKS))
    check_chart_db(db, CHANNEL_CLOCK, variation, channel_rows, [], None)
    write_portfolio(os.path.join(charts_dir, SAMPLE_AREA + ".xrf"), sample_rows)
    write_portfolio(os.path.join(charts_dir, CHANNEL_AREA + ".xrf"), channel_rows)

    # ---- polars
    write_polars(os.path.join(DATA, "Polars.mdb"))

    # ---- sample waypoints, each area's own
    waypoints.main()

    total = 0
    for root, _, files in os.walk(DATA):
        total += sum(os.path.getsize(os.path.join(root, f)) for f in files)
    check(total < 30 * 1024 * 1024, f"data/ holds {total / 1048576:.1f} MB")
    summary = {
        "mainPort": {"file": SAMPLE_PORT_FILE, "number": int(main_port["PortNo"]),
                     "name": main_port["PortName"]},
        "refPorts": [p["PortName"] for p in ref_ports],
        "diamonds": len(diamonds), "notUsable": not_usable, "channelNotes": notes,
        "channelPorts": [p["PortName"] for p in ch_ports],
        "checks": [w for _, w in CHECKS],
    }
    with open(os.path.join(BUILD, "summary.json"), "w") as f:
        json.dump(summary, f, indent=1)
    print(f"{len(CHECKS)} checks passed")


def read_chart_db(path):
    """Every row the generator wrote into a chart database, in the form
    write_chart_db takes: (clock, variation or None, charts, diamonds, wrecks)."""
    db = sqlite3.connect(path)
    db.row_factory = sqlite3.Row
    clock = tuple(db.execute("SELECT HoursFromUT, Name FROM clock").fetchone())
    tables = [r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'")]
    variation = (tuple(db.execute("SELECT Degrees, Year, AnnualChange FROM variation").fetchone())
                 if "variation" in tables else None)
    charts = [dict(r) for r in db.execute("SELECT * FROM charts ORDER BY rowid")]
    diamonds = []
    for r in db.execute("SELECT * FROM diamonds ORDER BY iD"):
        diamonds.append({
            "chartNumber": r["chartNumber"], "DiaRef": r["DiaRef"], "lat": r["lat"], "Lon": r["Lon"],
            "RefPort": r["RefPort"], "Nprange": r["NPRange"], "Sprange": r["SPRange"],
            "dir": [r[c] for c in DIR_COLS], "sp": [r[c] for c in SP_COLS], "np": [r[c] for c in NP_COLS],
            "stationId": r["StationId"], "stationName": r["StationName"]})
    wrecks = [dict(r) for r in db.execute("SELECT * FROM wrecks ORDER BY rowid")]
    db.close()
    return clock, variation, charts, diamonds, wrecks


def refresh_chart_dbs():
    """The issue date and the magnetic variation of the shipped chart
    databases, remade without GMT, GSHHG or the tide data: every other row is
    read from the database and written back as a full run writes it. Stops
    unless the rows written back as they were read give the very bytes of
    the file (so nothing else can change)."""
    charts_dir = os.path.join(DATA, "Charts")
    for area, l25 in ((SAMPLE_AREA, os.path.join(DATA, "TS", SAMPLE_AREA + ".l25")), (CHANNEL_AREA, None)):
        path = os.path.join(charts_dir, area + ".l35")
        clock, old_variation, charts, diamonds, wrecks = read_chart_db(path)
        with tempfile.TemporaryDirectory() as tmp:
            again = os.path.join(tmp, "again.l35")
            write_chart_db(again, clock, old_variation, charts, diamonds, wrecks)
            check(open(again, "rb").read() == open(path, "rb").read(),
                  f"{area}.l35: its rows written back give the same file")
        for c in charts:
            c["issueDate"] = ISSUE_DATE
        variation = area_variation(charts)
        write_chart_db(path, clock, variation, charts, diamonds, wrecks)
        check_chart_db(path, clock, variation, charts, diamonds, l25)
    print(f"{len(CHECKS)} checks passed")


if __name__ == "__main__":
    if sys.argv[1:] == ["--outline-only"]:
        # The outline alone, without remaking the charts.
        write_outline(os.path.join(DATA, "OutlineData", SAMPLE_AREA + ".l40"), SAMPLE_CHARTS[0])
    elif sys.argv[1:] == ["--chart-db-fields"]:
        refresh_chart_dbs()
    else:
        main()
