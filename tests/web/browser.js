// Headless chromium driven over the DevTools protocol on a pipe, what the page tests ask of a
// browser (Firefox gives the same in firefox.js), and the picture helpers they need. Node's own
// modules only.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const chromiumFlags = [
  '--headless', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-first-run', '--disable-quic', '--autoplay-policy=user-gesture-required',
  '--hide-scrollbars', '--remote-debugging-pipe',
];

function findChromium() {
  for (const name of ['/usr/bin/chromium-headless-shell', '/usr/bin/chromium'])
    if (fs.existsSync(name)) return name;
  return null;
}

class Browser {
  // `size`: the show's picture, { width, height }, which the window and every tab take.
  constructor(executable, size, extraFlags = []) {
    this.size = size;
    this.profile = fs.mkdtempSync(path.join(os.tmpdir(), 'web-test-profile-'));
    const windowSize = `--window-size=${size.width},${size.height}`;
    this.process = spawn(executable, [...chromiumFlags, windowSize, ...extraFlags, `--user-data-dir=${this.profile}`,
                                      'about:blank'],
                         { stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe'], detached: true });
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    let buffered = '';
    this.process.stdio[4].on('data', (chunk) => {
      buffered += chunk.toString('utf8');
      let end;
      while ((end = buffered.indexOf('\0')) >= 0) {
        const message = JSON.parse(buffered.slice(0, end));
        buffered = buffered.slice(end + 1);
        this.dispatch(message);
      }
    });
    this.exited = new Promise((resolve) => this.process.on('exit', resolve));
  }

  dispatch(message) {
    if (message.id && this.pending.has(message.id)) {
      const { resolve, reject, method } = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (message.error) reject(new Error(`${method}: ${message.error.message}`));
      else resolve(message.result);
    } else if (message.method) {
      for (const listener of this.listeners) listener(message);
    }
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = JSON.stringify({ id, method, params, sessionId });
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.process.stdio[3].write(message + '\0');
    });
  }

  // The browser's name and version; null when it did not start within the time given.
  async version(timeoutSeconds = 30) {
    const started = await Promise.race([this.send('Browser.getVersion'), this.exited.then(() => null),
                                        delay(timeoutSeconds * 1000).then(() => null)]);
    return started && started.product;
  }

  // A fresh tab at the show's size in CSS pixels, its console errors, exceptions and warnings
  // collected. `prepare` (preload, answer) runs before anything is loaded in it.
  async openPage(prepare = async () => {}) {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId);
    for (const domain of ['Page', 'Runtime', 'Log']) await page.send(`${domain}.enable`);
    await page.send('Emulation.setDeviceMetricsOverride',
                    { ...this.size, deviceScaleFactor: 1, mobile: false });
    await prepare(page);
    return page;
  }

  async close() {
    if (this.process.exitCode === null) {
      try { await Promise.race([this.send('Browser.close'), delay(3000)]); } catch (e) { /* gone */ }
      if (this.process.exitCode === null) this.process.kill('SIGKILL');
    }
    await this.exited;
    // Its helper processes share its process group; none may outlive the test.
    try { process.kill(-this.process.pid, 'SIGKILL'); } catch (e) { /* all gone already */ }
    for (let attempt = 0; ; ++attempt) {
      try {
        fs.rmSync(this.profile, { recursive: true, force: true });
        break;
      } catch (error) {
        if (attempt === 20) throw error;
        await delay(250);  // a helper may still be writing its last file
      }
    }
  }
}

// What a page of either browser does alike.
class PageBase {
  constructor() {
    this.errors = [];
    this.warnings = [];
  }

  async waitFor(expression, timeoutSeconds, what) {
    const deadline = Date.now() + timeoutSeconds * 1000;
    for (;;) {
      // While a document loads, its body may not be there yet.
      const value = await this.evaluate(expression).catch(() => undefined);
      if (value) return value;
      if (Date.now() > deadline) throw new Error(`timed out waiting for ${what || expression}`);
      await delay(100);
    }
  }
}

// The keys the tests press: key, code, key code.
const keys = { Escape: ['Escape', 'Escape', 27], a: ['a', 'KeyA', 65] };

class Page extends PageBase {
  constructor(browser, sessionId) {
    super();
    this.browser = browser;
    this.sessionId = sessionId;
    this.answers = [];
    browser.listeners.push((message) => {
      if (message.sessionId !== sessionId) return;
      const p = message.params;
      if (message.method === 'Runtime.exceptionThrown')
        this.errors.push(p.exceptionDetails.exception?.description || p.exceptionDetails.text);
      else if (message.method === 'Runtime.consoleAPICalled' && ['error', 'warning'].includes(p.type))
        (p.type === 'error' ? this.errors : this.warnings).push(p.args.map((a) => a.value ?? a.description).join(' '));
      else if (message.method === 'Log.entryAdded' && ['error', 'warning'].includes(p.entry.level))
        (p.entry.level === 'error' ? this.errors : this.warnings).push(`${p.entry.text} ${p.entry.url || ''}`);
      else if (message.method === 'Fetch.requestPaused')
        this.answerRequest(p);
    });
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  // A script that runs in every document of this tab before the document's own.
  async preload(source) { await this.send('Page.addScriptToEvaluateOnNewDocument', { source }); }

  // Requests for the file `name` are answered with `response` ({ status, body }), not the server's.
  async answer(name, response) {
    this.answers.push({ name, response });
    await this.send('Fetch.enable', { patterns: this.answers.map((a) => ({ urlPattern: `*/${a.name}` })) });
  }

  answerRequest({ requestId, request }) {
    const { response } = this.answers.find((a) => new URL(request.url).pathname.endsWith(`/${a.name}`));
    this.send('Fetch.fulfillRequest', { requestId, responseCode: response.status,
                                        body: response.body.toString('base64') });
  }

  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate',
                                                         { expression, returnByValue: true });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.text}`);
    return result.value;
  }

  async navigate(url) { await this.send('Page.navigate', { url }); }

  async click(x = 800, y = 450) {
    for (const type of ['mousePressed', 'mouseReleased'])
      await this.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', clickCount: 1 });
  }

  // `type`: 'keyDown' or 'keyUp'; `key`: a name of `keys`.
  async key(type, key) {
    const [name, code, keyCode] = keys[key];
    await this.send('Input.dispatchKeyEvent', { type, key: name, code, windowsVirtualKeyCode: keyCode,
                                                nativeVirtualKeyCode: keyCode });
  }

  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot',
                                     { format: 'png', clip: { x: 0, y: 0, ...this.browser.size, scale: 1 } });
    return decodePng(Buffer.from(data, 'base64'));
  }

  async close() { await this.browser.send('Target.closeTarget', { targetId: await this.targetId() }); }
  async targetId() { return (await this.send('Target.getTargetInfo')).targetInfo.targetId; }
}

function delay(ms) { return new Promise((resolve) => setTimeout(resolve, ms)); }

// 8-bit RGB or RGBA, not interlaced: what the browsers' screenshots are.
function decodePng(png) {
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const idat = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0 || ![2, 6].includes(body[9])) throw new Error('unexpected PNG layout');
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const upLeft = y > 0 && x >= channels ? pixels[(y - 1) * stride + x - channels] : 0;
      let predictor = 0;
      if (filter === 1) predictor = left;
      else if (filter === 2) predictor = up;
      else if (filter === 3) predictor = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        predictor = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      pixels[y * stride + x] = (line[x] + predictor) & 0xff;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i)
    for (let c = 0; c < 3; ++c) rgb[i * 3 + c] = pixels[i * channels + c];
  return { width, height, rgb };
}

function readPpm(file) {
  const bytes = fs.readFileSync(file);
  const header = bytes.toString('latin1', 0, 64).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  if (!header) throw new Error(`${file}: not a binary PPM`);
  const width = Number(header[1]), height = Number(header[2]);
  return { width, height, rgb: bytes.subarray(header[0].length, header[0].length + width * height * 3) };
}

function flipped(image) {
  const stride = image.width * 3;
  const rgb = Buffer.alloc(image.rgb.length);
  for (let y = 0; y < image.height; ++y)
    image.rgb.copy(rgb, (image.height - 1 - y) * stride, y * stride, (y + 1) * stride);
  return { ...image, rgb };
}

// Mean colours of 20x20 blocks: a wrong scene, a missing picture or an upside-down frame moves
// whole blocks far, where rasteriser rounding moves a few edge pixels a little.
function blockDifference(a, b) {
  if (a.width !== b.width || a.height !== b.height) throw new Error('frames differ in size');
  const block = 20;
  const differences = [];
  for (let by = 0; by < a.height; by += block) {
    for (let bx = 0; bx < a.width; bx += block) {
      let total = 0;
      for (let c = 0; c < 3; ++c) {
        let sumA = 0, sumB = 0;
        for (let y = by; y < by + block; ++y)
          for (let x = bx; x < bx + block; ++x) {
            sumA += a.rgb[(y * a.width + x) * 3 + c];
            sumB += b.rgb[(y * b.width + x) * 3 + c];
          }
        total += Math.abs(sumA - sumB) / (block * block);
      }
      differences.push(total / 3);
    }
  }
  differences.sort((x, y) => x - y);
  const mean = differences.reduce((s, d) => s + d, 0) / differences.length;
  return { mean, worst: differences[differences.length - 1],
           p99: differences[Math.floor(differences.length * 0.99)] };
}

module.exports = { Browser, PageBase, findChromium, delay, decodePng, readPpm, flipped, blockDifference };
