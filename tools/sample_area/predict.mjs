// Extracts the stations of the two sample areas from @neaps/tide-database and
// runs the full harmonic predictions (@neaps/tide-predictor) that the diamonds
// need. Writes one JSON file that make_sample.py turns into the program's files.
//
// usage: node predict.mjs <output.json>

import { writeFileSync } from "node:fs";
import { bbox } from "@neaps/tide-database";
import { createTidePredictor } from "@neaps/tide-predictor";

const out = process.argv[2] ?? "build/neaps.json";

// Outline of the Sample Outline area (its overview chart) and of the Channel.
const SAMPLE_BOX = [-71.45, 41.2, -69.85, 41.85];
const CHANNEL_BOX = [-6.3, 47.9, 2.6, 51.4];
// Reference ports of the diamonds: NOAA tide stations with a plain
// semidiurnal tide on either side of the area.
const REF_PORTS = ["noaa/8452660", "noaa/8449130"]; // Newport, Nantucket
// Current stations east of this longitude refer to Nantucket, the others to Newport.
const REF_SPLIT_LON = -70.45;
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

// Stream at the station at HW-6 .. HW+6 of each event: signed rate along the
// flood direction (knots) from the station's full set of constituents plus its
// mean flow.
function sampleEvents(pred, events) {
  return events.map((ev) => {
    const rates = [];
    for (let n = -6; n <= 6; n++) {
      const time = new Date(ev.t + n * 3600e3);
      rates.push(pred.getWaterLevelAtTime({ time }).level);
    }
    return { t: ev.t, range: ev.range, rates };
  });
}

const currents = sampleCurrent.map((st) => {
  const refIndex = st.longitude > REF_SPLIT_LON ? 1 : 0;
  const ref = refs[refIndex];
  const pred = createTidePredictor(constituentsOf(st), {
    offset: st.current?.mean_flow ?? 0,
  });
  return {
    ...plain(st),
    refPortId: ref.id,
    spring: sampleEvents(pred, ref.springEvents),
    neap: sampleEvents(pred, ref.neapEvents),
  };
});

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
  `sample tide stations ${sampleTide.length}, current stations ${currents.length}, channel ports ${channelTide.length}`,
);
for (const r of result.refPorts) console.log(JSON.stringify(r));
