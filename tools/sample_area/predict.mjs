// Extracts the stations of the two sample areas from @neaps/tide-database and
// runs the full harmonic predictions (@neaps/tide-predictor) that the diamonds
// need. Writes one JSON file that make_sample.py turns into the program's files.
//
// usage: node predict.mjs <output.json>

import { writeFileSync } from "node:fs";
import { bbox, stationsById } from "@neaps/tide-database";
import { createTidePredictor } from "@neaps/tide-predictor";

const out = process.argv[2] ?? "build/neaps.json";

// Outline of the Sample Outline area (its overview chart) and of the Channel.
const SAMPLE_BOX = [-71.45, 41.2, -69.85, 41.85];
const CHANNEL_BOX = [-6.3, 47.9, 2.6, 51.4];
// Reference ports of the diamonds: NOAA tide stations with a plain
// semidiurnal tide on either side of the area.
const REF_PORTS = ["noaa/8452660", "noaa/8449130"]; // Newport, Nantucket
// The year the diamonds are averaged over (and either side of it).
const YEARS = [2025, 2026, 2027];
// A high water counts as "mean springs" (or neaps) when its range lies within
// this fraction of the port's mean spring (neap) range.
const RANGE_WINDOW = 0.08;

function constituentsOf(st) {
  return st.harmonic_constituents.map((c) => ({
    name: c.name,
    amplitude: c.amplitude,
    phase: c.phase,
    speed: c.speed,
  }));
}

function plain(st) {
  return {
    id: st.id,
    name: st.name,
    kind: st.kind,
    type: st.type,
    lat: st.latitude,
    lon: st.longitude,
    locality: st.locality ?? "",
    country: st.country_code ?? "",
    timezone: st.timezone ?? "",
    license: st.license,
    attribution: st.attribution ?? "",
    source: st.source,
    datums: st.datums ?? {},
    current: st.current ?? null,
    constituents: constituentsOf(st),
  };
}

function amp(st, name) {
  const c = st.harmonic_constituents.find((x) => x.name === name);
  return c ? c.amplitude : 0;
}

const sampleAll = bbox(SAMPLE_BOX).filter((s) => s.type === "reference");
const sampleTide = sampleAll.filter((s) => s.kind === "tide" && s.id.startsWith("noaa/"));
const sampleCurrent = sampleAll.filter(
  (s) => s.kind === "current" && s.id.startsWith("noaa/") && !s.id.includes("@"),
);
const channelTide = bbox(CHANNEL_BOX).filter(
  (s) => s.type === "reference" && s.kind === "tide" && s.id.startsWith("ticon/"),
);

const byId = new Map(sampleTide.map((s) => [s.id, s]));
const refPorts = REF_PORTS.map((id) => {
  const st = byId.get(id);
  if (!st) throw new Error(`reference port ${id} not in the area`);
  return st;
});

// High waters of a reference port with the range of each (high water minus the
// mean of the low waters either side).
function highWaters(st) {
  const pred = createTidePredictor(constituentsOf(st));
  const hws = [];
  for (const y of YEARS) {
    const ex = pred.getExtremesPrediction({
      start: new Date(Date.UTC(y, 0, 1) - 86400e3),
      end: new Date(Date.UTC(y + 1, 0, 1) + 86400e3),
    });
    for (let i = 1; i + 1 < ex.length; i++) {
      const e = ex[i];
      if (!e.high || ex[i - 1].high || ex[i + 1].high) continue;
      if (e.time.getUTCFullYear() !== y) continue;
      const range = e.level - (ex[i - 1].level + ex[i + 1].level) / 2;
      hws.push({ t: e.time.getTime(), range });
    }
  }
  return hws;
}

const refs = refPorts.map((st) => {
  const m2 = amp(st, "M2");
  const s2 = amp(st, "S2");
  const spring = 2 * (m2 + s2);
  const neap = 2 * (m2 - s2);
  const hws = highWaters(st);
  const near = (r, target) => Math.abs(r - target) <= RANGE_WINDOW * target;
  return {
    id: st.id,
    springRange: spring,
    neapRange: neap,
    highWaterCount: hws.length,
    springEvents: hws.filter((h) => near(h.range, spring)),
    neapEvents: hws.filter((h) => near(h.range, neap)),
  };
});

// Stream vector (east, north knots) of a signed rate along the flood (+) or
// ebb (-) direction of a station.
function vectorOf(st, rate) {
  const dir = rate >= 0 ? st.current.flood_direction : st.current.ebb_direction;
  const r = (dir * Math.PI) / 180;
  return [Math.abs(rate) * Math.sin(r), Math.abs(rate) * Math.cos(r)];
}

// Stream at the station at HW-6 .. HW+6 of each event, from a function of
// time giving the signed rate along the station's flood direction.
function sampleEvents(st, rateAt, events) {
  return events.map((ev) => {
    const vec = [];
    for (let n = -6; n <= 6; n++) vec.push(vectorOf(st, rateAt(ev.t + n * 3600e3)));
    return { t: ev.t, range: ev.range, vec };
  });
}

// The predictor's single-time call rounds the time down to its 10-minute
// grid, so rates at arbitrary times come from a 5-minute timeline,
// interpolated linearly (error below 0.002 kn for these streams).
function harmonicRate(st) {
  return referenceCurve(st.id).at;
}

// Subordinate current stations (NOAA tables): the times of slack before
// flood, maximum flood, slack before ebb and maximum ebb are those of the
// reference current station plus the station's offsets, the maximum rates
// those of the reference times the flood and ebb ratios. Between these
// events the reference curve is stretched in time to fit.
const TIMELINE_STEP_S = 300;
const SPAN_START = Date.UTC(YEARS[0], 0, 1) - 3 * 86400e3;
const SPAN_END = Date.UTC(YEARS[YEARS.length - 1] + 1, 0, 1) + 3 * 86400e3;

const referenceCurves = new Map();
function referenceCurve(id) {
  if (referenceCurves.has(id)) return referenceCurves.get(id);
  const st = stationsById.get(id);
  const pred = createTidePredictor(constituentsOf(st), { offset: st.current?.mean_flow ?? 0 });
  const tl = pred.getTimelinePrediction({
    start: new Date(SPAN_START),
    end: new Date(SPAN_END),
    timeFidelity: TIMELINE_STEP_S,
  });
  const v = Float64Array.from(tl, (p) => p.level);
  const dt = TIMELINE_STEP_S * 1000;
  const at = (t) => {
    const x = (t - SPAN_START) / dt;
    const i = Math.floor(x);
    if (i < 0 || i + 1 >= v.length) throw new Error("time outside the reference curve");
    return v[i] + (v[i + 1] - v[i]) * (x - i);
  };
  // events in time order: 0 slack before flood, 1 max flood, 2 slack before ebb, 3 max ebb
  const events = [];
  let lobeStart = -1;
  for (let i = 1; i < v.length; i++) {
    const up = v[i - 1] < 0 && v[i] >= 0;
    const down = v[i - 1] > 0 && v[i] <= 0;
    if (!up && !down) continue;
    const t = SPAN_START + dt * (i - 1 + v[i - 1] / (v[i - 1] - v[i]));
    if (lobeStart >= 0) {
      // the extreme of the lobe that this slack closes
      let k = lobeStart;
      for (let j = lobeStart; j < i; j++) if (Math.abs(v[j]) > Math.abs(v[k])) k = j;
      let tk = SPAN_START + dt * k;
      if (k > 0 && k + 1 < v.length) {
        const den = v[k - 1] - 2 * v[k] + v[k + 1];
        if (den !== 0) tk += dt * (0.5 * (v[k - 1] - v[k + 1])) / den;
      }
      events.push({ type: v[k] > 0 ? 1 : 3, t: tk });
    }
    events.push({ type: up ? 0 : 2, t });
    lobeStart = i;
  }
  const curve = { at, events };
  referenceCurves.set(id, curve);
  return curve;
}

function subordinateRate(st) {
  const o = st.current.offsets;
  const ref = referenceCurve(o.reference);
  const shift = [o.slack_before_flood, o.flood_time, o.slack_before_ebb, o.ebb_time].map((m) => m * 60e3);
  const sub = ref.events.map((e) => e.t + shift[e.type]);
  for (let i = 1; i < sub.length; i++)
    if (!(sub[i] > sub[i - 1])) throw new Error(`${st.id}: offsets reorder the events`);
  return (t) => {
    let lo = 0;
    let hi = sub.length - 1;
    if (t < sub[lo] || t >= sub[hi]) throw new Error("time outside the events");
    while (hi - lo > 1) {
      const mid = (lo + hi) >> 1;
      if (sub[mid] <= t) lo = mid;
      else hi = mid;
    }
    const e0 = ref.events[lo];
    const e1 = ref.events[hi];
    const tr = e0.t + ((t - sub[lo]) / (sub[hi] - sub[lo])) * (e1.t - e0.t);
    const v = ref.at(tr);
    return v * (v >= 0 ? o.flood_speed_ratio : o.ebb_speed_ratio);
  };
}

// Self-check of the offset method: a station with no offsets and ratios of 1
// follows its reference exactly, and the reference's events alternate.
{
  const id = "noaa/ACT1616";
  const st = stationsById.get(id);
  const same = subordinateRate({
    id: "check",
    current: { offsets: { reference: id, slack_before_flood: 0, flood_time: 0, slack_before_ebb: 0,
                          ebb_time: 0, flood_speed_ratio: 1, ebb_speed_ratio: 1 } },
  });
  const pred = createTidePredictor(constituentsOf(st), { offset: st.current?.mean_flow ?? 0 });
  let worst = 0;
  for (let k = 0; k < 6 * 24 * 30; k += 7) {
    const t = Date.UTC(2026, 4, 1) + k * 600e3;  // on the predictor's 10-minute grid
    worst = Math.max(worst, Math.abs(same(t) - pred.getWaterLevelAtTime({ time: new Date(t) }).level));
  }
  const ev = referenceCurve(id).events;
  const alternate = ev.every((e, i) => i === 0 || e.type === (ev[i - 1].type + 1) % 4);
  if (worst > 0.005 || !alternate) throw new Error(`offset method self-check failed: ${worst} kn`);
  console.log(`offset method follows its reference within ${worst.toFixed(4)} kn; events alternate`);
}

const subordinates = bbox(SAMPLE_BOX).filter(
  (s) => s.kind === "current" && s.type === "subordinate" && s.id.startsWith("noaa/") && s.current?.offsets,
);

const currents = [];
for (const [st, method] of [
  ...sampleCurrent.map((s) => [s, "harmonic"]),
  ...subordinates.map((s) => [s, "subordinate"]),
]) {
  let rateAt;
  try {
    rateAt = method === "harmonic" ? harmonicRate(st) : subordinateRate(st);
  } catch (e) {
    console.log(`left out ${st.id}: ${e.message}`);
    continue;
  }
  const entry = {
    ...plain(st),
    method,
    // the tides at each reference port; the generator keeps the port whose
    // springs and neaps describe the station best
    byRefPort: Object.fromEntries(
      refs.map((ref) => [
        ref.id,
        { spring: sampleEvents(st, rateAt, ref.springEvents), neap: sampleEvents(st, rateAt, ref.neapEvents) },
      ]),
    ),
  };
  if (method === "subordinate") {
    entry.constituents = [];
    entry.offsets = st.current.offsets;
  }
  currents.push(entry);
}

// Full predictions the generator compares its own files with: the high and
// low waters of each reference port over a fortnight, and each current
// station's rate every hour over three days (times in UTC milliseconds).
const CHECK_START = Date.UTC(2026, 2, 1);
const CHECK_DAYS = 15;
const STREAM_CONSTITUENTS = ["M2", "S2", "N2", "K1", "O1", "M4", "M6"];
for (const r of refs) {
  const st = byId.get(r.id);
  const ex = createTidePredictor(constituentsOf(st)).getExtremesPrediction({
    start: new Date(CHECK_START),
    end: new Date(CHECK_START + CHECK_DAYS * 86400e3),
  });
  r.checkExtremes = ex.map((e) => ({ t: e.time.getTime(), level: e.level, high: e.high }));
  r.checkMsl = st.datums.MSL - st.datums.MLLW;
}
for (const cur of currents) {
  if (cur.method !== "harmonic") continue;
  const st = sampleCurrent.find((s) => s.id === cur.id);
  const pred = createTidePredictor(constituentsOf(st), { offset: st.current?.mean_flow ?? 0 });
  // the same with only the constituents of the stream model
  const few = createTidePredictor(
    constituentsOf(st).filter((c) => STREAM_CONSTITUENTS.includes(c.name)),
    { offset: st.current?.mean_flow ?? 0 },
  );
  cur.checkRates = [];
  for (let h = 0; h < 72; h++) {
    const t = CHECK_START + h * 3600e3;
    cur.checkRates.push({
      t,
      rate: pred.getWaterLevelAtTime({ time: new Date(t) }).level,
      modelRate: few.getWaterLevelAtTime({ time: new Date(t) }).level,
    });
  }
}

const result = {
  generator: "predict.mjs",
  years: YEARS,
  rangeWindow: RANGE_WINDOW,
  sampleBox: SAMPLE_BOX,
  channelBox: CHANNEL_BOX,
  refPorts: refs.map((r) => ({
    id: r.id,
    springRange: r.springRange,
    neapRange: r.neapRange,
    highWaterCount: r.highWaterCount,
    springEventCount: r.springEvents.length,
    neapEventCount: r.neapEvents.length,
    checkExtremes: r.checkExtremes,
    checkMsl: r.checkMsl,
  })),
  sampleTide: sampleTide.map(plain),
  channelTide: channelTide.map(plain),
  currents,
};
writeFileSync(out, JSON.stringify(result));
console.log(
  `sample tide stations ${sampleTide.length}, current stations ${currents.length} ` +
    `(${currents.filter((c) => c.method === "subordinate").length} subordinate), channel ports ${channelTide.length}`,
);
for (const r of result.refPorts) {
  const { checkExtremes, ...summary } = r;
  console.log(JSON.stringify(summary));
}
