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
    window.addEventListener("resize", () => tactil.matches || ajustar());
    // The first time, once the launcher is on the page.
    const primera = new MutationObserver(() => { if (ajustar()) primera.disconnect(); });
    const empezarAjuste = () => {
        const raiz = document.getElementById("qt-shadow-container");
        if (!ajustar() && raiz?.shadowRoot)
            primera.observe(raiz.shadowRoot, { subtree: true, childList: true, attributes: true });
    };

    // ---- On a touch screen: the window in front fills the screen, Back closes a calculator,
    // and the on-screen keyboard never covers the box being typed into.
    const tactil = window.matchMedia("(pointer: coarse)");

    // Qt draws at devicePixelRatio × the page's scale, but never above devicePixelRatio: a page
    // shown larger than its CSS pixels would be drawn at those and stretched, blurred. On a
    // touch screen Qt is told the screen's pixels per CSS pixel as the page is shown, up to
    // twice the ratio (the page is never fitted larger; a user's own zoom beyond is stretched).
    const proporcion = Object.getOwnPropertyDescriptor(window, "devicePixelRatio");
    if (tactil.matches && window.visualViewport && proporcion?.get && proporcion.configurable)
        Object.defineProperty(window, "devicePixelRatio", {
            configurable: true,
            get: () => proporcion.get.call(window) *
                       Math.min(2, Math.max(1, window.visualViewport.scale)),
        });

    // The windows with a title that are shown; in front, the one no other blocks.
    const ventanas = () => [...(document.getElementById("qt-shadow-container")?.shadowRoot
                                    ?.querySelectorAll(".qt-window") ?? [])]
        .filter(v => getComputedStyle(v).display !== "none" &&
                     v.querySelector(".window-name")?.textContent);
    const delante = lista => lista.find(v => !v.classList.contains("blocked"));

    // The largest scale, up to twice, at which a window lies whole on a screen so large.
    const escalaPara = (v, ancho, alto) => {
        const caja = v.getBoundingClientRect();
        return Math.floor(Math.min(2, ancho / (caja.width + 1), alto / (caja.height + 1)) * 1000) /
               1000;
    };

    // The screen as it shows the page at scale 1, in CSS pixels, and as last fitted.
    const pantallaAhora = () => {
        const v = window.visualViewport;
        return { ancho: v.width * v.scale, alto: v.height * v.scale,
                 fisico: `${screen.width}×${screen.height}` };
    };
    let ajustada = null, contenidoTactil = "", escalaVista = 1, dicha = false;
    // The input Qt keeps over the box that has the focus, which takes what a keyboard types.
    const entradaConTeclado = () => {
        const e = document.activeElement;
        // Qt marks it with a property of that name, not an attribute.
        return e?.tagName === "INPUT" && e["data-qinputcontext"] !== undefined &&
               e.getAttribute("inputmode") !== "none" ? e : null;
    };
    // A keyboard open: the same screen, as wide and less high, while a box has the focus.
    const conTeclado = () => {
        if (!ajustada || !entradaConTeclado())
            return false;
        const p = pantallaAhora();
        return Math.abs(p.ancho - ajustada.ancho) < 1 && p.fisico === ajustada.fisico &&
               p.alto < ajustada.alto * 0.9;
    };

    // Moves the page's view (the visual viewport) so that its centre is at (x, y) of the
    // page's layout, as far as the page allows.
    const mirarA = (x, y) => {
        const v = window.visualViewport;
        window.scrollTo(window.scrollX + x - v.offsetLeft - v.width / 2,
                        window.scrollY + y - v.offsetTop - v.height / 2);
    };
    const dentro = (caja, v) =>
        caja.left >= v.offsetLeft - 1 && caja.top >= v.offsetTop - 1 &&
        caja.right <= v.offsetLeft + v.width + 1 && caja.bottom <= v.offsetTop + v.height + 1;

    // With a keyboard open: the box that has the focus and the boxes beside it (the figures
    // it drives), all of them where they fit, else the box alone.
    const mostrarCaja = () => {
        const frente = delante(ventanas()), entrada = entradaConTeclado();
        const v = window.visualViewport;
        if (!frente || !entrada)
            return;
        const nombre = entrada.getAttribute("aria-label");
        const cajas = [...frente.querySelectorAll(".qt-window-a11y-container > input")]
            .map(e => [e.getAttribute("aria-label") === nombre, e.getBoundingClientRect()]);
        const propia = cajas.find(([es]) => es)?.[1] ?? entrada.getBoundingClientRect();
        const arriba = Math.min(propia.top, ...cajas.map(([, c]) => c.top));
        const abajo = Math.max(propia.bottom, ...cajas.map(([, c]) => c.bottom));
        const zona = abajo - arriba <= v.height - 4
            ? new DOMRect(propia.left, arriba, propia.width, abajo - arriba) : propia;
        if (!dentro(zona, v))
            mirarA(v.offsetLeft + v.width / 2, zona.top + zona.height / 2);
    };

    // The view on the window in front: centred, unless it is whole already or the user has
    // zoomed the page.
    const centrar = () => {
        const frente = delante(ventanas()), v = window.visualViewport;
        if (!frente)
            return;
        if (conTeclado())
            return mostrarCaja();
        const caja = frente.getBoundingClientRect();
        if (Math.abs(v.scale - escalaVista) < 0.01 * escalaVista && !dentro(caja, v))
            mirarA(caja.left + caja.width / 2, caja.top + caja.height / 2);
    };

    // The page is as large as its largest window needs (the launcher), so that Qt's screen,
    // where the program places its windows, stays as it is while calculators open and close;
    // what zooms is the page's view, onto the window in front, fitted whole.
    const ajustarTactil = () => {
        const lista = ventanas(), frente = delante(lista);
        if (!frente || conTeclado())
            return centrar();
        const p = pantallaAhora();
        const escalaPagina = Math.min(...lista.map(v => escalaPara(v, p.ancho, p.alto)));
        escalaVista = escalaPara(frente, p.ancho, p.alto);
        const ancho = Math.ceil(p.ancho / escalaPagina);
        // The scale is said where the page's own width does not give it: a calculator in
        // front, a page larger than the screen, and ever after (a browser keeps the scale it
        // was told last until it is told another).
        dicha ||= escalaVista !== escalaPagina || escalaPagina >= 1;
        const contenido = `width=${ancho}` + (dicha ? `, initial-scale=${escalaVista}` : "") +
            `, minimum-scale=${escalaVista}`;
        ajustada = p;
        // Qt's screen keeps the page's size when a keyboard makes the browser's view smaller.
        pantalla.style.width = `${ancho}px`;
        pantalla.style.height = `${Math.floor(p.alto / escalaPagina)}px`;
        if (contenido !== contenidoTactil) {
            contenidoTactil = contenido;
            vista.content = contenido;
            // Zoomed in, a browser may keep its scale: bounded a moment, it comes down.
            if (window.visualViewport.scale > escalaVista * 1.01) {
                vista.content = `${contenido}, maximum-scale=${escalaVista}`;
                requestAnimationFrame(() => requestAnimationFrame(() => {
                    if (contenidoTactil === contenido)
                        vista.content = contenido;
                }));
            }
        }
        centrar();
    };

    // Back with a calculator open does what its "Cerrar" does: the page's history holds one
    // entry of its own while a calculator is open, and none once it is closed, however.
    let programa = null, entradaPropia = false, volviendo = false;
    const historial = () => {
        if (volviendo)
            return;
        const abierta = ventanas().some(v => v.classList.contains("blocked"));
        if (abierta && !entradaPropia) {
            history.pushState({ quorvel: "calculadora" }, "");
            entradaPropia = true;
        } else if (!abierta && entradaPropia) {
            entradaPropia = false;
            volviendo = true;
            history.back();
        }
    };
    window.addEventListener("popstate", () => {
        if (volviendo) {
            volviendo = false;
        } else if (entradaPropia) {
            entradaPropia = false;
            programa?.quorvelAtras?.();
        }
        historial();
    });

    const empezarTactil = instancia => {
        programa = instancia;
        const raiz = document.getElementById("qt-shadow-container")?.shadowRoot;
        const cambio = () => {
            ajustarTactil();
            historial();
        };
        new MutationObserver(cambio).observe(raiz, {
            subtree: true, childList: true, attributes: true, attributeFilter: ["class", "style"] });
        // The focus moved to another box while the keyboard is open.
        new MutationObserver(() => conTeclado() && mostrarCaja()).observe(document.body, {
            subtree: true, attributes: true, attributeFilter: ["style", "aria-label"] });
        // Qt takes the new scale into its windows' pictures, at most once a frame.
        let escalaQt = window.visualViewport.scale, redibujo = 0;
        window.visualViewport.addEventListener("resize", () => {
            ajustarTactil();
            if (window.visualViewport.scale !== escalaQt && !redibujo)
                redibujo = requestAnimationFrame(() => {
                    redibujo = 0;
                    escalaQt = window.visualViewport.scale;
                    programa?.quorvelRedibujar?.();
                });
        });
        window.addEventListener("resize", ajustarTactil);
        cambio();
    };
    // ---- End of the touch screen's part.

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
    }).then(instancia => tactil.matches ? empezarTactil(instancia) : empezarAjuste(), () => {
        if (!cargado)
            avisar(sinDescarga, "Volver a intentarlo");
    });
})();
