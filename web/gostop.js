// The page around the game's WebAssembly build. Map: page parameters and language · the frame and
// the letterbox · loading (pictures, fonts, storage) · drawing calls for the backend · sounds ·
// input · the frame loop · the service worker · what the page shows its tests (window.gostop).
//
// Test-only page parameters: seed=N (a seeded deal, as the desktop's --seed), at=SECONDS (the virtual
// clock: the game runs whole frames up to that moment and then holds still, as the desktop's --at),
// autoplay=1 (the desktop's demo player), lang=CODE (in place of the browser's language),
// frame=WxH (in place of the frame chosen from the viewport), log=1 (the table's diagnostic lines on
// the console, as GOSTOP_LOG=1 on the desktop), speed=X (the game's clock runs X times
// as fast, 0.25 to 8, as the desktop's --speed).
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const $ = (id) => document.getElementById(id);
  const canvas = $('game');
  const ctx = canvas.getContext('2d', { alpha: false });
  // Pictures are scaled by taking the nearest pixel, as the desktop's renderer does, so that page and
  // desktop show the same pixels.
  const smooth = (c) => { c.imageSmoothingEnabled = false; };
  smooth(ctx);
  const page = { ready: false, titleUp: false, errors: [], notices: [] };
  window.gostop = page;

  function fail(message) {
    console.error('gostop: ' + message);
    page.errors.push(message);
    $('loading').style.display = 'none';
    const e = $('error');
    e.textContent = message;
    e.style.display = 'block';
  }
  function notice(message) {
    console.warn('gostop: ' + message);
    page.notices.push(message);
    const n = $('notice');
    n.textContent = n.textContent ? n.textContent + ' ' + message : message;
    n.style.display = 'block';
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('This browser cannot run the game: it has no WebAssembly.');
    return;
  }

  // --- language: as the game maps a device's language -------------------------------------------
  // The engine's platform languages: 0 English, 1 Chinese, 2 traditional Chinese, 9 Korean, 10 Japanese.
  function platformLanguage(tag) {
    const t = (tag || '').toLowerCase().replace(/_/g, '-');
    const parts = t.split('-');
    if (parts[0] === 'zh') {
      if (parts.includes('tw') || parts.includes('hk') || parts.includes('mo') || parts.includes('hant')) return 2;
      return 1;
    }
    if (parts[0] === 'ja') return 10;
    if (parts[0] === 'ko') return 9;
    return 0;
  }
  const languageTag = params.get('lang') || (navigator.languages && navigator.languages[0]) || navigator.language || 'en';
  const platformLang = platformLanguage(languageTag);
  // The table's "language" value and its pictures' suffix.
  const setting = { 0: 0, 1: 1, 2: 2, 10: 3, 9: 4 }[platformLang];
  const suffix = { 1: '_cn', 2: '_cnt', 3: '_jp' }[setting] || '';
  page.language = setting;

  // --- the frame: chosen once, the largest 9:16 box of the viewport at the device's pixels ---------
  function box() {
    const vw = window.innerWidth, vh = window.innerHeight;
    let w = vw, h = vw * 16 / 9;
    if (h > vh) { h = vh; w = vh * 9 / 16; }
    return { w, h, left: (vw - w) / 2, top: (vh - h) / 2 };
  }
  let frameW, frameH;
  const frameParam = /^(\d+)x(\d+)$/.exec(params.get('frame') || '');
  if (frameParam) {
    frameW = +frameParam[1]; frameH = +frameParam[2];
  } else {
    const b = box(), dpr = window.devicePixelRatio || 1;
    frameW = Math.round(b.w * dpr); frameH = Math.round(b.h * dpr);
    if (frameW > 1242 || frameH > 2208) {
      const s = Math.min(1242 / frameW, 2208 / frameH);
      frameW = Math.round(frameW * s); frameH = Math.round(frameH * s);
    }
  }
  frameW = Math.max(frameW, 90); frameH = Math.max(frameH, 160);
  canvas.width = frameW; canvas.height = frameH;
  page.frame = [frameW, frameH];
  // Later resizes and rotations only rescale the canvas, letterboxed; the table keeps its layout.
  function place() {
    const b = box();
    const s = Math.min(b.w / frameW, b.h / frameH);
    const w = frameW * s, h = frameH * s;
    canvas.style.width = w + 'px'; canvas.style.height = h + 'px';
    canvas.style.left = (window.innerWidth - w) / 2 + 'px';
    canvas.style.top = (window.innerHeight - h) / 2 + 'px';
  }
  place();
  window.addEventListener('resize', place);

  // --- the backend's drawing calls --------------------------------------------------------------
  const images = [];          // image number → ImageBitmap or canvas
  const pictureIds = new Map();  // picture file name → image number
  const tinted = new Map();   // tinted copies of a picture's rectangle
  function tintedCopy(image, sx, sy, sw, sh, r, g, b) {
    const key = image + ',' + sx + ',' + sy + ',' + sw + ',' + sh + ',' + r + ',' + g + ',' + b;
    let c = tinted.get(key);
    if (c) return c;
    const w = Math.max(1, Math.round(sw)), h = Math.max(1, Math.round(sh));
    c = document.createElement('canvas');
    c.width = w; c.height = h;
    const t = c.getContext('2d');
    t.drawImage(images[image], sx, sy, sw, sh, 0, 0, w, h);
    t.globalCompositeOperation = 'multiply';
    t.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
    t.fillRect(0, 0, w, h);
    t.globalCompositeOperation = 'destination-in';
    t.drawImage(images[image], sx, sy, sw, sh, 0, 0, w, h);
    if (tinted.size > 2000) tinted.clear();
    tinted.set(key, c);
    return c;
  }
  let commandsThisFrame = 0;
  const gs = {
    picture(name) { return pictureIds.has(name) ? pictureIds.get(name) : -1; },
    begin() {
      commandsThisFrame = 0;
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      smooth(ctx);
      ctx.globalAlpha = 1;
      ctx.fillStyle = '#000';
      ctx.fillRect(0, 0, frameW, frameH);
    },
    quad(image, sx, sy, sw, sh, x0, y0, x1, y1, x3, y3, r, g, b, a) {
      if (a <= 0 || sw <= 0 || sh <= 0) return;
      const ax = x1 - x0, ay = y1 - y0, cx = x0 - x3, cy = y0 - y3;
      if (Math.abs(ax * cy - ay * cx) < 1e-6) return;
      commandsThisFrame++;
      ctx.globalAlpha = a / 255;
      // Source rectangle → the parallelogram (top-left at x3, y3). The nearest source pixel of a
      // screen pixel is the desktop's: at a scale of exactly one half a pixel's centre maps onto the
      // border of two source pixels, where the desktop takes the second; a nudge of a hundredth of a
      // pixel makes the canvas take it too.
      const nudge = 0.01;
      ctx.setTransform(ax / sw, ay / sw, cx / sh, cy / sh, x3, y3);
      if (r === 255 && g === 255 && b === 255) ctx.drawImage(images[image], sx + nudge, sy + nudge, sw, sh, 0, 0, sw, sh);
      else ctx.drawImage(tintedCopy(image, sx, sy, sw, sh, r, g, b), nudge, nudge, sw, sh, 0, 0, sw, sh);
    },
    fill(x0, y0, x1, y1, x2, y2, x3, y3, r, g, b, a) {
      if (a <= 0) return;
      commandsThisFrame++;
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.fillStyle = 'rgba(' + r + ',' + g + ',' + b + ',' + a / 255 + ')';
      ctx.beginPath();
      ctx.moveTo(x0, y0); ctx.lineTo(x1, y1); ctx.lineTo(x2, y2); ctx.lineTo(x3, y3);
      ctx.closePath();
      ctx.fill();
    },
    gradient(x0, y0, x1, y1, x2, y2, x3, y3, ax, ay, bx, by, r0, g0, b0, a0, r1, g1, b1, a1) {
      commandsThisFrame++;
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      const grad = ctx.createLinearGradient(ax, ay, bx, by);
      grad.addColorStop(0, 'rgba(' + r0 + ',' + g0 + ',' + b0 + ',' + a0 / 255 + ')');
      grad.addColorStop(1, 'rgba(' + r1 + ',' + g1 + ',' + b1 + ',' + a1 / 255 + ')');
      ctx.fillStyle = grad;
      ctx.beginPath();
      ctx.moveTo(x0, y0); ctx.lineTo(x1, y1); ctx.lineTo(x2, y2); ctx.lineTo(x3, y3);
      ctx.closePath();
      ctx.fill();
    },
    clipPush(x, y, w, h) {
      ctx.save();
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.beginPath();
      ctx.rect(x, y, w, h);
      ctx.clip();
    },
    clipPop() { ctx.restore(); },
    glyph(coverage, w, h) {
      const c = document.createElement('canvas');
      c.width = w; c.height = h;
      const t = c.getContext('2d');
      const data = t.createImageData(w, h);
      for (let i = 0; i < w * h; i++) {
        data.data[4 * i] = 255; data.data[4 * i + 1] = 255; data.data[4 * i + 2] = 255;
        data.data[4 * i + 3] = coverage[i];
      }
      t.putImageData(data, 0, 0);
      images.push(c);
      return images.length - 1;
    },
    play(name, gain) { return playSound(name, gain); },
  };

  // --- sounds: Web Audio, from the first tap on (browsers allow audio only after a gesture) --------
  let audio = null;
  const sounds = new Map();  // file name → AudioBuffer, or a promise while it decodes
  let soundNames = [];
  function startAudio() {
    if (audio) { if (audio.state === 'suspended') audio.resume(); return; }
    const AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) { console.warn('gostop: this browser has no Web Audio; the game plays without sound'); audio = false; return; }
    audio = new AC();
    for (const name of soundNames) loadSound(name);
  }
  function loadSound(name) {
    if (!audio || sounds.has(name)) return;
    sounds.set(name, fetch('res/' + name).then((r) => r.arrayBuffer()).then((b) => audio.decodeAudioData(b))
      .then((buf) => sounds.set(name, buf))
      .catch(() => { console.warn('gostop: sound ' + name + ' could not be decoded'); sounds.set(name, null); }));
  }
  let soundCounter = 0, soundsPlayed = 0;
  const soundLog = [];
  function playSound(name, gain) {
    soundCounter++;
    soundLog.push(name);
    if (soundLog.length > 200) soundLog.shift();
    if (!audio) return soundCounter;
    const buf = sounds.get(name);
    if (!(buf instanceof AudioBuffer)) { loadSound(name); return soundCounter; }
    const src = audio.createBufferSource();
    src.buffer = buf;
    let node = src;
    if (gain !== 1) { const g = audio.createGain(); g.gain.value = gain; src.connect(g); node = g; }
    node.connect(audio.destination);
    src.start();
    soundsPlayed++;
    return soundCounter;
  }
  page.sounds = soundLog;
  page.audio = () => ({ state: audio ? audio.state : 'none', played: soundsPlayed,
    decoded: [...sounds.values()].filter((b) => b instanceof AudioBuffer).length });

  // --- loading ----------------------------------------------------------------------------------
  const bar = $('bar').firstElementChild;
  function progress(done, total) { bar.style.width = (total ? Math.round(100 * done / total) : 0) + '%'; }

  async function fetchAll(files, onBytes) {
    return Promise.all(files.map(async (f) => {
      const r = await fetch(f.url);
      if (!r.ok) throw new Error(f.url + ' (' + r.status + ')');
      const b = new Uint8Array(await r.arrayBuffer());
      onBytes(b.length);
      return b;
    }));
  }

  // The settings store's folder on the browser's persistent storage, written through at every save.
  // One tab owns it; another one plays with the values in memory and says so.
  async function mountStorage(FS, IDBFS) {
    const dir = '/data';
    FS.mkdir(dir);
    let owner = true;
    if (navigator.locks && navigator.locks.request) {
      // A reload's old page may still hold the lock for a moment: wait a little before deciding.
      owner = await new Promise((resolve) => {
        const giveUp = new AbortController();
        const timer = setTimeout(() => giveUp.abort(), 1500);
        navigator.locks.request('gostop-settings', { signal: giveUp.signal }, () => {
          clearTimeout(timer);
          resolve(true);
          return new Promise(() => {});  // held for the life of the tab
        }).catch(() => resolve(false));
      });
    }
    if (!owner) {
      notice('The game is open in another tab: this one does not save its totals.');
      return { dir, persistent: false };
    }
    try {
      FS.mount(IDBFS, {}, dir);
      await new Promise((resolve, reject) => FS.syncfs(true, (err) => (err ? reject(err) : resolve())));
      return { dir, persistent: true };
    } catch (err) {
      try { FS.unmount(dir); } catch (e) { /* not mounted */ }
      console.warn('gostop: the browser refuses storage (' + (err && err.message || err) + '); totals are kept in memory only');
      notice('This browser does not let the game save: totals last only while the page is open.');
      return { dir, persistent: false };
    }
  }

  async function main() {
    const listing = await (await fetch('site.json')).json();
    // Every picture the table builds is read at once when it is built (its size comes from the file),
    // so all of the language's pictures are in place before the game starts.
    const isLocal = (n) => /_(cn|cnt|jp)\.png$/.test(n);
    const pictures = listing.pictures.filter((p) => !isLocal(p.name) || p.name.endsWith(suffix + '.png'));
    soundNames = listing.sounds.map((s) => s.name);
    // The font table of the interface language and the files it names (cut down to the game's texts).
    const fontSet = listing.fonts.find((f) => f.languages.includes(setting)) || listing.fonts[0];
    const fonts = fontSet.files;
    const total = pictures.reduce((n, p) => n + p.bytes, 0) + fonts.reduce((n, f) => n + f.bytes, 0);
    let done = 0;
    const onBytes = (n) => { done += n; progress(done, total); };

    // The module: its runtime comes up while the pictures load.
    const moduleReady = new Promise((resolve, reject) => {
      window.Module = {
        gs,
        noInitialRun: false,
        print: (t) => console.log(t),
        printErr: (t) => console.warn(t),
        onRuntimeInitialized: () => resolve(window.Module),
        onAbort: (what) => { const e = new Error('The game stopped: ' + what); reject(e); if (page.ready) fail(e.message); },
        locateFile: (p) => p,
      };
      const s = document.createElement('script');
      s.src = 'gostop-web.js';
      s.onerror = () => reject(new Error('gostop-web.js could not be loaded'));
      document.body.appendChild(s);
    });

    let pictureBytes, fontBytes;
    try {
      [pictureBytes, fontBytes] = await Promise.all([
        fetchAll(pictures.map((p) => ({ url: 'res/' + p.file })), onBytes),
        fetchAll(fonts.map((f) => ({ url: 'fonts/' + f.file })), onBytes),
      ]);
    } catch (err) {
      fail('A picture or font of the game could not be loaded: ' + err.message);
      return;
    }
    // The browser decodes the pictures for drawing.
    let bitmaps;
    try {
      bitmaps = await Promise.all(pictures.map((p, i) => createImageBitmap(new Blob([pictureBytes[i]],
        { type: p.file.endsWith('.webp') ? 'image/webp' : 'image/png' }))
        .catch(() => { throw new Error(p.name); })));
    } catch (err) {
      fail('A picture of the game could not be decoded: ' + err.message);
      return;
    }
    let M;
    try { M = await moduleReady; } catch (err) { fail(err.message); return; }
    const FS = M.FS || window.FS;
    FS.mkdir('/res');
    // The game reads a picture's size from the head of its PNG file; the pixels are the browser's.
    const unbase64 = (b) => Uint8Array.from(atob(b), (c) => c.charCodeAt(0));
    pictures.forEach((p, i) => {
      FS.writeFile('/res/' + p.name, unbase64(p.head));
      images.push(bitmaps[i]);
      pictureIds.set(p.name, images.length - 1);
    });
    // The sound files exist for the store of names; their sounds are decoded by Web Audio.
    FS.mkdir('/res/ogg');
    for (const s of listing.sounds) FS.writeFile('/res/' + s.name, new Uint8Array(0));
    // The font table and its files, beside each other as the table names them.
    FS.mkdir('/fonts');
    fonts.forEach((f, i) => FS.writeFile('/fonts/' + f.file, fontBytes[i]));

    const storage = await mountStorage(FS, M.IDBFS || window.IDBFS);
    const settingsFile = storage.dir + '/settings.json';
    let lastSaved = null;
    function writeThrough() {
      if (!storage.persistent) return;
      let stamp = null;
      try { const st = FS.stat(settingsFile); stamp = st.mtime.getTime() + ':' + st.size + ':' + st.ino; } catch (e) { return; }
      if (stamp === lastSaved) return;
      lastSaved = stamp;
      FS.syncfs(false, (err) => { if (err) console.warn('gostop: the totals could not be saved: ' + err); });
    }
    page.saved = () => new Promise((resolve) => (storage.persistent ? FS.syncfs(false, () => resolve()) : resolve()));

    const seedParam = params.get('seed');
    const seed = seedParam !== null && /^\d+$/.test(seedParam) ? +seedParam : -1;
    const autoplay = params.get('autoplay') === '1';
    const start = M.cwrap('gostop_start', 'number', ['number', 'number', 'number', 'number', 'string', 'string', 'number']);
    const frame = M.cwrap('gostop_frame', null, ['number']);
    const advanceTo = M.cwrap('gostop_advance_to', null, ['number']);
    const render = M.cwrap('gostop_render', null, []);
    const pointer = M.cwrap('gostop_pointer', null, ['number', 'number', 'number', 'number']);
    const hidden = M.cwrap('gostop_hidden', null, ['number']);
    const key = M.cwrap('gostop_key', 'number', ['string', 'number', 'number']);
    const wheel = M.cwrap('gostop_wheel', 'number', ['number', 'number', 'number']);
    const state = M.cwrap('gostop_state', 'string', []);
    const interval = M.cwrap('gostop_interval', 'number', []);

    if (!start(frameW, frameH, platformLang, seed, storage.dir, '/fonts/' + fontSet.table,
      (autoplay ? 1 : 0) | (params.get('log') === '1' ? 2 : 0))) {
      fail('The game could not start.');
      return;
    }
    writeThrough();
    $('loading').style.display = 'none';

    // --- input: pointers (finger, mouse, pen) as touches at frame pixels, y up ---------------------
    function at(e) {
      const r = canvas.getBoundingClientRect();
      const x = (e.clientX - r.left) * frameW / r.width;
      const y = (e.clientY - r.top) * frameH / r.height;
      return [x, frameH - y];
    }
    const down = new Set();
    canvas.addEventListener('pointerdown', (e) => {
      startAudio();
      if (e.button !== 0 && e.pointerType === 'mouse') return;
      canvas.setPointerCapture(e.pointerId);
      down.add(e.pointerId);
      const p = at(e); pointer(0, e.pointerId, p[0], p[1]); writeThrough();
      e.preventDefault();
    });
    canvas.addEventListener('pointermove', (e) => {
      if (!down.has(e.pointerId)) return;
      const p = at(e); pointer(1, e.pointerId, p[0], p[1]);
    });
    const end = (phase) => (e) => {
      if (!down.delete(e.pointerId)) return;
      const p = at(e); pointer(phase, e.pointerId, p[0], p[1]); writeThrough();
    };
    canvas.addEventListener('pointerup', end(2));
    canvas.addEventListener('pointercancel', end(3));
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    const warned = new Set();
    const warnOnce = (what) => { if (!warned.has(what)) { warned.add(what); console.warn('gostop: ' + what); } };
    // The wheel scrolls the rules as on the desktop: in notches down the page (a notch is about 100
    // pixels of the browser's scrolling, or 3 lines).
    canvas.addEventListener('wheel', (e) => {
      const notches = e.deltaMode === 1 ? e.deltaY / 3 : e.deltaMode === 2 ? e.deltaY * 10 : e.deltaY / 100;
      const p = at(e);
      if (wheel(p[0], p[1], notches)) e.preventDefault();
    }, { passive: false });
    const keyNames = { ArrowLeft: 'Left', ArrowRight: 'Right', ArrowUp: 'Up', ArrowDown: 'Down', PageUp: 'PageUp',
      PageDown: 'PageDown', Home: 'Home', End: 'End', ' ': 'Space', Enter: 'Return', NumpadEnter: 'Return', Escape: 'Escape' };
    window.addEventListener('keydown', (e) => {
      if (!e.repeat) startAudio();
      if (e.key === 'F11' && !e.repeat) { e.preventDefault(); if (document.fullscreenElement) document.exitFullscreen(); else document.documentElement.requestFullscreen().catch(() => {}); return; }
      if ((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === 'q') { warnOnce('Ctrl+Q does not quit the page: close its tab'); return; }
      if (e.ctrlKey || e.metaKey || e.altKey) return;
      let name = keyNames[e.key] || keyNames[e.code];
      if (!name && /^[0-9a-zA-Z]$/.test(e.key)) name = e.key.toUpperCase();
      if (!name) return;
      if (key(name, e.shiftKey ? 1 : 0, e.repeat ? 1 : 0)) { e.preventDefault(); writeThrough(); }
    });

    // --- the frame loop ---------------------------------------------------------------------------
    const virtualAt = params.get('at');
    const speedParam = +(params.get('speed') || 1);
    const speed = speedParam >= 0.25 && speedParam <= 8 ? speedParam : 1;
    let last = null;
    let frameCpu = [];
    page.frameCpu = () => frameCpu;
    page.resetFrameCpu = () => { frameCpu = []; };
    let firstFrameAt = null;
    let rafId = 0;
    const schedule = () => { if (!rafId) rafId = requestAnimationFrame(tick); };
    function tick(t) {
      rafId = 0;
      if (document.hidden) { last = null; return; }
      // The first frame after launch or after the page was hidden counts one animation interval.
      const elapsed = last === null ? interval() : Math.min((t - last) / 1000, 0.25) * speed;
      last = t;
      const c0 = performance.now();
      frame(elapsed);
      frameCpu.push(performance.now() - c0);
      if (frameCpu.length > 100000) frameCpu = [];
      if (firstFrameAt === null) { firstFrameAt = performance.now(); page.firstFrame = firstFrameAt; }
      writeThrough();
      afterFrame();
      schedule();
    }
    document.addEventListener('visibilitychange', () => {
      hidden(document.hidden ? 1 : 0);
      if (document.hidden) { last = null; }
      else if (virtualAt === null) { last = null; schedule(); }
      else render();
    });
    // The title face answers taps: the offline cache may fill now, without slowing the start.
    function afterFrame() {
      if (page.titleUp) return;
      const s = JSON.parse(state());
      if (s.controls.start) {
        page.titleUp = true;
        page.titleAt = performance.now();
        registerServiceWorker();
      }
    }
    page.state = () => {
      const s = JSON.parse(state());
      // Controls also in page (CSS) pixels, for taps.
      const r = canvas.getBoundingClientRect();
      s.page = {};
      for (const [k, v] of Object.entries(s.controls)) {
        const p = Array.isArray(v) ? v : v.at;
        s.page[k] = [r.left + p[0] * r.width / frameW, r.top + (frameH - p[1]) * r.height / frameH];
      }
      return s;
    };
    page.canvasRect = () => { const r = canvas.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; };
    page.ready = true;
    if (virtualAt !== null) {
      advanceTo(Math.max(0, +virtualAt));
      firstFrameAt = page.firstFrame = performance.now();
      afterFrame();
      page.still = true;
    } else {
      schedule();
    }
  }

  // --- offline play: the cache fills only once the title face is up ------------------------------
  function registerServiceWorker() {
    if (!('serviceWorker' in navigator) || params.has('nosw')) return;
    navigator.serviceWorker.register('sw.js').then((reg) => {
      const sw = reg.installing || reg.waiting || reg.active;
      if (sw) sw.postMessage({ fill: true });
      navigator.serviceWorker.ready.then((r) => r.active && r.active.postMessage({ fill: true }));
    }).catch((err) => console.warn('gostop: offline play is not available (' + err.message + ')'));
  }

  main().catch((err) => fail('The game could not start: ' + (err && err.message || err)));
})();
