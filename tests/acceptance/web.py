#!/usr/bin/python3
"""Acceptance run of the web build in real headless browsers.

Serves the built site from 127.0.0.1 through nginx as a host should serve it
(tools/web/nginx.conf), checks what the server sends (at the root and under /quorvel/, where
Chromium's first language is run), opens it in each browser and language, drives the
program with the browser's own pointer and key events, and reads back what the accessibility
layer shows (every control by its name, with its value, lying over the control) and the pixels.

    web.py SITE [BROWSER...]      browsers: chromium telefono webkit firefox firefox-telefono
                                  (default: all five)

"telefono" is Chromium as a phone of 360 × 640 CSS pixels at pixel ratio 3, with touch and an
on-screen keyboard's typing; it also turns the phone and tries the other common sizes.
"firefox-telefono" is Firefox as that phone (touch, its keys typed as a keyboard's).

Environment: ACCEPTANCE_SHOTS (folder for screenshots, default build-web/acceptance),
ACCEPTANCE_LANGS (default "es-ES en-US"; the phone runs under the first), ACCEPTANCE_DOCS (folder
where the es-ES screenshots of Chromium are kept for the README, unset: none). WebKit needs
DISPLAY (xvfb-run) and the languages' locales (es_ES.UTF-8, en_US.UTF-8). Each browser's
language is set by its driver: nothing of the caller's locale reaches the page.
"""

import base64
import ctypes
import functools
import gzip
import http.client
import http.server
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import urllib.parse

from escritorio import PLAZO, RAIZ, Fallo, esperar, leer_bmp, parar
from escenario import Recorrido
from navegador import JS_VENTANA, Chromium, Firefox, WebKit
from textos import (B_CERRAR, B_CORRIENTES, B_SECCIONES, CAIDA_SUPERADA, MSG_NO_NUMERICO,
                    T_CORRIENTES, T_PRINCIPAL, T_SECCIONES)

CERRADO = "Quorvel eléctricos se ha cerrado."
ABRIR_DE_NUEVO = "Abrir de nuevo"
OFERTA = "Hay una versión nueva de Quorvel eléctricos."
ABRIR_NUEVA = "Abrir la versión nueva"
AHORA_NO = "Ahora no"
INSTALAR = "Quorvel eléctricos se puede instalar en este dispositivo"
# Seconds a slow server takes to answer: far longer than a start may take.
RETRASO = 60
AGENTE_IPHONE = ("Mozilla/5.0 (iPhone; CPU iPhone OS 18_5 like Mac OS X) AppleWebKit/605.1.15 "
                 "(KHTML, like Gecko) Version/18.5 Mobile/15E148 Safari/604.1")

# Each value the page's progress bar takes, from the page's start: [value, max, its text,
# whether the launcher was on the page].
JS_PROGRESO = """
window.progresos = [];
new MutationObserver(() => {
    const barra = document.getElementById('progreso');
    if (!barra || !barra.hasAttribute('value'))
        return;
    const ultimo = window.progresos[window.progresos.length - 1];
    if (ultimo && ultimo[0] == barra.value)
        return;
    const raiz = document.querySelector('#qt-shadow-container');
    window.progresos.push([barra.value, barra.max,
                           document.getElementById('progreso-texto').textContent,
                           !!(raiz && raiz.shadowRoot && raiz.shadowRoot.querySelector('.qt-window'))]);
}).observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
"""

# Counts the tones the page starts: the beep of a refused key.
JS_CONTAR_PITIDOS = """
(() => {
    window.pitidos = 0;
    const Original = window.AudioContext || window.webkitAudioContext;
    if (!Original || Original.contado)
        return;
    class Contado extends Original {
        createOscillator() { window.pitidos++; return super.createOscillator(); }
    }
    Contado.contado = true;
    window.AudioContext = Contado;
    window.webkitAudioContext = Contado;
})()
"""


def comprimir(ruta):
    """The file's gzip and brotli beside it, made as the build makes them."""
    for orden in (["gzip", "-9", "-n", "-k", "-f", ruta], ["brotli", "-q", "11", "-f", ruta]):
        subprocess.run(orden, check=True, timeout=120)


class Servidor:
    """The site as a host serves it: nginx with the project's configuration
    (tools/web/nginx.conf, through tools/web/nginx.sh) on 127.0.0.1, under `ruta`. It serves a
    copy of the site, so that a new release can be published over it and files lost from it,
    and it can be stopped (the network cut) and started again on the same port."""

    def __init__(self, sitio, ruta="/"):
        self.temporal = tempfile.mkdtemp(prefix="quorvel-sitio-")
        self.carpeta = os.path.join(self.temporal, "sitio")
        shutil.copytree(sitio, self.carpeta)
        self.ruta = ruta
        self.nginx = os.path.join(self.temporal, "nginx")
        self.retirados = os.path.join(self.temporal, "retirados")
        os.makedirs(self.nginx)
        self._faltan = {}  # each path given, and its file in the copy
        self.proceso = None
        # A free port, taken again should another program get it first.
        for intento in range(5):
            with socket.socket() as libre:
                libre.bind(("127.0.0.1", 0))
                self.puerto = libre.getsockname()[1]
            try:
                self.empezar()
                break
            except Fallo:
                if intento == 4 or "in use" not in self.registro():
                    raise
        self.url = f"http://127.0.0.1:{self.puerto}{ruta}"

    def registro(self):
        with open(os.path.join(self.temporal, "nginx.log"), errors="replace") as f:
            return f.read()

    def empezar(self):
        with open(os.path.join(self.temporal, "nginx.log"), "w") as registro:
            # nginx ends with this process, however it ends.
            self.proceso = subprocess.Popen(
                [os.path.join(RAIZ, "tools", "web", "nginx.sh"), self.carpeta, str(self.puerto),
                 self.ruta, self.nginx], stdin=subprocess.DEVNULL, stdout=registro,
                stderr=subprocess.STDOUT, preexec_fn=lambda: PRCTL(1, int(signal.SIGTERM)))

        def sirve():
            if self.proceso.poll() is not None:
                raise Fallo(f"nginx no arranca en el puerto {self.puerto}: {self.registro()}")
            try:
                with socket.create_connection(("127.0.0.1", self.puerto), timeout=1):
                    return True
            except OSError:
                return False
        esperar(sirve, lambda: f"nginx no atiende en el puerto {self.puerto}: "
                               f"{self.registro()}", plazo=30)

    def parar(self):
        """Stops nginx: the port is closed when this returns."""
        if self.proceso is None:
            return
        parar(self.proceso, 30)
        self.proceso = None

    @property
    def faltan(self):
        """Paths of the site (from its root, or with the path it is served under) answered with
        404, as from a host that lost them: those files are taken out of the copy."""
        return set(self._faltan)

    @faltan.setter
    def faltan(self, rutas):
        for relativa in self._faltan.values():
            for sufijo in ("", ".br", ".gz"):
                origen = os.path.join(self.retirados, relativa + sufijo)
                if os.path.exists(origen):
                    os.replace(origen, os.path.join(self.carpeta, relativa + sufijo))
        self._faltan = {}
        for ruta in rutas:
            relativa = ruta.removeprefix(self.ruta).lstrip("/")
            if not os.path.isfile(os.path.join(self.carpeta, relativa)):
                raise Fallo(f"{ruta} no es un fichero del sitio")
            for sufijo in ("", ".br", ".gz"):
                origen = os.path.join(self.carpeta, relativa + sufijo)
                if os.path.exists(origen):
                    destino = os.path.join(self.retirados, relativa + sufijo)
                    os.makedirs(os.path.dirname(destino), exist_ok=True)
                    os.replace(origen, destino)
            self._faltan[ruta] = relativa

    def publicar(self, version):
        """A new release over the served one: the same files, named by another version, and
        the server started again with it, as a host's deployment does."""
        vieja = None
        for nombre in ("index.html", "sw.js"):
            ruta = os.path.join(self.carpeta, nombre)
            texto = open(ruta, encoding="utf-8").read()
            if vieja is None:
                vieja = texto.split('data-version="', 1)[1].split('"', 1)[0]
            self.escribir(nombre, texto.replace(vieja, version))
        if self.proceso is not None:
            self.parar()
            self.empezar()
        return vieja

    def escribir(self, nombre, texto):
        """A file of the served copy written anew, and compressed as the build does."""
        ruta = os.path.join(self.carpeta, nombre)
        open(ruta, "w", encoding="utf-8").write(texto)
        comprimir(ruta)

    @property
    def origen(self):
        """The site's origin (scheme, host and port), whatever path it is served under."""
        partes = urllib.parse.urlsplit(self.url)
        return f"{partes.scheme}://{partes.netloc}"

    def terminar(self):
        self.parar()
        shutil.rmtree(self.temporal, ignore_errors=True)

    def comprobar(self):
        """What a browser gets from the server, asked with http.client: each file's type and
        caching, the security policy as headers, the compressed copies the build made when
        asked for and the file as it is when not, ranges of the program, another release's
        files refused, and 404 with nothing listed for whatever is not the site. Returns what
        passed."""
        pasados = []
        base = self.ruta
        leer = lambda nombre: open(os.path.join(self.carpeta, nombre), "rb").read()  # noqa: E731
        pagina = leer("index.html").decode()
        version = pagina.split('data-version="', 1)[1].split('"', 1)[0]
        politica = pagina.split('http-equiv="Content-Security-Policy" content="', 1)[1]
        seguridad = {"content-security-policy": politica.split('"', 1)[0] +
                     "; frame-ancestors 'none'", "x-content-type-options": "nosniff",
                     "referrer-policy": "no-referrer"}
        anual = "public, max-age=31536000, immutable"

        def pedir(ruta, **cabeceras):
            """Status, headers (lower-case names) and body; no Accept-Encoding unless given."""
            conexion = http.client.HTTPConnection("127.0.0.1", self.puerto, timeout=60)
            try:
                conexion.putrequest("GET", ruta, skip_accept_encoding=True)
                for nombre, valor in cabeceras.items():
                    conexion.putheader(nombre.replace("_", "-"), valor)
                conexion.endheaders()
                respuesta = conexion.getresponse()
                return (respuesta.status, {k.lower(): v for k, v in respuesta.getheaders()},
                        respuesta.read())
            finally:
                conexion.close()

        def exigir(condicion, que, cabeceras):
            if not condicion:
                raise Fallo(f"el servidor, {que}: cabeceras {cabeceras}")

        def segura(ruta, cabeceras):
            for nombre, valor in seguridad.items():
                exigir(cabeceras.get(nombre) == valor, f"{ruta}: {nombre} no es {valor!r}",
                       cabeceras)
            exigir("camera=()" in cabeceras.get("permissions-policy", ""),
                   f"{ruta}: sin Permissions-Policy", cabeceras)

        tipos = (("", "text/html; charset=utf-8", "no-cache"),
                 ("sw.js", "text/javascript; charset=utf-8", "no-cache"),
                 ("manifest.webmanifest", "application/manifest+json; charset=utf-8", "no-cache"),
                 ("icono-192.png", "image/png", "no-cache"),
                 (f"quorvel.wasm?v={version}", "application/wasm", anual),
                 (f"quorvel.js?v={version}", "text/javascript; charset=utf-8", anual),
                 (f"pagina.css?v={version}", "text/css; charset=utf-8", anual))
        for nombre, tipo, cache in tipos:
            fichero = nombre.split("?", 1)[0] or "index.html"
            estado, cabeceras, cuerpo = pedir(base + nombre)
            exigir(estado == 200 and cuerpo == leer(fichero) and
                   "content-encoding" not in cabeceras, f"{base + nombre} da {estado}, no el "
                   "fichero tal cual a quien no pide compresión", cabeceras)
            exigir(cabeceras.get("content-type") == tipo, f"{base + nombre} no es {tipo}",
                   cabeceras)
            exigir(cabeceras.get("cache-control") == cache,
                   f"{base + nombre}: Cache-Control no es {cache!r}", cabeceras)
            segura(base + nombre, cabeceras)
        pasados.append(f"{base}: el programa como application/wasm, lo pedido por su versión "
                       f"guardado un año ({anual}), la página, el service worker, el manifiesto "
                       "y los iconos revalidados (no-cache); la política de seguridad con "
                       "frame-ancestors 'none', nosniff, Referrer-Policy y Permissions-Policy "
                       "como cabeceras")
        estado, cabeceras, _ = pedir(base, If_None_Match=pedir(base)[1].get("etag", "-"))
        exigir(estado == 304, f"{base} revalidada da {estado}, no 304", cabeceras)

        for nombre in ("", f"quorvel.wasm?v={version}", f"quorvel.js?v={version}", "sw.js"):
            fichero = nombre.split("?", 1)[0] or "index.html"
            for pide, da in (("gzip, deflate, br, zstd", "br"), ("gzip, deflate", "gzip"),
                             ("identity", None)):
                estado, cabeceras, cuerpo = pedir(base + nombre, Accept_Encoding=pide)
                exigir(estado == 200 and cabeceras.get("content-encoding") == da and
                       cuerpo == leer(fichero + {"br": ".br", "gzip": ".gz", None: ""}[da]),
                       f"{base + nombre} pedido con Accept-Encoding {pide!r} da {estado}, no "
                       f"el fichero {da or 'tal cual'} de la construcción", cabeceras)
                exigir("Accept-Encoding" in cabeceras.get("vary", ""),
                       f"{base + nombre}: sin Vary: Accept-Encoding", cabeceras)
            original = leer(fichero)
            if gzip.decompress(leer(fichero + ".gz")) != original or subprocess.run(
                    ["brotli", "-d", "-c", os.path.join(self.carpeta, fichero + ".br")],
                    capture_output=True, check=True, timeout=60).stdout != original:
                raise Fallo(f"el brotli o el gzip de {fichero} no es el fichero")
        pasados.append(f"{base}: brotli o gzip, los de la construcción, a quien los pide; el "
                       "fichero tal cual a quien no; Vary: Accept-Encoding; una revalidación da "
                       "304")

        wasm = f"{base}quorvel.wasm?v={version}"
        for pide, fichero, codificacion in ((None, "quorvel.wasm", None),
                                            ("br", "quorvel.wasm.br", "br")):
            entero = leer(fichero)
            extra = {"Accept_Encoding": pide} if pide else {}
            estado, cabeceras, cuerpo = pedir(wasm, Range="bytes=100-1099", **extra)
            exigir(cabeceras.get("content-encoding") == codificacion and (
                (estado == 206 and cuerpo == entero[100:1100] and
                 cabeceras.get("content-range") == f"bytes 100-1099/{len(entero)}") or
                (estado == 200 and cuerpo == entero)),
                f"un rango de {wasm} ({pide or 'sin compresión'}) da {estado} con "
                f"{len(cuerpo)} bytes que no son ese rango de {fichero}", cabeceras)
            estado, cabeceras, _ = pedir(wasm, Range=f"bytes={len(entero) + 10}-", **extra)
            exigir(estado in (200, 416), f"un rango más allá del final de {wasm} da {estado}",
                   cabeceras)
        pasados.append(f"{base}: un rango del programa son esos bytes del fichero que se "
                       "envía (tal cual o brotli), uno fuera de él se rechaza")

        # Things a careless host would give away: a file beside the site, a checkout's
        # metadata, a folder's listing, the compressed copies by their own names.
        fuera = os.path.join(self.temporal, "fuera.txt")
        git = os.path.join(self.carpeta, ".git")
        open(fuera, "w").write("fuera del sitio\n")
        os.makedirs(git, exist_ok=True)
        open(os.path.join(git, "config"), "w").write("[core]\n")
        prohibidas = ["/../fuera.txt", f"{base}../fuera.txt", f"{base}%2e%2e/fuera.txt",
                      f"{base}..%2ffuera.txt", f"{base}.git/config", f"{base}.git/",
                      f"{base}licencias/", f"{base}licencias", f"{base}quorvel.wasm.br",
                      f"{base}index.html.gz", f"{base}no-existe.js",
                      f"{base}quorvel.wasm?v=0000000000000000"]
        if base != "/":
            prohibidas += ["/", "/index.html", f"{base.rstrip('/')}"]
        try:
            for ruta in prohibidas:
                estado, cabeceras, cuerpo = pedir(ruta)
                exigir(estado == 404 and b"fuera del sitio" not in cuerpo and
                       b"[core]" not in cuerpo and b"COPYING" not in cuerpo and
                       b"Index of" not in cuerpo and "cache-control" not in cabeceras,
                       f"{ruta} da {estado}, no 404 sin nada más", cabeceras)
                segura(ruta, cabeceras)
        finally:
            os.remove(fuera)
            shutil.rmtree(git)
        pasados.append(f"{base}: 404, sin listado ni Cache-Control, para {', '.join(prohibidas)}")

        vieja = self.publicar("fedcba9876543210")
        try:
            estado, cabeceras, _ = pedir(f"{base}quorvel.wasm?v={vieja}")
            exigir(estado == 404, f"publicada otra versión, el programa de la anterior da "
                   f"{estado}, no 404", cabeceras)
            estado, cabeceras, _ = pedir(f"{base}quorvel.wasm?v=fedcba9876543210")
            exigir(estado == 200 and cabeceras.get("cache-control") == anual,
                   f"publicada otra versión, su programa da {estado}", cabeceras)
        finally:
            self.publicar(vieja)
        pasados.append(f"{base}: publicada otra versión, los ficheros de la anterior dan 404 "
                       "(una página vieja no carga el programa nuevo) y los de la nueva se "
                       "guardan un año")
        return pasados


PRCTL = ctypes.CDLL(None, use_errno=True).prctl  # PR_SET_PDEATHSIG is 1


class Retenedor(http.server.ThreadingHTTPServer):
    """One bar of signal, on the site's port while its server is stopped: the connection made
    and each request taken, then held for `retraso` seconds before the site is served, or,
    with None, never answered until the holder stops."""

    def __init__(self, url, carpeta, retraso=None):
        self.retraso = retraso
        self.soltar = threading.Event()
        self.retenidos = []  # the paths asked for
        self.contestados = []  # the paths answered
        super().__init__(("127.0.0.1", urllib.parse.urlsplit(url).port),
                         functools.partial(Retenido, directory=carpeta))
        threading.Thread(target=self.serve_forever, daemon=True).start()

    def parar(self):
        self.soltar.set()
        self.shutdown()
        self.server_close()


class Retenido(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def do_GET(self):
        self.server.retenidos.append(self.path)
        if self.server.soltar.wait(self.server.retraso) or self.server.retraso is None:
            self.close_connection = True  # stopped before answering: no answer at all
            return
        self.server.contestados.append(self.path)
        super().do_GET()

    def log_message(self, *args):
        pass


def centro(caja):
    x, y, ancho, alto = caja
    return x + ancho / 2, y + alto / 2


class Pagina:
    """The driver of the shared walk (escenario.py): the program's windows in one browser's
    page."""

    # Whether replacing a figure empties the box on the way (not with Ctrl+A).
    vacia_antes = False

    # Both separator keys and the numeric keypad's decimal key.
    separadores = ((".", False), (",", False), (".", True))

    def __init__(self, navegador, url, idioma, capturas, docs):
        self.b = navegador
        self.url = url
        self.idioma = idioma
        self.capturas = capturas
        self.docs = docs
        self.dec = "," if idioma.startswith("es-ES") else "."

    def num(self, texto):
        return texto.replace(".", self.dec)

    def ventana(self, titulo):
        return self.b.evaluar(f"{JS_VENTANA}({titulo!r})")

    def esperar_ventana(self, titulo, plazo=PLAZO):
        return esperar(lambda: self.ventana(titulo), f"la ventana {titulo!r} no aparece",
                       plazo=plazo)

    def esperar_oculta(self, titulo):
        esperar(lambda: self.ventana(titulo) is None, f"la ventana {titulo!r} sigue a la vista")

    def control(self, titulo, nombre, etiqueta=None):
        """The control named `nombre` (or whose name passes it) of the window shown."""
        def buscar():
            v = self.ventana(titulo)
            for c in (v or {}).get("controles", []):
                coincide = nombre(c["nombre"]) if callable(nombre) else c["nombre"] == nombre
                if coincide and (etiqueta is None or c["etiqueta"] == etiqueta):
                    return c
            return None
        return esperar(buscar, lambda: f"{titulo!r} no muestra ningún control {nombre!r}; "
                                       f"muestra {self.nombres(titulo)}")

    def nombres(self, titulo):
        v = self.ventana(titulo)
        return [(c["etiqueta"], c["nombre"], c["valor"]) for c in (v or {}).get("controles", [])]

    def boton(self, titulo, nombre):
        return self.control(titulo, nombre, "button")

    def pulsar(self, titulo, nombre):
        self.b.clic(*centro(self.control(titulo, nombre)["caja"]))

    def reemplazar(self, titulo, nombre, texto, teclado_numerico=False):
        """Clicks into the box, selects all with Ctrl+A and types the text over it."""
        self.b.clic(*centro(self.control(titulo, nombre, "input")["caja"]))
        self.b.tecla("a", ctrl=True)
        self.b.escribir(texto, teclado_numerico)

    def esperar_texto(self, titulo, nombre, esperado, que=""):
        visto = []

        def igual():
            visto[:] = [self.control(titulo, nombre, "input")["valor"]]
            return visto[0] == esperado
        esperar(igual, lambda: f"{que}la caja {nombre!r} de {titulo!r} dice "
                               f"{visto[0] if visto else None!r}, se esperaba {esperado!r}")

    def cerrar_con_caja(self, titulo):
        self.b.clic(*centro(self.esperar_ventana(titulo)["cierre"]))

    def tecla(self, nombre):
        """A key; a character is typed as its key, with its text."""
        if len(nombre) == 1:
            self.b.escribir(nombre)
        else:
            self.b.tecla(nombre)

    def pixeles_rotulo(self, titulo):
        rotulo = self.control(titulo, lambda t: t.startswith("Caída máxima"), "div")
        x, y, ancho, alto = rotulo["caja"]
        return [p for f in self.b.pixeles(x, y, ancho, alto) for p in f]

    # The pictures the README shows, from Chromium under es-ES.
    PARA_DOCS = {"principal": "web-principal.png", "corrientes": "web-corrientes.png",
                 "secciones-roja": "web-secciones.png"}

    def captura(self, titulo, fichero):
        v = self.esperar_ventana(titulo)
        ruta = os.path.join(self.capturas, fichero)
        self.retratar(ruta, v)
        destino = self.PARA_DOCS.get(fichero.removesuffix(f"-{self.idioma}.png"))
        if self.docs and destino:
            self.retratar_para_docs(ruta, os.path.join(self.docs, destino))
        return ruta

    def retratar(self, ruta, ventana):
        """The window, as it stands on the page."""
        self.b.captura(ruta, ventana["caja"])

    def retratar_para_docs(self, ruta, destino):
        shutil.copyfile(ruta, destino)

    def comprobar_fin(self):
        """The program gone from the page, and a way to start it again."""
        b = self.b
        aviso = esperar(lambda: b.evaluar(
            "(() => { const m = document.getElementById('mensaje');"
            " const a = document.getElementById('aviso');"
            " return a && !a.hidden && !document.getElementById('pantalla') ? m.textContent : null;"
            " })()"), f"{B_CERRAR!r} de {T_PRINCIPAL!r} no deja la página con su aviso")
        if aviso != CERRADO:
            raise Fallo(f"tras {B_CERRAR!r} la página dice {aviso!r}, se esperaba {CERRADO!r}")
        arbol = b.arbol()
        if arbol is not None and not any(r == "button" and nm == ABRIR_DE_NUEVO
                                         for r, nm, _ in arbol):
            raise Fallo(f"tras {B_CERRAR!r} el árbol de accesibilidad no tiene el botón "
                        f"{ABRIR_DE_NUEVO!r}")
        caja = b.evaluar("(() => { const r = document.getElementById('reabrir')"
                         ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()")
        b.clic(*centro(caja))
        self.esperar_ventana(T_PRINCIPAL, plazo=60)
        return (f"el programa termina, la página dice {CERRADO!r}, y {ABRIR_DE_NUEVO!r} lo "
                "vuelve a abrir")


# The page's notice that the program cannot run, and its button's text; null while none.
JS_AVISO = ("(() => { const a = document.getElementById('aviso');"
            " const r = document.getElementById('reabrir');"
            " return a && !a.hidden && r && !r.hidden ?"
            " [document.getElementById('mensaje').textContent, r.textContent] : null; })()")

# Where the page shows on the screen (the visual viewport), in the page's CSS pixels.
JS_VISTA = ("(() => { const v = visualViewport;"
            " return [v.offsetLeft, v.offsetTop, v.width, v.height]; })()")

# A list's drop-down: the visible window without a title, last made.
JS_DESPLEGABLE = """
(() => {
    const raiz = document.querySelector('#qt-shadow-container');
    const vistas = [...(raiz?.shadowRoot?.querySelectorAll('.qt-window') ?? [])].filter(v =>
        getComputedStyle(v).display != 'none' && v.offsetParent !== null &&
        !(v.querySelector('.window-name')?.textContent));
    if (!vistas.length)
        return null;
    const r = vistas[vistas.length - 1].getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
})()
"""

# The hidden input through which the browser hands typed text to the program, and how many
# times it has taken the focus (each time a phone opens its keyboard for it).
JS_ENTRADA = """
(() => {
    const e = [...document.body.children].find(e => e.tagName == 'INPUT');
    if (!e)
        return null;
    if (!e.contado) {
        e.contado = true;
        window.enfoques = 0;
        e.addEventListener('focus', () => window.enfoques++);
    }
    return [e.getAttribute('inputmode'), window.enfoques];
})()
"""

# What the page announces to a screen reader: each node added to a live region, as it is added.
JS_ANUNCIOS = """
(() => {
    if (window.anuncios)
        return;
    window.anuncios = [];
    new MutationObserver(cambios => {
        for (const cambio of cambios)
            for (const nodo of cambio.addedNodes)
                if (nodo.parentElement && nodo.parentElement.hasAttribute('aria-live'))
                    window.anuncios.push(nodo.textContent);
    }).observe(document.body, { childList: true, subtree: true });
})()
"""

# What has the page's focus, as a screen reader takes it from the elements (where the browser
# gives no tree of its own): role, name and value.
JS_ENFOCADO = """
(() => {
    let e = document.activeElement;
    while (e && e.shadowRoot && e.shadowRoot.activeElement)
        e = e.shadowRoot.activeElement;
    if (!e || e == document.body)
        return null;
    // As HTML gives them: a button input is a button, whose value is its caption.
    const boton = e.tagName == 'BUTTON' || (e.tagName == 'INPUT' && e.type == 'button');
    const implicito = boton ? 'button' : { INPUT: 'textbox', SELECT: 'combobox' }[e.tagName];
    return [e.getAttribute('role') || implicito || e.tagName.toLowerCase(),
            e.getAttribute('aria-label') || '', !boton && 'value' in e ? e.value : null];
})()
"""

# Every Content-Security-Policy refusal the page meets, from its first script on.
JS_VIOLACIONES = """
window.violaciones = [];
document.addEventListener('securitypolicyviolation',
    e => window.violaciones.push(`${e.violatedDirective} ${e.blockedURI}`));
"""


# The screen's view of the page: where it lies (the page's CSS pixels) and its scale.
JS_VISTA_ESCALA = ("(() => { const v = visualViewport;"
                   " return [v.offsetLeft, v.offsetTop, v.width, v.height, v.scale]; })()")

# How many of its picture's pixels the window whose title bar says `titulo` has to each CSS
# pixel it is laid out in.
JS_LIENZO = """
((titulo) => {
    const raiz = document.querySelector('#qt-shadow-container');
    for (const v of raiz?.shadowRoot?.querySelectorAll('.qt-window') ?? []) {
        if (getComputedStyle(v).display == 'none' ||
            v.querySelector('.window-name')?.textContent != titulo)
            continue;
        const c = v.querySelector('canvas');
        return c ? c.width / c.getBoundingClientRect().width : null;
    }
    return null;
})
"""

# The name of the box the keyboard types into (the input that takes the focus for it), when
# one has the focus.
JS_CAJA_ENFOCADA = """
(() => {
    const e = document.activeElement;
    return e && e.tagName == 'INPUT' && e.getAttribute('inputmode') != 'none' ?
        e.getAttribute('aria-label') : null;
})()
"""

# Each window's height of a box and the rows' spacing on the desktop (CSS pixels: 312 and 360
# twips), which a phone shows at least as large where the window fits at that size.
DE_ESCRITORIO = {T_CORRIENTES: (20.8, 24), T_SECCIONES: (24, 24)}
# The captions' face, 9.75 points, in CSS pixels.
LETRA = 9.75 * 96 / 72


class PaginaTelefono(Pagina):
    """The same page on a phone: taps, an on-screen keyboard's typing, and every window it
    waits for whole on the screen."""

    separadores = ((".", False), (",", False))
    # Taken on the 390 × 844 phone (Escenario.comprobar_giro).
    PARA_DOCS = {}

    def esperar_ventana(self, titulo, plazo=PLAZO):
        super().esperar_ventana(titulo, plazo)
        return self.entera(titulo)

    def entera(self, titulo):
        """The window lies whole on the screen, at whatever scale the page is shown."""
        visto = []

        def cabe():
            v, vista = self.ventana(titulo), self.b.evaluar(JS_VISTA)
            visto[:] = [v and v["caja"], vista]
            if not v:
                return None
            x, y, ancho, alto = v["caja"]
            vx, vy, vancho, valto = vista
            return v if (x >= vx - 1 and y >= vy - 1 and x + ancho <= vx + vancho + 1 and
                         y + alto <= vy + valto + 1) else None
        return esperar(cabe, lambda: f"{titulo!r} no cabe entera en la pantalla de "
                                     f"{self.b.telefono}: ventana {visto[0]}, vista {visto[1]}")

    def medir(self, titulo):
        """The window in front fills the phone's screen: whole, within 5 % of the largest scale
        at which it is whole (up to twice its size), never under its own size where that fits,
        drawn at the device's pixels. Gives its scale, and on the screen its boxes' least
        height, their rows' least spacing and the captions' size (CSS pixels)."""
        proporcion = self.b.telefono[2]
        visto = {}

        def llena():
            v = self.ventana(titulo)
            if not v:
                return None
            ox, oy, vancho, valto, escala = self.b.evaluar(JS_VISTA_ESCALA)
            x, y, ancho, alto = v["caja"]
            mayor = min(2, vancho * escala / ancho, valto * escala / alto)
            lienzo = self.b.evaluar(f"{JS_LIENZO}({titulo!r})")
            visto.update(ventana=v["caja"], vista=[ox, oy, vancho, valto], escala=escala,
                         mayor=mayor, lienzo=lienzo)
            entera = (x >= ox - 1 and y >= oy - 1 and x + ancho <= ox + vancho + 1 and
                      y + alto <= oy + valto + 1)
            nitida = lienzo and abs(lienzo - proporcion * escala) <= 0.02 * proporcion * escala
            grande = escala >= 0.95 * mayor and (mayor < 1 or escala >= 0.999)
            return v if entera and grande and nitida else None
        v = esperar(llena, lambda: f"{titulo!r} no llena la pantalla de {self.b.telefono} "
                                   f"(entera, a ≥ 95 % de la mayor escala a la que cabe, nunca "
                                   f"menor que 1 si cabe, a los píxeles del aparato): {visto}")
        escala = visto["escala"]
        cajas = [c["caja"] for c in v["controles"]
                 if c["etiqueta"] == "input" and not c["soloLectura"]]
        if not cajas:
            return escala, None, None, LETRA * escala
        alto = min(c[3] for c in cajas) * escala
        filas = sorted({round(c[1], 1) for c in cajas})
        paso = min((b - a for a, b in zip(filas, filas[1:])), default=0) * escala
        minimo, separacion = DE_ESCRITORIO.get(titulo, (0, 0))
        if alto < 0.95 * minimo * min(1, visto["mayor"]) or paso < 0.95 * separacion * min(
                1, visto["mayor"]):
            raise Fallo(f"{titulo!r} en {self.b.telefono}: cajas de {alto:.1f} px cada "
                        f"{paso:.1f} px en pantalla, se esperaban {minimo} cada {separacion}")
        return escala, alto, paso, LETRA * escala

    def teclado(self, abierto):
        """The on-screen keyboard takes the lower part of the screen (about half of it turned,
        two fifths upright) or leaves it: the browser shows the page in what is left, the screen
        itself as it was."""
        ancho, alto, proporcion = self.b.telefono
        parte = round(alto * (0.5 if ancho > alto else 0.4)) if abierto else 0
        self.b("Emulation.setDeviceMetricsOverride", width=ancho, height=alto - parte,
               deviceScaleFactor=proporcion, mobile=True, screenWidth=ancho, screenHeight=alto,
               screenOrientation=dict(type="portraitPrimary" if alto >= ancho else
                                      "landscapePrimary", angle=0 if alto >= ancho else 90))

    def pixeles_rotulo(self, titulo):
        rotulo = self.control(titulo, lambda t: t.startswith("Caída máxima"), "div")
        x, y, ancho, alto = self.en_la_pagina(rotulo["caja"])
        return [p for f in self.b.pixeles(x, y, ancho, alto) for p in f]

    def en_la_pagina(self, caja):
        """A box of the layout's viewport in the page's coordinates."""
        x, y = self.b.evaluar("[scrollX, scrollY]")
        return [caja[0] + x, caja[1] + y, caja[2], caja[3]]

    def con_teclado(self, titulo, caja, resultado, texto, esperado):
        """A tap on the box, then the keyboard opens: the box and the figure it drives stay in
        view, the window where it was on the page; a figure typed is in the box and drives the
        other; the keyboard closes and the window fills the screen again. Gives the share of
        the screen left."""
        b = self.b
        lugar = self.en_la_pagina(self.ventana(titulo)["caja"])
        x, y, ancho, alto = self.control(titulo, caja, "input")["caja"]
        b.clic(x + ancho - 3, y + alto / 2)
        esperar(lambda: b.evaluar(JS_CAJA_ENFOCADA) == caja,
                lambda: f"un toque en {caja!r} no le da el foco: {b.evaluar(JS_CAJA_ENFOCADA)}")
        self.teclado(True)
        visto = {}
        try:
            def a_la_vista():
                ox, oy, vancho, valto, escala = b.evaluar(JS_VISTA_ESCALA)
                cajas = [self.control(titulo, nombre, "input")["caja"]
                         for nombre in (caja, resultado)]
                ahora = self.en_la_pagina(self.ventana(titulo)["caja"])
                visto.update(vista=[ox, oy, vancho, valto], cajas=cajas, ventana=ahora)
                return valto * escala < 0.7 * b.telefono[1] and all(
                    cx >= ox - 1 and cy >= oy - 1 and cx + cw <= ox + vancho + 1 and
                    cy + ch <= oy + valto + 1 for cx, cy, cw, ch in cajas) and all(
                    abs(a - c) <= 1 for a, c in zip(lugar[:2], ahora[:2]))
            esperar(a_la_vista, lambda: f"con el teclado abierto en {b.telefono}, {caja!r} y "
                                        f"{resultado!r} no están a la vista o la ventana se movió "
                                        f"de {lugar}: {visto}")
            self.reemplazar(titulo, caja, texto)
            self.esperar_texto(titulo, resultado, esperado, "con el teclado abierto: ")
        finally:
            self.teclado(False)
        self.medir(titulo)
        self.esperar_texto(titulo, caja, texto, "tras cerrar el teclado: ")
        return visto["vista"][3]

    # Replacing a figure empties the box on the way: a refusal of its own.
    vacia_antes = True

    def reemplazar(self, titulo, nombre, texto, teclado_numerico=False):
        """A tap at the box's right end, the on-screen keyboard's delete key until the box is
        empty, then the text."""
        caja = self.control(titulo, nombre, "input")
        x, y, ancho, alto = caja["caja"]
        contar = "window.anuncios ? window.anuncios.length : null"  # null: not counted
        antes = self.b.evaluar(contar)
        self.b.clic(x + ancho - 3, y + alto / 2)
        for _ in range(len(caja["valor"] or "")):
            self.b.tecla("Backspace")
        self.esperar_texto(titulo, nombre, "", "tras borrarla: ")
        if caja["valor"] and antes is not None:
            # Its refusal told before the next key, as a user who waits would hear it.
            esperar(lambda: self.b.evaluar(contar) > antes,
                    f"la caja {nombre!r} vacía no anuncia su rechazo")
        self.b.escribir(texto)

    def retratar(self, ruta, ventana):
        """The phone's whole screen, as its user sees it."""
        self.b.captura(ruta)

    def retratar_para_docs(self, destino):
        """What the screen shows, at 2 pixels to each of its CSS pixels."""
        ox, oy, ancho, alto, escala = self.b.evaluar(JS_VISTA_ESCALA)
        x, y = self.b.evaluar("[scrollX, scrollY]")
        r = self.b("Page.captureScreenshot", format="png", clip=dict(
            x=x + ox, y=y + oy, width=ancho, height=alto, scale=2 * escala / self.b.telefono[2]))
        with open(destino, "wb") as f:
            f.write(base64.b64decode(r["data"]))


class Escenario(Recorrido):
    """The walk every platform shares, with what the browser adds to check."""

    def __init__(self, navegador, servidor, idioma, capturas, docs, completo):
        clase = PaginaTelefono if getattr(navegador, "telefono", None) else Pagina
        self.p = clase(navegador, servidor.url, idioma, capturas, docs)
        super().__init__(self.p, idioma)
        self.b = navegador
        self.idioma = idioma
        self.servidor = servidor
        self.url = servidor.url
        self.completo = completo  # the checks that one language is enough for
        self.principal = None
        if isinstance(navegador, Chromium):
            navegador("Page.addScriptToEvaluateOnNewDocument", source=JS_VIOLACIONES)
        self.b.abrir(self.url)

    def ejecutar(self):
        super().ejecutar()
        self.comprobar_foco_recuperado()
        if getattr(self.b, "telefono", None):
            if isinstance(self.b, Chromium):
                self.comprobar_giro()
            else:
                # The page fits the window in front on a touch screen (pointer: coarse), which
                # BiDi's viewport does not make; turning, Back and the keyboard need Chromium's
                # own protocol too.
                self.aviso(f"{self.b.nombre}: la pantalla de un teléfono sin puntero táctil; "
                           "el ajuste a la ventana delantera, el giro, Atrás y el teclado se "
                           "comprueban en Chromium")
            return
        if isinstance(self.b, Firefox) and self.completo:
            # Its service worker and caches, which need nothing of the browser's own protocol.
            self.comprobar_sin_red()
        if not isinstance(self.b, Chromium):
            return
        if self.completo:
            self.comprobar_instalable()
            self.comprobar_sin_red()
            self.comprobar_nueva_version()
            self.comprobar_sin_guardar()
            self.comprobar_progreso()
            self.comprobar_nota_iphone()
            self.comprobar_origen()
        self.comprobar_sin_idioma()
        self.comprobar_descarga_fallida()

    def comprobar_instalable(self):
        """The browser finds the site installable as an app, with its Spanish manifest."""
        b = self.b
        errores = b("Page.getInstallabilityErrors").get("installabilityErrors", [])
        if errores:
            raise Fallo(f"el navegador no puede instalar el sitio: {errores}")
        manifiesto = b("Page.getAppManifest")
        if manifiesto.get("errors"):
            raise Fallo(f"el manifiesto tiene errores: {manifiesto['errors']}")
        self.ok("el sitio se puede instalar como aplicación (sin errores de instalabilidad)")
        # Where the browser offers it, the page does too, once, and quietly.
        texto, botones = self.esperar_nota(INSTALAR, "el navegador ofrece instalarlo")
        if botones != ["Instalar", AHORA_NO]:
            raise Fallo(f"la nota de instalar tiene {botones}")
        self.pulsar_nota(AHORA_NO)
        esperar(lambda: self.nota() is None, f"{AHORA_NO!r} no quita la nota de instalar")
        recordada = b.evaluar("Object.keys(JSON.parse(localStorage.getItem("
                              "'quorvel-notas-descartadas') || '{}'))")
        if recordada != ["instalar"]:
            raise Fallo(f"descartada la nota de instalar, la página recuerda {recordada}")
        self.ok(f"la página dice {texto!r} con {botones}; descartada, no vuelve")

    def esperar_guardado(self):
        """The release kept by the service worker, which serves the page."""
        b = self.b
        esperar(lambda: b.evaluar(
            "navigator.serviceWorker.getRegistration().then(r => !!(r && r.active &&"
            " r.active.state == 'activated' && navigator.serviceWorker.controller))"),
            "el service worker no llega a servir la página", plazo=60)

    def comprobar_sin_red(self):
        """After one visit the program starts from what is kept, and works, with no network at
        all, and as soon with a server that holds every request: one that never answers, and
        one that answers only long after the launcher's wait."""
        b, p, n = self.b, self.p, self.p.num
        self.esperar_guardado()
        version = self.version()
        self.servidor.parar()
        try:
            b.abrir(self.url)
            p.esperar_ventana(T_PRINCIPAL, plazo=60)
            p.pulsar(T_PRINCIPAL, B_CORRIENTES)
            p.esperar_ventana(T_CORRIENTES)
            p.reemplazar(T_CORRIENTES, "Potencia (W)", "4400")
            p.esperar_texto(T_CORRIENTES, "Intensidad (A)", n("20.0"), "sin red: ")
        finally:
            self.servidor.empezar()
        self.ok(f"sin red, el programa arranca desde lo guardado: potencia 4400 → intensidad "
                f"{n('20.0')}")
        for que, retraso in (("un servidor que no contesta nunca", None),
                             (f"un servidor que contesta a los {RETRASO} s", RETRASO)):
            self.servidor.parar()
            retenedor = Retenedor(self.url, self.servidor.carpeta, retraso)
            try:
                b.abrir(self.url)
                # Within the usual wait, far shorter than the server's.
                p.esperar_ventana(T_PRINCIPAL)
                # The browser looks for a new release meanwhile, and the server holds it.
                esperar(lambda: retenedor.retenidos, f"con {que}, el navegador no busca "
                                                     "una versión nueva", plazo=60)
                p.pulsar(T_PRINCIPAL, B_CORRIENTES)
                p.esperar_ventana(T_CORRIENTES)
                p.reemplazar(T_CORRIENTES, "Potencia (W)", "2200")
                p.esperar_texto(T_CORRIENTES, "Intensidad (A)", n("10.0"), f"con {que}: ")
                retenidos, contestados = list(retenedor.retenidos), list(retenedor.contestados)
            finally:
                retenedor.parar()
                self.servidor.empezar()
            if contestados or self.version() != version:
                raise Fallo(f"con {que}, el servidor contestó {contestados} y la página es de "
                            f"{self.version()}, se esperaba {version}")
            self.ok(f"con {que}, el programa arranca desde lo guardado mientras el servidor "
                    f"retiene {retenidos}, y funciona: potencia 2200 → intensidad {n('10.0')}")

    def version(self):
        return self.b.evaluar("document.documentElement.dataset.version")

    def nota(self):
        """The note at the page's foot, if shown: its text and its buttons."""
        return self.b.evaluar(
            "(() => { const n = document.getElementById('nota');"
            " return n && !n.hidden && n.offsetParent !== null ?"
            " [document.getElementById('nota-texto').textContent,"
            "  [...n.querySelectorAll('button')].map(b => b.textContent)] : null; })()")

    def esperar_nota(self, texto, que, plazo=60):
        return esperar(lambda: (self.nota() or [""])[0].startswith(texto) and self.nota(),
                       lambda: f"{que}: la página no dice {texto!r}; nota: {self.nota()}",
                       plazo=plazo)

    def pulsar_nota(self, boton):
        caja = self.b.evaluar(
            "(t => { const b = [...document.querySelectorAll('#nota button')]"
            " .find(b => b.textContent == t); if (!b) return null;"
            " const r = b.getBoundingClientRect(); return [r.left, r.top, r.width, r.height];"
            f" }})({boton!r})")
        if not caja:
            raise Fallo(f"la nota no tiene el botón {boton!r}: {self.nota()}")
        self.b.clic(*centro(caja))

    def buscar_version_nueva(self):
        """The browser's check for a new release, done now: 'guardada' (kept whole, waiting),
        'fallida' (not kept), 'igual' (nothing new). Polled, since keeping one takes a
        while."""
        b = self.b
        b.evaluar("""(() => {
            window.busqueda = null;
            navigator.serviceWorker.getRegistration().then(r => r.update().then(() => {
                const w = r.installing;
                if (!w)
                    return window.busqueda = r.waiting ? 'guardada' : 'igual';
                const mirar = () => {
                    if (w.state == 'redundant') window.busqueda = 'fallida';
                    else if (w.state == 'installed') window.busqueda = 'guardada';
                };
                w.addEventListener('statechange', mirar);
                mirar();
            })).catch(e => { window.busqueda = 'fallida: ' + e.message; });
        })()""")
        return esperar(lambda: b.evaluar("window.busqueda"), "la búsqueda de una versión "
                       "nueva no termina", plazo=60)

    def guardadas(self):
        return self.b.evaluar("caches.keys()")

    def publicar_a_medias(self, version):
        """A release published in part: its page and worker, and beside them the old program
        (a program whose digest is not the one they name). Gives back the undoing."""
        carpeta = self.servidor.carpeta
        self.servidor.publicar(version)
        pagina = open(os.path.join(carpeta, "index.html"), encoding="utf-8").read()
        buena = pagina.split('data-programa="', 1)[1].split('"', 1)[0]
        mala = "sha256-" + "A" * 43 + "="

        def cambiar(de, a):
            for nombre in ("index.html", "sw.js"):
                ruta = os.path.join(carpeta, nombre)
                texto = open(ruta, encoding="utf-8").read()
                if de not in texto:
                    raise Fallo(f"{nombre} no nombra la huella del programa {de}")
                self.servidor.escribir(nombre, texto.replace(de, a))
        cambiar(buena, mala)
        return lambda: cambiar(mala, buena)

    def comprobar_nueva_version(self):
        """A new release: looked for in the background while the kept one starts at once,
        kept whole beside it, offered in Spanish only while no calculator is open, declined
        and then started at the next opening, or accepted; never a mix of releases. A release
        published in part, or one the storage has no room for, is not kept, and the kept one
        goes on."""
        b, p = self.b, self.p
        origen = self.servidor.origen
        vieja = self.version()

        # Published in part: not kept, never offered; on a first visit, said in Spanish.
        a_medias = "00000000000000a1"
        deshacer = self.publicar_a_medias(a_medias)
        b.abrir(self.url)
        p.esperar_ventana(T_PRINCIPAL, plazo=60)
        busqueda = self.buscar_version_nueva()
        guardadas = self.guardadas()
        if (busqueda == "guardada" or self.version() != vieja or
                guardadas != [f"quorvel-{vieja}"]):
            raise Fallo(f"con una versión publicada a medias, la búsqueda da {busqueda!r}, la "
                        f"página es de {self.version()} y se guarda {guardadas}")
        if (self.nota() or [""])[0] == OFERTA:
            raise Fallo(f"con una versión publicada a medias, la página ofrece {self.nota()}")
        self.ok(f"una versión publicada a medias (la página nueva, el programa viejo) no se "
                f"guarda ni se ofrece: sigue la guardada, {vieja}")
        b("Storage.clearDataForOrigin", origin=origen,
          storageTypes="service_workers,cache_storage")
        b("Network.clearBrowserCache")
        b.abrir(self.url)
        aviso = esperar(lambda: (b.evaluar(JS_AVISO) or [None])[0],
                        "en una primera visita a una versión publicada a medias, la página no "
                        "dice nada", plazo=60)
        if not aviso.startswith("No se pudo descargar el programa"):
            raise Fallo(f"en una primera visita a una versión publicada a medias la página "
                        f"dice {aviso!r}")
        self.ok(f"en una primera visita a una versión publicada a medias, la página dice "
                f"{aviso!r}")
        deshacer()
        b("Network.clearBrowserCache")  # the page as the host has it now
        b.abrir(self.url)
        p.esperar_ventana(T_PRINCIPAL, plazo=60)
        self.esperar_guardado()

        # The storage full: the new release is not kept, the kept one goes on.
        nueva = "0123456789abcdef"
        self.servidor.publicar(nueva)
        uso = b.evaluar("navigator.storage.estimate().then(e => e.usage)")
        b("Storage.overrideQuotaForOrigin", origin=origen, quotaSize=uso + 1000000)
        try:
            b.abrir(self.url)
            p.esperar_ventana(T_PRINCIPAL, plazo=60)
            busqueda = self.buscar_version_nueva()
            guardadas = self.guardadas()
        finally:
            b("Storage.overrideQuotaForOrigin", origin=origen)
        cuota = []
        esperar(lambda: cuota.append(b.evaluar("navigator.storage.estimate().then(e => e.quota)"))
                or cuota[-1] > uso + 100000000,
                lambda: f"la cuota no vuelve a ser la del navegador: {cuota[-1:]}")
        if (busqueda == "guardada" or self.version() != a_medias or
                guardadas != [f"quorvel-{a_medias}"]):
            raise Fallo(f"con el almacenamiento lleno, la búsqueda da {busqueda!r}, la página "
                        f"es de {self.version()} y se guarda {guardadas}")
        self.ok(f"con el almacenamiento lleno, la versión nueva no se guarda y sigue la "
                f"guardada, {a_medias}")

        # Kept whole, offered; a calculator opened and half typed hides the offer and keeps
        # its figures; declined, the next opening starts it.
        b.abrir(self.url)
        p.esperar_ventana(T_PRINCIPAL)
        texto, botones = self.esperar_nota(OFERTA, "una versión nueva guardada")
        if botones != [ABRIR_NUEVA, AHORA_NO] or self.version() != a_medias:
            raise Fallo(f"la versión nueva se ofrece con {botones}, en la página de "
                        f"{self.version()}")
        self.ok(f"la página se abre desde lo guardado ({a_medias}) y, guardada la versión "
                f"nueva entera, dice {texto!r} con {botones}")
        p.pulsar(T_PRINCIPAL, B_CORRIENTES)
        p.esperar_ventana(T_CORRIENTES)
        p.reemplazar(T_CORRIENTES, "Potencia (W)", "44")
        esperar(lambda: self.nota() is None, "con una calculadora abierta, la página sigue "
                                             "ofreciendo la versión nueva")
        p.esperar_texto(T_CORRIENTES, "Potencia (W)", "44")
        p.pulsar(T_CORRIENTES, B_CERRAR)
        p.esperar_oculta(T_CORRIENTES)
        self.esperar_nota(OFERTA, "cerrada la calculadora", plazo=PLAZO)
        if self.version() != a_medias:
            raise Fallo(f"la página cambió a {self.version()} con una calculadora abierta")
        self.ok("con una calculadora abierta y a medio escribir no se ofrece (ni se cambia) "
                "nada, y la cifra escrita sigue ahí; cerrada, se ofrece otra vez")
        self.pulsar_nota(AHORA_NO)
        esperar(lambda: self.nota() is None, f"{AHORA_NO!r} no quita la nota")
        p.pulsar(T_PRINCIPAL, B_CORRIENTES)
        p.esperar_texto(T_CORRIENTES, "Potencia (W)", "44", f"tras {AHORA_NO!r}: ")
        # The page closed, and opened again (as often as it takes the browser to let the old
        # release go: it does once no page of it is left).
        def de_nuevo():
            b.abrir("about:blank")
            esperar(lambda: b.evaluar("location.href") == "about:blank", "about:blank no abre")
            b.abrir(self.url)
            p.esperar_ventana(T_PRINCIPAL, plazo=60)
            return self.version() == nueva
        esperar(de_nuevo, lambda: f"abierta de nuevo, la página sigue en {self.version()}, "
                                  f"se esperaba {nueva}", plazo=60)
        self.comprobar_version_entera(nueva, f"rechazada, la versión nueva ({nueva}) se abre "
                                             "en la apertura siguiente")

        # Accepted: the program starts again in the new release, at once.
        otra = "fedcba9876543210"
        self.servidor.publicar(otra)
        b.abrir(self.url)
        p.esperar_ventana(T_PRINCIPAL)
        self.esperar_nota(OFERTA, "otra versión nueva guardada")
        self.pulsar_nota(ABRIR_NUEVA)
        self.comprobar_version_entera(otra, f"aceptada, la versión nueva ({otra}) se abre "
                                            "al momento")

    def comprobar_version_entera(self, version, que):
        """The page, every file it asked for and all that is kept are of `version`; the
        program works."""
        b, p, n = self.b, self.p, self.p.num
        esperar(lambda: self.version() == version and self.p.ventana(T_PRINCIPAL),
                lambda: f"la página sigue en {self.version()}, se esperaba {version}",
                plazo=60, errores=(Fallo,))  # the page may be going meanwhile
        pedidos = b.evaluar("performance.getEntriesByType('resource').map(e => e.name)")
        ajenos = [u for u in pedidos if "?v=" in u and not u.endswith(f"?v={version}")]
        if ajenos:
            raise Fallo(f"la página de {version} pidió {ajenos}")
        guardadas = []

        def solo_ella():
            guardadas[:] = self.guardadas()
            return guardadas == [f"quorvel-{version}"]
        esperar(solo_ella, lambda: f"con {version} abierta, el navegador guarda {guardadas}",
                plazo=60)
        p.pulsar(T_PRINCIPAL, B_CORRIENTES)
        p.esperar_ventana(T_CORRIENTES)
        p.esperar_texto(T_CORRIENTES, "Intensidad (A)", n("9.1"), f"en {version}: ")
        self.ok(f"{que}: entera, y solo ella queda guardada")

    def comprobar_progreso(self):
        """A first visit over a slow link: a progress bar of the program's download, read by
        a screen reader as one, rising with its share in Spanish until the launcher shows."""
        b, p = self.b, self.p
        b("Storage.clearDataForOrigin", origin=self.servidor.origen,
          storageTypes="service_workers,cache_storage")
        b("Network.clearBrowserCache")
        guion = b("Page.addScriptToEvaluateOnNewDocument", source=JS_PROGRESO)["identifier"]
        # The program (12 MB as served here) in about ten seconds.
        b("Network.emulateNetworkConditions", offline=False, latency=20,
          downloadThroughput=1200000, uploadThroughput=-1)
        try:
            b.abrir(self.url)

            def barra():
                return next((x for x in b.arbol() or [] if x[0] == "progressbar"), None)
            leida = esperar(barra, "el lector de pantalla no encuentra la barra de progreso",
                            plazo=60)
            p.esperar_ventana(T_PRINCIPAL, plazo=120)
            vistos = b.evaluar("window.progresos")
            oculta = b.evaluar("document.getElementById('aviso').hidden")
        finally:
            b("Network.emulateNetworkConditions", offline=False, latency=0,
              downloadThroughput=-1, uploadThroughput=-1)
            b("Page.removeScriptToEvaluateOnNewDocument", identifier=guion)
        antes = [v for v in vistos if not v[3]]
        subidas = sum(1 for a, c in zip(antes, antes[1:]) if c[0] > a[0])
        textos = [v[2] for v in antes if v[2]]
        if subidas < 2 or not all(t.startswith("Descargando el programa: ") and t.endswith(" %")
                                  for t in textos) or not oculta:
            raise Fallo(f"la barra de progreso: {antes[:3]}…{antes[-3:]}, {subidas} subidas "
                        f"antes del lanzador; oculta después: {oculta}")
        self.ok(f"en una primera visita lenta la barra sube {subidas} veces antes del lanzador "
                f"({textos[0]!r} … {textos[-1]!r}), el lector de pantalla la lee como "
                f"{leida[0]} {leida[1]!r}, y se va con el lanzador")
        self.esperar_guardado()

    def comprobar_nota_iphone(self):
        """In Safari on an iPhone, not on the home screen: a short note on how to put it there
        and why, never over a calculator, dismissed for good."""
        b, p = self.b, self.p
        b("Emulation.setUserAgentOverride", userAgent=AGENTE_IPHONE, acceptLanguage=self.idioma,
          platform="iPhone")
        try:
            b.abrir(self.url)
            p.esperar_ventana(T_PRINCIPAL, plazo=60)
            # Not before the program is used: the page puts it once the service worker is
            # ready, so by the time this promise's callback runs after the page's own.
            if not b.evaluar("navigator.serviceWorker.ready.then(() =>"
                             " document.getElementById('nota').hidden)"):
                raise Fallo(f"en un iPhone, sin haberse usado el programa, la página ya dice "
                            f"{self.nota()}")
            p.pulsar(T_PRINCIPAL, B_SECCIONES)
            p.esperar_ventana(T_SECCIONES)
            esperar(lambda: self.nota() is None, "la nota del iPhone sale sobre la calculadora")
            p.pulsar(T_SECCIONES, B_CERRAR)
            p.esperar_oculta(T_SECCIONES)
            texto, botones = self.esperar_nota("Para que Quorvel eléctricos se abra siempre "
                                               "sin conexión", "en un iPhone, cerrada la "
                                               "calculadora", plazo=PLAZO)
            if "Añadir a pantalla de inicio" not in texto or botones != ["Entendido"]:
                raise Fallo(f"en un iPhone la nota dice {texto!r} con {botones}")
            self.pulsar_nota("Entendido")
            esperar(lambda: self.nota() is None, "'Entendido' no quita la nota del iPhone")
            recordada = b.evaluar("Object.keys(JSON.parse(localStorage.getItem("
                                  "'quorvel-notas-descartadas') || '{}'))")
        finally:
            b("Emulation.setUserAgentOverride", userAgent=b("Browser.getVersion")["userAgent"],
              acceptLanguage=self.idioma)
        if "pantalla-de-inicio" not in recordada:
            raise Fallo(f"descartada la nota del iPhone, la página recuerda {recordada}")
        self.ok(f"en un iPhone la página dice {texto!r} una vez usado el programa; no sobre una "
                "calculadora; descartada, no vuelve")

    def comprobar_sin_guardar(self):
        """The release cannot be kept (a file missing from the host): the program still runs,
        and the page says, in Spanish, that it will not start without a network."""
        b, p = self.b, self.p
        # As on a first visit: nothing kept, no service worker.
        b("Storage.clearDataForOrigin", origin="/".join(self.url.split("/")[:3]),
          storageTypes="service_workers,cache_storage")
        self.servidor.faltan = {"/icono-mascara-512.png"}
        try:
            b.abrir(self.url)
            p.esperar_ventana(T_PRINCIPAL, plazo=60)
            nota = esperar(lambda: (self.nota() or [None])[0],
                           "sin poder guardar el programa, la página no dice nada", plazo=60)
            p.pulsar(T_PRINCIPAL, B_CORRIENTES)
            p.esperar_texto(T_CORRIENTES, "Intensidad (A)", p.num("9.1"), "sin guardar: ")
        finally:
            self.servidor.faltan = set()
        if "sin conexión" not in nota:
            raise Fallo(f"sin poder guardar el programa, la página dice {nota!r}")
        self.ok(f"sin poder guardarse, el programa funciona y la página dice {nota!r}")

    def comprobar_origen(self):
        """Every request to the page's own origin; no refusal of the page's security policy."""
        b = self.b
        ajenos = sorted({u for u in b.pedidos if not u.startswith((self.url, "data:", "blob:"))})
        if ajenos:
            raise Fallo(f"la página pidió fuera de su origen: {ajenos}")
        violaciones = b.evaluar("window.violaciones")
        if violaciones:
            raise Fallo(f"la política de seguridad de la página rechazó: {violaciones}")
        self.ok(f"{len(b.pedidos)} peticiones, todas a {self.url}; ninguna violación de la "
                "política de seguridad del contenido")

    def comprobar_sin_idioma(self):
        """A browser that names no language: the program reads and writes numbers with "."."""
        b, p = self.b, self.p
        b("Emulation.setUserAgentOverride", userAgent=b("Browser.getVersion")["userAgent"],
          acceptLanguage="")
        b.abrir(self.url)
        p.esperar_ventana(T_PRINCIPAL, plazo=60)
        p.pulsar(T_PRINCIPAL, B_CORRIENTES)
        p.esperar_ventana(T_CORRIENTES)
        p.esperar_texto(T_CORRIENTES, "Intensidad (A)", "9.1", "sin idioma del navegador: ")
        self.ok("sin idioma del navegador, el separador es '.': intensidad 9.1")

    def comprobar_descarga_fallida(self):
        """The program's download fails: the page says so in Spanish, with a way to retry."""
        b = self.b
        b("Network.setBypassServiceWorker", bypass=True)
        b("Network.setBlockedURLs", urls=["*quorvel.wasm*"])
        b("Network.setCacheDisabled", cacheDisabled=True)
        b.abrir(self.url)
        aviso = esperar(lambda: b.evaluar(JS_AVISO), "sin el programa descargado, la página no "
                        "dice nada", plazo=30)
        b("Network.setBlockedURLs", urls=[])
        if not aviso[0].startswith("No se pudo descargar el programa"):
            raise Fallo(f"sin el programa descargado la página dice {aviso[0]!r}")
        self.ok(f"sin el programa descargado la página dice {aviso[0]!r}, con {aviso[1]!r}")

    def al_empezar(self):
        b = self.b
        idioma = b.evaluar("navigator.languages[0] || navigator.language")
        if idioma != self.idioma:
            raise Fallo(f"el navegador da el idioma {idioma!r}, se pidió {self.idioma!r}")
        self.ok(f"la página tiene el idioma {idioma!r}")
        self.principal = self.p.ventana(T_PRINCIPAL)
        if b.evaluar("devicePixelRatio") == 1:
            self.comprobar_banner()
        b.evaluar(JS_CONTAR_PITIDOS)
        b.evaluar(JS_ANUNCIOS)

    def comprobar_banner(self):
        """The page draws the banner itself: at scale 1 it is the desktop's picture, pixel for
        pixel but for the edges of its words, which the browser's copy of Qt rasterises a shade
        apart."""
        x, y = self.principal["cliente"][:2]
        visto = self.b.pixeles(x, y, 435, 206)
        esperado = leer_bmp(os.path.join(RAIZ, "resources", "banner-visible.bmp"))
        iguales, fuera = 0, []
        for fila, (vista, prevista) in enumerate(zip(visto, esperado)):
            for columna, (p, q) in enumerate(zip(vista, prevista)):
                diferencia = max(abs(a - b) for a, b in zip(p, q))
                iguales += diferencia == 0
                if diferencia > 2 and not (20 <= columna < 300 and 36 <= fila < 190):
                    fuera.append((columna, fila))
        if iguales < 0.95 * 435 * 206 or fuera:
            raise Fallo(f"el banner no es el del escritorio: {iguales} de {435 * 206} píxeles "
                        f"iguales; distintos fuera de las palabras: {fuera[:5]}")
        self.ok(f"el banner, dibujado en la página, es el del escritorio ({iguales} de "
                f"{435 * 206} píxeles iguales, el resto en los bordes de las letras)")

    def marcar_anuncios(self):
        """From here on, comprobar_anunciado looks at what is announced next."""
        self.marca = len(self.b.evaluar("window.anuncios"))

    def comprobar_anunciado(self, esperados, que):
        """What has been announced since the mark is `esperados`, each once; then a new mark."""
        vistos = []

        def iguales():
            vistos[:] = self.b.evaluar("window.anuncios")[self.marca:]
            return vistos == esperados
        esperar(iguales, lambda: f"{que}: se anunció {vistos}, se esperaba {esperados}")
        arbol = self.b.arbol()
        if esperados and arbol is not None and not any(r == "status" for r, _, _ in arbol):
            raise Fallo(f"{que}: el árbol de accesibilidad no tiene la región que lo anuncia")
        self.marcar_anuncios()

    def vaciada(self):
        """What emptying a box on the way announces: it is refused as not a number."""
        return [MSG_NO_NUMERICO] if self.p.vacia_antes else []

    def tras_rechazo(self, titulo, caja, mensaje):
        self.comprobar_anunciado(self.vaciada() + [mensaje], "el valor rechazado")
        self.ok(f"el rechazo se anuncia una vez: {mensaje!r}")
        self.comprobar_foco(("textbox", caja, "0"), "tras el rechazo")
        self.ok(f"tras el rechazo el lector de pantalla sigue en la caja {caja!r}, con su 0")

    # -- what a screen reader is told it is on

    def enfocado(self):
        """The focused element as the accessibility tree gives it (Chromium) or as the page's
        elements make it: (role, name, value); several, or None, where that is not one."""
        arbol = self.b.arbol(enfocados=True)
        if arbol is None:
            visto = self.b.evaluar(JS_ENFOCADO)
            return tuple(visto) if visto else None
        nodos = [x for x in arbol if x[0] != "RootWebArea"]
        return nodos[0] if len(nodos) == 1 else tuple(nodos) or None

    def comprobar_foco(self, esperado, que):
        """The focused element is `esperado`: (role, name, value, None for any)."""
        visto = []

        def igual():
            visto[:] = [self.enfocado()]
            e = visto[0]
            return (e is not None and len(e) == 3 and tuple(e[:2]) == esperado[:2] and
                    (esperado[2] is None or (e[2] or "") == esperado[2]))
        esperar(igual, lambda: f"{que}: el lector de pantalla está en {visto[0]}, se esperaba "
                               f"{esperado}")

    # Where the focus starts in each window.
    FOCO_INICIAL = {T_PRINCIPAL: ("button", B_CORRIENTES, None),
                    T_CORRIENTES: ("combobox", "Tipo de corriente", "Continúa"),
                    T_SECCIONES: ("combobox", "Tipo de corriente", "Continúa")}

    def al_mostrarse(self, titulo):
        esperado = self.FOCO_INICIAL[titulo]
        self.comprobar_foco(esperado, f"con {titulo!r} a la vista")
        self.ok(f"con {titulo!r} a la vista, el lector de pantalla está en {esperado[0]} "
                f"{esperado[1]!r}" + (f" = {esperado[2]!r}" if esperado[2] else ""))

    def comprobar_foco_recuperado(self):
        """A calculator opened and closed five times in a row, a 5 typed as it opens; then the
        page's focus taken away by the browser: the focus comes back to a control of the
        window in front."""
        p, b = self.p, self.b
        p.esperar_ventana(T_PRINCIPAL, plazo=60)
        for _ in range(5):
            p.pulsar(T_PRINCIPAL, B_SECCIONES)
            p.tecla("5")
            p.tecla("Escape")
        p.esperar_oculta(T_SECCIONES)
        self.comprobar_foco(("button", B_SECCIONES, None), "abierta y cerrada cinco veces")
        p.pulsar(T_PRINCIPAL, B_SECCIONES)
        p.esperar_ventana(T_SECCIONES)
        p.esperar_texto(T_SECCIONES, "Longitud (m)", "30", "abierta y cerrada cinco veces "
                        "con un 5 al abrir: ")
        self.comprobar_foco(self.FOCO_INICIAL[T_SECCIONES], "abierta de nuevo")
        self.ok(f"{T_SECCIONES!r} abierta y cerrada cinco veces seguidas, con un 5 al abrir: "
                f"el foco vuelve a {B_SECCIONES!r}, y al abrirla otra vez a su lista")
        b.evaluar("document.activeElement.blur()")
        rotulo = p.control(T_SECCIONES, lambda t: t.startswith("Caída máxima"), "div")
        b.clic(*centro(rotulo["caja"]))
        self.comprobar_foco(self.FOCO_INICIAL[T_SECCIONES], "el foco quitado por el navegador "
                            "y un clic en la ventana")
        self.ok("quitado el foco de la página, un clic en la ventana lo devuelve a su lista")
        p.tecla("Escape")
        p.esperar_oculta(T_SECCIONES)

    def recorrer_foco(self, titulo, orden, lista, entradas):
        """Tab through the window's order, and back once with Shift+Tab; then Down and Up on
        `lista` choose its next entry and the first again: the focused element follows each
        move, by its role, name and value."""
        for esperado in orden:
            self.b.tecla("Tab")
            self.comprobar_foco(esperado, f"{titulo!r} tras Tab")
        nombres = ", ".join(repr(nm) for _, nm, _ in orden)
        if self.b.mayusculas_tab:
            self.b.tecla("shift+Tab")
            self.comprobar_foco(orden[-2], f"{titulo!r} tras Mayúsculas+Tab")
            self.ok(f"Tab recorre {titulo!r} en su orden, y Mayúsculas+Tab vuelve atrás: "
                    f"{nombres}")
        else:
            self.ok(f"Tab recorre {titulo!r} en su orden: {nombres}")
            self.aviso(f"{self.b.nombre} no envía Mayúsculas+Tab: no se comprueba el orden "
                       "hacia atrás")
        for _ in orden:
            if (self.enfocado() or (None, None))[1] == lista:
                break
            self.b.tecla("Tab")
        for tecla, entrada in (("Down", entradas[1]), ("Up", entradas[0])):
            self.b.tecla(tecla)
            self.comprobar_foco(("combobox", lista, entrada), f"{lista!r} tras {tecla}")
        self.ok(f"elegida una entrada de {lista!r}, el lector de pantalla oye la lista y su "
                f"entrada nueva ({entradas[1]!r}, luego {entradas[0]!r})")

    def tras_correccion(self, titulo, caja, mensaje):
        self.comprobar_anunciado(self.vaciada(), "el valor corregido")
        self.ok("el valor corregido no anuncia nada")

    def al_superar(self, titulo, caja):
        self.comprobar_anunciado(self.vaciada() + [CAIDA_SUPERADA], "la caída superada")
        self.ok(f"la caída superada se anuncia una vez: {CAIDA_SUPERADA!r}")

    def al_volver_bajo_el_maximo(self, titulo, caja):
        self.comprobar_anunciado(self.vaciada(), "la caída de nuevo permitida")
        self.ok("la caída de nuevo permitida no anuncia nada")

    def al_abrir(self, titulo):
        n = self.p.num
        # Both as they lie now: a phone's view of the page may have moved with its scale.
        self.comprobar_sobre_el_lanzador(self.p.ventana(T_PRINCIPAL), self.p.ventana(titulo))
        if titulo == T_CORRIENTES:
            self.recorrer_foco(T_CORRIENTES, [
                ("textbox", "Tensión (V)", "220"), ("textbox", "Intensidad (A)", n("9.1")),
                ("textbox", "Potencia (W)", "2000"), ("button", B_CERRAR, None),
                ("textbox", "Mensaje", ""), ("combobox", "Tipo de corriente", "Continúa")],
                "Tipo de corriente", ("Continúa", "Alterna monofásica"))
            self.p.esperar_texto(T_CORRIENTES, "Intensidad (A)", n("9.1"), "de vuelta en "
                                 "'Continúa': ")
            self.comprobar_arbol(T_CORRIENTES, [
                ("textbox", "Tensión (V)", "220"), ("textbox", "Potencia (W)", "2000"),
                ("textbox", "Intensidad (A)", n("9.1")), ("textbox", "Mensaje", ""),
                ("combobox", "Tipo de corriente", "Continúa"), ("button", B_CERRAR, None)])
            # Restored in this order, each box ends as it was.
            self.comprobar_sobre_sus_controles(T_CORRIENTES, ("Intensidad (A)", "Tensión (V)",
                                                              "Potencia (W)"))
            if getattr(self.b, "telefono", None):
                self.comprobar_teclado(T_CORRIENTES)
        else:
            self.recorrer_foco(T_SECCIONES, [
                ("textbox", "Longitud (m)", "30"), ("button", B_CERRAR, None),
                ("textbox", "Tensión (V)", "220"), ("textbox", "Potencia (W)", "2000"),
                ("textbox", "Sección (mm²)", n("1.62")), ("textbox", "Caída (V)", "6"),
                ("combobox", "Material", "Cobre"), ("combobox", "Tipo de corriente", "Continúa")],
                "Material", ("Cobre", "Aluminio"))
            self.p.esperar_texto(T_SECCIONES, "Sección (mm²)", n("1.62"), "de vuelta en "
                                 "'Cobre': ")
            self.comprobar_arbol(T_SECCIONES, [
                ("textbox", "Caída (V)", "6"), ("textbox", "Sección (mm²)", n("1.62")),
                ("combobox", "Tipo de corriente", "Continúa"),
                ("combobox", "Material", "Cobre"),
                ("StaticText", n("Caída máxima: 6.60V"), None)])
            self.comprobar_sobre_sus_controles(T_SECCIONES, ("Sección (mm²)", "Longitud (m)",
                                                             "Caída (V)"))
            self.marcar_anuncios()

    def comprobar_teclado(self, titulo):
        """A tap on a box opens a decimal keypad, and again after the keyboard is dismissed;
        a list takes a tap, and its entry another, with no keyboard."""
        b, p = self.b, self.p
        b.evaluar(JS_ENTRADA)
        for vez in (1, 2):
            b.clic(*centro(p.control(titulo, "Potencia (W)", "input")["caja"]))
            visto = []

            def abre():
                visto[:] = b.evaluar(JS_ENTRADA) or []
                return visto == ["decimal", vez]
            esperar(abre, lambda: f"un toque en la potencia (vez {vez}): la entrada de texto "
                                  f"está en {visto}, se esperaba ['decimal', {vez}]")
        self.ok("un toque en una caja abre el teclado numérico (inputmode decimal), y otro "
                "toque lo vuelve a abrir")
        for entrada, tension in (("Alterna monofásica", "220"), ("Continúa", "220")):
            b.clic(*centro(p.control(titulo, "Tipo de corriente", "select")["caja"]))
            lista = esperar(lambda: b.evaluar(JS_DESPLEGABLE), "un toque en la lista no la abre")
            x, y, ancho, alto = lista
            fila = ("Continúa", "Alterna monofásica", "Alterna trifásica").index(entrada)
            b.clic(x + ancho / 2, y + alto * (fila + 0.5) / 3)
            esperar(lambda: p.control(titulo, "Tipo de corriente", "select")["valor"] == entrada,
                    f"un toque en {entrada!r} no la elige")
            p.esperar_texto(titulo, "Tensión (V)", tension, f"con {entrada!r}: ")
        modo = (b.evaluar(JS_ENTRADA) or [None])[0]
        if modo != "none":
            raise Fallo(f"con la lista enfocada, la entrada de texto pide el teclado {modo!r}")
        self.ok("un toque abre la lista y otro elige una entrada, sin teclado en pantalla")

    # Common Android phones, upright, as their screens and pixel ratios give them.
    TELEFONOS = ((360, 640, 3), (390, 844, 3), (412, 915, 2.625))

    def comprobar_giro(self):
        """The phone turned with a calculator open, Back, the gestures, and every common
        screen upright and turned: the window in front fills the screen, the keyboard never
        covers the box being typed into."""
        b, p, n = self.b, self.p, self.p.num
        ancho, alto, proporcion = b.telefono
        p.esperar_ventana(T_PRINCIPAL, plazo=60)
        p.pulsar(T_PRINCIPAL, B_SECCIONES)
        p.esperar_ventana(T_SECCIONES)
        escalas = []
        for pantalla in ((alto, ancho, proporcion), (ancho, alto, proporcion)):
            b.pantalla(*pantalla)
            escalas.append(p.medir(T_SECCIONES)[0])
        p.reemplazar(T_SECCIONES, "Caída (V)", "7")
        p.esperar_texto(T_SECCIONES, "Sección (mm²)", n("1.4"), "tras girar el teléfono: ")
        self.ok(f"girado con {T_SECCIONES!r} abierta, la llena entera (×{escalas[0]:.2f} "
                f"tumbado, ×{escalas[1]:.2f} de pie) y responde")
        self.comprobar_atras()
        self.comprobar_gestos()
        self.comprobar_giro_escribiendo()
        for telefono in self.TELEFONOS:
            for pantalla in (telefono, (telefono[1], telefono[0], telefono[2])):
                self.comprobar_pantalla(pantalla)
        b.pantalla(ancho, alto, proporcion)

    def comprobar_pantalla(self, pantalla):
        """One screen: each window in front measured, each calculator typed into with the
        keyboard open; on the 390 × 844 phone upright, the pictures for the README."""
        b, p, n = self.b, self.p, self.p.num
        b.pantalla(*pantalla)
        b.abrir(self.url)
        p.esperar_ventana(T_PRINCIPAL, plazo=60)
        docs = self.p.docs if pantalla == (390, 844, 3) else None
        medidas = {}
        medidas[T_PRINCIPAL] = p.medir(T_PRINCIPAL)
        if docs:
            p.retratar_para_docs(os.path.join(docs, "web-telefono-principal.png"))
        p.pulsar(T_PRINCIPAL, B_CORRIENTES)
        p.esperar_texto(T_CORRIENTES, "Intensidad (A)", n("9.1"))
        medidas[T_CORRIENTES] = p.medir(T_CORRIENTES)
        if docs:
            p.retratar_para_docs(os.path.join(docs, "web-telefono-corrientes.png"))
        libre = p.con_teclado(T_CORRIENTES, "Potencia (W)", "Intensidad (A)", "4400", n("20.0"))
        p.pulsar(T_CORRIENTES, B_CERRAR)
        p.esperar_oculta(T_CORRIENTES)
        p.medir(T_PRINCIPAL)
        p.pulsar(T_PRINCIPAL, B_SECCIONES)
        p.esperar_texto(T_SECCIONES, "Sección (mm²)", n("1.62"))
        medidas[T_SECCIONES] = p.medir(T_SECCIONES)
        p.con_teclado(T_SECCIONES, "Caída (V)", "Sección (mm²)", "7", n("1.4"))
        if docs:
            p.retratar_para_docs(os.path.join(docs, "web-telefono-secciones.png"))
        texto = "; ".join(
            f"{t.split()[-1]} ×{e:.2f}" + (f", cajas {a:.1f} px cada {s:.1f}" if a else "") +
            f", rótulos {letra:.1f} px" for t, (e, a, s, letra) in medidas.items())
        self.ok(f"en {pantalla[0]}×{pantalla[1]} a {pantalla[2]}x: {texto}; con el teclado "
                f"abierto ({libre:.0f} px de página a la vista) la caja y su resultado se ven")

    def comprobar_atras(self):
        """Back (through the page's history, as a phone's Back button or gesture) with a
        calculator open does what its "Cerrar" does, on the same page; a calculator closed in
        the program leaves no entry of its own in the history."""
        b, p, n = self.b, self.p, self.p.num
        historia = b("Page.getNavigationHistory")
        b.evaluar("window.mismaPagina = true")
        p.reemplazar(T_SECCIONES, "Caída (V)", "8")
        p.esperar_texto(T_SECCIONES, "Sección (mm²)", n("1.2"))
        abierta = b("Page.getNavigationHistory")
        if abierta["currentIndex"] != historia["currentIndex"]:
            raise Fallo("con la calculadora abierta desde antes, la historia cambió")
        atras = abierta["entries"][abierta["currentIndex"] - 1]
        b("Page.navigateToHistoryEntry", entryId=atras["id"])
        p.esperar_oculta(T_SECCIONES)
        p.medir(T_PRINCIPAL)
        if not b.evaluar("window.mismaPagina === true"):
            raise Fallo(f"Atrás con {T_SECCIONES!r} abierta dejó la página")
        p.pulsar(T_PRINCIPAL, B_SECCIONES)
        p.esperar_texto(T_SECCIONES, "Caída (V)", "8", "tras Atrás y abrirla de nuevo: ")
        # Its "Cerrar" pressed in the program, the close box, and Back again.
        antes = b("Page.getNavigationHistory")["currentIndex"]
        for cerrar in (lambda: p.pulsar(T_SECCIONES, B_CERRAR),
                       lambda: p.cerrar_con_caja(T_SECCIONES)):
            cerrar()
            p.esperar_oculta(T_SECCIONES)
            esperar(lambda: b("Page.getNavigationHistory")["currentIndex"] == antes - 1,
                    "la calculadora cerrada deja su entrada en la historia")
            p.pulsar(T_PRINCIPAL, B_SECCIONES)
            p.esperar_ventana(T_SECCIONES)
            esperar(lambda: b("Page.getNavigationHistory")["currentIndex"] == antes,
                    "la calculadora abierta no pone su entrada en la historia")
        if not b.evaluar("window.mismaPagina === true"):
            raise Fallo("cerrar y abrir la calculadora dejó la página")
        self.ok(f"Atrás con {T_SECCIONES!r} abierta la cierra como {B_CERRAR!r}, sin dejar la "
                f"página, y conserva sus valores; cerrada en el programa no deja entrada en la "
                f"historia")

    def comprobar_gestos(self):
        """A swipe down or across anywhere (over the page's background and over the window)
        neither reloads nor moves the page, a double tap does not zoom it."""
        b, p = self.b, self.p
        b.evaluar("window.mismaPagina = true")
        v = p.medir(T_SECCIONES)
        antes = (b.evaluar(JS_VISTA_ESCALA), p.en_la_pagina(p.ventana(T_SECCIONES)["caja"]))
        ox, oy, ancho, alto, escala = antes[0]
        x, y, w, h = p.ventana(T_SECCIONES)["caja"]
        # Points of the screen (CSS pixels of its view): beside the window, and on it.
        puntos = [(ancho / 2, (y - oy) / 2), (x - ox + w / 2, y - oy + h / 2)]
        for px, py in puntos:
            for dx, dy in ((0, alto / 3), (ancho / 3, 0), (0, -alto / 3)):
                b("Input.synthesizeScrollGesture", x=px, y=max(1, py), xDistance=dx,
                  yDistance=dy, gestureSourceType="touch", speed=2000)
            b("Input.synthesizeTapGesture", x=px, y=max(1, py), tapCount=2,
              gestureSourceType="touch")
        ahora = (b.evaluar(JS_VISTA_ESCALA), p.en_la_pagina(p.ventana(T_SECCIONES)["caja"]))
        if not b.evaluar("window.mismaPagina === true"):
            raise Fallo("un gesto volvió a cargar la página")
        if any(abs(a - c) > 1 for a, c in zip(antes[0] + antes[1], ahora[0] + ahora[1])):
            raise Fallo(f"los gestos movieron la página: vista y ventana {antes} → {ahora}")
        p.medir(T_SECCIONES)
        self.ok(f"deslizar y tocar dos veces no recargan, mueven ni amplían la página "
                f"(×{v[0]:.2f})")

    def comprobar_giro_escribiendo(self):
        """The phone turned while typing, the keyboard open: the window in front fills the
        turned screen and the figure typed is kept."""
        b, p = self.b, self.p
        ancho, alto, proporcion = b.telefono
        p.reemplazar(T_SECCIONES, "Caída (V)", "5")
        esperar(lambda: b.evaluar(JS_CAJA_ENFOCADA) == "Caída (V)",
                "un toque en la caída no le da el foco")
        p.teclado(True)
        b.escribir("1")
        b.pantalla(alto, ancho, proporcion)
        b.escribir("2")
        p.medir(T_SECCIONES)
        b.pantalla(ancho, alto, proporcion)
        p.medir(T_SECCIONES)
        p.esperar_texto(T_SECCIONES, "Caída (V)", "512", "girado mientras se escribe: ")
        self.ok(f"girado mientras se escribe, {T_SECCIONES!r} sigue entera y la cifra se "
                "conserva")

    def al_teclear_letra(self):
        return self.b.evaluar("window.pitidos")

    def tras_letra_rechazada(self, antes):
        b = self.b
        self.marcar_anuncios()
        pitidos = b.evaluar("window.pitidos")
        if pitidos == antes + 1:
            self.ok("la letra rechazada suena con un pitido, uno solo")
        elif b.evaluar("!!(window.AudioContext || window.webkitAudioContext)"):
            raise Fallo(f"la letra rechazada dio {pitidos - antes} pitidos, se esperaba 1")
        else:
            self.aviso("este navegador no tiene Web Audio: no se oye el pitido")

    def con_calculadora_abierta(self, titulo):
        """The main window takes no input while the calculator is open."""
        p = self.p
        if not p.ventana(T_PRINCIPAL)["bloqueada"]:
            raise Fallo(f"con {titulo!r} abierta, {T_PRINCIPAL!r} no está bloqueada")
        otro = B_SECCIONES if titulo == T_CORRIENTES else B_CORRIENTES
        otra = T_SECCIONES if titulo == T_CORRIENTES else T_CORRIENTES
        self.b.clic(*centro(p.control(T_PRINCIPAL, otro)["caja"]))
        # Something typed after the click, and seen, tells that the click has been handled.
        potencia = p.control(titulo, "Potencia (W)", "input")["valor"]
        p.reemplazar(titulo, "Potencia (W)", potencia)
        p.esperar_texto(titulo, "Potencia (W)", potencia)
        if p.ventana(otra) is not None:
            raise Fallo(f"un clic en {otro!r} abrió {otra!r} con {titulo!r} abierta")
        self.ok(f"con {titulo!r} abierta, {T_PRINCIPAL!r} está bloqueada y un clic en "
                f"{otro!r} no hace nada")

    def comprobar_sobre_el_lanzador(self, principal, calculadora):
        cx, cy = centro(principal["caja"])
        dx, dy = centro(calculadora["caja"])
        if abs(cx - dx) > 2 or abs(cy - dy) > 2:
            raise Fallo(f"la calculadora se abre centrada en ({dx:.0f}, {dy:.0f}), no sobre el "
                        f"lanzador ({cx:.0f}, {cy:.0f})")
        self.ok("la calculadora se abre centrada sobre el lanzador")

    def comprobar_arbol(self, titulo, esperados):
        """What the browser's accessibility tree holds: each control's role, name and value."""
        arbol = self.b.arbol()
        if arbol is None:
            # WebDriver has no tree: the layer's elements, which the tree is made of.
            vistos = self.p.nombres(titulo)
            for rol, nombre, valor in esperados:
                etiqueta = {"textbox": "input", "combobox": "select", "button": "button",
                            "StaticText": "div"}[rol]
                if not any(e == etiqueta and nm == nombre and (valor is None or v == valor)
                           for e, nm, v in vistos):
                    raise Fallo(f"{titulo!r} no muestra {etiqueta} {nombre!r} = {valor!r}; "
                                f"muestra {vistos}")
            self.ok(f"{titulo!r}: {len(esperados)} controles con su nombre y su valor")
            return
        for rol, nombre, valor in esperados:
            if not any(r == rol and nm == nombre and (valor is None or (v or "") == valor)
                       for r, nm, v in arbol):
                cerca = [x for x in arbol if x[1] == nombre or x[0] == rol]
                raise Fallo(f"el árbol de accesibilidad no tiene {rol} {nombre!r} = {valor!r}; "
                            f"tiene {cerca[:12]}")
        self.ok(f"árbol de accesibilidad de {titulo!r}: " +
                ", ".join(f"{r} {nm!r}" + (f" = {v!r}" if v is not None else "")
                          for r, nm, v in esperados))

    def comprobar_sobre_sus_controles(self, titulo, cajas):
        """Each box's element lies over the box: a click at its centre types into that box."""
        p = self.p
        for nombre in cajas:
            caja = p.control(titulo, nombre, "input")
            original = caja["valor"]
            p.b.clic(*centro(caja["caja"]))
            p.b.tecla("a", ctrl=True)
            p.b.escribir("8")
            p.esperar_texto(titulo, nombre, "8", "un clic en el centro de su elemento y '8': ")
            p.reemplazar(titulo, nombre, original)
            p.esperar_texto(titulo, nombre, original)
        self.ok(f"los elementos de {', '.join(cajas)} están sobre sus cajas")
        # What a screen reader says as the focus comes to a box: its name, and no picture of
        # the title bars read out.
        arbol = self.b.arbol()
        if arbol is None:
            return
        foco = [(r, nm) for r, nm, _ in self.b.arbol(enfocados=True) if r != "RootWebArea"]
        if foco != [("textbox", cajas[-1])]:
            raise Fallo(f"con el foco en {cajas[-1]!r} el árbol de accesibilidad da enfocado "
                        f"{foco}")
        imagenes = [x for x in arbol if x[0] in ("image", "img")]
        if imagenes:
            raise Fallo(f"el árbol de accesibilidad lee imágenes de la página: {imagenes}")
        self.ok(f"con el foco en {cajas[-1]!r} el lector de pantalla oye su nombre; ninguna "
                f"imagen de las barras de título se lee")


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    sitio = os.path.abspath(sys.argv[1])
    nombres = sys.argv[2:] or ["chromium", "telefono", "webkit", "firefox", "firefox-telefono"]
    capturas = os.path.abspath(os.environ.get("ACCEPTANCE_SHOTS", "build-web/acceptance"))
    docs = os.environ.get("ACCEPTANCE_DOCS")
    os.makedirs(capturas, exist_ok=True)
    idiomas = os.environ.get("ACCEPTANCE_LANGS", "es-ES en-US").split()
    # The smallest common Android phone, as its screen and touch give it.
    telefono = functools.partial(Chromium, telefono=(360, 640, 3))
    telefono.nombre = "Chromium en un teléfono de 360 × 640"
    firefox_telefono = functools.partial(Firefox, telefono=(360, 640, 3))
    firefox_telefono.nombre = "Firefox en un teléfono de 360 × 640"
    clases = {"chromium": Chromium, "telefono": telefono, "webkit": WebKit, "firefox": Firefox,
              "firefox-telefono": firefox_telefono}
    # Served at the root, and under a path for the run that checks the service worker and
    # the start without a network.
    servidor = Servidor(sitio)
    en_ruta = Servidor(sitio, "/quorvel/")
    pasados, fallos, avisos = 0, [], []
    try:
        print("== el servidor (nginx)", flush=True)
        for s in (servidor, en_ruta):
            try:
                for visto in s.comprobar():
                    print(f"  ok   {visto}", flush=True)
                    pasados += 1
            except Fallo as error:
                print(f"  FALLO {error}", flush=True)
                fallos.append(f"servidor {s.url}: {error}")
        for nombre in nombres:
            for idioma in idiomas[:1] if nombre.endswith("telefono") else idiomas:
                este = en_ruta if nombre == "chromium" and idioma == idiomas[0] else servidor
                print(f"== {clases[nombre].nombre}, {idioma}, {este.url}", flush=True)
                registro = open(os.path.join(capturas, f"{nombre}-{idioma}.log"), "w")
                navegador = None
                try:
                    navegador = clases[nombre](idioma, registro)
                    carpeta = os.path.join(capturas, f"{nombre}-{idioma}")
                    os.makedirs(carpeta, exist_ok=True)
                    guardar = docs if (nombre in ("chromium", "telefono") and
                                       idioma == "es-ES") else None
                    escenario = Escenario(navegador, este, idioma, carpeta, guardar,
                                          idioma == idiomas[0])
                    try:
                        escenario.ejecutar()
                    finally:
                        pasados += escenario.pasados
                        avisos += escenario.avisos
                except Fallo as error:
                    print(f"  FALLO {error}", flush=True)
                    fallos.append(f"{nombre} {idioma}: {error}")
                finally:
                    if navegador is not None:
                        navegador.terminar()
                    registro.close()
    finally:
        servidor.terminar()
        en_ruta.terminar()
    print(f"web: {pasados} passed, {len(fallos)} failed" +
          (f" ({len(avisos)} avisos)" if avisos else ""))
    for f in fallos:
        print(f"  FALLO {f}")
    return 1 if fallos else 0


if __name__ == "__main__":
    sys.exit(main())
