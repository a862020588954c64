// Reference values from @neaps/tide-predictor for the tide tests and the
// tide benchmark. Reads one JSON request on standard input and writes one
// JSON answer on standard output.
//   {"command":"astro","dates":[[year,dayOfYear],...],"members":[names]}
//   {"command":"curve","constituents":[{name,amplitude,phase}],"start":iso,"hours":h}
//   {"command":"extremes","constituents":[...],"start":iso,"hours":h}
//   {"command":"bench","constituents":[...],"start":iso,"days":n,"repeats":r}
import { astro, constituents, createTidePredictor } from '@neaps/tide-predictor';

const input = await new Promise((resolve) => {
  let text = '';
  process.stdin.setEncoding('utf8');
  process.stdin.on('data', (c) => { text += c; });
  process.stdin.on('end', () => resolve(text));
});
const req = JSON.parse(input);
const mod360 = (v) => ((v % 360) + 360) % 360;
const fundamentals = req.nodeCorrections ?? 'iho';

function astroAnswer() {
  return req.dates.map(([year, doy]) => {
    const a = astro(new Date(Date.UTC(year, 0, doy)));
    const members = {};
    for (const name of req.members) {
      const c = constituents[name];
      if (!c) continue;
      const corr = c.correction(a);
      members[name] = { v0: mod360(c.value(a)), f: corr.f, u: corr.u };
    }
    return { year, doy, s: mod360(a.s.value), h: mod360(a.h.value), p: mod360(a.p.value),
             N: mod360(a.N.value), p1: mod360(a.pp.value), members };
  });
}

function predictor() {
  return createTidePredictor(req.constituents, { nodeCorrections: fundamentals });
}

function span() {
  const start = new Date(req.start);
  const end = new Date(start.getTime() + req.hours * 3600e3);
  return { start, end };
}

let answer;
if (req.command === 'astro') {
  answer = astroAnswer();
} else if (req.command === 'curve') {
  const { start, end } = span();
  answer = predictor().getTimelinePrediction({ start, end, timeFidelity: 600 })
    .map((p) => [(p.time.getTime() - start.getTime()) / 3600e3, p.level]);
} else if (req.command === 'extremes') {
  const { start, end } = span();
  answer = predictor().getExtremesPrediction({ start, end })
    .map((e) => [(e.time.getTime() - start.getTime()) / 3600e3, e.level, e.high ? 1 : 0]);
} else if (req.command === 'bench') {
  const start = new Date(req.start);
  const end = new Date(start.getTime() + req.days * 86400e3 - 600e3);
  const p = predictor();
  let best = Infinity;
  let count = 0;
  for (let r = 0; r < (req.repeats ?? 5); ++r) {
    const t0 = process.hrtime.bigint();
    const levels = p.getTimelinePrediction({ start, end, timeFidelity: 600 });
    const t1 = process.hrtime.bigint();
    count = levels.length;
    best = Math.min(best, Number(t1 - t0) / 1e6);
  }
  answer = { points: count, bestMs: best };
} else {
  throw new Error(`unknown command ${req.command}`);
}
process.stdout.write(JSON.stringify(answer));
