// SPDX-License-Identifier: MIT
// The speed measurement's worker: loads the measuring module
// (vbebench-measure.js) and runs one measurement, off the page's thread.
// Message in: { variant, repetitions, seconds }; message out: the module's
// result, parsed ({ variant, frameLoopUs, boundUs, ratio, ... } or { error }).
'use strict';
importScripts('vbebench-measure.js');

onmessage = async (event) => {
  const { variant, repetitions, seconds } = event.data;
  try {
    const module = await VbebenchMeasure();
    const text = module.ccall('vbebench_measure', 'string', ['string', 'number', 'number'],
                              [variant, repetitions, seconds]);
    postMessage(JSON.parse(text));
  } catch (error) {
    postMessage({ error: String(error) });
  }
};
