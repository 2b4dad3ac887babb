// Keeps one release of the site whole, so that the program starts at once whatever the
// network: the page and every file it asks for by the release's version come from what is
// kept. The browser looks for a new sw.js at each start; a new release is kept whole beside
// the old one, each file checked against its digest, and waits until the page starts it
// (at the user's word, or at the next opening); then the old one goes.
"use strict";
const VERSION = "@VERSION@";
const GUARDADO = "quorvel-" + VERSION;
// Each file, and its digest as browsers check it (the page's own: none; it must name this
// release instead).
const FICHEROS = [@FICHEROS@];

const guardar = async () => {
    const guardado = await caches.open(GUARDADO);
    await Promise.all(FICHEROS.map(async ([fichero, integrity]) => {
        // As the server has it now (the browser's cache may hold an older one, which the
        // server then confirms or replaces); a file of another release fails its digest.
        const respuesta = await fetch(new Request(fichero, { cache: "no-cache", integrity }));
        if (!respuesta.ok)
            throw new Error(`${fichero}: ${respuesta.status}`);
        if (!integrity && !(await respuesta.clone().text()).includes(`data-version="${VERSION}"`))
            throw new Error(`${fichero}: la página es de otra versión`);
        await guardado.put(fichero, respuesta);
    }));
};

self.addEventListener("install", evento => {
    // A release kept in part is never used: what was kept goes with the failure (a file
    // missing or of another release, the storage full), and the kept release stays.
    evento.waitUntil(guardar().catch(error => caches.delete(GUARDADO).then(() => {
        throw error;
    })));
});

// The page starts a new release kept whole only where no calculator is open.
self.addEventListener("message", evento => {
    if (evento.data === "activar")
        self.skipWaiting();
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
    const url = new URL(pedido.url);
    if (pedido.method !== "GET" || url.origin !== location.origin)
        return;
    if (pedido.mode === "navigate") {
        // The page from the kept release, whatever the network; other pages of the site
        // (the licences) from the server.
        const alcance = new URL(self.registration.scope).pathname;
        if (url.pathname === alcance || url.pathname === alcance + "index.html")
            evento.respondWith(caches.match("./", { cacheName: GUARDADO })
                .then(pagina => pagina || fetch(pedido)));
        return;
    }
    // A file of a release, by its version, only from that release; one that is not kept
    // comes from the network.
    evento.respondWith(caches.match(pedido).then(guardado => guardado || fetch(pedido)));
});
