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

// One frame of every phase: the clock starts at `from`, then steps 1/60 s per frame up to `at`.
// Each textured phase also names the picture it shows, to be sure the tolerance sees it missing.
const phaseCases = [
  { name: 'credits', from: 4, at: 5 },
  { name: 'greetings', from: 18, at: 19 },
  { name: 'cubes-stage-1', from: 30, at: 31, picture: 'ilovedis.png' },
  { name: 'cubes-stage-2', from: 45, at: 46, picture: 'ilovedis.png' },
  { name: 'cubes-stage-3', from: 60, at: 61, picture: 'ilovedis.png' },
  { name: 'lamp-scene', from: 80, at: 81, picture: 'amiga.png' },
];

module.exports = { samePicture, phaseCases };
