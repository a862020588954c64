"""Fixed-length records of the program's data files, packed little-endian.

Every writer asserts the exact record length; every reader is the inverse and
is used by the generator to decode what it wrote.
"""

import struct

# Port harmonic constants: number, name, user depth, position, time-zone
# letter, mean level, M2/S2/K1/O1 (g then H), shallow-water terms, twelve
# monthly mean-level corrections and twelve monthly M2 amplitudes.
PORT_FORMAT = "<5s31sfff1s13f12f12f"
PORT_SIZE = 197
assert struct.calcsize(PORT_FORMAT) == PORT_SIZE

# Tidal diamond: chart number, diamond number, reference port, spring and neap
# range, position, then directions, spring rates and neap rates (14 each,
# element 0 unused).
DIAMOND_FORMAT = "<7f14f14f14f"
DIAMOND_SIZE = 196
assert struct.calcsize(DIAMOND_FORMAT) == DIAMOND_SIZE

# Harmonic stream station (see docs/l27-format.md).
STREAM_CONSTITUENTS = ("M2", "S2", "N2", "K1", "O1", "M4", "M6")
STREAM_LABEL_SIZE = 24
STREAM_FORMAT = "<24s5f28f"
STREAM_SIZE = 156
assert struct.calcsize(STREAM_FORMAT) == STREAM_SIZE


def fixed_text(text, width):
    raw = text.encode("latin-1", errors="replace")[:width]
    return raw + b" " * (width - len(raw))


def pack_port(p):
    rec = struct.pack(
        PORT_FORMAT,
        fixed_text(str(p["PortNo"]), 5),
        fixed_text(p["PortName"], 31),
        p["UserDepth"],
        p["Lat"],
        p["Lon"],
        p["TimeZone"].encode("latin-1"),
        p["Z0"],
        p["M2g"], p["M2Hm"], p["S2g"], p["S2Hm"],
        p["K1g"], p["K1Hm"], p["O1g"], p["O1Hm"],
        p["f4"], p["F4"], p["f6"], p["F6"],
        *p["MonthDZ0"],
        *p["MonthHM2"],
    )
    assert len(rec) == PORT_SIZE
    return rec


def unpack_port(rec):
    assert len(rec) == PORT_SIZE
    v = struct.unpack(PORT_FORMAT, rec)
    names = ["Z0", "M2g", "M2Hm", "S2g", "S2Hm", "K1g", "K1Hm", "O1g", "O1Hm",
             "f4", "F4", "f6", "F6"]
    out = {
        "PortNo": v[0].decode("latin-1").strip(),
        "PortName": v[1].decode("latin-1").strip(),
        "UserDepth": v[2],
        "Lat": v[3],
        "Lon": v[4],
        "TimeZone": v[5].decode("latin-1"),
    }
    out.update(dict(zip(names, v[6:19])))
    out["MonthDZ0"] = list(v[19:31])
    out["MonthHM2"] = list(v[31:43])
    return out


def pack_diamond(d):
    """d: chartNumber, DiaRef, RefPort, Sprange, Nprange, lat, Lon and the
    13 hourly values (HW-6..HW+6) of dir, sp, np."""
    def row(values):
        assert len(values) == 13
        return [0.0] + list(values)

    rec = struct.pack(
        DIAMOND_FORMAT,
        d["chartNumber"], d["DiaRef"], d["RefPort"], d["Sprange"], d["Nprange"],
        d["lat"], d["Lon"],
        *row(d["dir"]), *row(d["sp"]), *row(d["np"]),
    )
    assert len(rec) == DIAMOND_SIZE
    return rec


def unpack_diamond(rec):
    assert len(rec) == DIAMOND_SIZE
    v = struct.unpack(DIAMOND_FORMAT, rec)
    keys = ["chartNumber", "DiaRef", "RefPort", "Sprange", "Nprange", "lat", "Lon"]
    out = dict(zip(keys, v[:7]))
    out["table0"] = (v[7], v[21], v[35])  # the unused element 0 of each row
    out["dir"] = list(v[8:21])
    out["sp"] = list(v[22:35])
    out["np"] = list(v[36:49])
    return out


def pack_stream(s):
    values = []
    for name in STREAM_CONSTITUENTS:
        c = s["constituents"][name]
        values += [c["ampEast"], c["phaseEast"], c["ampNorth"], c["phaseNorth"]]
    rec = struct.pack(
        STREAM_FORMAT,
        fixed_text(s["label"], STREAM_LABEL_SIZE),
        s["lat"], s["lon"], s["zoneHours"], s["meanEast"], s["meanNorth"],
        *values,
    )
    assert len(rec) == STREAM_SIZE
    return rec


def unpack_stream(rec):
    assert len(rec) == STREAM_SIZE
    v = struct.unpack(STREAM_FORMAT, rec)
    out = {
        "label": v[0].decode("latin-1").rstrip(" "),
        "lat": v[1], "lon": v[2], "zoneHours": v[3],
        "meanEast": v[4], "meanNorth": v[5], "constituents": {},
    }
    for i, name in enumerate(STREAM_CONSTITUENTS):
        a = v[6 + 4 * i: 10 + 4 * i]
        out["constituents"][name] = {
            "ampEast": a[0], "phaseEast": a[1], "ampNorth": a[2], "phaseNorth": a[3]}
    return out


# Chart portfolio entry: label, chart image name, ordering value, the chart's
# edges (lower latitude, left longitude, upper latitude, right longitude) and
# two flag characters.
PORTFOLIO_FORMAT = "<16s64s5f1s1s"
PORTFOLIO_SIZE = 102
assert struct.calcsize(PORTFOLIO_FORMAT) == PORTFOLIO_SIZE


def pack_portfolio(e):
    rec = struct.pack(PORTFOLIO_FORMAT, fixed_text(e["Label"], 16), fixed_text(e["ChartImage"], 64),
                      e["SortValue"], e["LowerLat"], e["LeftLon"], e["UpperLat"], e["RightLon"],
                      fixed_text(e["Flag1"], 1), fixed_text(e["Flag2"], 1))
    assert len(rec) == PORTFOLIO_SIZE
    return rec
