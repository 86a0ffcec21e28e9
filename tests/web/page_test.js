// The browser page in headless chromium (SwiftShader WebGL2): it loads without console errors,
// starts with its tune only on a click, ends on Esc and plays again, draws every phase as the
// native show does at the same show second and frame count, and says so when WebGL2 is missing or
// any of its files is missing or damaged. Usage: node page_test.js PAGE_DIR NATIVE_FRAMES_TOOL SCREENS_DIR
'use strict';
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const readline = require('readline');
const { Browser, findChromium, delay, readPpm, flipped, blockDifference } = require('./browser');
const { samePicture, phaseCases } = require('./frame_match');

const [pageDir, nativeFramesTool, screensDir] = process.argv.slice(2);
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

function expectNoErrors(page) {
  if (page.errors.length) throw new Error(`console errors: ${page.errors.join(' | ')}`);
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

  await page.key('keyDown', 'Escape', 'Escape', 27);
  await page.waitFor(`${state} === 'ended'`, 30, 'Esc to end the show');
  await page.key('keyUp', 'Escape', 'Escape', 27);
  const ended = await page.evaluate(messageShown);
  if (ended !== 'The show has ended.') throw new Error(`end message: "${ended}"`);
  if (await page.evaluate('demoPage.tuneTime()') !== null) throw new Error('the tune plays on after the end');

  await page.evaluate("document.getElementById('again').click()");
  await page.waitFor(`${state} === 'playing'`, 30, 'play again to restart the show');
  await page.waitFor('demoPage.tuneTime() > 0.2', 30, 'the tune to play again');
  await page.key('keyDown', 'Escape', 'Escape', 27);
  await page.waitFor(`${state} === 'ended'`, 30, 'Esc to end the second show');
  await page.key('keyUp', 'Escape', 'Escape', 27);
  expectNoErrors(page);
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
  const native = phaseCases.map((c) => nativeFrame(c));
  const failures = [];
  for (const [i, c] of phaseCases.entries()) {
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
  const page = await browser.openPage(async (p) => {
    await p.send('Page.addScriptToEvaluateOnNewDocument', { source: `
      const realGetContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : realGetContext.call(this, kind, ...rest);
      };` });
  });
  await page.navigate(base);
  await page.waitFor(`${state} === 'no-webgl2'`, 30, 'the no-WebGL2 state');
  const text = await page.evaluate(messageShown);
  if (!/needs WebGL 2/.test(text)) throw new Error(`no-WebGL2 message: "${text}"`);
  await page.close();
}

// Every file the page fetches, missing on the host or arriving damaged: the page names it within
// seconds and offers no start, whichever emscripten built it.
const loadingFailures = [
  { file: 'index.data', fault: 'missing', says: /file is missing on the web host: index\.data\./ },
  { file: 'index.wasm', fault: 'missing', says: /missing on the web host: index\.wasm\./ },
  { file: 'index.js', fault: 'missing', says: /missing on the web host: index\.js\./ },
  { file: 'Quil-5sTune.mp3', fault: 'missing', says: /missing on the web host: Quil-5sTune\.mp3\./ },
  { file: 'files.json', fault: 'missing', says: /missing on the web host: files\.json\./ },
  { file: 'index.data', fault: 'cut', says: /index\.data arrived damaged \(\d+ of \d+ bytes\)/ },
  { file: 'Quil-5sTune.mp3', fault: 'cut', says: /Quil-5sTune\.mp3 arrived damaged/ },
  { file: 'index.wasm', fault: 'scrambled', says: /index\.wasm arrived damaged/ },
];

function faultyResponse(c) {
  if (c.fault === 'missing') return { responseCode: 404, body: '' };
  const bytes = fs.readFileSync(path.join(pageDir, c.file));
  const body = c.fault === 'cut' ? bytes.subarray(0, bytes.length >> 1) : Buffer.from(bytes).reverse();
  return { responseCode: 200, body: body.toString('base64') };
}

async function expectFailure(page, says, what) {
  await page.waitFor(`${state} === 'failed'`, 15, `the page to say ${what}`);
  const text = await page.evaluate(messageShown);
  if (!says.test(text)) throw new Error(`${what}: "${text}"`);
  if (!await page.evaluate("document.getElementById('again').hidden")) throw new Error(`${what}: it offers to play`);
  await page.click();
  await page.key('keyDown', 'a', 'KeyA', 65);
  await delay(1000);
  if (await page.evaluate(state) !== 'failed' || await page.evaluate(messageShown) !== text)
    throw new Error(`${what}: a click or key still starts something`);
}

async function loadingFailureMessages(browser, base) {
  const failures = [];
  for (const c of loadingFailures) {
    const what = `${c.file} ${c.fault}`;
    const page = await browser.openPage(async (p) => {
      p.handlers.push((message) => {
        if (message.method === 'Fetch.requestPaused')
          p.send('Fetch.fulfillRequest', { requestId: message.params.requestId, ...faultyResponse(c) });
      });
      await p.send('Fetch.enable', { patterns: [{ urlPattern: `*/${c.file}` }] });
    });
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

async function main() {
  const executable = findChromium();
  if (!executable) {
    console.log('SKIPPED: no chromium found (tools/install-deps.sh web installs chromium-headless-shell)');
    return skipStatus;
  }
  fs.mkdirSync(screensDir, { recursive: true });
  const { server, address } = startServer();
  const browser = new Browser(executable);
  // Stopped from outside (a time-out, Ctrl+C): the browser and the server go too.
  for (const [signal, status] of [['SIGTERM', 143], ['SIGINT', 130]])
    process.once(signal, () => { browser.close().finally(() => { server.kill(); process.exit(status); }); });
  let failed = 0;
  try {
    const started = await Promise.race([browser.send('Browser.getVersion'), browser.exited.then(() => null),
                                        delay(30000).then(() => null)]);
    if (!started) {
      console.log(`SKIPPED: ${executable} could not start`);
      return skipStatus;
    }
    console.log(`${started.product}`);
    const base = await address;
    const cases = [['the page loads, plays with its tune after a click, ends on Esc and plays again',
                    loadsPlaysEndsAndReplays],
                   ['every phase draws what the native show draws', phasesMatchTheNativeShow],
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
