// The page's frame rate per phase in headless chromium (SwiftShader WebGL2) at 1600x900: as a
// visitor gets it (paced to 60, the browser calling at its 60 Hz refresh), paced with the browser's
// own limit off (it calls as often as it can, so the page's pacing alone decides what is drawn),
// and as fast as the browser lets it draw (clock stepped per frame, limit off).
// Usage: node web_bench.js PAGE_URL SHOW_PARTS SECONDS_PER_PHASE FROM...   Prints one JSON line per phase.
'use strict';
const { Browser, findChromium, delay } = require('../tests/web/browser');
const { readShowFacts } = require('../tests/web/show_facts');

const [url, showParts, measureSeconds, ...starts] = process.argv.slice(2);
const { size } = readShowFacts(showParts);

async function measure(browser, query) {
  const page = await browser.openPage();
  await page.navigate(`${url}?${query}`);
  await page.waitFor("document.body.dataset.state === 'ready'", 60, 'the page');
  await page.click();
  await page.waitFor("document.body.dataset.state === 'playing'", 60, 'the show');
  await delay(1000);  // past start-up and the first frames
  const before = await page.evaluate('[Module._framesDrawn(), performance.now()]');
  await delay(Number(measureSeconds) * 1000);
  const after = await page.evaluate('[Module._framesDrawn(), performance.now()]');
  await page.close();
  return (after[0] - before[0]) / ((after[1] - before[1]) / 1000);
}

async function main() {
  const paced = new Browser(findChromium(), size);
  const unlimited = new Browser(findChromium(), size, ['--disable-frame-rate-limit', '--disable-gpu-vsync']);
  // The browsers run in process groups of their own: stopped from outside, take them along.
  for (const [signal, status] of [['SIGTERM', 143], ['SIGINT', 130]])
    process.once(signal, () => {
      Promise.allSettled([paced.close(), unlimited.close()]).then(() => process.exit(status));
    });
  try {
    for (const from of starts) {
      const pacedFps = await measure(paced, `from=${from}`);
      const pacedUnlimitedFps = await measure(unlimited, `from=${from}`);
      const unpacedFps = await measure(unlimited, `from=${from}&fps=60`);
      console.log(JSON.stringify({ from: Number(from), pacedFps, pacedUnlimitedFps, unpacedFps }));
    }
  } finally {
    await paced.close();
    await unlimited.close();
  }
}

main().catch((error) => { console.log(error.stack); process.exit(1); });
