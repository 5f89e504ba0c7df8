// SPDX-License-Identifier: MIT
// The page's speed measurement (?measure=1): the program's frame loop against
// the memcpy bound (WebAssembly's memory.copy of the same bytes), both timed
// in one worker of their own (measure-worker.js) as vbebench-peers times them.
//
// vbebenchMeasure(query, element) runs it, with from the query:
//   row_transfer          the variant (default auto: the best the module runs)
//   measure_repetitions   repetitions of each (default 21)
//   measure_seconds       seconds of each repetition (default 0.1)
// and nothing else: any other name, or a value out of range, is refused in
// one line that names it.
// It resolves to window.vbebench.measure = { frameLoopUs, boundUs, ratio,
// variant } and the rest of the module's figures (frames per second, the
// parts of a frame, the picture's check), shown in element; or to { error }
// shown there, when the measurement could not be made.
'use strict';

// Whether the browser runs WebAssembly SIMD: the smallest module whose one
// function makes a 128-bit vector (i8x16.splat).
function vbebenchHasSimd() {
  const bytes = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0,
                                10, 8, 1, 6, 0, 65, 0, 253, 15, 11]);
  return WebAssembly.validate(bytes);
}

// The settings the measurement takes: row_transfer, measure_repetitions and
// measure_seconds (and measure, the page's own); { error } naming the
// parameter and its value when one is refused.
function vbebenchMeasureRequest(params) {
  // A name given twice counts as given last, as the program's settings do.
  const last = (name) => (params.has(name) ? params.getAll(name).pop() : null);
  const taken = ['measure', 'row_transfer', 'measure_repetitions', 'measure_seconds'];
  for (const [name, value] of params) {
    if (!taken.includes(name)) {
      return { error: name + '=' + value + ': the measurement takes only row_transfer, measure_repetitions and '
        + 'measure_seconds' };
    }
  }
  const repetitions = last('measure_repetitions') ?? '21';
  if (!/^[0-9]+$/.test(repetitions) || Number(repetitions) < 1 || Number(repetitions) > 1000) {
    return { error: 'measure_repetitions=' + repetitions + ': a whole number from 1 to 1000' };
  }
  const seconds = last('measure_seconds') ?? '0.1';
  if (!/^[0-9]*\.?[0-9]+$/.test(seconds) || Number(seconds) < 0.001 || Number(seconds) > 60) {
    return { error: 'measure_seconds=' + seconds + ': a number of seconds from 0.001 to 60' };
  }
  const variant = last('row_transfer') ?? 'auto';
  if (variant === '') return { error: 'row_transfer=: a row transfer\'s name' };
  return { variant, repetitions: Number(repetitions), seconds: Number(seconds) };
}

async function vbebenchMeasure(query, element) {
  const params = new URLSearchParams(query);
  const request = vbebenchMeasureRequest(params);
  window.vbebench = window.vbebench || {};
  window.vbebench.state = 'running';
  const show = (text) => { if (element) element.textContent = text; };
  let result;
  if (request.error) {
    result = request;
  } else if (!self.crossOriginIsolated) {
    // The module's threads share its memory, which needs an isolated page.
    result = { error: 'this page is not cross-origin isolated; open index.html?measure=1 beside it, '
      + 'or serve the folder with scripts/serve-web.sh' };
  } else if (!vbebenchHasSimd()) {
    result = { error: 'this browser has no WebAssembly SIMD, which the measuring module is built with' };
  } else {
    show('measuring the frame loop against memory.copy (' + request.variant + ', ' +
         request.repetitions + ' x ' + request.seconds + ' s each) ...');
    result = await new Promise((resolve) => {
      const worker = new Worker('measure-worker.js');
      worker.onmessage = (event) => { worker.terminate(); resolve(event.data); };
      worker.onerror = (event) => { worker.terminate(); resolve({ error: event.message || 'the worker failed' }); };
      worker.postMessage(request);
    });
  }
  window.vbebench.measure = result;
  window.vbebench.state = 'ended';
  if (result.error) {
    show('vbebench: not measured: ' + result.error);
  } else {
    show('frame loop (' + result.variant + '): ' + result.frameLoopUs.toFixed(2) + ' us a frame, ' +
         Math.round(result.frameLoopFps) + ' frames/s\n' +
         'memory.copy bound: ' + result.boundUs.toFixed(2) + ' us a frame, ' +
         Math.round(result.boundFps) + ' frames/s\n' +
         'frame loop: ' + result.ratio.toFixed(2) + ' x memcpy bound (medians of ' + result.repetitions +
         ' interleaved repetitions; picture after 700 frames ' + result.picture + ')\n' +
         'parts: title blocks ' + result.blocksUs.toFixed(2) + ' us, sprites ' + result.spritesUs.toFixed(2) +
         ' us, flip ' + result.flipUs.toFixed(2) + ' us (its bank selects ' + result.banksUs.toFixed(2) +
         ' us; the bound copies the page in ' + result.boundPageUs.toFixed(2) + ' us), keyboard poll ' +
         result.pollUs.toFixed(2) + ' us');
  }
  return result;
}
