"""Independent checks of the generated constants against the full prediction.

Implements, on its own, the simplified harmonic method the program predicts
with: four composite constituents M2, S2, K1, O1 whose phases are the negative
of the equilibrium argument V0 + u at 00:00 of the day (whole degrees), speeds
and factor rates from two consecutive days, a quarter- and sixth-diurnal term
from the combined semidiurnal tide. Times are hours of the area's standard
time, as the program counts them.
"""

import math
from datetime import datetime, timedelta, timezone

import records

RAD = math.pi / 180.0


def norm(a):
    a = math.fmod(a, 360.0)
    return a + 360.0 if a < 0 else a


def julian_day(d):
    """Julian day of 00:00 Greenwich of a date."""
    return d.toordinal() + 1721424.5


def mean_longitudes(jd):
    t = jd - 2451545.0
    s = norm(218.3164 + 13.17639648 * t)
    h = norm(280.4661 + 0.98564736 * t)
    p = norm(83.3535 + 0.11140353 * t)
    n = norm(125.0445 - 0.05295377 * t)
    p1 = norm(282.9373 + 0.0000471 * t)
    return s, h, p, n, p1


def nodal(n):
    N = n * RAD
    s1, s2, s3 = math.sin(N), math.sin(2 * N), math.sin(3 * N)
    c1, c2, c3 = math.cos(N), math.cos(2 * N), math.cos(3 * N)
    return {
        "M2": (-2.14 * s1, 1.0004 - 0.0373 * c1 + 0.0002 * c2),
        "O1": (10.8 * s1 - 1.34 * s2 + 0.19 * s3, 1.0089 + 0.1871 * c1 - 0.0147 * c2 + 0.0014 * c3),
        "K1": (-8.86 * s1 + 0.68 * s2 - 0.07 * s3, 1.006 + 0.115 * c1 - 0.0088 * c2 + 0.0006 * c3),
        "J1": (-12.94 * s1 + 1.34 * s2 - 0.19 * s3, 1.0129 + 0.1676 * c1 - 0.017 * c2 + 0.0016 * c3),
        "K2": (-17.74 * s1 + 0.68 * s2 - 0.04 * s3, 1.0246 + 0.2863 * c1 + 0.0083 * c2 - 0.0015 * c3),
    }


def composites(d):
    """Phase (whole degrees, = -(V0+u)) and factor of the four composites at
    00:00 Greenwich of date d."""
    s, h, p, n, p1 = mean_longitudes(julian_day(d))
    nd = nodal(n)
    uM2, fM2 = nd["M2"]
    uO1, fO1 = nd["O1"]
    uK1, fK1 = nd["K1"]
    uJ1, fJ1 = nd["J1"]
    uK2, fK2 = nd["K2"]
    P, N = p * RAD, n * RAD
    A = (-0.25 * math.sin(2 * P) - 0.1102 * math.sin(2 * P - N) - 0.0156 * math.sin(2 * P - 2 * N)
         - 0.037 * math.sin(N))
    B = (1 - 0.25 * math.cos(2 * P) - 0.1102 * math.cos(2 * P - N) - 0.0156 * math.cos(2 * P - 2 * N)
         - 0.037 * math.cos(N))
    uL2 = math.degrees(math.atan2(A, B))
    fL2 = math.hypot(A, B)
    fam = {
        "M2": [(2 * h - 4 * s + 2 * p + 30 + uM2, 0.02534 * fM2), (4 * h - 4 * s + 30 + uM2, 0.03057 * fM2),
               (2 * h - 3 * s + p + 15 + uM2, 0.19146 * fM2), (4 * h - 3 * s - p + 15 + uM2, 0.03636 * fM2),
               (2 * h - 2 * s + uM2, fM2), (p - s + 165 + uM2, 0.00738 * fM2),
               (2 * h - s - p + 165 + uL2, 0.02827 * fL2)],
        "S2": [(p1 - h, 0.05861), (0.0, 1.0), (2 * h + uK2, 0.27215 * fK2)],
        "K1": [(p1 - 2 * h - 90, 0.01939), (-h - 90, 0.33093), (h + 90 + uK1, fK1), (3 * h + 90, 0.01424),
               (h + s - p + 90 + uJ1, 0.05591 * fJ1)],
        "O1": [(h - 4 * s + 2 * p - 90 + uO1, 0.02534 * fO1), (3 * h - 4 * s - 90 + uO1, 0.03056 * fO1),
               (h - 3 * s + p - 90 + uO1, 0.1946 * fO1), (3 * h - 3 * s - p - 90 + uO1, 0.03637 * fO1),
               (h - 2 * s - 90 + uO1, fO1)],
    }
    out = {}
    for name, members in fam.items():
        x = sum(w * math.sin(a * RAD) for a, w in members)
        y = sum(w * math.cos(a * RAD) for a, w in members)
        theta = norm(math.degrees(math.atan2(x, y)))
        out[name] = (norm(round(360 - theta)), math.hypot(x, y))
    return out


def predict_day(port, d, hours=24.0, step=1 / 6):
    """Heights (metres above chart datum) of a port from 00:00 of date d, area
    time, by the simplified method; the M2 amplitude and mean level of the
    month as the port record gives them."""
    a0 = composites(d)
    a1 = composites(d + timedelta(days=1))
    m = d.month - 1
    H = {"M2": port["MonthHM2"][m], "S2": port["S2Hm"], "K1": port["K1Hm"], "O1": port["O1Hm"]}
    g = {"M2": port["M2g"], "S2": port["S2g"], "K1": port["K1g"], "O1": port["O1g"]}
    z0 = port["Z0"] + port["MonthDZ0"][m]
    speed, rate = {}, {}
    for c in H:
        limit = 600 if c in ("M2", "S2") else 300
        sigma = a0[c][0] - a1[c][0]
        while sigma <= limit:
            sigma += 360
        speed[c] = sigma / 24.0
        rate[c] = (a1[c][1] - a0[c][1]) / 24.0
    out = []
    t = 0.0
    while t <= hours + 1e-9:
        th = {c: (g[c] + a0[c][0] - t * speed[c]) * RAD for c in H}
        A = {c: (a0[c][1] + t * rate[c]) * H[c] for c in H}
        y = A["M2"] * math.sin(th["M2"]) + A["S2"] * math.sin(th["S2"])
        x = A["M2"] * math.cos(th["M2"]) + A["S2"] * math.cos(th["S2"])
        r = math.hypot(x, y)
        alpha = math.atan2(y, x)
        q = port["F4"] * r * r * math.cos(2 * alpha + port["f4"] * RAD)
        s6 = port["F6"] * r ** 3 * math.cos(3 * alpha + port["f6"] * RAD)
        h = A["O1"] * math.cos(th["O1"]) + A["K1"] * math.cos(th["K1"]) + x + z0 + q + s6
        out.append((t, h))
        t += step
    return out


def high_waters(series):
    hws = []
    for i in range(1, len(series) - 1):
        (t0, h0), (t1, h1), (t2, h2) = series[i - 1:i + 2]
        if h1 > h0 and h1 >= h2:
            # parabola through the three points
            den = h0 - 2 * h1 + h2
            dt = 0.5 * (h0 - h2) / den if den else 0.0
            hws.append((t1 + dt * (t1 - t0), h1))
    return hws


def check_against_full(port, ref, zone_hours, check):
    """High waters of the simplified prediction from the written record
    against the full prediction's, over a fortnight."""
    full = [e for e in ref["checkExtremes"] if e["high"]]
    zone = timezone(timedelta(hours=zone_hours))
    diffs, hdiffs = [], []
    by_day = {}
    for e in full:
        local = datetime.fromtimestamp(e["t"] / 1000, tz=zone)
        day = local.date()
        if day not in by_day:
            # from 00:00 of the day before, as the program predicts a day
            by_day[day] = high_waters(predict_day(port, day - timedelta(days=1), hours=50.0))
        hours = 24 + local.hour + local.minute / 60 + local.second / 3600
        best = min(by_day[day], key=lambda hw: abs(hw[0] - hours))
        diffs.append((best[0] - hours) * 60)
        hdiffs.append(best[1] - (e["level"] + ref["checkMsl"]))
    mean_abs = sum(abs(x) for x in diffs) / len(diffs)
    worst = max(abs(x) for x in diffs)
    hworst = max(abs(x) for x in hdiffs)
    check(mean_abs <= 20 and worst <= 60 and hworst <= 0.25,
          f"Refports.hc {port['PortName']}: simplified prediction's {len(diffs)} high waters "
          f"(area time) against the full prediction: mean |dt| {mean_abs:.0f} min, worst {worst:.0f} min, "
          f"worst height {hworst:.2f} m")


# Equilibrium argument V0 (at 00:00 Greenwich) and nodal u, f of the stream
# model's constituents.
def arguments(d):
    s, h, p, n, _ = mean_longitudes(julian_day(d))
    nd = nodal(n)
    uM2, fM2 = nd["M2"]
    uK1, fK1 = nd["K1"]
    uO1, fO1 = nd["O1"]
    return {
        "M2": (2 * h - 2 * s + uM2, fM2), "S2": (0.0, 1.0), "N2": (2 * h - 3 * s + p + uM2, fM2),
        "K1": (h + 90 + uK1, fK1), "O1": (h - 2 * s - 90 + uO1, fO1),
        "M4": (2 * (2 * h - 2 * s + uM2), fM2 * fM2),
        "M6": (3 * (2 * h - 2 * s + uM2), fM2 ** 3),
    }


SPEEDS = {"M2": 28.9841042, "S2": 30.0, "N2": 28.4397295, "K1": 15.0410686, "O1": 13.9430356,
          "M4": 57.9682084, "M6": 86.9523127}


def stream_at(rec, d, t):
    arg = arguments(d)
    e, n = rec["meanEast"], rec["meanNorth"]
    for name, c in rec["constituents"].items():
        v0u, f = arg[name]
        e += f * c["ampEast"] * math.cos((v0u + SPEEDS[name] * t - c["phaseEast"]) * RAD)
        n += f * c["ampNorth"] * math.cos((v0u + SPEEDS[name] * t - c["phaseNorth"]) * RAD)
    return e, n


def check_stream_model(raw, currents, check):
    """The written stream model, evaluated in area time with its phase
    convention, against the full prediction made from the same constituents
    (which it must match) and from all of the station's constituents (which
    it approximates), every hour over three days."""
    worst_same = 0.0
    for i, cur in enumerate(currents):
        rec = records.unpack_stream(raw[156 * i:156 * (i + 1)])
        zone = timezone(timedelta(hours=rec["zoneHours"]))
        fd = cur["current"]["flood_direction"] * RAD
        err_all = err_same = 0.0
        peak = 0.0
        for smp in cur["checkRates"]:
            local = datetime.fromtimestamp(smp["t"] / 1000, tz=zone)
            t = local.hour + local.minute / 60
            e, n = stream_at(rec, local.date(), t)
            for key in ("rate", "modelRate"):
                fe, fn = smp[key] * math.sin(fd), smp[key] * math.cos(fd)
                d2 = (e - fe) ** 2 + (n - fn) ** 2
                if key == "rate":
                    err_all += d2
                else:
                    err_same = max(err_same, math.sqrt(d2))
            peak = max(peak, abs(smp["rate"]))
        rms = math.sqrt(err_all / len(cur["checkRates"]))
        worst_same = max(worst_same, err_same)
        print(f"  stream model {rec['label']:24s} worst {err_same:.3f} kn against the same constituents; "
              f"RMS {rms:.2f} kn against all constituents (peak {peak:.1f} kn)")
    check(worst_same <= 0.05, f"stream model: every station within 0.05 kn of the full prediction from "
          f"the same constituents (worst {worst_same:.3f} kn)")
