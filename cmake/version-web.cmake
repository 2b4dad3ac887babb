# Names the release of the site in SITIO by what it holds, and writes the page and the service
# worker for it: the page asks for each of the release's files by that version, the worker
# keeps exactly those. ESTILO is the file that holds the CSP source of the style sheet Qt's
# page plugin adds (its hash), FUENTE the folder of the page's own files.
set(versionadas pagina.css pagina.js qtloader.js quorvel.js quorvel.wasm)
set(fijas manifest.webmanifest icono-64.png icono-192.png icono-512.png icono-mascara-512.png)

# A file's SHA-256 in the form browsers check (subresource integrity): "sha256-" and the
# digest in base64. The worker keeps a file only if it matches, so that a release published
# in part (a new page beside an old program) is never kept, and the page checks the program
# it runs on a first visit the same way.
set(base64 "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
function(integridad fichero salida)
    file(SHA256 ${fichero} hex)
    # 32 bytes: ten groups of three and one of two, padded with a zero byte and then "=".
    string(APPEND hex "00")
    set(texto "")
    foreach(grupo RANGE 0 10)
        math(EXPR inicio "${grupo} * 6")
        string(SUBSTRING ${hex} ${inicio} 6 bytes)
        math(EXPR n "0x${bytes}")
        foreach(desplazamiento 18 12 6 0)
            math(EXPR cifra "(${n} >> ${desplazamiento}) & 63")
            string(SUBSTRING ${base64} ${cifra} 1 letra)
            string(APPEND texto ${letra})
        endforeach()
    endforeach()
    string(SUBSTRING ${texto} 0 43 texto)
    set(${salida} "sha256-${texto}=" PARENT_SCOPE)
endfunction()

set(huellas "")
foreach(fichero IN LISTS versionadas fijas)
    file(SHA256 ${SITIO}/${fichero} suma)
    string(APPEND huellas "${suma} ${fichero}\n")
    integridad(${SITIO}/${fichero} INTEGRIDAD_${fichero})
endforeach()
foreach(plantilla index.html sw.js)
    file(SHA256 ${FUENTE}/${plantilla} suma)
    string(APPEND huellas "${suma} ${plantilla}\n")
endforeach()
string(SHA256 VERSION "${huellas}")
string(SUBSTRING ${VERSION} 0 16 VERSION)

# The page is kept if it names this release (a host may rewrite it, so no digest of it).
set(FICHEROS "[\"./\", \"\"]")
foreach(fichero IN LISTS versionadas)
    string(APPEND FICHEROS ",\n    [\"${fichero}?v=${VERSION}\", \"${INTEGRIDAD_${fichero}}\"]")
endforeach()
foreach(fichero IN LISTS fijas)
    string(APPEND FICHEROS ",\n    [\"${fichero}\", \"${INTEGRIDAD_${fichero}}\"]")
endforeach()
# What the page checks and counts: the scripts it runs, the program it downloads.
set(INTEGRIDAD_QTLOADER ${INTEGRIDAD_qtloader.js})
set(INTEGRIDAD_QUORVEL_JS ${INTEGRIDAD_quorvel.js})
set(INTEGRIDAD_QUORVEL_WASM ${INTEGRIDAD_quorvel.wasm})
file(SIZE ${SITIO}/quorvel.wasm BYTES_QUORVEL_WASM)
file(READ ${ESTILO} ESTILO_QT)
string(STRIP "${ESTILO_QT}" ESTILO_QT)
configure_file(${FUENTE}/index.html ${SITIO}/index.html @ONLY)
configure_file(${FUENTE}/sw.js ${SITIO}/sw.js @ONLY)
