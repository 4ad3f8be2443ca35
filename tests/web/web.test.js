// The browser build against the native one: the simulator's logs, whole deals played in Debian's
// headless chromium by taps and clicks at the controls' positions, the totals after a reload, and a
// picture of the page against the desktop's offscreen screenshot of the same moment.
// Run by tests/web/run.sh, which builds everything and sets:
//   GOSTOP_WEB_BUILD   the browser build's folder (obj/gostop-sim.js, site/)
//   GOSTOP_NATIVE      the native build's folder (gostop-sim, gostop)
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { spawnSync, spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const webBuild = process.env.GOSTOP_WEB_BUILD;
const native = process.env.GOSTOP_NATIVE;
assert.ok(webBuild && native, 'GOSTOP_WEB_BUILD and GOSTOP_NATIVE must be set (tests/web/run.sh sets them)');

function tempDir() { return fs.mkdtempSync(path.join(os.tmpdir(), 'gostop-web-test-')); }
// The summary without the lines that depend on the machine's speed.
const steady = (text) => text.split('\n').filter((l) => !/^(wall seconds|deals per second):/.test(l))
  .map((l) => l.replace(/, [0-9]+ events per second/, '')).join('\n');

function runSim(command, args) {
  const dir = tempDir();
  const log = path.join(dir, 'log.jsonl');
  const data = path.join(dir, 'data');
  fs.mkdirSync(data);
  const r = spawnSync(command[0], [...command.slice(1), ...args, '--data-dir', data, '--log', log], { encoding: 'utf8' });
  const out = { code: r.status, summary: steady(r.stdout), err: r.stderr, log: fs.existsSync(log) ? fs.readFileSync(log) : null,
    settings: fs.existsSync(path.join(data, 'settings.json')) ? fs.readFileSync(path.join(data, 'settings.json'), 'utf8') : null };
  fs.rmSync(dir, { recursive: true, force: true });
  return out;
}

test('the browser-built simulator plays the same deals as the native one', () => {
  const browserSim = ['node', '--no-experimental-fetch', path.join(webBuild, 'obj', 'gostop-sim.js')];
  const nativeSim = [path.join(native, 'gostop-sim')];
  const cases = [
    ['--deals', '40', '--seed', '1', '--frame', '1242x2208', '--fast'],
    ['--deals', '40', '--seed', '42', '--frame', '750x1334', '--fast'],
    ['--deals', '40', '--seed', '2027', '--frame', '1536x2048', '--fast'],
    ['--deals', '6', '--seed', '7', '--frame', '414x736'],
    ['--deals', '6', '--seed', '99', '--frame', '621x1104'],
    // Random touches, time steps, background switches and relaunches: the same run of the same seed.
    ['--monkey', '20000', '--seed', '5'],
    ['--monkey', '20000', '--seed', '31', '--frame', '750x1334'],
  ];
  for (const args of cases) {
    const a = runSim(nativeSim, args), b = runSim(browserSim, args);
    const what = args.join(' ');
    assert.ok(a.log && a.log.length > 0, 'the native simulator wrote no log for ' + what);
    assert.ok(b.log && b.log.equals(a.log), 'the logs differ for ' + what);
    assert.strictEqual(b.summary, a.summary, 'summary of ' + what);
    assert.strictEqual(b.code, a.code, 'exit code of ' + what);
    assert.strictEqual(b.settings, a.settings, 'settings file after ' + what);
  }
  // ./web.sh --sim, as a person runs it: the same output on both streams.
  {
    const args = ['--deals', '5', '--seed', '13', '--frame', '750x1334', '--fast'];
    const a = runSim(nativeSim, args);
    const b = runSim([path.join(__dirname, '..', '..', 'web.sh'), '--sim'], args);
    assert.ok(b.log && b.log.equals(a.log), 'web.sh --sim: the logs differ');
    assert.strictEqual(b.summary, a.summary);
    assert.strictEqual(b.err, a.err);
    assert.strictEqual(b.code, a.code);
  }
  // Bad arguments and the help: the same words and exit codes.
  for (const args of [['--deals', 'x'], ['--help'], ['--frame', '0x0']]) {
    const a = spawnSync(nativeSim[0], args, { encoding: 'utf8' });
    const b = spawnSync(browserSim[0], [...browserSim.slice(1), ...args], { encoding: 'utf8' });
    assert.strictEqual(b.status, a.status, 'exit code of ' + args.join(' '));
    assert.strictEqual(b.stdout, a.stdout);
    assert.strictEqual(b.stderr, a.stderr);
  }
});

// --- the page in chromium --------------------------------------------------------------------------

let server, base, browser;
test.before(async () => {
  server = spawn('node', [path.join(__dirname, '..', '..', 'tools', 'web', 'serve.js'), path.join(webBuild, 'site'), '0'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  base = await new Promise((resolve, reject) => {
    server.stdout.on('data', (d) => { const m = /http:\/\/[0-9.:]+\//.exec(String(d)); if (m) resolve(m[0]); });
    server.on('exit', () => reject(new Error('the server stopped')));
  });
  browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true,
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required', '--mute-audio'] });
});
test.after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
});

async function openPage(context, viewport, query) {
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  page.on('console', (m) => { if (m.type() === 'error') problems.push('console error: ' + m.text()); });
  page.on('requestfailed', (r) => problems.push('request failed: ' + r.url()));
  await page.setViewport(viewport);
  await page.goto(base + '?' + query);
  await page.waitForFunction('window.gostop && (window.gostop.ready || window.gostop.errors.length)', { timeout: 30000 });
  assert.deepStrictEqual(await page.evaluate(() => window.gostop.errors), []);
  return { page, problems };
}

// Plays from the title face to the result panel by tapping (or clicking) what the scripted player
// would, at the positions the page gives. Returns the totals the deal left.
async function playDeal(page, tapAt) {
  const deadline = Date.now() + 240000;
  let taps = 0;
  for (;;) {
    assert.ok(Date.now() < deadline, 'the deal did not end in time');
    const s = await page.evaluate(() => window.gostop.state());
    if (s.controls.playAgain && s.deals >= 1) return { score: s.score, deals: s.deals, taps };
    if (!s.busy && s.controls.next) {
      const [x, y] = s.page.next;
      await tapAt(x, y);
      taps++;
      // Wait for the table to take the tap before asking again.
      await page.waitForFunction((t) => window.gostop.state().time > t + 0.05, { timeout: 10000 }, s.time);
    } else {
      await new Promise((r) => setTimeout(r, 30));
    }
  }
}

async function wholeDealAndReload(viewport, tapper) {
  const context = await browser.createBrowserContext();
  try {
    const { page, problems } = await openPage(context, viewport, 'seed=5&speed=8&nosw=1');
    const first = await page.evaluate(() => window.gostop.state());
    assert.deepStrictEqual(first.score, [100000, 100000]);
    await page.waitForFunction(() => window.gostop.titleUp, { timeout: 20000 });
    const end = await playDeal(page, tapper(page));
    assert.ok(end.taps >= 5, 'a deal takes taps: ' + end.taps);
    assert.strictEqual(end.deals, 1);
    assert.notDeepStrictEqual(end.score, [100000, 100000], 'money moved');
    assert.strictEqual(end.score[0] + end.score[1], 200000, 'money is conserved');
    // Sounds play through Web Audio from the first tap on.
    const audio = await page.evaluate(() => window.gostop.audio());
    assert.strictEqual(audio.state, 'running');
    assert.ok(audio.decoded > 5 && audio.played > 5, 'sounds played: ' + JSON.stringify(audio));
    await page.evaluate(() => window.gostop.saved());
    await page.reload();
    await page.waitForFunction('window.gostop && window.gostop.ready', { timeout: 30000 });
    const again = await page.evaluate(() => window.gostop.state());
    assert.deepStrictEqual(again.score, end.score, 'the totals after a reload');
    assert.strictEqual(again.deals, 1);
    assert.deepStrictEqual(problems, []);
    assert.deepStrictEqual(await page.evaluate(() => window.gostop.notices), []);
  } finally {
    await context.close();
  }
}

test('on a phone, a whole deal by taps; the totals survive a reload', async () => {
  await wholeDealAndReload({ width: 414, height: 736, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    (page) => (x, y) => page.touchscreen.tap(x, y));
});

test('on a desktop, a whole deal by mouse clicks; the totals survive a reload', async () => {
  await wholeDealAndReload({ width: 1280, height: 800, deviceScaleFactor: 1 },
    (page) => (x, y) => page.mouse.click(x, y));
});

test('the frame is chosen once from the viewport; a resize only rescales the canvas', async () => {
  const context = await browser.createBrowserContext();
  try {
    const { page, problems } = await openPage(context, { width: 414, height: 736, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, 'nosw=1');
    // 414 × 736 CSS pixels: the 9:16 box is 414 × 736 → 1242 × 2208 device pixels.
    assert.deepStrictEqual(await page.evaluate(() => window.gostop.frame), [1242, 2208]);
    await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await page.waitForFunction(() => Math.abs(window.gostop.canvasRect()[3] - 600) < 1);
    assert.deepStrictEqual(await page.evaluate(() => window.gostop.frame), [1242, 2208]);
    const rect = await page.evaluate(() => window.gostop.canvasRect());
    assert.ok(Math.abs(rect[2] - 337.5) < 1 && Math.abs(rect[0] - 231.25) < 1, 'letterboxed: ' + rect);
    assert.deepStrictEqual(problems, []);
  } finally {
    await context.close();
  }
});

test('the browser language chooses the interface language', async () => {
  const context = await browser.createBrowserContext();
  try {
    for (const [tag, value] of [['zh-TW', 2], ['zh-HK', 2], ['zh-Hant', 2], ['zh-CN', 1], ['zh', 1], ['ja-JP', 3], ['ko', 4], ['fr', 0], ['en-US', 0]]) {
      const { page } = await openPage(context, { width: 360, height: 640, deviceScaleFactor: 1 }, 'nosw=1&at=0.1&lang=' + tag);
      assert.strictEqual((await page.evaluate(() => window.gostop.state())).language, value, tag);
      await page.close();
    }
  } finally {
    await context.close();
  }
});

test('a second tab says so and does not save', async () => {
  const context = await browser.createBrowserContext();
  try {
    const first = await openPage(context, { width: 360, height: 640, deviceScaleFactor: 1 }, 'nosw=1');
    const second = await openPage(context, { width: 360, height: 640, deviceScaleFactor: 1 }, 'nosw=1');
    assert.deepStrictEqual(await first.page.evaluate(() => window.gostop.notices), []);
    const notices = await second.page.evaluate(() => window.gostop.notices);
    assert.strictEqual(notices.length, 1);
    assert.match(notices[0], /another tab/);
  } finally {
    await context.close();
  }
});

test('storage refused: one console line, a notice, and play goes on in memory', async () => {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const lines = [];
    page.on('console', (m) => lines.push(m.type() + ': ' + m.text()));
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    // As in a private window that refuses storage: opening a database fails.
    await page.evaluateOnNewDocument(() => {
      IDBFactory.prototype.open = function () { throw new DOMException('refused', 'SecurityError'); };
    });
    await page.goto(base + '?nosw=1&speed=8&seed=3');
    await page.waitForFunction('window.gostop && (window.gostop.ready || window.gostop.errors.length)', { timeout: 30000 });
    assert.deepStrictEqual(await page.evaluate(() => window.gostop.errors), []);
    assert.strictEqual(lines.filter((l) => /refuses storage/.test(l)).length, 1, lines.join('\n'));
    const notices = await page.evaluate(() => window.gostop.notices);
    assert.strictEqual(notices.length, 1);
    assert.ok(await page.$eval('#notice', (n) => n.style.display === 'block' && n.textContent.length > 0));
    // The game plays on: the start button answers.
    await page.waitForFunction(() => window.gostop.titleUp, { timeout: 20000 });
    const s = await page.evaluate(() => window.gostop.state());
    await page.mouse.click(...s.page.start);
    await page.waitForFunction(() => window.gostop.state().controls.start === undefined, { timeout: 10000 });
    assert.deepStrictEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('a picture that fails to load, or no WebAssembly, gets a message on the page', async () => {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setRequestInterception(true);
    page.on('request', (r) => (/\/res\/card_s\./.test(r.url()) ? r.respond({ status: 404, body: 'gone' }) : r.continue()));
    await page.goto(base + '?nosw=1');
    await page.waitForFunction(() => window.gostop && window.gostop.errors.length > 0, { timeout: 30000 });
    assert.match(await page.$eval('#error', (e) => e.style.display + ' ' + e.textContent), /^block .*picture.*card_s/);
    await page.close();

    const old = await context.newPage();
    await old.evaluateOnNewDocument(() => { delete window.WebAssembly; });
    await old.goto(base + '?nosw=1');
    await old.waitForFunction(() => window.gostop && window.gostop.errors.length > 0, { timeout: 30000 });
    assert.match(await old.$eval('#error', (e) => e.textContent), /WebAssembly/);
  } finally {
    await context.close();
  }
});

test('once the title face is up the game is cached, and plays offline', async () => {
  const context = await browser.createBrowserContext();
  try {
    const { page, problems } = await openPage(context, { width: 414, height: 736, deviceScaleFactor: 2, isMobile: true, hasTouch: true }, '');
    const manifest = await page.evaluate(async () => (await fetch(document.querySelector('link[rel=manifest]').href)).json());
    assert.strictEqual(manifest.icons[0].sizes, '256x256');
    await page.waitForFunction(() => window.gostop.titleUp, { timeout: 20000 });
    await page.waitForFunction(async () => {
      const keys = await caches.keys();
      if (!keys.length) return false;
      const c = await caches.open(keys[0]);
      return !!(await c.match('gostop-web.wasm')) && !!(await c.match('res/ogg/start.ogg'));
    }, { timeout: 60000, polling: 500 });
    await page.setOfflineMode(true);
    await page.reload();
    await page.waitForFunction('window.gostop && (window.gostop.ready || window.gostop.errors.length)', { timeout: 30000 });
    assert.deepStrictEqual(await page.evaluate(() => window.gostop.errors), []);
    await page.waitForFunction(() => window.gostop.titleUp, { timeout: 20000 });
    await page.setOfflineMode(false);
    assert.deepStrictEqual(problems.filter((p) => !/request failed/.test(p)), []);
  } finally {
    await context.close();
  }
});

test('the wheel and the desktop\'s keys scroll the rules and work the controls', async () => {
  const context = await browser.createBrowserContext();
  try {
    const { page, problems } = await openPage(context, { width: 1280, height: 800, deviceScaleFactor: 1 }, 'nosw=1&speed=8');
    await page.waitForFunction(() => window.gostop.titleUp, { timeout: 20000 });
    let s = await page.evaluate(() => window.gostop.state());
    await page.mouse.click(...s.page.titleHelp);
    await page.waitForFunction(() => window.gostop.state().helpOffset !== undefined && !window.gostop.state().busy, { timeout: 10000 });
    const top = (await page.evaluate(() => window.gostop.state())).helpOffset;
    await page.mouse.move(640, 400);
    await page.mouse.wheel({ deltaY: 300 });
    await page.waitForFunction((t) => window.gostop.state().helpOffset !== t, { timeout: 5000 }, top);
    const wheeled = (await page.evaluate(() => window.gostop.state())).helpOffset;
    await page.keyboard.press('End');
    await page.waitForFunction((t) => window.gostop.state().helpOffset !== t, { timeout: 5000 }, wheeled);
    await page.keyboard.press('Home');
    await page.waitForFunction((t) => Math.abs(window.gostop.state().helpOffset - t) < 0.5, { timeout: 5000 }, top);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => window.gostop.state().helpOffset === undefined && window.gostop.state().controls.start, { timeout: 10000 });
    // Enter starts the deal on the title face; a digit then plays a hand card.
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.gostop.state().handPlayable, { timeout: 20000 });
    s = await page.evaluate(() => window.gostop.state());
    await page.keyboard.press('1');
    await page.waitForFunction(() => !window.gostop.state().handPlayable, { timeout: 5000 });
    assert.deepStrictEqual(problems, []);
  } finally {
    await context.close();
  }
});

test('the time the page is hidden does not pass in the game', async () => {
  const context = await browser.createBrowserContext();
  try {
    const { page, problems } = await openPage(context, { width: 360, height: 640, deviceScaleFactor: 1 }, 'nosw=1');
    await page.waitForFunction(() => window.gostop.state().time > 0.5);
    const setHidden = (h) => page.evaluate((hidden) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, h);
    await setHidden(true);
    const before = (await page.evaluate(() => window.gostop.state())).time;
    await new Promise((r) => setTimeout(r, 1500));
    const during = (await page.evaluate(() => window.gostop.state())).time;
    assert.ok(during - before < 0.1, 'the clock ran while hidden: ' + (during - before));
    await setHidden(false);
    await page.waitForFunction((t) => window.gostop.state().time > t + 0.2, {}, during);
    const after = (await page.evaluate(() => window.gostop.state())).time;
    // Shown again for a moment: well under the 1.5 s it was hidden.
    assert.ok(after - during < 1.0, 'the hidden time was handed over: ' + (after - during));
    assert.deepStrictEqual(problems, []);
  } finally {
    await context.close();
  }
});

// Mean absolute difference per channel (0..255) between two PNGs, computed in the page's canvas.
async function meanDifference(page, pngA, pngB) {
  return page.evaluate(async (a, b) => {
    const load = async (b64) => createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
    const [ia, ib] = await Promise.all([load(a), load(b)]);
    if (ia.width !== ib.width || ia.height !== ib.height) return { size: [ia.width, ia.height, ib.width, ib.height] };
    const pixels = (img) => {
      const c = new OffscreenCanvas(img.width, img.height);
      const x = c.getContext('2d');
      x.drawImage(img, 0, 0);
      return x.getImageData(0, 0, img.width, img.height).data;
    };
    const pa = pixels(ia), pb = pixels(ib);
    const sum = [0, 0, 0];
    for (let i = 0; i < pa.length; i += 4) for (let k = 0; k < 3; k++) sum[k] += Math.abs(pa[i + k] - pb[i + k]);
    const n = pa.length / 4;
    return { channels: sum.map((s) => s / n) };
  }, pngA.toString('base64'), pngB.toString('base64'));
}

test('a picture of the page matches the desktop\'s screenshot of the same moment', async () => {
  const context = await browser.createBrowserContext();
  try {
    for (const [frame, at, lang] of [['621x1104', 3, 'en'], ['414x736', 25, 'en'], ['621x1104', 40, 'en'],
      ['621x1104', 14, 'ja'], ['414x736', 40, 'zh-Hant'], ['1536x2048', 9, 'en']]) {
      const dir = tempDir();
      const shot = path.join(dir, 'desktop.png');
      const r = spawnSync(path.join(native, 'gostop'), ['--screenshot', shot, '--at', String(at), '--seed', '11', '--autoplay',
        '--size', frame, '--lang', lang, '--data-dir', dir], { encoding: 'utf8' });
      assert.strictEqual(r.status, 0, 'the desktop screenshot: ' + r.stderr);
      const [w, h] = frame.split('x').map(Number);
      const { page, problems } = await openPage(context, { width: w, height: h, deviceScaleFactor: 1 },
        `nosw=1&seed=11&autoplay=1&frame=${frame}&at=${at}&lang=${lang}`);
      await page.waitForFunction(() => window.gostop.still);
      const dataUrl = await page.evaluate(() => document.getElementById('game').toDataURL('image/png'));
      const pagePng = Buffer.from(dataUrl.split(',')[1], 'base64');
      const d = await meanDifference(page, pagePng, fs.readFileSync(shot));
      assert.ok(d.channels, 'sizes differ: ' + JSON.stringify(d.size));
      for (const c of d.channels) assert.ok(c <= 6, `${frame} at ${at}s: mean difference per channel ${d.channels.map((x) => x.toFixed(2))}`);
      assert.deepStrictEqual(problems, []);
      await page.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  } finally {
    await context.close();
  }
});
