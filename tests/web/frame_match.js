// When two frames of the show are the same picture, and which frames of the show are compared:
// shared by the browser page's test and the Windows build's check under Wine.
'use strict';

// Block-mean differences (0..255) the frames may show and still be the same picture.
// Measured here: at most 0.3 and 6 between the page and the native show, at least 1.7 and 50 for
// an upside-down frame, another phase's or one without its picture.
const sameMean = 1;
const sameWorst = 20;

function samePicture(difference) {
  return difference.mean <= sameMean && difference.worst <= sameWorst;
}

// One frame of every part of the show at the second its checks sample (readShowFacts of
// show_facts.js): the clock starts a second before, at `from`, then steps 1/60 s per frame up to `at`.
// The picture a textured part draws is there to be sure the tolerance sees it missing.
function phaseCases(facts) {
  return facts.parts.map((part) => ({ name: part.name, from: part.sample - 1, at: part.sample,
                                      picture: part.picture }));
}

module.exports = { samePicture, phaseCases };
