// SPDX-License-Identifier: MIT
// The page's side of the web board: makes the page cross-origin isolated
// (through its own service worker where the server does not), loads the
// program's module (with WebAssembly SIMD when the browser has it), hands it
// the page's query, draws the pictures that the display hands over, passes
// the keys, shows the console, and at the end the report and the result
// record.
//
// The module's functions that the page calls on its own thread (the
// pictures as the canvas's colours, the figures, the keys and the break) are
// platform/web/PageScreen.h.
'use strict';

const Refused = 64; // the exit code of refused settings

// A module of one function that returns a v128: valid only where the browser
// has WebAssembly SIMD.
const simd = WebAssembly.validate(new Uint8Array([
  0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 8, 1, 6, 0, 65, 0, 253, 15, 11]));

const el = (id) => document.getElementById(id);
const canvas = el('screen');
const context = canvas.getContext('2d', { alpha: false });
let image = null; // the canvas's picture, once the module has told its size

// What the tests read: the state ('loading', 'running', 'ended' or
// 'cannot run') and, in states, each state entered with the hint shown then.
window.vbebench = { state: 'loading', states: [], exitCode: null, reason: null, console: '', record: null, frames: 0 };

let run = null; // the run under way: its module and hand-offs

// The page's state: the status beside the figures, the hint under them, and
// the live region that tells assistive technology.
function enter(state, status, hint, spoken) {
  const v = window.vbebench;
  v.state = state;
  v.states.push({ state, hint });
  el('status').textContent = status;
  el('hint').textContent = hint;
  el('spoken').textContent = spoken;
}

// The one line that says why the page cannot run the program.
function cannotRun(reason) {
  consoleLine(reason);
  window.vbebench.reason = reason;
  enter('cannot run', 'cannot run', '', 'cannot run: ' + reason);
}

// A key for the program: the module gives it the native keyboard's codes.
// The number of codes (0: a key that gives nothing).
function putKey(key, ctrl) {
  if (!run || !run.module || run.ended) return 0;
  return run.module.ccall('VbebenchPageKey', 'number', ['string', 'number'], [key, ctrl ? 1 : 0]);
}

document.addEventListener('keydown', (event) => {
  if (window.vbebench.state !== 'running') return;
  if ((event.key === 'Pause' || event.key === 'Cancel') && event.ctrlKey) {
    // The break (Ctrl-Break), as Ctrl+Pause in the native window.
    event.preventDefault();
    if (run.module) run.module._VbebenchPageBreak();
    return;
  }
  if (putKey(event.key, event.ctrlKey) === 0) return;
  if (!event.ctrlKey && !event.metaKey && !event.altKey) event.preventDefault();
});
canvas.addEventListener('click', () => putKey('Enter', false));

// Takes the fresh picture, if any, as the canvas's colours, and draws it.
function takeFresh() {
  const colours = run.module._VbebenchPageTake();
  if (colours === 0) return;
  image.data.set(run.module.HEAPU8.subarray(colours, colours + image.data.length));
  context.putImageData(image, 0, 0);
}

// Once per animation frame: asks the program for a picture, draws the one it
// handed over, and shows the frames and their rate.
function animationFrame() {
  if (!run || run.ended || !run.module) return;
  run.module._VbebenchPageWant();
  takeFresh();
  window.vbebench.frames = run.module._VbebenchPageFrames();
  const tenths = run.module._VbebenchPageRate();
  if (tenths >= 0) el('fps').textContent = (tenths / 10).toFixed(1);
  requestAnimationFrame(animationFrame);
}

function consoleLine(text) {
  window.vbebench.console += text + '\n';
  el('console').textContent = window.vbebench.console;
}

// The record as text that wraps after the commas and colons between its
// fields and values alone (never inside a number or a text such as a date):
// each piece up to one of them unbroken, a <wbr> after it; the text itself
// unchanged.
function showRecord(record) {
  const shown = el('record');
  shown.replaceChildren();
  if (record === null) return;
  let start = 0, quoted = false;
  for (let i = 0; i < record.length; ++i) {
    const c = record[i];
    if (quoted && c === '\\') ++i;
    else if (c === '"') quoted = !quoted;
    if ((quoted || (c !== ',' && c !== ':')) && i + 1 < record.length) continue;
    const piece = document.createElement('span');
    piece.className = 'unbroken';
    piece.textContent = record.slice(start, i + 1);
    shown.append(piece, document.createElement('wbr'));
    start = i + 1;
  }
}

// How the run ends, when no key can end it.
function howLong(frames, seconds) {
  if (frames !== '') return 'runs for ' + frames + (frames === '1' ? ' frame' : ' frames');
  if (seconds !== '') return 'runs for ' + seconds + (Number(seconds) === 1 ? ' second' : ' seconds');
  return '';
}

// The program has taken its settings and runs.
function running(keysEndIt, frames, seconds) {
  if (!run || run.ended) return;
  enter('running', 'running', keysEndIt ? 'press any key or tap to stop' : howLong(frames, seconds), 'running');
  requestAnimationFrame(animationFrame);
}

function ended(code) {
  if (!run || run.ended) return;
  run.ended = true;
  const module = run.module;
  if (module) {
    takeFresh(); // the last picture: the one the native screenshot shows
    window.vbebench.frames = module._VbebenchPageFrames();
  }
  let record = null;
  try {
    const lines = module.FS.readFile(run.recordPath, { encoding: 'utf8' }).split('\n').filter((l) => l !== '');
    if (lines.length > 0) record = lines[lines.length - 1];
  } catch (e) {
    record = null; // no record: the run did not end normally
  }
  const v = window.vbebench;
  v.record = record;
  v.exitCode = code;
  // The report's figure in the place of the live one.
  const reported = / *([0-9.]+) Frames per second$/m.exec(v.console);
  el('fps').textContent = reported ? reported[1] : '\u2013';
  showRecord(record);
  el('record').hidden = record === null;
  el('download').disabled = record === null;
  el('no-record').textContent = record !== null ? ''
    : code === Refused ? 'no record: the settings were refused'
      : 'no record: the run ended with exit code ' + code + ' before its report';
  // Refused settings are refused again: the address must change first.
  el('again').hidden = code === Refused;
  el('end').hidden = false;
  const status = 'ended, exit code ' + code;
  enter('ended', status, '', status + '\n' + v.console);
}

// The query as the program takes it. Without SIMD the wasm row transfer
// cannot run: the page refuses it in one line and runs the portable one.
function programQuery() {
  const params = new URLSearchParams(location.search);
  if (!simd && params.get('row_transfer') === 'wasm') {
    consoleLine('vbebench: VBEBENCH_ROW_TRANSFER=wasm: this browser has no WebAssembly SIMD; portable runs');
    params.set('row_transfer', 'portable');
  }
  return params.toString();
}

function start() {
  window.vbebench = { state: 'loading', states: [], exitCode: null, reason: null, console: '', record: null,
                      frames: 0 };
  el('console').textContent = '';
  showRecord(null);
  el('end').hidden = true;
  el('fps').textContent = '\u2013';
  enter('loading', 'loading', '', 'loading');
  const query = programQuery();
  const current = { module: null, ended: false };
  run = current;
  const loading = createVbebench({
    arguments: [query],
    mainScriptUrlOrBlob: moduleScript,
    print: (text) => consoleLine(text),
    printErr: (text) => consoleLine(text),
    onRowTransfer: (name) => { el('row-transfer').textContent = name; },
    onRunning: (keysEndIt, frames, seconds) => { if (run === current) running(keysEndIt, frames, seconds); },
    onExit: (code) => { if (run === current) ended(code); },
    onRuntimeInitialized() {
      current.module = this;
      current.recordPath = this.UTF8ToString(this._VbebenchPageRecordPath());
      const layout = this._VbebenchPageLayout() >> 2;
      const width = this.HEAPU32[layout], height = this.HEAPU32[layout + 1];
      if (!image || image.width !== width || image.height !== height) {
        canvas.width = width;
        canvas.height = height;
        image = context.createImageData(width, height);
        fitCanvas();
      }
    },
  });
  loading.catch((error) => { if (run === current) cannotRun('vbebench: the module did not start: ' + error); });
}

el('download').addEventListener('click', () => {
  const record = window.vbebench.record;
  if (record === null) return;
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([record + '\n'], { type: 'application/json' }));
  link.download = 'vbebench-result.jsonl';
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
});
el('again').addEventListener('click', start);
// The module throws its ExitStatus on the way out; onExit has told the end.
window.addEventListener('error', (event) => {
  if (event.error && event.error.name === 'ExitStatus') event.preventDefault();
});

// The canvas as large as the window lets it be beside the page's first lines
// (the heading above it, the figures and the hint below), at a whole number
// of device pixels per picture pixel, so that every pixel is as wide as the
// next; in a window narrower than the picture, the largest size that fits.
function fitCanvas() {
  const ratio = window.devicePixelRatio || 1;
  const main = canvas.parentElement;
  const padding = parseFloat(getComputedStyle(main).paddingLeft) + parseFloat(getComputedStyle(main).paddingRight);
  const width = main.clientWidth - padding;
  const around = el('title').offsetHeight + el('bar').offsetHeight + el('hint').offsetHeight + 2 * 8 + padding;
  const height = Math.max(window.innerHeight - around, window.innerHeight / 2);
  const deviceWidth = Math.floor(width * ratio + 0.01), deviceHeight = Math.floor(height * ratio + 0.01);
  const scale = Math.floor(Math.min(deviceWidth / canvas.width, deviceHeight / canvas.height));
  let w = canvas.width * scale, h = canvas.height * scale;
  if (scale < 1) {
    w = Math.max(8, Math.floor(Math.min(deviceWidth, deviceHeight * 1.6) / 8) * 8);
    h = w * 5 / 8;
  }
  canvas.style.width = (w / ratio) + 'px';
  canvas.style.height = (h / ratio) + 'px';
}
fitCanvas();
window.addEventListener('resize', fitCanvas);

// The program's worker shares the module's memory with the page, which a
// browser allows only to a page that is cross-origin isolated: served with
// the COOP and COEP headers, or given them by the page's own service worker
// (service-worker.js), which takes the page at its next load. The page is
// loaded again once for that; a page the worker does not take cannot run.
const Reloaded = 'vbebench-reloaded-for-isolation';
const NoIsolation = 'vbebench: this page cannot run the program: it must be cross-origin isolated, ';
const WhatToDo = 'serve its folder from a web server (any static one will do) and open it over http://127.0.0.1, '
  + 'http://localhost or https://, or run scripts/serve-web.sh';

function remembered(set) {
  try {
    if (set === undefined) return sessionStorage.getItem(Reloaded) !== null;
    if (set) sessionStorage.setItem(Reloaded, '1'); else sessionStorage.removeItem(Reloaded);
  } catch (e) {
    return set === undefined; // no storage: as if reloaded already, so never a loop
  }
  return false;
}

async function isolate() {
  if (self.crossOriginIsolated) {
    remembered(false);
    return true;
  }
  if (!window.isSecureContext || !('serviceWorker' in navigator)) {
    cannotRun(NoIsolation + 'and this browser gives it no service worker here; ' + WhatToDo);
    return false;
  }
  try {
    await navigator.serviceWorker.register('service-worker.js');
  } catch (error) {
    cannotRun(NoIsolation + 'and this browser refused its service worker (' + error.message + '); ' + WhatToDo);
    return false;
  }
  if (remembered()) {
    remembered(false);
    cannotRun(NoIsolation + 'and its service worker did not make it so; ' + WhatToDo);
    return false;
  }
  await navigator.serviceWorker.ready;
  remembered(true);
  location.reload();
  return false;
}

el('simd').textContent = simd ? 'yes' : 'no';
const moduleScript = simd ? 'vbebench.js' : 'vbebench-nosimd.js';
enter('loading', 'loading', '', 'loading');
isolate().then((isolated) => {
  if (!isolated) return;
  if (new URLSearchParams(location.search).get('measure') === '1') {
    // The speed measurement (measure.js) instead of the program: the frame loop
    // against memory.copy, in a worker of its own; the figures go to the console.
    el('status').textContent = 'measuring';
    vbebenchMeasure(location.search, el('console')).then((result) => {
      if (result.variant) el('row-transfer').textContent = result.variant;
      el('status').textContent = result.error ? 'not measured' : 'measured';
      el('spoken').textContent = el('console').textContent;
    });
    return;
  }
  const script = document.createElement('script');
  script.src = moduleScript;
  script.onload = start;
  script.onerror = () => cannotRun('vbebench: the page cannot load ' + moduleScript);
  document.head.appendChild(script);
});
