// Slack waters and strongest streams of NOAA harmonic current stations from
// @neaps/tide-database and @neaps/tide-predictor, for the diamond report
// tests. Reads one JSON request on standard input, writes one answer:
//   {"stations":[id,...],"start":iso,"hours":h}
// -> {id: {"harmonic":bool, "slacks":[t...], "maxima":[[t, |rate|]...]}}
// Times in hours from start. The rate is the signed stream along the flood
// axis with the station's mean flow, on a 5-minute timeline; a slack is a
// zero crossing (interpolated), a maximum the largest |rate| between two
// slacks (a flood or an ebb).
import { stationsById } from '@neaps/tide-database';
import { createTidePredictor } from '@neaps/tide-predictor';

const input = await new Promise((resolve) => {
  let text = '';
  process.stdin.setEncoding('utf8');
  process.stdin.on('data', (c) => { text += c; });
  process.stdin.on('end', () => resolve(text));
});
const req = JSON.parse(input);
const start = new Date(req.start);
const end = new Date(start.getTime() + req.hours * 3600e3);

const answer = {};
for (const id of req.stations) {
  const st = stationsById.get(id) ?? null;
  if (!st || st.type === 'subordinate' || !st.harmonic_constituents?.length) {
    answer[id] = { harmonic: false, slacks: [], maxima: [] };
    continue;
  }
  const cs = st.harmonic_constituents.map((c) => ({ name: c.name, amplitude: c.amplitude, phase: c.phase, speed: c.speed }));
  const pred = createTidePredictor(cs, { offset: st.current?.mean_flow ?? 0 });
  const line = pred.getTimelinePrediction({ start, end, timeFidelity: 300 })
    .map((p) => [(p.time.getTime() - start.getTime()) / 3600e3, p.level]);
  const slacks = [];
  const maxima = [];
  let best = null;
  for (let i = 1; i < line.length; i++) {
    const [t0, r0] = line[i - 1];
    const [t1, r1] = line[i];
    if (best === null || Math.abs(r1) > Math.abs(best[1])) best = [t1, r1];
    if ((r0 < 0 && r1 >= 0) || (r0 > 0 && r1 <= 0)) {
      slacks.push(t0 + (t1 - t0) * (r0 / (r0 - r1)));
      if (slacks.length > 1 && best) maxima.push([best[0], Math.abs(best[1])]);
      best = null;
    }
  }
  answer[id] = { harmonic: true, slacks, maxima };
}
process.stdout.write(JSON.stringify(answer));
