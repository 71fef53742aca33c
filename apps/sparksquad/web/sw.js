// The offline cache: this build's files, kept under a cache named after the build, so that a
// new build (a new sw.js, since it names the build) caches its own files and removes the old.
// Pages are fetched from the network first, so a new build is served on the next visit; the
// build's files carry the build in their address and come from the cache first.
const BUILD = "@BUILD@";
const CACHE = "sparksquad-" + BUILD;
const FILES = @FILES@;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("sparksquad-") && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === "navigate") {
    // The page from the network when there is one, else the cached page (whatever its flags).
    event.respondWith(fetch(request).catch(() =>
      caches.open(CACHE).then((cache) => cache.match("./", { ignoreSearch: true }))
        .then((page) => page || Response.error())));
    return;
  }
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(request).then((hit) => hit || fetch(request))));
});
