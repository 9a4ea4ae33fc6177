// The service worker that lets an installed Siegeline start offline: the
// game's files are cached at install, served from the cache first, and the
// cache of an older build is dropped once this one is active. The player's
// save is not here: it lives in the page's IndexedDB.
"use strict";
importScripts("fonts.js");
const cacheName = "siegeline-@BUILD_VERSION@";
const gameFiles = [
  "./", "index.html", "manifest.webmanifest", "siegeline.js", "siegeline.wasm", "siegeline-data.js",
  "siegeline.data", "fonts.js", "icons/icon-192.png", "icons/icon-512.png",
  // Only the face this phone's language reads; another language's face is kept once a page fetches it.
  siegelineFontFile(self.navigator.language),
];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(gameFiles)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith("siegeline-") && name !== cacheName)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  // Only the game's own files; the time and analytics services are other origins and always live.
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(cacheName).then((cache) => cache.match(request, {ignoreSearch: true})
    .then((cached) => cached || fetch(request).then((reply) => {
      if (reply.ok && new URL(request.url).pathname.includes("/fonts/")) cache.put(request, reply.clone());
      return reply;
    }).catch(() => new Response("", {status: 504, statusText: "offline"})))));
});
