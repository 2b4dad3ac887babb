"""The browsers that the web acceptance run drives: headless Chromium through its DevTools
protocol, WebKitGTK (Safari's engine) through its WebDriver, and headless Firefox through the
WebDriver BiDi it serves itself. All take real input (the pointer and keys as the browser's own
events) and give back what a user and a screen reader get: the page's accessibility tree
(Chromium) or the accessibility layer's elements, the elements' places and the pixels.

Each browser's language is the one the driver gives it, whatever the caller's environment says.

Every wait here is bounded: a browser that stops answering is a failure, never a hang.
"""

import base64
import inspect
import json
import os
import shutil
import subprocess
import tempfile
import time
import urllib.request

from escritorio import PLAZO, Fallo, esperar, leer_png, parar

# The window whose title bar says `titulo`: its box, whether it takes input, its close box,
# and its controls as the accessibility layer shows them (name, role, value, box), in page
# coordinates (CSS pixels).
JS_VENTANA = """
((titulo) => {
    const raiz = document.querySelector('#qt-shadow-container');
    if (!raiz || !raiz.shadowRoot)
        return null;
    const caja = e => { const r = e.getBoundingClientRect();
                        return [r.left, r.top, r.width, r.height]; };
    for (const v of raiz.shadowRoot.querySelectorAll('.qt-window')) {
        if (getComputedStyle(v).display == 'none' || v.offsetParent === null)
            continue;
        const nombre = v.querySelector('.window-name');
        const a11y = v.querySelector('.qt-window-a11y-container');
        const propio = a11y ? a11y.getAttribute('aria-label') : null;
        if ((nombre ? nombre.textContent : '') != titulo && propio != titulo)
            continue;
        const botones = v.querySelectorAll('.title-bar .image-button');
        const controles = a11y ? [...a11y.children].filter(e => e.getAttribute('aria-hidden') != 'true')
            .map(e => ({
                etiqueta: e.tagName.toLowerCase(),
                nombre: e.getAttribute('aria-label') || e.textContent,
                valor: 'value' in e ? e.value : null,
                soloLectura: !!e.readOnly,
                caja: caja(e),
            })) : [];
        const contenido = v.querySelector('.qt-window-canvas-container');
        return {
            caja: caja(v),
            cliente: contenido ? caja(contenido) : caja(v),
            bloqueada: v.classList.contains('blocked'),
            cierre: botones.length ? caja(botones[botones.length - 1]) : null,
            controles: controles,
        };
    }
    return null;
})
"""


class Chromium:
    """Headless Chromium spoken to over its DevTools protocol. With `telefono` (width, height,
    pixel ratio) it is a phone's: its screen in CSS pixels, touch instead of a pointer, and
    typing as an on-screen keyboard does it (each character handed over as text)."""

    nombre = "Chromium"
    mayusculas_tab = True

    def __init__(self, idioma, registro, telefono=None):
        import websocket  # python3-websocket

        self.registro = registro
        self.perfil = tempfile.mkdtemp(prefix="quorvel-chromium-")
        self.proceso = subprocess.Popen(
            ["chromium", "--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic",
             "--no-first-run", "--disable-background-networking", "--disable-component-update",
             "--disable-sync", "--remote-debugging-address=127.0.0.1",
             "--remote-debugging-port=0", f"--user-data-dir={self.perfil}", f"--lang={idioma}",
             "--window-size=1100,800", "about:blank"],
            stdin=subprocess.DEVNULL, stdout=registro, stderr=registro)
        archivo = os.path.join(self.perfil, "DevToolsActivePort")
        esperar(lambda: os.path.exists(archivo) and open(archivo).read().count("\n") >= 1,
                "Chromium no abre su puerto de DevTools", plazo=30)
        puerto = open(archivo).read().split("\n")[0].strip()
        with urllib.request.urlopen(f"http://127.0.0.1:{puerto}/json/list", timeout=10) as r:
            paginas = [t for t in json.load(r) if t.get("type") == "page"]
        if not paginas:
            raise Fallo("Chromium no tiene ninguna página abierta")
        self.ws = websocket.create_connection(paginas[0]["webSocketDebuggerUrl"], timeout=PLAZO)
        self.n = 0
        self.consola = []  # what the page wrote to its console, for the run's log
        self.pedidos = []  # the address of every request the page made
        for dominio in ("Page", "Runtime", "DOM", "Accessibility", "Network"):
            self(f"{dominio}.enable")
        self.telefono = None
        self.pantalla(*(telefono or (1100, 800, 1)), movil=telefono is not None)
        # Headless Chromium takes --lang for its own texts only: the page's languages
        # (navigator.languages, Accept-Language) are the ones a user's settings would give.
        agente = self("Browser.getVersion")["userAgent"]
        self("Emulation.setUserAgentOverride", userAgent=agente, acceptLanguage=idioma)

    def __call__(self, metodo, **parametros):
        self.n += 1
        propio = self.n
        self.ws.send(json.dumps({"id": propio, "method": metodo, "params": parametros}))
        limite = time.monotonic() + PLAZO
        while True:
            queda = limite - time.monotonic()
            if queda <= 0:
                raise Fallo(f"Chromium no responde a {metodo} en {PLAZO} s")
            self.ws.settimeout(queda)
            mensaje = json.loads(self.ws.recv())
            if mensaje.get("method") in ("Runtime.consoleAPICalled", "Runtime.exceptionThrown"):
                self.consola.append(mensaje["params"])
            elif mensaje.get("method") == "Network.requestWillBeSent":
                self.pedidos.append(mensaje["params"]["request"]["url"])
            if mensaje.get("id") == propio:
                if "error" in mensaje:
                    raise Fallo(f"{metodo}: {mensaje['error'].get('message')}")
                return mensaje.get("result", {})

    def terminar(self):
        for mensaje in self.consola:
            self.registro.write(json.dumps(mensaje, ensure_ascii=False) + "\n")
        try:
            self.ws.close()
        except Exception:  # noqa: BLE001 - the browser may be gone already
            pass
        parar(self.proceso)
        shutil.rmtree(self.perfil, ignore_errors=True)

    def pantalla(self, ancho, alto, proporcion, movil=True):
        """The screen the page is shown on: a phone's (touch, its pixel ratio) or a desktop's."""
        self("Emulation.setDeviceMetricsOverride", width=ancho, height=alto,
             deviceScaleFactor=proporcion, mobile=movil,
             screenOrientation=dict(type="portraitPrimary" if alto >= ancho else
                                    "landscapePrimary", angle=0 if alto >= ancho else 90))
        self("Emulation.setTouchEmulationEnabled", enabled=movil, maxTouchPoints=5)
        self.telefono = (ancho, alto, proporcion) if movil else None

    # -- the page

    def abrir(self, url):
        self("Page.navigate", url=url)

    def evaluar(self, expresion):
        r = self("Runtime.evaluate", expression=expresion, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in r:
            raise Fallo(f"error en la página: {r['exceptionDetails'].get('text')}")
        return r["result"].get("value")

    def arbol(self, enfocados=False):
        """The accessibility tree's nodes that are not ignored, or only those that have the
        focus: (role, name, value)."""
        nodos = self("Accessibility.getFullAXTree")["nodes"]
        dar = lambda n, k: (n.get(k) or {}).get("value")  # noqa: E731
        enfocado = lambda n: any(p["name"] == "focused" and p["value"]["value"]  # noqa: E731
                                 for p in n.get("properties", []))
        return [(dar(n, "role"), dar(n, "name"), dar(n, "value")) for n in nodos
                if not n.get("ignored") and (not enfocados or enfocado(n))]

    # -- input

    def clic(self, x, y):
        """A click, or on a phone a tap, at a point of the page (CSS pixels, at any scale)."""
        if self.telefono:
            # The browser takes a touch where the screen shows it: from the corner of its view
            # of the page, which on a phone may lie anywhere on the page.
            dx, dy = self.evaluar("[visualViewport.offsetLeft, visualViewport.offsetTop]")
            x, y = x - dx, y - dy
            for tipo in ("touchStart", "touchEnd"):
                self("Input.dispatchTouchEvent", type=tipo,
                     touchPoints=[dict(x=x, y=y)] if tipo == "touchStart" else [])
            return
        for tipo in ("mouseMoved", "mousePressed", "mouseReleased"):
            self("Input.dispatchMouseEvent", type=tipo, x=x, y=y, button="left",
                 buttons=0 if tipo == "mouseMoved" else 1, clickCount=1)

    _TECLAS = {
        "Backspace": ("Backspace", "Backspace", 8), "Tab": ("Tab", "Tab", 9),
        "Escape": ("Escape", "Escape", 27), "Enter": ("Enter", "Enter", 13),
        "Down": ("ArrowDown", "ArrowDown", 40), "Up": ("ArrowUp", "ArrowUp", 38),
    }

    def tecla(self, nombre, ctrl=False):
        """A key without text (Backspace, Escape, Down...; "shift+Tab"), or with Ctrl a shortcut
        ("a" for all)."""
        if ctrl:
            codigo = ord(nombre.upper())
            comun = dict(key=nombre, code=f"Key{nombre.upper()}", windowsVirtualKeyCode=codigo,
                         modifiers=2)
        else:
            mayusculas = nombre.startswith("shift+")
            key, code, codigo = self._TECLAS[nombre.removeprefix("shift+")]
            comun = dict(key=key, code=code, windowsVirtualKeyCode=codigo,
                         modifiers=8 if mayusculas else 0)
        self("Input.dispatchKeyEvent", type="rawKeyDown", **comun)
        self("Input.dispatchKeyEvent", type="keyUp", **comun)

    def escribir(self, texto, teclado_numerico=False):
        """Each character as its key: pressed with its text, then released; on a phone, as its
        on-screen keyboard hands it over, as text."""
        for c in texto:
            if self.telefono:
                self("Input.insertText", text=c)
                continue
            if c in ".,":
                code = "NumpadDecimal" if teclado_numerico else ("Period" if c == "." else "Comma")
                vk = 110 if teclado_numerico else (190 if c == "." else 188)
            elif c.isdigit():
                code = f"Numpad{c}" if teclado_numerico else f"Digit{c}"
                vk = (96 if teclado_numerico else 48) + int(c)
            else:
                code, vk = f"Key{c.upper()}", ord(c.upper())
            comun = dict(key=c, code=code, windowsVirtualKeyCode=vk,
                         location=3 if teclado_numerico else 0)
            self("Input.dispatchKeyEvent", type="keyDown", text=c, unmodifiedText=c, **comun)
            self("Input.dispatchKeyEvent", type="keyUp", **comun)

    # -- pictures

    def pixeles(self, x, y, ancho, alto):
        r = self("Page.captureScreenshot", format="png",
                 clip=dict(x=x, y=y, width=ancho, height=alto, scale=1))
        return leer_png(base64.b64decode(r["data"]))

    def captura(self, ruta, caja=None, ancho_salida=None):
        """The page, or `caja` of it, as PNG; with `ancho_salida`, the whole screen scaled to
        that many pixels across."""
        parametros = dict(format="png")
        if caja:
            x, y, ancho, alto = caja
            parametros["clip"] = dict(x=x, y=y, width=ancho, height=alto, scale=1)
        elif ancho_salida:
            ancho, alto, proporcion = self.evaluar(
                "[innerWidth, innerHeight, devicePixelRatio]")
            parametros["clip"] = dict(x=0, y=0, width=ancho, height=alto,
                                      scale=ancho_salida / (ancho * proporcion))
        r = self("Page.captureScreenshot", **parametros)
        with open(ruta, "wb") as f:
            f.write(base64.b64decode(r["data"]))


class WebKit:
    """WebKitGTK through its WebDriver, in the virtual X server the caller provides."""

    nombre = "WebKit"
    # Its WebDriver sends Shift+Tab as Shift and a key it cannot name ("Unidentified").
    mayusculas_tab = False

    def __init__(self, idioma, registro):
        from selenium import webdriver  # python3-selenium
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.keys import Keys

        self._acciones = ActionChains
        self._keys = Keys
        opciones = webdriver.WebKitGTKOptions()
        opciones.add_argument("--automation")
        # The page's language is the engine's, which WebKitGTK reads from its process's locale
        # (the character type's, which LC_ALL sets over LC_CTYPE and LANG; Python itself sets
        # LC_CTYPE=C.UTF-8 when started without a locale, which WebKit gives as "C"). The
        # driver and the browser it starts get that locale alone; the caller's environment is
        # left as it was for the rest of the run.
        local = idioma.replace("-", "_")
        anterior = dict(os.environ)
        for variable in [v for v in os.environ if v.startswith("LC_")]:
            del os.environ[variable]
        os.environ.update(LC_ALL=f"{local}.UTF-8", LANG=f"{local}.UTF-8", LANGUAGE=local)
        try:
            # Selenium 4.8 (Debian 12) takes the driver's path itself; later ones, a Service.
            if "service" in inspect.signature(webdriver.WebKitGTK.__init__).parameters:
                from selenium.webdriver.webkitgtk.service import Service

                self.driver = webdriver.WebKitGTK(
                    options=opciones, service=Service(executable_path="/usr/bin/WebKitWebDriver",
                                                      log_output=os.devnull))
            else:
                self.driver = webdriver.WebKitGTK(executable_path="/usr/bin/WebKitWebDriver",
                                                  options=opciones, service_log_path=os.devnull)
        finally:
            os.environ.clear()
            os.environ.update(anterior)
        self.driver.set_page_load_timeout(PLAZO)
        self.driver.set_script_timeout(PLAZO)
        self.driver.set_window_size(1100, 800)

    def terminar(self):
        try:
            self.driver.quit()
        except Exception:  # noqa: BLE001 - the browser may be gone already
            pass

    def abrir(self, url):
        self.driver.get(url)

    def evaluar(self, expresion):
        return self.driver.execute_script(f"return ({expresion});")

    def arbol(self, enfocados=False):
        return None  # WebDriver gives no accessibility tree

    def clic(self, x, y):
        from selenium.webdriver.common.actions.action_builder import ActionBuilder

        acciones = ActionBuilder(self.driver)
        acciones.pointer_action.move_to_location(int(x), int(y)).click()
        acciones.perform()

    def tecla(self, nombre, ctrl=False):
        k = self._keys
        mayusculas = nombre.startswith("shift+")
        nombre = nombre.removeprefix("shift+")
        tecla = {"Backspace": k.BACKSPACE, "Tab": k.TAB, "Escape": k.ESCAPE,
                 "Enter": k.ENTER, "Down": k.ARROW_DOWN, "Up": k.ARROW_UP}.get(nombre, nombre)
        a = self._acciones(self.driver)
        modificador = k.CONTROL if ctrl else k.SHIFT if mayusculas else None
        if modificador:
            a.key_down(modificador).send_keys(tecla).key_up(modificador)
        else:
            a.send_keys(tecla)
        a.perform()

    def escribir(self, texto, teclado_numerico=False):
        k = self._keys
        for c in texto:
            tecla = k.DECIMAL if teclado_numerico and c in ".," else c
            self._acciones(self.driver).send_keys(tecla).perform()

    def pixeles(self, x, y, ancho, alto):
        filas = leer_png(self.driver.get_screenshot_as_png())
        return [f[int(x):int(x + ancho)] for f in filas[int(y):int(y + alto)]]

    def captura(self, ruta, caja=None):
        self.driver.save_screenshot(ruta)


class Firefox:
    """Headless Firefox spoken to over WebDriver BiDi, which it serves itself (no geckodriver),
    in a fresh profile. BiDi gives no accessibility tree: the page is read, as WebKit's, through
    the accessibility layer's elements. With `telefono` (width, height, pixel ratio) it is a
    phone's screen, with touch instead of a pointer."""

    nombre = "Firefox"
    mayusculas_tab = True

    # Quiet and offline: no updates, telemetry, studies, remote settings, first-run or start
    # pages, nothing fetched but the page; a light page whatever the desktop's theme.
    PREFERENCIAS = {
        "app.normandy.enabled": False,
        "app.shield.optoutstudies.enabled": False,
        "app.update.auto": False,
        "app.update.checkInstallTime": False,
        "app.update.disabledForTesting": True,
        "browser.aboutwelcome.enabled": False,
        "browser.discovery.enabled": False,
        "browser.newtabpage.enabled": False,
        "browser.ping-centre.telemetry": False,
        "browser.region.network.url": "",
        "browser.region.update.enabled": False,
        "browser.safebrowsing.blockedURIs.enabled": False,
        "browser.safebrowsing.downloads.enabled": False,
        "browser.safebrowsing.malware.enabled": False,
        "browser.safebrowsing.phishing.enabled": False,
        "browser.safebrowsing.provider.mozilla.updateURL": "",
        "browser.search.update": False,
        "browser.sessionstore.resume_from_crash": False,
        "browser.shell.checkDefaultBrowser": False,
        "browser.startup.homepage_override.mstone": "ignore",
        "browser.startup.page": 0,
        "browser.tabs.warnOnClose": False,
        "browser.topsites.contile.enabled": False,
        "captivedetect.canonicalURL": "",
        "datareporting.healthreport.uploadEnabled": False,
        "datareporting.policy.dataSubmissionEnabled": False,
        "extensions.blocklist.enabled": False,
        "extensions.getAddons.cache.enabled": False,
        "extensions.systemAddon.update.enabled": False,
        "extensions.update.enabled": False,
        "identity.fxaccounts.enabled": False,
        "layout.css.prefers-color-scheme.content-override": 1,
        "media.gmp-manager.updateEnabled": False,
        "nimbus.rollouts.enabled": False,
        "network.captive-portal-service.enabled": False,
        "network.connectivity-service.enabled": False,
        "network.dns.disablePrefetch": True,
        "network.http.speculative-parallel-limit": 0,
        "network.prefetch-next": False,
        "security.OCSP.enabled": 0,
        "security.remote_settings.crlite_filters.enabled": False,
        "security.remote_settings.intermediates.enabled": False,
        "services.settings.server": "data:,#remote-settings-dummy/v1",
        "toolkit.startup.max_resumed_crashes": -1,
        "toolkit.telemetry.enabled": False,
        "toolkit.telemetry.server": "data:,",
        "toolkit.telemetry.unified": False,
    }

    # WebDriver's code points of the keys without text.
    _TECLAS = {"Backspace": "\ue003", "Tab": "\ue004", "Enter": "\ue007", "Escape": "\ue00c",
               "Up": "\ue013", "Down": "\ue015"}
    _CONTROL = "\ue009"
    _MAYUSCULAS = "\ue008"
    _DECIMAL = "\ue028"  # the numeric keypad's decimal key

    def __init__(self, idioma, registro, telefono=None):
        import websocket  # python3-websocket

        self.registro = registro
        self.temporal = tempfile.mkdtemp(prefix="quorvel-firefox-")
        self.perfil = os.path.join(self.temporal, "perfil")
        os.mkdir(self.perfil)
        # The page's languages are the profile's; a phone's browser honours the page's
        # viewport tag (through which the page scales itself to show its windows whole).
        preferencias = dict(self.PREFERENCIAS, **{"intl.accept_languages": idioma})
        if telefono:
            preferencias["dom.meta-viewport.enabled"] = True
        with open(os.path.join(self.perfil, "user.js"), "w", encoding="utf-8") as f:
            for nombre, valor in preferencias.items():
                f.write(f"user_pref({json.dumps(nombre)}, {json.dumps(valor)});\n")
        # Its own home, so that nothing of the caller's (or the lack of one) reaches it.
        entorno = dict(os.environ, HOME=self.temporal, MOZ_HEADLESS="1",
                       MOZ_CRASHREPORTER_DISABLE="1")
        self.proceso = subprocess.Popen(
            ["firefox-esr", "--headless", "--no-remote", "--profile", self.perfil,
             "--remote-debugging-port=0", "about:blank"],
            stdin=subprocess.DEVNULL, stdout=registro, stderr=registro, env=entorno)
        self.ws, self.ws_error = None, websocket.WebSocketException
        self.consola = []  # what the page wrote to its console, for the run's log
        try:
            # With port 0 it takes a free one and writes it into the profile.
            archivo = os.path.join(self.perfil, "WebDriverBiDiServer.json")
            puerto = esperar(lambda: json.load(open(archivo))["ws_port"],
                             "Firefox no abre su puerto de WebDriver BiDi", plazo=60,
                             errores=(OSError, ValueError, KeyError))
            # Firefox refuses connections that name an origin.
            self.ws = websocket.create_connection(f"ws://127.0.0.1:{puerto}/session",
                                                  timeout=PLAZO, suppress_origin=True)
            self.n = 0
            self("session.new", plazo=30, capabilities={})
            self("session.subscribe", events=["log.entryAdded"])
            # The tab Firefox starts with never has the focus when headless (no focus events,
            # document.hasFocus() false); a tab opened now has it, as a user's would.
            primera = self("browsingContext.getTree")["contexts"][0]["context"]
            self.contexto = self("browsingContext.create", type="tab")["context"]
            self("browsingContext.close", context=primera)
            self.telefono = None
            self.pantalla(*(telefono or (1100, 800, 1)), movil=telefono is not None)
        except BaseException:
            self.terminar()
            raise

    def __call__(self, metodo, plazo=PLAZO, **parametros):
        return self.respuesta(self.enviar(metodo, **parametros), metodo, plazo)

    def enviar(self, metodo, **parametros):
        self.n += 1
        self.ws.send(json.dumps({"id": self.n, "method": metodo, "params": parametros}))
        return self.n

    def respuesta(self, propio, metodo, plazo=PLAZO):
        """The answer to the command numbered `propio`; events meanwhile are kept, and answers
        to commands not awaited are dropped."""
        limite = time.monotonic() + plazo
        while True:
            queda = limite - time.monotonic()
            if queda <= 0:
                raise Fallo(f"Firefox no responde a {metodo} en {plazo} s")
            self.ws.settimeout(queda)
            try:
                mensaje = json.loads(self.ws.recv())
            except (OSError, self.ws_error) as error:
                raise Fallo(f"Firefox no responde a {metodo}: {error}") from error
            if mensaje.get("method") == "log.entryAdded":
                self.consola.append(mensaje["params"])
            if mensaje.get("id") == propio:
                if mensaje.get("type") == "error":
                    raise Fallo(f"{metodo}: {mensaje.get('error')}: {mensaje.get('message')}")
                return mensaje.get("result", {})

    def terminar(self):
        for mensaje in self.consola:
            self.registro.write(json.dumps(mensaje, ensure_ascii=False) + "\n")
        cerrado = False
        if self.ws is not None:
            try:
                self("browser.close", plazo=10)
                cerrado = True
                self.ws.close()
            except Exception:  # noqa: BLE001 - the browser may be gone already
                pass
        parar(self.proceso, 15, pedir=not cerrado)
        shutil.rmtree(self.temporal, ignore_errors=True)

    def pantalla(self, ancho, alto, proporcion, movil=True):
        """The screen the page is shown on: a phone's (touch, its pixel ratio, its orientation)
        or a desktop's."""
        orientacion = None
        if movil:
            orientacion = dict(natural="portrait", type="portrait-primary" if alto >= ancho
                               else "landscape-primary")
        self("emulation.setScreenOrientationOverride", contexts=[self.contexto],
             screenOrientation=orientacion)
        parametros = dict(context=self.contexto, viewport=dict(width=ancho, height=alto),
                          devicePixelRatio=proporcion)
        if not movil:
            self("browsingContext.setViewport", **parametros)
        else:
            # Firefox answers only once the page's layout is as wide as the screen, which a
            # page scaled by its viewport tag never is: what is awaited is the screen as the
            # page measures it (the visual viewport at scale 1), and the answer is dropped.
            self.enviar("browsingContext.setViewport", **parametros)
            medida = ("[devicePixelRatio, Math.round(visualViewport.width * visualViewport.scale),"
                      " Math.round(visualViewport.height * visualViewport.scale)]")
            vista = []

            def puesta():
                vista[:] = self.evaluar(medida)
                return vista == [proporcion, ancho, alto]
            esperar(puesta, lambda: f"Firefox no toma la pantalla {ancho}×{alto} a "
                                    f"{proporcion}x: da {vista}", plazo=30)
        self.telefono = (ancho, alto, proporcion) if movil else None

    # -- the page

    def abrir(self, url):
        self("browsingContext.navigate", plazo=60, context=self.contexto, url=url,
             wait="interactive")

    def evaluar(self, expresion):
        r = self("script.evaluate", **self._script(expresion))
        if r.get("type") == "exception":
            raise Fallo(f"error en la página: {r['exceptionDetails'].get('text')}")
        valor = r["result"]
        return json.loads(valor["value"]) if valor.get("type") == "string" else None

    def _script(self, expresion):
        # The value comes back as JSON text: the page's own objects, as Chromium's do.
        return dict(expression=f"Promise.resolve(({expresion})).then(v => JSON.stringify(v))",
                    target=dict(context=self.contexto), awaitPromise=True,
                    resultOwnership="none")

    def arbol(self, enfocados=False):
        return None  # WebDriver BiDi gives no accessibility tree

    # -- input

    def acciones(self, *fuentes):
        self("input.performActions", context=self.contexto, actions=list(fuentes))

    def clic(self, x, y):
        """A click, or on a phone a tap, at a point of the page (CSS pixels)."""
        tipo = "touch" if self.telefono else "mouse"
        self.acciones(dict(type="pointer", id=tipo, parameters=dict(pointerType=tipo),
                           actions=[dict(type="pointerMove", x=round(x), y=round(y)),
                                    dict(type="pointerDown", button=0),
                                    dict(type="pointerUp", button=0)]))

    def _teclas(self, valores):
        """Each key pressed and released in turn; a list inside is pressed together."""
        pasos = []
        for v in valores:
            grupo = v if isinstance(v, list) else [v]
            pasos += [dict(type="keyDown", value=t) for t in grupo]
            pasos += [dict(type="keyUp", value=t) for t in reversed(grupo)]
        self.acciones(dict(type="key", id="teclado", actions=pasos))

    def tecla(self, nombre, ctrl=False):
        """A key without text (Backspace, Escape, Down...; "shift+Tab"), or with Ctrl a
        shortcut ("a" for all)."""
        mayusculas = nombre.startswith("shift+")
        tecla = self._TECLAS.get(nombre.removeprefix("shift+"), nombre.removeprefix("shift+"))
        if ctrl:
            self._teclas([[self._CONTROL, tecla]])
        else:
            self._teclas([[self._MAYUSCULAS, tecla] if mayusculas else tecla])

    def escribir(self, texto, teclado_numerico=False):
        """Each character as its key, pressed and released; the numeric keypad's decimal key
        for a separator when asked."""
        self._teclas([self._DECIMAL if teclado_numerico and c in ".," else c for c in texto])

    # -- pictures

    def _captura(self, caja=None):
        parametros = dict(context=self.contexto, origin="viewport")
        if caja:
            x, y, ancho, alto = caja
            parametros["clip"] = dict(type="box", x=x, y=y, width=ancho, height=alto)
        return base64.b64decode(self("browsingContext.captureScreenshot", plazo=30,
                                     **parametros)["data"])

    def pixeles(self, x, y, ancho, alto):
        return leer_png(self._captura((x, y, ancho, alto)))

    def captura(self, ruta, caja=None):
        """The page, or `caja` of it, as PNG."""
        with open(ruta, "wb") as f:
            f.write(self._captura(caja))
