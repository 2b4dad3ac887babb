// Starts the program, fits its windows to the screen, keeps the release for use without a
// network, and says in Spanish whatever stops the program or ends it.
"use strict";
(() => {
    const version = document.documentElement.dataset.version;
    const pantalla = document.getElementById("pantalla");
    const aviso = document.getElementById("aviso");
    const mensaje = document.getElementById("mensaje");
    const reabrir = document.getElementById("reabrir");
    const nota = document.getElementById("nota");
    reabrir.addEventListener("click", () => location.reload());
    document.getElementById("nota-aceptar").addEventListener("click", () => { nota.hidden = true; });

    // The program gone, never a frozen window: its screen leaves the page, and the notice
    // takes its place.
    const avisar = (texto, boton) => {
        pantalla.remove();
        mensaje.textContent = texto;
        reabrir.textContent = boton;
        reabrir.hidden = false;
        aviso.hidden = false;
        reabrir.focus();
    };
    const sinDescarga =
        "No se pudo descargar el programa. Compruebe la conexión y vuelva a intentarlo.";
    if (typeof WebAssembly !== "object" || typeof qtLoad !== "function" ||
        typeof quorvel_entry !== "function") {
        avisar(typeof WebAssembly !== "object"
                   ? "Este navegador no puede ejecutar Quorvel eléctricos: no admite " +
                         "WebAssembly. Ábralo con la versión actual de su navegador."
                   : sinDescarga,
               "Volver a intentarlo");
        return;
    }

    // The windows keep their desktop size: where the screen is smaller (a phone), the page is
    // shown scaled as one, as a phone shows a page made for a desktop, so that every window is
    // whole and sharp (the program draws for the device's pixels at that scale, and centres
    // its windows on the page again). Measured on the windows themselves, and again whenever
    // the screen turns or changes size.
    const vista = document.querySelector('meta[name="viewport"]');
    const ajustar = () => {
        const raiz = document.getElementById("qt-shadow-container");
        let ancho = 0, alto = 0;
        for (const v of raiz?.shadowRoot?.querySelectorAll(".qt-window") ?? []) {
            if (getComputedStyle(v).display === "none")
                continue;
            const caja = v.getBoundingClientRect();
            ancho = Math.max(ancho, Math.ceil(caja.width) + 1);
            alto = Math.max(alto, Math.ceil(caja.height) + 1);
        }
        if (ancho === 0)
            return false;
        // What the screen shows at scale 1, whatever the scale now.
        const v = window.visualViewport;
        const libreAncho = v ? v.width * v.scale : window.innerWidth;
        const libreAlto = v ? v.height * v.scale : window.innerHeight;
        const escala = Math.floor(Math.min(1, libreAncho / ancho, libreAlto / alto) * 1000) / 1000;
        const contenido = `width=device-width, initial-scale=${escala}` +
                          (escala < 1 ? `, minimum-scale=${escala}` : "");
        if (vista.content !== contenido)
            vista.content = contenido;
        return true;
    };
    window.addEventListener("resize", ajustar);
    // The first time, once the launcher is on the page.
    const primera = new MutationObserver(() => { if (ajustar()) primera.disconnect(); });
    const empezarAjuste = () => {
        const raiz = document.getElementById("qt-shadow-container");
        if (!ajustar() && raiz?.shadowRoot)
            primera.observe(raiz.shadowRoot, { subtree: true, childList: true, attributes: true });
    };

    // After the first visit the release starts without a network; where the browser keeps
    // nothing (private browsing, storage full), the program still runs, and the user is told.
    const sinGuardar = () => {
        document.getElementById("nota-texto").textContent =
            "Quorvel eléctricos no se podrá abrir sin conexión: este navegador no ha podido " +
            "guardarlo (en navegación privada, o con el almacenamiento lleno, no se guarda).";
        nota.hidden = false;
    };
    const guardar = () => {
        if (!("serviceWorker" in navigator) || !window.isSecureContext)
            return location.protocol === "https:" ? sinGuardar() : undefined;
        navigator.serviceWorker.register("sw.js").then(registro => {
            const nuevo = registro.installing;
            nuevo?.addEventListener("statechange", () => {
                if (nuevo.state === "redundant" && !registro.active)
                    sinGuardar();
            });
        }, sinGuardar);
    };

    let cargado = false;
    qtLoad({
        locateFile: fichero => `${fichero}?v=${version}`,
        qt: {
            entryFunction: quorvel_entry,
            containerElements: [pantalla],
            onLoaded: () => {
                cargado = true;
                aviso.hidden = true;
                guardar();
            },
            onExit: salida => {
                if (!cargado)
                    avisar(sinDescarga, "Volver a intentarlo");
                else if (salida.crashed)
                    avisar("Quorvel eléctricos se ha detenido por un error.", "Abrir de nuevo");
                else
                    avisar("Quorvel eléctricos se ha cerrado.", "Abrir de nuevo");
            },
        },
    }).then(empezarAjuste, () => {
        if (!cargado)
            avisar(sinDescarga, "Volver a intentarlo");
    });
})();
