// The show's facts as its own tools/show_parts prints them from the tables the show is built with:
// { end, size: { width, height }, tune, font, parts: [{ name, first, end, sample, picture }] }, the
// picture undefined in the parts without one.
'use strict';
const { execFileSync } = require('child_process');

function readShowFacts(showParts) {
  const facts = { parts: [] };
  for (const line of execFileSync(showParts, { encoding: 'utf8' }).trim().split('\n')) {
    const [key, ...values] = line.split(' ');
    if (key === 'end') facts.end = Number(values[0]);
    else if (key === 'size') facts.size = { width: Number(values[0]), height: Number(values[1]) };
    else if (key === 'tune' || key === 'font') facts[key] = values[0];
    else if (key === 'part') {
      const [name, first, end, sample] = values;
      facts.parts.push({ name, first: Number(first), end: Number(end), sample: Number(sample) });
    } else if (key === 'picture') {
      facts.parts.find((part) => part.name === values[0]).picture = values[1];
    }
  }
  if (!facts.size || !facts.tune || !facts.parts.length) throw new Error(`${showParts} printed no show facts`);
  return facts;
}

module.exports = { readShowFacts };
