// Keeps the page's files, so that it starts without a network after the first visit: each
// request goes to the network first (a newer build replaces the kept copy) and to the kept copy
// when the network fails.
"use strict";
const kCache = "revororer-@PROJECT_VERSION@";
const kFiles = ["./", "index.html", "revororer-page.js", "revororer.js", "revororer.wasm",
                "revororer.webmanifest", "revororer.svg", "revororer-128.png",
                "revororer-256.png"];

self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles))
        .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
    event.waitUntil(caches.keys()
        .then((keys) => Promise.all(keys.filter((k) => k !== kCache).map((k) => caches.delete(k))))
        .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
    const request = event.request;
    if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
    event.respondWith(fetch(request).then((response) => {
        if (response.ok) {
            const copy = response.clone();
            caches.open(kCache).then((cache) => cache.put(request, copy));
        }
        return response;
    }).catch(() => caches.match(request, {ignoreSearch: true})
        .then((kept) => kept || Response.error())));
});
