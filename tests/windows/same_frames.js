// The Windows build's frames under Wine against the native show's, with the browser page test's
// tolerance and phases (tests/web/frame_match.js), the phases as the show's tools/show_parts gives them.
//   node same_frames.js SHOW_PARTS --cases   the phases to take: "NAME FROM AT" per line
//   node same_frames.js SHOW_PARTS LIST      compares the frames LIST names: NAME, NATIVE.ppm and WINE.ppm
//                                            per line, tab-separated, one for every phase; status 1 where
//                                            any differ
'use strict';
const fs = require('fs');
const { readPpm, flipped, blockDifference } = require('../web/browser');
const { samePicture, phaseCases: casesOf } = require('../web/frame_match');
const { readShowFacts } = require('../web/show_facts');

const phaseCases = casesOf(readShowFacts(process.argv[2]));
if (process.argv[3] === '--cases') {
  for (const c of phaseCases) console.log(`${c.name} ${c.from} ${c.at}`);
  process.exit(0);
}

const frames = fs.readFileSync(process.argv[3], 'utf8').trim().split('\n').map((line) => {
  const [name, native, wine] = line.split('\t');
  return { name, native: readPpm(native), wine: readPpm(wine) };
});
if (frames.length !== phaseCases.length) {
  console.log(`same_frames: ${frames.length} frames for ${phaseCases.length} phases`);
  process.exit(1);
}
const failures = [];
for (const [i, f] of frames.entries()) {
  const same = blockDifference(f.wine, f.native);
  // The tolerance must still tell these apart, or the comparison proves nothing.
  const wrong = [['upside down', blockDifference(f.wine, flipped(f.native))],
                 ['the next phase', blockDifference(f.wine, frames[(i + 1) % frames.length].native)]];
  console.log(`  ${f.name}: same ${same.mean.toFixed(2)}/${same.worst.toFixed(1)}, ` +
              wrong.map(([what, d]) => `${what} ${d.mean.toFixed(2)}/${d.worst.toFixed(1)}`).join(', ') +
              ' (mean/worst block)');
  if (!samePicture(same)) failures.push(`${f.name}: the frame under Wine differs from the native one`);
  for (const [what, d] of wrong)
    if (samePicture(d)) failures.push(`${f.name}: the tolerance cannot tell the frame from ${what}`);
}
if (failures.length) {
  console.log(`same_frames: ${failures.join('; ')}`);
  process.exit(1);
}
console.log('Every phase under Wine draws what the native show draws');
