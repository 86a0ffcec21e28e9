// Firefox driven over WebDriver BiDi (its remote debugging port, a WebSocket), with what the page
// tests ask of a browser as browser.js gives it for chromium. Firefox draws WebGL only on a display
// ($DISPLAY: the test's virtual screen) and plays sound only through an audio server: each browser
// gets a PulseAudio server of its own with a null output, started and stopped with it, and a fresh
// profile that keeps it off the network.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { PageBase, delay, decodePng } = require('./browser');
const { connectWebSocket } = require('./websocket');

function findFirefox() {
  for (const name of ['/usr/bin/firefox-esr', '/usr/bin/firefox'])
    if (fs.existsSync(name)) return name;
  return null;
}

function findPulseAudio() { return fs.existsSync('/usr/bin/pulseaudio') ? '/usr/bin/pulseaudio' : null; }

// Test machines have no network: no update, telemetry, study, safe-browsing list, remote setting,
// captive-portal or connectivity check may start, nor keep a start waiting. WebGL's warnings go
// to standard error (the window-dump switch), where the tests read them: WebDriver BiDi's log
// carries only the console's own messages and the page's errors.
const preferences = {
  'app.update.disabledForTesting': true,
  'app.update.auto': false,
  'app.normandy.enabled': false,
  'app.shield.optoutstudies.enabled': false,
  'browser.aboutwelcome.enabled': false,
  'browser.dom.window.dump.enabled': true,
  'browser.newtabpage.enabled': false,
  'browser.ping-centre.telemetry': false,
  'browser.safebrowsing.blockedURIs.enabled': false,
  'browser.safebrowsing.downloads.enabled': false,
  'browser.safebrowsing.malware.enabled': false,
  'browser.safebrowsing.phishing.enabled': false,
  'browser.search.update': false,
  'browser.sessionstore.resume_from_crash': false,
  'browser.shell.checkDefaultBrowser': false,
  'browser.startup.homepage_override.mstone': 'ignore',
  'browser.startup.page': 0,
  'browser.tabs.warnOnClose': false,
  'datareporting.healthreport.uploadEnabled': false,
  'datareporting.policy.dataSubmissionEnabled': false,
  'extensions.blocklist.enabled': false,
  'extensions.getAddons.cache.enabled': false,
  'extensions.update.enabled': false,
  'geo.provider.network.url': '',
  'media.gmp-manager.updateEnabled': false,
  'messaging-system.rsexperimentloader.enabled': false,
  'network.captive-portal-service.enabled': false,
  'network.connectivity-service.enabled': false,
  'network.dns.disablePrefetch': true,
  'network.http.speculative-parallel-limit': 0,
  'network.prefetch-next': false,
  'security.OCSP.enabled': 0,
  'services.settings.server': 'data:,',
  'toolkit.startup.max_resumed_crashes': -1,
  'toolkit.telemetry.enabled': false,
  'toolkit.telemetry.server': 'data:,',
};

function writeProfile(profile) {
  const lines = Object.entries(preferences)
    .map(([name, value]) => `user_pref(${JSON.stringify(name)}, ${JSON.stringify(value)});`);
  fs.writeFileSync(path.join(profile, 'user.js'), lines.join('\n') + '\n');
}

// A process in a process group of its own, so that it goes with everything it started.
function stopGroup(child) {
  try { process.kill(-child.pid, 'SIGKILL'); } catch (e) { /* all gone already */ }
}

// A sound server whose only output is a null sink, on a socket in `folder`.
async function startPulseAudio(executable, folder) {
  const socket = path.join(folder, 'socket');
  const server = spawn(executable, [
    '-n', '--daemonize=no', '--use-pid-file=no', '--system=no', '--exit-idle-time=-1',
    '--load=module-null-sink sink_name=silent',
    `--load=module-native-protocol-unix socket=${socket} auth-anonymous=1`,
  ], { stdio: 'ignore', detached: true, env: { ...process.env, HOME: folder, PULSE_RUNTIME_PATH: folder,
                                                 PULSE_STATE_PATH: folder } });
  const exited = new Promise((resolve) => server.on('exit', resolve));
  for (let waited = 0; !fs.existsSync(socket); waited += 50) {
    if (server.exitCode !== null || waited > 20000) return { server, exited, socket: null };
    await delay(50);
  }
  return { server, exited, socket };
}

class FirefoxBrowser {
  // `size`: the show's picture, { width, height }, which every tab's viewport takes.
  constructor(executable, size) {
    this.size = size;
    this.profile = fs.mkdtempSync(path.join(os.tmpdir(), 'web-test-firefox-'));
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.started = this.start(executable);
  }

  async start(executable) {
    const profile = path.join(this.profile, 'profile');
    const sound = path.join(this.profile, 'sound');
    fs.mkdirSync(profile);
    fs.mkdirSync(sound);
    writeProfile(profile);
    const pulseAudio = findPulseAudio();
    if (!pulseAudio) throw new Error('no PulseAudio found (tools/install-deps.sh web installs it)');
    this.sound = await startPulseAudio(pulseAudio, sound);
    if (!this.sound.socket) throw new Error('PulseAudio did not start');
    this.process = spawn(executable, ['--remote-debugging-port=0', '--profile', profile, '--no-remote',
                                      '--new-instance', 'about:blank'],
                         { stdio: ['ignore', 'ignore', 'pipe'], detached: true,
                           env: { ...process.env, PULSE_SERVER: `unix:${this.sound.socket}`,
                                  MOZ_CRASHREPORTER_DISABLE: '1',
                                  // a release build takes services.settings.server only with this
                                  MOZ_REMOTE_SETTINGS_DEVTOOLS: '1' } });
    this.exited = new Promise((resolve) => this.process.on('exit', resolve));
    const endpoint = new Promise((resolve) => {
      let lines = '';
      this.process.stderr.on('data', (chunk) => {
        lines += chunk.toString('utf8');
        let end;
        while ((end = lines.indexOf('\n')) >= 0) {
          const line = lines.slice(0, end);
          lines = lines.slice(end + 1);
          const listening = line.match(/WebDriver BiDi listening on (ws:\/\/\S+)/);
          if (listening) resolve(listening[1]);
          else if (/WebGL/.test(line))
            for (const listener of this.listeners) listener({ webglWarning: line });
        }
      });
      this.exited.then(() => resolve(null));
    });
    const url = await endpoint;
    if (!url) throw new Error(`${executable} ended at its start`);
    this.socket = await connectWebSocket(`${url}/session`);
    this.socket.on('message', (text) => this.dispatch(JSON.parse(text)));
    const { capabilities } = await this.send('session.new', { capabilities: {} });
    await this.send('session.subscribe', { events: ['log.entryAdded', 'network.beforeRequestSent'] });
    return `Firefox ${capabilities.browserVersion}`;
  }

  dispatch(message) {
    if (message.id && this.pending.has(message.id)) {
      const { resolve, reject, method } = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (message.type === 'error') reject(new Error(`${method}: ${message.error}: ${message.message}`));
      else resolve(message.result);
    } else if (message.method) {
      for (const listener of this.listeners) listener(message);
    }
  }

  send(method, params = {}) {
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.socket.send(JSON.stringify({ id, method, params }));
    });
  }

  // The browser's name and version; null when it did not start within the time given.
  async version(timeoutSeconds = 30) {
    return Promise.race([this.started.catch((error) => { console.log(error.message); return null; }),
                         delay(timeoutSeconds * 1000).then(() => null)]);
  }

  // A fresh tab, in front, with a viewport of the show's size in CSS pixels, its console errors,
  // exceptions and warnings collected, WebGL's among them. `prepare` (preload, answer) runs before
  // anything is loaded in it.
  async openPage(prepare = async () => {}) {
    const { context } = await this.send('browsingContext.create', { type: 'tab' });
    const page = new FirefoxPage(this, context);
    await this.send('browsingContext.setViewport', { context, viewport: this.size, devicePixelRatio: 1 });
    await prepare(page);
    return page;
  }

  async close() {
    await this.started.catch(() => {});
    if (this.process && this.process.exitCode === null) {
      try { await Promise.race([this.send('browser.close'), delay(3000)]); } catch (e) { /* gone */ }
      await Promise.race([this.exited, delay(5000)]);
    }
    // Its content processes share its process group; none may outlive the test.
    if (this.process) {
      stopGroup(this.process);
      await this.exited;
    }
    if (this.socket) this.socket.close();
    if (this.sound) {
      stopGroup(this.sound.server);
      await this.sound.exited;
    }
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

// A BiDi remote value as the plain value it stands for.
function plainValue(remote) {
  switch (remote.type) {
    case 'undefined': return undefined;
    case 'null': return null;
    case 'number': return typeof remote.value === 'number' ? remote.value : Number(remote.value);
    case 'array': return remote.value.map(plainValue);
    case 'object':
      return Object.fromEntries(remote.value.map(([key, value]) =>
        [typeof key === 'string' ? key : plainValue(key), plainValue(value)]));
    default: return remote.value;
  }
}

const keyValues = { Escape: '\uE00C', a: 'a' };

class FirefoxPage extends PageBase {
  constructor(browser, context) {
    super();
    this.browser = browser;
    this.context = context;
    this.answers = [];
    this.listener = (message) => {
      if (message.webglWarning) return this.warnings.push(message.webglWarning);
      const p = message.params;
      if (p.source?.context !== this.context && p.context !== this.context) return;
      if (message.method === 'log.entryAdded' && ['error', 'warn'].includes(p.level))
        (p.level === 'error' ? this.errors : this.warnings).push(`${p.text} ${p.source?.url || ''}`.trim());
      else if (message.method === 'network.beforeRequestSent' && p.isBlocked)
        this.answerRequest(p.request);
    };
    browser.listeners.push(this.listener);
  }

  async preload(source) {
    await this.browser.send('script.addPreloadScript', { functionDeclaration: `() => {${source}\n}`,
                                                         contexts: [this.context] });
  }

  async answer(name, response) {
    this.answers.push({ name, response });
    await this.browser.send('network.addIntercept', {
      phases: ['beforeRequestSent'], contexts: [this.context],
      urlPatterns: [{ type: 'pattern', pathname: `/${name}` }],
    });
  }

  answerRequest(request) {
    const { response } = this.answers.find((a) => new URL(request.url).pathname.endsWith(`/${a.name}`));
    this.browser.send('network.provideResponse', {
      request: request.request, statusCode: response.status,
      reasonPhrase: response.status === 200 ? 'OK' : 'Not Found',
      body: { type: 'base64', value: response.body.toString('base64') },
    });
  }

  async evaluate(expression) {
    const result = await this.browser.send('script.evaluate', {
      expression, target: { context: this.context }, awaitPromise: false, resultOwnership: 'none',
    });
    if (result.type === 'exception') throw new Error(`${expression}: ${result.exceptionDetails.text}`);
    return plainValue(result.result);
  }

  async navigate(url) {
    await this.browser.send('browsingContext.navigate', { context: this.context, url, wait: 'none' });
  }

  async click(x = 800, y = 450) {
    await this.browser.send('input.performActions', {
      context: this.context,
      actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
                  actions: [{ type: 'pointerMove', x, y }, { type: 'pointerDown', button: 0 },
                            { type: 'pointerUp', button: 0 }] }],
    });
  }

  // `type`: 'keyDown' or 'keyUp'; `key`: 'Escape' or 'a'.
  async key(type, key) {
    await this.browser.send('input.performActions', {
      context: this.context,
      actions: [{ type: 'key', id: 'keyboard', actions: [{ type, value: keyValues[key] }] }],
    });
  }

  async screenshot() {
    const { data } = await this.browser.send('browsingContext.captureScreenshot', {
      context: this.context, origin: 'viewport', clip: { type: 'box', x: 0, y: 0, ...this.browser.size },
    });
    return decodePng(Buffer.from(data, 'base64'));
  }

  async close() {
    this.browser.listeners.splice(this.browser.listeners.indexOf(this.listener), 1);
    await this.browser.send('browsingContext.close', { context: this.context });
  }
}

module.exports = { FirefoxBrowser, findFirefox };
