// The browser page in headless chromium (SwiftShader WebGL2) or in Firefox (Mesa's WebGL2 on a
// virtual screen): it loads without console errors or WebGL warnings, starts with its tune only on
// a click, ends on Esc and plays again, keeps the show's clock on the tune's, frees and rebuilds
// every GL object when it plays again and draws a replay as the first play, draws every phase as
// the native show does at the same show second and frame count, says so when WebGL2 is missing or
// any of its files is missing or damaged, and says that the show stopped when it fails mid-show.
// Usage: node page_test.js chromium|firefox PAGE_DIR NATIVE_FRAMES_TOOL SCREENS_DIR SHOW_PARTS_TOOL
'use strict';
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const readline = require('readline');
const { Browser, findChromium, delay, readPpm, flipped, blockDifference } = require('./browser');
const { FirefoxBrowser, findFirefox } = require('./firefox');
const { samePicture, phaseCases } = require('./frame_match');
const { readShowFacts } = require('./show_facts');

const [browserName, pageDir, nativeFramesTool, screensDir, showPartsTool] = process.argv.slice(2);
const show = readShowFacts(showPartsTool);
const phases = phaseCases(show);
const skipStatus = 77;

function startServer() {
  const server = spawn('/usr/bin/python3', [path.join(__dirname, '../../web/serve.py'), pageDir, '0'],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  const address = new Promise((resolve, reject) => {
    readline.createInterface({ input: server.stdout }).once('line', resolve);
    server.once('exit', () => reject(new Error('the page server did not start')));
  });
  return { server, address };
}

function writePpm(file, image) {
  fs.writeFileSync(file, Buffer.concat([Buffer.from(`P6\n${image.width} ${image.height}\n255\n`), image.rgb]));
}

// Errors, and WebGL's warnings: a draw the browser had to fix up or refused is a fault of the page.
function expectNoErrors(page) {
  if (page.errors.length) throw new Error(`console errors: ${page.errors.join(' | ')}`);
  const webgl = page.warnings.filter((warning) => /WebGL/i.test(warning));
  if (webgl.length) throw new Error(`${webgl.length} WebGL warnings: ${[...new Set(webgl)].join(' | ')}`);
}

const state = 'document.body.dataset.state';
const messageShown = "!document.getElementById('message').hidden && document.getElementById('message-text').textContent";

async function loadsPlaysEndsAndReplays(browser, base) {
  const page = await browser.openPage();
  await page.navigate(base);
  await page.waitFor(`${state} === 'ready'`, 30, 'the page to be ready');
  const invitation = await page.evaluate(messageShown);
  if (!/Click or press any key/.test(invitation)) throw new Error(`no start invitation: "${invitation}"`);

  await delay(1500);
  if (await page.evaluate('demoPage.tuneTime()') !== null) throw new Error('the tune plays before the first click');

  await page.click();
  await page.waitFor(`${state} === 'playing'`, 30, 'the show to start on the click');
  await page.waitFor('demoPage.tuneTime() > 0.2', 30, 'the tune to play after the click');

  await page.key('keyDown', 'Escape');
  await page.waitFor(`${state} === 'ended'`, 30, 'Esc to end the show');
  await page.key('keyUp', 'Escape');
  const ended = await page.evaluate(messageShown);
  if (ended !== 'The show has ended.') throw new Error(`end message: "${ended}"`);
  if (await page.evaluate('demoPage.tuneTime()') !== null) throw new Error('the tune plays on after the end');

  await page.evaluate("document.getElementById('again').click()");
  await page.waitFor(`${state} === 'playing'`, 30, 'play again to restart the show');
  await page.waitFor('demoPage.tuneTime() > 0.2', 30, 'the tune to play again');
  await page.key('keyDown', 'Escape');
  await page.waitFor(`${state} === 'ended'`, 30, 'Esc to end the second show');
  await page.key('keyUp', 'Escape');
  expectNoErrors(page);
  await page.close();
}

// Live WebGL objects, counted by wrapping the context's own create and delete calls.
const countGlObjects = `
  window.liveGlObjects = new Set();
  for (const kind of ['Buffer', 'Texture', 'Program', 'Shader', 'VertexArray', 'Framebuffer',
                      'Renderbuffer', 'Sampler', 'Query', 'TransformFeedback']) {
    const proto = WebGL2RenderingContext.prototype;
    const create = proto['create' + kind];
    const remove = proto['delete' + kind];
    proto['create' + kind] = function (...args) {
      const made = create.apply(this, args);
      if (made) liveGlObjects.add(made);
      return made;
    };
    proto['delete' + kind] = function (object) {
      liveGlObjects.delete(object);
      return remove.call(this, object);
    };
  }`;

// The same browser draws the same frame the same way: no block may differ at all (a text drawn
// with depth testing left on by the cube show moves one block by about 13).
function identicalFrames(a, b, what) {
  const d = blockDifference(a, b);
  console.log(`  ${what}: ${d.mean.toFixed(2)}/${d.worst.toFixed(1)} (mean/worst block)`);
  if (d.worst > 0) throw new Error(`${what}: the frames differ`);
}

async function replaysStartAfresh(browser, base) {
  const page = await browser.openPage((p) => p.preload(countGlObjects));
  // Greetings, drawn with blending and without depth testing, which the cube show changes.
  await page.navigate(`${base}?from=24&fps=60&pause=24.5`);
  await page.waitFor(`${state} === 'ready'`, 30, 'the page to be ready');
  const counts = [];
  const play = async (start) => {
    await start();
    await page.waitFor(`${state} === 'paused'`, 120, 'the paused frame');
    const playing = await page.evaluate('liveGlObjects.size');
    const frame = await page.screenshot();
    await page.evaluate('demoPage.stop()');
    await page.waitFor(`${state} === 'ended'`, 30, 'the show to end');
    counts.push({ playing, ended: await page.evaluate('liveGlObjects.size') });
    return frame;
  };
  const first = await play(() => page.click());
  await play(() => page.evaluate('demoPage.start(30, 60, 31)'));  // the cube show runs
  const replay = await play(() => page.evaluate('demoPage.start(24, 60, 24.5)'));
  await play(() => page.evaluate('demoPage.start(24, 60, 24.5)'));
  writePpm(path.join(screensDir, 'greetings-replay-page.ppm'), replay);
  console.log(`  live GL objects, playing/ended: ${counts.map((c) => `${c.playing}/${c.ended}`).join(', ')}`);
  const [once, last] = [counts[0], counts[counts.length - 1]];
  if (last.ended !== once.ended || last.playing !== once.playing)
    throw new Error(`three replays leave ${last.ended} GL objects (${last.playing} playing), one play ${once.ended} (${once.playing})`);
  if (once.ended >= once.playing) throw new Error('ending the show freed no GL object');
  identicalFrames(replay, first, 'a replay after the cube show against the first play, at 24.5 s');
  expectNoErrors(page);
  await page.close();
}

function median(values) { return [...values].sort((a, b) => a - b)[values.length >> 1]; }

// The show's clock and the tune's position, read together from a show second on, and the wall time
// since the click that started the show: the middle of nine readings, and the widest gap between
// the two clocks. Firefox's audio clock wobbles from one reading to the next: about one single
// reading in twenty strays past a frame, where the middle of nine does not.
async function clocksAt(page, second, startedAt) {
  await page.waitFor(`demoPage.showTime() >= ${second}`, second + 30, `the show at ${second} s`);
  const readings = [];
  for (let i = 0; i < 9; ++i) {
    const [show, tune, now] = await page.evaluate('[demoPage.showTime(), demoPage.tuneTime(), performance.now()]');
    if (tune === null) throw new Error(`no tune playing at ${second} s`);
    readings.push({ show, tune, wall: (now - startedAt) / 1000 });
    await delay(20);
  }
  return { ...readings[4], apart: median(readings.map((r) => r.show - r.tune)),
           widest: Math.max(...readings.map((r) => Math.abs(r.show - r.tune))),
           ahead: median(readings.map((r) => r.show - r.wall)) };
}

// Sound and pictures together: the show's clock within a frame of the tune's position, and both
// where the wall clock since the click says they should be (a tune started late, or at the wrong
// place, would hold the show back).
const wallSlack = 0.1;

async function clockFollowsTheTune(browser, base) {
  const page = await browser.openPage();
  const failures = [];
  for (const [from, second] of [[0, 5], [55, 60]]) {
    await page.navigate(`${base}?from=${from}`);
    await page.waitFor(`${state} === 'ready'`, 30, 'the page to be ready');
    for (const [run, start] of [['first play', () => page.click()],
                                ['replay', () => page.evaluate("document.getElementById('again').click()")]]) {
      await page.evaluate("window.clickedAt = null; addEventListener('click', () => { clickedAt ??= performance.now(); }, { capture: true, once: true })");
      await start();
      const { show, tune, wall, apart, widest, ahead } = await clocksAt(page, second, await page.evaluate('clickedAt'));
      console.log(`  ${run} at ${second} s: show ${show.toFixed(3)}, tune ${tune.toFixed(3)}, ` +
                  `${wall.toFixed(3)} s of wall time after the start; show - tune ${(apart * 1000).toFixed(1)} ms ` +
                  `(the middle of nine readings), ${(widest * 1000).toFixed(1)} ms apart at most`);
      if (Math.abs(apart) > 1 / 60)
        failures.push(`${run} at ${second} s: the show and the tune are ${Math.abs(apart).toFixed(3)} s apart`);
      if (Math.abs(ahead - from) > wallSlack)
        failures.push(`${run} at ${second} s: the show is at ${show.toFixed(3)} s after ${wall.toFixed(3)} s of wall time`);
      await page.evaluate('demoPage.stop()');
      await page.waitFor(`${state} === 'ended'`, 30, 'the show to end');
    }
  }
  expectNoErrors(page);
  await page.close();
  if (failures.length) throw new Error(failures.join('; '));
}

async function failureMidShowIsNamed(browser, base) {
  const page = await browser.openPage();
  await page.navigate(base);
  await page.waitFor(`${state} === 'ready'`, 30, 'the page to be ready');
  await page.click();
  await page.waitFor('demoPage.tuneTime() > 0.2', 30, 'the tune to play');
  await page.evaluate("WebGL2RenderingContext.prototype.drawArrays = () => { throw new Error('the graphics went away'); }");
  await page.waitFor(`${state} === 'stopped'`, 30, 'the stopped state');
  const text = await page.evaluate(messageShown);
  if (!/^The show stopped: [^\n]*the graphics went away/.test(text)) throw new Error(`stop message: "${text}"`);
  if (await page.evaluate('demoPage.tuneTime()') !== null) throw new Error('the tune plays on after the show stopped');
  await page.close();
}

async function pageFrame(browser, base, c) {
  const page = await browser.openPage();
  await page.navigate(`${base}?from=${c.from}&fps=60&pause=${c.at}`);
  await page.waitFor(`${state} === 'ready'`, 30, 'the page to be ready');
  await page.click();
  await page.waitFor(`${state} === 'paused'`, 300, `the frame at ${c.at} s`);
  const frame = await page.screenshot();
  expectNoErrors(page);
  await page.close();
  return frame;
}

function nativeFrame(c, leftOut) {
  const file = path.join(screensDir, `${c.name}-native${leftOut ? '-without-picture' : ''}.ppm`);
  execFileSync(nativeFramesTool, [String(c.from), String(c.at), file, ...(leftOut ? [leftOut] : [])],
               { stdio: 'inherit' });
  return readPpm(file);
}

async function phasesMatchTheNativeShow(browser, base) {
  const native = phases.map((c) => nativeFrame(c));
  const failures = [];
  for (const [i, c] of phases.entries()) {
    const frame = await pageFrame(browser, base, c);
    writePpm(path.join(screensDir, `${c.name}-page.ppm`), frame);
    const same = blockDifference(frame, native[i]);
    const upsideDown = blockDifference(frame, flipped(native[i]));
    const other = blockDifference(frame, native[(i + 1) % native.length]);
    const wrong = [['upside down', upsideDown], ['the next phase', other]];
    if (c.picture) wrong.push([`no ${c.picture}`, blockDifference(frame, nativeFrame(c, c.picture))]);
    console.log(`  ${c.name}: same ${same.mean.toFixed(2)}/${same.worst.toFixed(1)}, ` +
                wrong.map(([what, d]) => `${what} ${d.mean.toFixed(2)}/${d.worst.toFixed(1)}`).join(', ') +
                ' (mean/worst block)');
    if (!samePicture(same))
      failures.push(`${c.name}: the page's frame differs from the native one`);
    // The tolerance must still tell these apart, or the comparison above proves nothing.
    for (const [what, d] of wrong)
      if (samePicture(d))
        failures.push(`${c.name}: the tolerance cannot tell the frame from ${what}`);
  }
  if (failures.length) throw new Error(failures.join('; '));
}

async function noWebgl2Message(browser, base) {
  const page = await browser.openPage((p) => p.preload(`
    const realGetContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : realGetContext.call(this, kind, ...rest);
    };`));
  await page.navigate(base);
  await page.waitFor(`${state} === 'no-webgl2'`, 30, 'the no-WebGL2 state');
  const text = await page.evaluate(messageShown);
  if (!/needs WebGL 2/.test(text)) throw new Error(`no-WebGL2 message: "${text}"`);
  await page.close();
}

function literally(text) { return text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&'); }

// Every file the page fetches, missing on the host or arriving damaged: the page names it within
// seconds and offers no start, whichever emscripten built it.
const loadingFailures = [
  { file: 'index.data', fault: 'missing', says: /file is missing on the web host: index\.data\./ },
  { file: 'index.wasm', fault: 'missing', says: /missing on the web host: index\.wasm\./ },
  { file: 'index.js', fault: 'missing', says: /missing on the web host: index\.js\./ },
  { file: show.tune, fault: 'missing', says: new RegExp(`missing on the web host: ${literally(show.tune)}\\.`) },
  { file: 'files.json', fault: 'missing', says: /missing on the web host: files\.json\./ },
  { file: 'index.data', fault: 'cut', says: /index\.data arrived damaged \(\d+ of \d+ bytes\)/ },
  { file: show.tune, fault: 'cut', says: new RegExp(`${literally(show.tune)} arrived damaged`) },
  { file: 'index.wasm', fault: 'scrambled', says: /index\.wasm arrived damaged/ },
];

function faultyResponse(c) {
  if (c.fault === 'missing') return { status: 404, body: Buffer.alloc(0) };
  const bytes = fs.readFileSync(path.join(pageDir, c.file));
  return { status: 200, body: c.fault === 'cut' ? bytes.subarray(0, bytes.length >> 1) : Buffer.from(bytes).reverse() };
}

async function expectFailure(page, says, what) {
  await page.waitFor(`${state} === 'failed'`, 15, `the page to say ${what}`);
  const text = await page.evaluate(messageShown);
  if (!says.test(text)) throw new Error(`${what}: "${text}"`);
  if (!await page.evaluate("document.getElementById('again').hidden")) throw new Error(`${what}: it offers to play`);
  await page.click();
  await page.key('keyDown', 'a');
  await delay(1000);
  if (await page.evaluate(state) !== 'failed' || await page.evaluate(messageShown) !== text)
    throw new Error(`${what}: a click or key still starts something`);
}

async function loadingFailureMessages(browser, base) {
  const failures = [];
  for (const c of loadingFailures) {
    const what = `${c.file} ${c.fault}`;
    const page = await browser.openPage((p) => p.answer(c.file, faultyResponse(c)));
    try {
      await page.navigate(base);
      await expectFailure(page, c.says, what);
    } catch (error) {
      failures.push(error.message);
    }
    await page.close();
  }
  // Opened from the folder itself, without a web server.
  const page = await browser.openPage();
  try {
    await page.navigate(`file://${path.resolve(pageDir, 'index.html')}`);
    await expectFailure(page, /needs a web server/, 'opened as a file');
  } catch (error) {
    failures.push(error.message);
  }
  await page.close();
  if (failures.length) throw new Error(failures.join('; '));
}

const browsers = {
  chromium: { find: findChromium, package: 'chromium-headless-shell',
              open: (executable) => new Browser(executable, show.size) },
  firefox: { find: findFirefox, package: 'firefox-esr',
             open: (executable) => new FirefoxBrowser(executable, show.size) },
};

async function main() {
  const kind = browsers[browserName];
  if (!kind) throw new Error(`no browser named ${browserName}: chromium or firefox`);
  const executable = kind.find();
  if (!executable) {
    console.log(`SKIPPED: no ${browserName} found (tools/install-deps.sh web installs ${kind.package})`);
    return skipStatus;
  }
  fs.mkdirSync(screensDir, { recursive: true });
  const { server, address } = startServer();
  const browser = kind.open(executable);
  // Stopped from outside (a time-out, Ctrl+C): the browser and the server go too.
  for (const [signal, status] of [['SIGTERM', 143], ['SIGINT', 130]])
    process.once(signal, () => { browser.close().finally(() => { server.kill(); process.exit(status); }); });
  let failed = 0;
  try {
    const version = await browser.version();
    if (!version) {
      console.log(`SKIPPED: ${executable} could not start`);
      return skipStatus;
    }
    console.log(version);
    const base = await address;
    const cases = [['the page loads, plays with its tune after a click, ends on Esc and plays again',
                    loadsPlaysEndsAndReplays],
                   ['playing again frees and rebuilds every GL object and draws as the first play',
                    replaysStartAfresh],
                   ["the show's clock follows the tune's, first play and replay", clockFollowsTheTune],
                   ['every phase draws what the native show draws', phasesMatchTheNativeShow],
                   ['a failure mid-show stops the show and its tune and says so', failureMidShowIsNamed],
                   ['without WebGL2 the page says so', noWebgl2Message],
                   ['a page file missing or damaged: the page names it and offers no start', loadingFailureMessages]];
    const only = process.env.WEB_TEST_ONLY;
    for (const [name, run] of cases) {
      if (only && !name.includes(only)) continue;
      try {
        await run(browser, base);
        console.log(`ok - ${name}`);
      } catch (error) {
        ++failed;
        console.log(`not ok - ${name}: ${error.message}`);
      }
    }
  } finally {
    server.kill();
    await browser.close();
  }
  return failed ? 1 : 0;
}

main().then((status) => process.exit(status), (error) => { console.log(error.stack); process.exit(1); });
