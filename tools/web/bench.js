// Measures the page in Debian's headless chromium, served from 127.0.0.1, and prints one JSON object:
//   bytesEn, bytesJa   bytes over the wire (as sent, compressed) from navigation until the title face
//                      answers taps, a first visit (empty cache), English and Japanese pages
//   firstFrameMs       navigation start to the first frame drawn (median of `runs` first visits)
//   titleMs            navigation start to the title face answering taps (median)
//   frameCpuMs         {median, p99, max, frames}: CPU time of each frame (the game's update and the
//                      drawing on the canvas) over a whole autoplayed deal
// Usage: node tools/web/bench.js SITE-FOLDER [RUNS]   (puppeteer-core from tests/web/node_modules)
'use strict';
const path = require('path');
const { spawn } = require('child_process');
const puppeteer = require(path.join(__dirname, '..', '..', 'tests', 'web', 'node_modules', 'puppeteer-core'));

const site = process.argv[2];
const runs = +(process.argv[3] || 5);
const median = (a) => { const s = [...a].sort((x, y) => x - y); const n = s.length; return n ? (n % 2 ? s[(n - 1) / 2] : (s[n / 2 - 1] + s[n / 2]) / 2) : null; };
const quantile = (a, q) => { const s = [...a].sort((x, y) => x - y); return s.length ? s[Math.min(s.length - 1, Math.floor(q * s.length))] : null; };

(async () => {
  const server = spawn('node', [path.join(__dirname, 'serve.js'), site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const base = await new Promise((resolve) => server.stdout.on('data', (d) => {
    const m = /http:\/\/[0-9.:]+\//.exec(String(d)); if (m) resolve(m[0]);
  }));
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--mute-audio'] });
  const viewport = { width: 414, height: 736, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

  // A first visit: a fresh context, so nothing is cached.
  async function visit(query) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(viewport);
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    let bytes = 0;
    cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
    await page.goto(base + '?' + query);
    await page.waitForFunction(() => window.gostop && (window.gostop.titleUp || window.gostop.errors.length), { timeout: 60000, polling: 'raf' });
    const r = await page.evaluate(() => ({ first: window.gostop.firstFrame, title: window.gostop.titleAt, errors: window.gostop.errors }));
    const atTitle = bytes;
    await context.close();
    if (r.errors.length) throw new Error(r.errors.join('; '));
    return { bytes: atTitle, first: r.first, title: r.title };
  }

  const out = {};
  const en = [];
  for (let i = 0; i < runs; i++) en.push(await visit('nosw=1&lang=en'));
  out.bytesEn = median(en.map((v) => v.bytes));
  out.firstFrameMs = median(en.map((v) => v.first));
  out.titleMs = median(en.map((v) => v.title));
  out.bytesJa = (await visit('nosw=1&lang=ja')).bytes;

  // Frame CPU over a whole autoplayed deal (the clock four times as fast, to keep the run short).
  {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(viewport);
    await page.goto(base + '?nosw=1&lang=en&autoplay=1&seed=7&speed=4');
    await page.waitForFunction(() => window.gostop && window.gostop.titleUp, { timeout: 60000 });
    await page.evaluate(() => window.gostop.resetFrameCpu());
    await page.waitForFunction(() => { const s = window.gostop.state(); return s.deals >= 1 && s.controls.playAgain; },
      { timeout: 180000, polling: 200 });
    const f = await page.evaluate(() => window.gostop.frameCpu());
    out.frameCpuMs = { median: median(f), p99: quantile(f, 0.99), max: Math.max(...f), frames: f.length };
    await context.close();
  }
  await browser.close();
  server.kill();
  console.log(JSON.stringify(out));
})().catch((e) => { console.error('bench.js: ' + (e && e.stack || e)); process.exit(1); });
