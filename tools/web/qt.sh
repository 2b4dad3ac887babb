#!/usr/bin/env bash
# Builds Qt for WebAssembly from Debian's own qt6-base source, with Debian's patches, using
# Debian's emscripten, into a cache folder outside the source tree; a finished build is
# reused. Static, without threads, with only what the program ships: Core, Gui, Widgets and
# the wasm platform plugin. Prints the Qt prefix, and nothing else, on standard output.
#   tools/web/qt.sh [CACHE]
set -euo pipefail
aqui=$(cd "$(dirname "$0")" && pwd)
cache=${1:-${QUORVEL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quorvel}}
version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
# Raise `opciones` whenever the options below change, so that a build kept from other
# options is not taken for this one.
opciones=3
# And a build is that of its patches (parches/) too.
parches=$(cat "$aqui"/parches/*.patch | sha256sum | cut -c1-8)
prefix=$cache/qt-$version-wasm-o$opciones-p$parches
mkdir -p "$cache"
exec 3>&1 1>&2
exec 9>"$cache/.cerrojo-wasm"
flock 9
# Qt's build and its wrapper for programs ask emscripten's SDK folder for the compiler.
export EMSDK
EMSDK=$("$aqui/emsdk.sh" "$cache")
if [ -f "$prefix/.completo" ]; then
    echo "$prefix" >&3
    exit 0
fi
debian=$("$aqui/../qt-fuente.sh" "$cache")
# Debian's source with this project's own patches on top (parches/, in the order of their
# names), in a copy of its own: the Windows build takes Debian's as it is.
fuente=$cache/qtbase-wasm-src
rm -rf "$fuente"
cp -a "$debian" "$fuente"
for parche in "$aqui"/parches/*.patch; do
    [ -e "$parche" ] || continue
    patch -d "$fuente" -p1 --batch --forward <"$parche"
done

obra=$cache/qt-obra-wasm
rm -rf "$obra"
mapas="-ffile-prefix-map=$fuente=qtbase -ffile-prefix-map=$obra=obra"
# OpenGL stays on: the platform plugin draws through WebGL. Off: every module and feature
# the program does not use, so that neither the build nor the download carries them: the
# style sheets, rich text and the MIME database Qt reaches from any widget program, and the
# widgets its accessibility and styles name (dates, spin boxes, tables, text editors, main
# windows and their docks, tabs...). MinSizeRel builds with -Oz, as -optimize-size would, and
# -flto leaves the libraries as bitcode, so that the program's link keeps only what it reaches
# (46 KB less as brotli). Qt Core's few exception handlers then take the program's setting,
# which catches none: an exception ends the program there as it does in the program's code.
CFLAGS="$mapas -flto" CXXFLAGS="$mapas -flto" cmake -S "$fuente" -B "$obra" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
    -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_thread=OFF -DFEATURE_pkg_config=OFF -DFEATURE_testlib=OFF \
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_sql_sqlite=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DFEATURE_gif=OFF -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF \
    -DFEATURE_graphicsview=OFF -DFEATURE_filedialog=OFF -DFEATURE_fontdialog=OFF \
    -DFEATURE_colordialog=OFF -DFEATURE_wizard=OFF \
    -DFEATURE_cssparser=OFF -DFEATURE_style_stylesheet=OFF -DFEATURE_texthtmlparser=OFF \
    -DFEATURE_textodfwriter=OFF -DFEATURE_mimetype=OFF -DFEATURE_gestures=OFF \
    -DFEATURE_imageformat_ppm=OFF -DFEATURE_imageformat_xbm=OFF \
    -DFEATURE_datetimeedit=OFF -DFEATURE_datetimeparser=OFF -DFEATURE_calendarwidget=OFF \
    -DFEATURE_spinbox=OFF -DFEATURE_tableview=OFF -DFEATURE_treewidget=OFF \
    -DFEATURE_listwidget=OFF -DFEATURE_columnview=OFF -DFEATURE_undoview=OFF \
    -DFEATURE_textedit=OFF -DFEATURE_mainwindow=OFF -DFEATURE_dockwidget=OFF \
    -DFEATURE_mdiarea=OFF -DFEATURE_splitter=OFF -DFEATURE_tabbar=OFF -DFEATURE_toolbox=OFF \
    -DFEATURE_dial=OFF -DFEATURE_lcdnumber=OFF -DFEATURE_progressbar=OFF \
    -DFEATURE_splashscreen=OFF -DFEATURE_keysequenceedit=OFF -DFEATURE_fontcombobox=OFF
cmake --build "$obra" --parallel "$(nproc)"
cmake --install "$obra"
# The style sheet the wasm plugin adds to the page, as the page's Content-Security-Policy
# names it: by its hash, so that no other inline style is let in.
python3 - "$fuente/src/plugins/platforms/wasm/qwasmcssstyle.cpp" >"$prefix/estilo-csp.txt" <<'FIN'
import base64, hashlib, re, sys
texto = re.search(r'R"css\((.*?)\)css"', open(sys.argv[1], encoding="utf-8").read(), re.S)[1]
print("'sha256-%s'" % base64.b64encode(hashlib.sha256(texto.encode()).digest()).decode())
FIN
mkdir -p "$prefix/licencias"
cp "$fuente/LICENSES/LGPL-3.0-only.txt" "$prefix/licencias/Qt-LGPL-3.0.txt"
touch "$prefix/.completo"
rm -rf "$obra" "$fuente"
echo "$prefix" >&3
