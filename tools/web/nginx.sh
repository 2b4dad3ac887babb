#!/usr/bin/env bash
# Serves a built site with nginx on 127.0.0.1, in the foreground until it is stopped (Ctrl+C,
# SIGTERM), as tools/web/nginx.conf says a host should:
#
#   tools/web/nginx.sh SITE PORT PATH FOLDER
#
# PATH is "/" or "/a/b/"; FOLDER, which must exist, takes the configuration, the pid and
# nginx's temporary files. The release and the security policy are read from the site's page,
# index.html: a folder without them (another program's page) is served with no file taken as
# a release's and no policy but the framing one.
set -euo pipefail
aqui="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [ $# -ne 4 ]; then
    echo "uso: $0 SITIO PUERTO RUTA CARPETA" >&2
    exit 2
fi
sitio=$(realpath -m "$1")
puerto=$2
ruta=$3
carpeta=$(realpath -m "$4")

if ! [[ $puerto =~ ^[0-9]+$ ]] || ((puerto < 1 || puerto > 65535)); then
    echo "El puerto debe ser un número entre 1 y 65535, no '$puerto'." >&2
    exit 2
fi
if ! [[ $ruta =~ ^/([A-Za-z0-9_-]+/)*$ ]]; then
    echo "La ruta debe empezar y terminar en '/', con nombres de letras, cifras, '-' y '_' (como /quorvel/), no '$ruta'." >&2
    exit 2
fi
# Read as nginx strings: no quote, backslash or variable.
if [[ $sitio == *[\"\\\$]* || $carpeta == *[\"\\\$]* ]]; then
    echo "Las carpetas no pueden contener comillas, barras inversas ni '\$': $sitio, $carpeta" >&2
    exit 2
fi
if [ ! -d "$sitio" ]; then
    echo "No existe la carpeta $sitio." >&2
    exit 2
fi
pagina=$sitio/index.html
version=$(sed -n 's/.*data-version="\([0-9a-f]*\)".*/\1/p' "$pagina" 2>/dev/null || true)
politica=$(sed -n 's/.*http-equiv="Content-Security-Policy" content="\([^"]*\)".*/\1; /p' \
    "$pagina" 2>/dev/null || true)

# For sed's replacement text.
escapar() { printf '%s' "$1" | sed 's/[\\|&]/\\&/g'; }
# Run by root (a CI container), the workers stay root to read the build tree; any other user
# runs nginx as itself.
usuario=()
[ "$(id -u)" -eq 0 ] || usuario=(-e '/^user /d')
mkdir -p "$carpeta/temporal"
sed "${usuario[@]}" -e "s|@SITIO@|$(escapar "$sitio")|g" -e "s|@PUERTO@|$puerto|g" \
    -e "s|@RUTA@|$ruta|g" -e "s|@VERSION@|$version|g" \
    -e "s|@POLITICA@|$(escapar "$politica")|g" "$aqui/nginx.conf" >"$carpeta/nginx.conf"
echo "Sirviendo $sitio en http://127.0.0.1:$puerto$ruta (Ctrl+C para terminar)"
exec nginx -p "$carpeta/" -c "$carpeta/nginx.conf" -e stderr
