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
    const carga = document.getElementById("carga");
    reabrir.addEventListener("click", () => location.reload());

    // The program gone, never a frozen window: its screen leaves the page, and the notice
    // takes its place.
    const avisar = (texto, boton) => {
        pantalla.remove();
        nota.hidden = true;
        carga.hidden = true;
        mensaje.textContent = texto;
        reabrir.textContent = boton;
        reabrir.hidden = false;
        aviso.hidden = false;
        reabrir.focus();
    };
    const sinDescarga =
        "No se pudo descargar el programa. Compruebe la conexión y vuelva a intentarlo.";

    // The windows keep their desktop size: where the screen is smaller (a phone), the page is
    // shown scaled as one, as a phone shows a page made for a desktop, so that every window is
    // whole and sharp (the program draws for the device's pixels at that scale, and centres
    // its windows on the page again). Measured on the windows themselves, and again whenever
    // the screen turns or changes size.
    const vista = document.querySelector('meta[name="viewport"]');
    const ajustar = () => {
        const lista = ventanas();
        if (!lista.length)
            return false;
        // What the screen shows at scale 1, whatever the scale now.
        const v = window.visualViewport;
        const libreAncho = v ? v.width * v.scale : window.innerWidth;
        const libreAlto = v ? v.height * v.scale : window.innerHeight;
        const escala = Math.min(1, ...lista.map(w => escalaPara(w, libreAncho, libreAlto)));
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
        return Math.floor(Math.min(2, ancho / (Math.ceil(caja.width) + 1),
                                   alto / (Math.ceil(caja.height) + 1)) * 1000) / 1000;
    };

    // The screen as it shows the page at scale 1, in CSS pixels, and as last fitted.
    const pantallaAhora = () => {
        const v = window.visualViewport;
        return { ancho: v.width * v.scale, alto: v.height * v.scale,
                 fisico: `${screen.width}×${screen.height}` };
    };
    let ajustada = null, contenidoTactil = "", escalaVista = 1, dicha = false, remedida = 0,
        intentos = 0;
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
        // Less high than the screen itself by a keyboard's share too: the last fitting may
        // have been measured in a passing state of a turn, as high as the screen was upright.
        // (Wider than high is turned: a browser may tell the screen's new orientation late.)
        const altoPantalla = p.ancho > p.alto ? Math.min(screen.width, screen.height)
                                              : Math.max(screen.width, screen.height);
        return Math.abs(p.ancho - ajustada.ancho) < 1 && p.fisico === ajustada.fisico &&
               p.alto < ajustada.alto * 0.9 && p.alto < altoPantalla * 0.8;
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
        const tamano = [`${ancho}px`, `${Math.floor(p.alto / escalaPagina)}px`];
        const cambia = contenido !== contenidoTactil || pantalla.style.width !== tamano[0] ||
                       pantalla.style.height !== tamano[1];
        [pantalla.style.width, pantalla.style.height] = tamano;
        // A browser applies a new viewport over a few frames (a phone turned with its keyboard
        // open): what is measured meanwhile may be a passing state, and the view can be
        // centred only at the new scale. Measured and centred again once it has settled, until
        // nothing changes (for a second at most).
        const v = window.visualViewport;
        const asentada = Math.abs(v.scale - escalaVista) < 0.01 * escalaVista &&
                         dentro(frente.getBoundingClientRect(), v);
        if (cambia)
            intentos = 60;
        if ((cambia || !asentada) && intentos > 0 && !remedida) {
            intentos--;
            remedida = requestAnimationFrame(() => requestAnimationFrame(() => {
                remedida = 0;
                ajustarTactil();
            }));
        }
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
    let modulo = null, entradaPropia = false, volviendo = false;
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
            modulo?.quorvelAtras?.();
        }
        historial();
    });

    const empezarTactil = instancia => {
        modulo = instancia;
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
                    modulo?.quorvelRedibujar?.();
                });
        });
        window.addEventListener("resize", ajustarTactil);
        // The browser scrolls the focused box into view after a resize (a phone turned while
        // typing), which may leave the rest of the window in front out of it: back onto it.
        window.visualViewport.addEventListener("scroll", centrar);
        window.addEventListener("scroll", centrar);
        cambio();
    };
    // ---- End of the touch screen's part.

    // ---- Notes at the page's foot (a new release, installing, keeping it on the device).
    // One at a time, by importance; never while a calculator is open (the launcher is then
    // blocked), and back once it closes; a note answered or dismissed does not come back in
    // that visit. The page remembers in the browser (localStorage) only which invitations
    // were declined, for 30 days, so as not to repeat them at every opening; the program
    // itself stores nothing. An invitation waits for the user's first touch or key: on a
    // first visit it would otherwise greet someone who has not yet used the program.
    const notas = (() => {
        const pendientes = [];
        const hechas = new Set();
        let enMarcha = false, usado = false;
        const texto = document.getElementById("nota-texto");
        const botones = document.getElementById("nota-botones");
        const RECORDADAS = "quorvel-notas-descartadas", DIAS = 30;
        const recordadas = () => {
            try {
                return JSON.parse(localStorage.getItem(RECORDADAS)) || {};
            } catch {
                return {};  // no storage (private browsing): nothing remembered
            }
        };
        const recordar = clave => {
            try {
                localStorage.setItem(RECORDADAS, JSON.stringify({ ...recordadas(), [clave]: Date.now() }));
            } catch { /* nothing remembered */ }
        };
        const calculadoraAbierta = () => !!document.getElementById("qt-shadow-container")
            ?.shadowRoot?.querySelector(".qt-window.blocked");
        const mostrar = () => {
            const actual = pendientes.find(n => usado || !n.recordar);
            if (!actual || !enMarcha || !pantalla.isConnected || calculadoraAbierta()) {
                nota.hidden = true;
                return;
            }
            if (nota.dataset.clave !== actual.clave) {
                nota.dataset.clave = actual.clave;
                texto.textContent = actual.texto;
                botones.replaceChildren(...actual.botones.map(([nombre, accion]) => {
                    const boton = document.createElement("button");
                    boton.type = "button";
                    boton.textContent = nombre;
                    boton.addEventListener("click", () => {
                        // An action that cannot be done now (a calculator opened meanwhile)
                        // leaves the note as it is.
                        if (accion && accion() === false)
                            return;
                        if (!accion && actual.recordar)
                            recordar(actual.clave);
                        quitar(actual.clave);
                    });
                    return boton;
                }));
            }
            nota.hidden = false;
        };
        const quitar = clave => {
            hechas.add(clave);
            const i = pendientes.findIndex(n => n.clave === clave);
            if (i >= 0)
                pendientes.splice(i, 1);
            if (nota.dataset.clave === clave)
                delete nota.dataset.clave;
            mostrar();
        };
        // A note: clave, importancia (lower first), texto, botones ([name, action or null
        // to dismiss]), recordar (a dismissal is remembered).
        const poner = n => {
            const vez = recordadas()[n.clave];
            if (hechas.has(n.clave) || pendientes.some(p => p.clave === n.clave) ||
                (n.recordar && vez && Date.now() - vez < DIAS * 86400000))
                return;
            pendientes.push(n);
            pendientes.sort((a, b) => a.importancia - b.importancia);
            mostrar();
        };
        // Once the program is on the page: notes from then on, following its calculators.
        const empezar = () => {
            const raiz = document.getElementById("qt-shadow-container")?.shadowRoot;
            if (raiz)
                new MutationObserver(mostrar).observe(raiz, {
                    subtree: true, childList: true, attributes: true, attributeFilter: ["class"] });
            enMarcha = true;
            mostrar();
        };
        const uso = () => {
            usado = true;
            window.removeEventListener("pointerdown", uso, true);
            window.removeEventListener("keydown", uso, true);
            mostrar();
        };
        window.addEventListener("pointerdown", uso, true);
        window.addEventListener("keydown", uso, true);
        return { poner, quitar, empezar, calculadoraAbierta };
    })();

    // ---- The release kept in the browser: the start from it, a new one, keeping it.
    const trabajador = "serviceWorker" in navigator && window.isSecureContext
        ? navigator.serviceWorker : null;
    const iOS = /iPhone|iPad|iPod/.test(navigator.userAgent) ||
        (/Macintosh/.test(navigator.userAgent) && navigator.maxTouchPoints > 1);
    const instalada = navigator.standalone === true ||
        matchMedia("(display-mode: standalone)").matches;

    // Where the browser keeps nothing (private browsing, storage full), the program still
    // runs, and the user is told.
    const sinGuardar = () => notas.poner({
        clave: "sin-guardar", importancia: 0, botones: [["Entendido", null]],
        texto: "Quorvel eléctricos no se podrá abrir sin conexión: este navegador no ha podido " +
               "guardarlo (en navegación privada, o con el almacenamiento lleno, no se guarda)." });

    // A new release kept whole: offered, and started only where no calculator is open (the
    // program starts again, as at an opening); declined, the browser starts it at the next
    // opening (once no page of the old release is open).
    const activar = registro => {
        if (!registro.waiting)
            return true;  // gone meanwhile: nothing to start
        if (notas.calculadoraAbierta())
            return false;
        trabajador.addEventListener("controllerchange", () => location.reload(), { once: true });
        registro.waiting.postMessage("activar");
        return true;
    };
    const ofrecer = registro => notas.poner({
        clave: "version", importancia: 1, texto: "Hay una versión nueva de Quorvel eléctricos.",
        botones: [["Abrir la versión nueva", () => activar(registro)], ["Ahora no", null]] });

    // The release is kept: ask the browser to keep it for good where that asks nothing of the
    // user (Chromium decides by itself, Safari too); Firefox asks the user, so there only
    // from the button of a note. On an iPhone or iPad, where only a web app on the home
    // screen keeps its files past seven days without a visit, how to put it there.
    let guardadoYa = false;
    const guardado = () => {
        if (guardadoYa)
            return;
        guardadoYa = true;
        const almacen = navigator.storage;
        if (almacen?.persist && almacen.persisted)
            almacen.persisted().then(ya => {
                if (ya)
                    return;
                if (!/Firefox\//.test(navigator.userAgent))
                    return almacen.persist();
                notas.poner({
                    clave: "conservar", importancia: 3, recordar: true,
                    texto: "Este navegador puede borrar Quorvel eléctricos si le falta espacio, " +
                           "y entonces no se abriría sin conexión.",
                    botones: [["Conservarlo", () => { almacen.persist().catch(() => {}); }],
                              ["Ahora no", null]] });
            }).catch(() => {});  // refused: the release stays kept while the browser allows
        if (iOS && !instalada)
            notas.poner({
                clave: "pantalla-de-inicio", importancia: 2, recordar: true,
                botones: [["Entendido", null]],
                texto: "Para que Quorvel eléctricos se abra siempre sin conexión, añádalo a la " +
                       "pantalla de inicio: Compartir → «Añadir a pantalla de inicio». Si no, " +
                       "este navegador lo borra tras siete días sin abrirlo." });
    };

    // Where the browser offers installation, a button for it (not on an iPhone or iPad,
    // whose note says how).
    window.addEventListener("beforeinstallprompt", evento => {
        evento.preventDefault();
        if (!iOS)
            notas.poner({
                clave: "instalar", importancia: 2, recordar: true,
                texto: "Quorvel eléctricos se puede instalar en este dispositivo: se abre como " +
                       "una aplicación, también sin conexión.",
                botones: [["Instalar", () => { evento.prompt(); }], ["Ahora no", null]] });
    });
    window.addEventListener("appinstalled", () => notas.quitar("instalar"));

    const atendidos = new WeakSet();
    const atender = registro => {
        if (!registro || atendidos.has(registro))
            return;
        atendidos.add(registro);
        const habia = !!trabajador.controller;
        const seguir = nuevo => nuevo?.addEventListener("statechange", () => {
            if (nuevo.state === "redundant" && !registro.active)
                sinGuardar();
            else if (nuevo.state === "installed" && habia)
                ofrecer(registro);
        });
        seguir(registro.installing);
        registro.addEventListener("updatefound", () => seguir(registro.installing));
        if (registro.waiting && habia)
            ofrecer(registro);
        // A new release looked for at each start from a kept release (browsers look at
        // navigations too, but not always at once), in the background: a server that hangs
        // holds only this. A page left open for long (an installed app brought back) looks
        // again when shown, at most once an hour.
        if (habia)
            registro.update().catch(() => {});
        let mirada = Date.now();
        document.addEventListener("visibilitychange", () => {
            if (document.visibilityState === "visible" && Date.now() - mirada > 3600000) {
                mirada = Date.now();
                registro.update().catch(() => {});
            }
        });
    };
    const guardar = () => {
        if (!trabajador)
            return location.protocol === "https:" ? sinGuardar() : undefined;
        trabajador.ready.then(guardado);
        // The registration as it is (register() waits behind the browser's own check for a
        // new release, which a hanging server holds), and registered anew.
        trabajador.getRegistration().then(atender, () => {});
        trabajador.register("sw.js").then(atender, sinGuardar);
    };

    // ---- The program's download: its progress, and a stall said in Spanish. The program
    // (quorvel.wasm) is nearly all a first visit downloads; its bytes are counted as they
    // arrive, decompressed, against its real size written into the page at build time (a
    // compressed transfer's length would not match). Where nothing arrives for 20 seconds
    // the page says so and offers to try again, and goes on if bytes come back: a slow 4G
    // link brings some every few milliseconds, and a phone's link that changes cell pauses
    // for a few seconds, so 20 seconds of nothing means the connection or the server is
    // gone; the browser itself would wait for ever.
    const progreso = document.getElementById("progreso");
    const progresoTexto = document.getElementById("progreso-texto");
    const SIN_NADA = 20000;
    let llegada = performance.now(), parado = false, ciento = -1;
    const seguirCarga = () => {
        llegada = performance.now();
        if (parado) {
            parado = false;
            mensaje.textContent = "Cargando el programa…";
            reabrir.hidden = true;
        }
    };
    const vigia = setInterval(() => {
        if (cargado || !pantalla.isConnected)
            return clearInterval(vigia);
        if (!parado && performance.now() - llegada > SIN_NADA) {
            parado = true;
            mensaje.textContent = "La descarga del programa no avanza: no llega nada desde " +
                                  "hace 20 segundos. Compruebe la conexión.";
            reabrir.textContent = "Volver a intentarlo";
            reabrir.hidden = false;
        }
    }, 1000);
    const llegado = (recibidos, total) => {
        seguirCarga();
        if (!total)
            return;
        progreso.max = total;
        progreso.value = Math.min(recibidos, total);
        const ahora = Math.floor(100 * Math.min(recibidos, total) / total);
        if (ahora !== ciento) {
            ciento = ahora;
            progresoTexto.textContent = `Descargando el programa: ${ahora} %`;
        }
    };
    // The program compiled as it downloads. Where this page's release is not kept (a first
    // visit), the program must be the one the page was made with: a host that has published
    // a new page but not yet its program gets "No se pudo descargar el programa…", never a
    // mix (what is kept was checked when it was kept).
    const programa = () => {
        const raiz = document.documentElement;
        const total = Number(raiz.dataset.bytes) || 0;
        const huella = raiz.dataset.programa;
        const guardada = window.caches ? caches.has(`quorvel-${version}`).catch(() => false)
                                       : Promise.resolve(false);
        const descargar = comprobar => fetch(`quorvel.wasm?v=${version}`).then(respuesta => {
            if (!respuesta.ok || !respuesta.body)
                throw new Error(`quorvel.wasm: ${respuesta.status}`);
            const streaming = typeof WebAssembly.compileStreaming === "function";
            const [paraCompilar, paraContar] = streaming ? respuesta.body.tee()
                                                         : [null, respuesta.body];
            const compilado = streaming ? WebAssembly.compileStreaming(new Response(
                paraCompilar, { headers: { "Content-Type": "application/wasm" } })) : null;
            const trozos = [];
            let recibidos = 0;
            const lector = paraContar.getReader();
            const leer = () => lector.read().then(({ done, value }) => {
                if (done)
                    return;
                recibidos += value.length;
                llegado(recibidos, total);
                if (comprobar || !streaming)
                    trozos.push(value);
                return leer();
            });
            const entero = leer().then(() => {
                llegada = Infinity;  // all here: compiling is not a stall
                if (!comprobar && streaming)
                    return null;
                const datos = new Uint8Array(recibidos);
                let donde = 0;
                for (const trozo of trozos) {
                    datos.set(trozo, donde);
                    donde += trozo.length;
                }
                if (!comprobar)
                    return datos;
                return crypto.subtle.digest("SHA-256", datos).then(suma => {
                    const base64 = btoa(String.fromCharCode(...new Uint8Array(suma)));
                    if (`sha256-${base64}` !== huella)
                        throw new Error("quorvel.wasm no es el de esta versión");
                    return datos;
                });
            });
            return Promise.all([compilado, entero]).then(([modulo, datos]) =>
                modulo || WebAssembly.compile(datos));
        });
        return guardada.then(ya => descargar(!ya && !!huella && !!window.crypto?.subtle));
    };

    let cargado = false;
    const empezar = () => {
        seguirCarga();
        if (typeof WebAssembly !== "object" || typeof qtLoad !== "function" ||
            typeof quorvel_entry !== "function") {
            avisar(typeof WebAssembly !== "object"
                       ? "Este navegador no puede ejecutar Quorvel eléctricos: no admite " +
                             "WebAssembly. Ábralo con la versión actual de su navegador."
                       : sinDescarga,
                   "Volver a intentarlo");
            return;
        }
        qtLoad({
            locateFile: fichero => `${fichero}?v=${version}`,
            qt: {
                entryFunction: quorvel_entry,
                containerElements: [pantalla],
                module: programa(),
                onLoaded: () => {
                    cargado = true;
                    aviso.hidden = true;
                    carga.hidden = true;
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
        }).then(instancia => {
            if (tactil.matches)
                empezarTactil(instancia);
            else
                empezarAjuste();
            notas.empezar();
        }, () => {
            if (!cargado)
                avisar(sinDescarga, "Volver a intentarlo");
        });
    };
    // This script runs first, while the program's scripts still download; the program starts
    // once they are all here (or failed their check).
    document.addEventListener("DOMContentLoaded", empezar);
})();
