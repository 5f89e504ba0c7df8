// SPDX-License-Identifier: MIT
// The page's service worker: it makes the page cross-origin isolated on a
// server that does not send the headers for it (any static host). Each
// response of the page's own origin is passed on as it came, with
// Cross-Origin-Opener-Policy: same-origin and Cross-Origin-Embedder-Policy:
// require-corp added (and Cross-Origin-Resource-Policy: same-origin, which
// require-corp asks of what the page loads). It caches nothing and changes
// no body; requests to other origins are not touched. page.js registers it
// and loads the page once more, which the worker then takes.
'use strict';

self.addEventListener('install', () => self.skipWaiting());
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (new URL(request.url).origin !== self.location.origin) return;
  // A request that may come from the cache alone cannot be made again here.
  if (request.cache === 'only-if-cached' && request.mode !== 'same-origin') return;
  event.respondWith(fetch(request).then((response) => {
    if (response.status === 0 || response.type === 'opaqueredirect') return response;
    const headers = new Headers(response.headers);
    headers.set('Cross-Origin-Opener-Policy', 'same-origin');
    headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
    headers.set('Cross-Origin-Resource-Policy', 'same-origin');
    return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
  }));
});
