#!/usr/bin/python3
"""The web build in headless Chromium, beside the floor: the bare Qt window (bench_base) built
with the same Qt for WebAssembly and served with Qt's own page.

    bench/web.py SITE FLOOR [N]

SITE is the program's site (build-web/quorvel-web), FLOOR the folder holding bench_base.html and
its files (build-web/bench). Both are served as the site ships, by nginx with the project's
configuration (tools/web/nginx.conf: the brotli and gzip the build puts beside each file, or,
for the floor, made here the same way). N runs of each (5 by default), each in a new browser
profile:

- the bytes a first visit downloads, each file and the total, as the server sends them: as they
  are, as gzip -9 and as brotli -q 11;
- the time from navigation to the first window painted on a first visit over a phone's 4G
  (Lighthouse's slow 4G as DevTools applies it: 562.5 ms per request, 1.47 Mbit/s down), the
  files served compressed (brotli where the browser asks for it, else gzip);
- the same on a later start: the program with the server stopped (its service worker serves
  it), and with a server that takes each request and never answers (one bar of signal), the
  floor, which cannot start without a network, from the browser's cache; both on a desktop's
  screen and on a phone's (360 × 640 at pixel ratio 3);
- keystroke → answer: a digit handed to the power box as the browser hands typed text to the
  program, until the current box holds the new figure, and until the next frame.
"""

import os
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "acceptance"))
from escritorio import esperar  # noqa: E402
from navegador import JS_VENTANA, Chromium  # noqa: E402
from web import Retenedor, Servidor, comprimir  # noqa: E402

COMPRIMIBLES = (".html", ".js", ".wasm", ".css", ".webmanifest", ".json", ".svg")
# Lighthouse's slow 4G, as DevTools throttling applies it (its adjustment factors included).
RED_4G = dict(offline=False, latency=562.5, downloadThroughput=1474.56 * 1024 / 8,
              uploadThroughput=675 * 1024 / 8)

# The first window painted: found in the page, then the frame after (Qt paints a window in
# the first frame after it is shown). Milliseconds since navigation.
JS_PINTADO = """
(() => {
    const mirar = () => {
        const raiz = document.querySelector('#qt-shadow-container');
        const v = raiz && raiz.shadowRoot && raiz.shadowRoot.querySelector('.qt-window');
        if (v && getComputedStyle(v).display !== 'none')
            requestAnimationFrame(() => { window.pintado = performance.now(); });
        else
            requestAnimationFrame(mirar);
    };
    requestAnimationFrame(mirar);
})();
"""

# One digit typed into a box, as the browser hands typed text to the program, until `caja`
# reads differently (synchronously: the program answers inside the event) and the next frame.
JS_TECLA = """
((digito, caja) => new Promise(hecho => {
    const entrada = [...document.body.children].find(e => e.tagName == 'INPUT');
    const raiz = document.querySelector('#qt-shadow-container').shadowRoot;
    const leer = () => [...raiz.querySelectorAll('input')].find(
        e => e.getAttribute('aria-label') == caja).value;
    const antes = leer();
    const t0 = performance.now();
    entrada.dispatchEvent(new InputEvent('input', {data: digito, inputType: 'insertText'}));
    const t1 = performance.now();
    const cambio = leer() != antes;
    requestAnimationFrame(() => hecho([t1 - t0, performance.now() - t0, cambio]));
}))
"""


def comprimido(carpeta):
    """A copy of the floor, compressed as the build compresses the site."""
    copia = os.path.join(tempfile.mkdtemp(prefix="quorvel-suelo-"), "suelo")
    shutil.copytree(carpeta, copia)
    for nombre in os.listdir(copia):
        if nombre.endswith(COMPRIMIBLES):
            ruta = os.path.join(copia, nombre)
            comprimir(ruta)
    return copia


def bytes_de(carpeta, nombres):
    """Each file's size as it is, as gzip and as brotli: what the server sends."""
    filas = []
    for nombre in nombres:
        ruta = os.path.join(carpeta, nombre)
        tamano = lambda r: os.path.getsize(r) if os.path.exists(r) else os.path.getsize(ruta)  # noqa: E731,E501
        filas.append((nombre, os.path.getsize(ruta), tamano(ruta + ".gz"), tamano(ruta + ".br")))
    return filas


def pintado(b, url, antes=None):
    b("Page.addScriptToEvaluateOnNewDocument", source=JS_PINTADO)
    if antes:
        antes()
    b.abrir(url)
    return esperar(lambda: b.evaluar("window.pintado"), f"{url} no pinta su ventana", plazo=120)


def medir(registro, servidor, url, suelo_url, n, telefono=None):
    primeras, suelo_primeras, despues, suelo_despues, colgado = [], [], [], [], []
    for i in range(n):
        for propio in (True, False):
            b = Chromium("es-ES", registro)
            try:
                if telefono:
                    b.pantalla(*telefono)
                b("Network.setCacheDisabled", cacheDisabled=False)
                red = lambda: b("Network.emulateNetworkConditions", **RED_4G)  # noqa: E731
                t = pintado(b, url if propio else suelo_url, red)
                (primeras if propio else suelo_primeras).append(t)
                b("Network.emulateNetworkConditions", offline=False, latency=0,
                  downloadThroughput=-1, uploadThroughput=-1)
                if propio:
                    esperar(lambda: b.evaluar("navigator.serviceWorker.getRegistration().then("
                                              "r => !!(r && r.active && r.active.state == "
                                              "'activated'))"), "sin service worker", plazo=60)
                    servidor.parar()
                    try:
                        despues.append(pintado(b, url))
                        # Connected, and each request held for good.
                        reten = Retenedor(url, servidor.carpeta)
                        try:
                            colgado.append(pintado(b, url))
                        finally:
                            reten.parar()
                    finally:
                        servidor.empezar()
                else:
                    suelo_despues.append(pintado(b, suelo_url))
            finally:
                b.terminar()
        print(f"  vez {i + 1}: programa {primeras[-1]:.0f} ms / {despues[-1]:.0f} ms sin red / "
              f"{colgado[-1]:.0f} ms con el servidor colgado; suelo {suelo_primeras[-1]:.0f} ms "
              f"/ {suelo_despues[-1]:.0f} ms", flush=True)
    return primeras, suelo_primeras, despues, suelo_despues, colgado


def teclas(registro, url, n=200):
    """Keystroke → answer, in the currents calculator's power box."""
    b = Chromium("es-ES", registro)
    try:
        b.abrir(url)
        ventana = esperar(lambda: b.evaluar(f"{JS_VENTANA}('Quorvel eléctricos')"),
                          "sin ventana principal", plazo=120)
        boton = next(c for c in ventana["controles"] if c["nombre"] == "Corrientes y potencias")
        x, y, ancho, alto = boton["caja"]
        b.clic(x + ancho / 2, y + alto / 2)
        calc = esperar(lambda: b.evaluar(f"{JS_VENTANA}('Cálculo de Corrientes y Potencias')"),
                       "sin calculadora")
        caja = next(c for c in calc["controles"] if c["nombre"] == "Potencia (W)")
        x, y, ancho, alto = caja["caja"]
        b.clic(x + ancho - 3, y + alto / 2)
        respuesta, cuadro, fallos = [], [], 0
        for i in range(n):
            # A digit, then the backspace that takes it away: the power stays a number.
            digito = str(1 + i % 9)
            r = b.evaluar(f"{JS_TECLA}({digito!r}, 'Intensidad (A)')")
            respuesta.append(r[0])
            cuadro.append(r[1])
            fallos += not r[2]
            b.tecla("Backspace")
        return respuesta, cuadro, fallos
    finally:
        b.terminar()


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    sitio, suelo = (os.path.abspath(a) for a in sys.argv[1:3])
    n = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    suelo = comprimido(suelo)
    servidor, servidor_suelo = Servidor(sitio), Servidor(suelo)
    registro = open(os.devnull, "w")
    try:
        medir_todo(registro, sitio, suelo, servidor, servidor_suelo, n)
    finally:
        servidor.terminar()
        servidor_suelo.terminar()
        shutil.rmtree(os.path.dirname(suelo), ignore_errors=True)
    return 0


def medir_todo(registro, sitio, suelo, servidor, servidor_suelo, n):
    print("== bytes de una primera visita (tal cual / gzip -9 / brotli -q 11)")
    propios = ["index.html", "pagina.css", "pagina.js", "qtloader.js", "quorvel.js",
               "quorvel.wasm", "manifest.webmanifest", "icono-64.png", "icono-192.png"]
    del_suelo = [f for f in ("bench_base.html", "qtloader.js", "bench_base.js",
                             "bench_base.wasm", "qtlogo.svg") if os.path.exists(
                                 os.path.join(suelo, f))]
    for titulo, carpeta, nombres in (("programa", sitio, propios), ("suelo", suelo, del_suelo)):
        filas = bytes_de(carpeta, nombres)
        for nombre, crudo, gz, br in filas:
            print(f"  {titulo:8} {nombre:22} {crudo:>11,} {gz:>11,} {br:>11,}")
        total = [sum(f[i] for f in filas) for i in (1, 2, 3)]
        print(f"  {titulo:8} {'total':22} {total[0]:>11,} {total[1]:>11,} {total[2]:>11,}")

    url, suelo_url = servidor.url, servidor_suelo.url + "bench_base.html"
    med = statistics.median
    # A desktop's screen, and a phone's, where the page draws the banner at three times the
    # pixels.
    for pantalla, telefono in (("pantalla de escritorio", None),
                               ("teléfono de 360 × 640 a 3 píxeles por punto", (360, 640, 3))):
        print(f"== arranque, {pantalla}, {n} veces de cada")
        primeras, suelo_primeras, despues, suelo_despues, colgado = medir(
            registro, servidor, url, suelo_url, n, telefono)
        print(f"  primera visita por 4G: programa {med(primeras):.0f} ms, suelo "
              f"{med(suelo_primeras):.0f} ms, {med(primeras) / med(suelo_primeras):.3f}x")
        print(f"  arranque posterior: programa sin red {med(despues):.0f} ms, suelo desde la "
              f"caché {med(suelo_despues):.0f} ms, {med(despues) / med(suelo_despues):.3f}x")
        print(f"  arranque posterior con un servidor que no contesta: programa "
              f"{med(colgado):.0f} ms (máximo {max(colgado):.0f} ms)")

    respuesta, cuadro, fallos = teclas(registro, url)
    respuesta.sort()
    cuadro.sort()
    p99 = lambda v: v[int(len(v) * 0.99) - 1]  # noqa: E731
    print(f"== tecla → respuesta ({len(respuesta)} teclas): mediana {med(respuesta):.2f} ms, "
          f"p99 {p99(respuesta):.2f} ms; hasta el cuadro siguiente: mediana {med(cuadro):.1f} "
          f"ms, p99 {p99(cuadro):.1f} ms; sin respuesta: {fallos}")


if __name__ == "__main__":
    sys.exit(main())
