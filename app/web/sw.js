// Keeps one release of the site whole, so that after one visit the program starts with no
// network. The page asks for each file of its release by the release's version; a new release
// is kept whole beside the old one, which then goes. The page itself comes from the network
// while there is one, so that a reload shows a new release at once.
"use strict";
const VERSION = "@VERSION@";
const GUARDADO = "quorvel-" + VERSION;
const FICHEROS = [@FICHEROS@];

self.addEventListener("install", evento => {
    // Each file as the server has it now (the browser's cache may hold an older one, which
    // the server then confirms or replaces).
    evento.waitUntil(caches.open(GUARDADO)
        .then(guardado => guardado.addAll(
            FICHEROS.map(fichero => new Request(fichero, { cache: "no-cache" }))))
        // A release kept in part is never used: what was kept goes with the failure.
        .catch(error => caches.delete(GUARDADO).then(() => { throw error; }))
        .then(() => self.skipWaiting()));
});

self.addEventListener("activate", evento => {
    evento.waitUntil(caches.keys()
        .then(nombres => Promise.all(nombres
            .filter(nombre => nombre.startsWith("quorvel-") && nombre !== GUARDADO)
            .map(nombre => caches.delete(nombre))))
        .then(() => self.clients.claim()));
});

self.addEventListener("fetch", evento => {
    const pedido = evento.request;
    if (pedido.method !== "GET" || new URL(pedido.url).origin !== location.origin)
        return;
    if (pedido.mode === "navigate") {
        // Asked of the server itself, past the browser's cache, which may hold an older page.
        const guardada = () => caches.match("./", { cacheName: GUARDADO });
        evento.respondWith(fetch(pedido.url, { cache: "no-cache" })
            .then(respuesta => respuesta.ok ? respuesta
                : guardada().then(pagina => pagina || respuesta))
            .catch(() => guardada().then(pagina => pagina || Response.error())));
        return;
    }
    // A file of a release, by its version, only from that release; one that is not kept
    // comes from the network.
    evento.respondWith(caches.match(pedido).then(guardado => guardado || fetch(pedido)));
});
