# Names the release of the site in SITIO by what it holds, and writes the page and the service
# worker for it: the page asks for each of the release's files by that version, the worker
# keeps exactly those. ESTILO is the file that holds the CSP source of the style sheet Qt's
# page plugin adds (its hash), FUENTE the folder of the page's own files.
set(versionadas pagina.css pagina.js qtloader.js quorvel.js quorvel.wasm)
set(fijas manifest.webmanifest icono-64.png icono-192.png icono-512.png icono-mascara-512.png)
set(huellas "")
foreach(fichero IN LISTS versionadas fijas)
    file(SHA256 ${SITIO}/${fichero} suma)
    string(APPEND huellas "${suma} ${fichero}\n")
endforeach()
foreach(plantilla index.html sw.js)
    file(SHA256 ${FUENTE}/${plantilla} suma)
    string(APPEND huellas "${suma} ${plantilla}\n")
endforeach()
string(SHA256 VERSION "${huellas}")
string(SUBSTRING ${VERSION} 0 16 VERSION)

set(FICHEROS "\"./\"")
foreach(fichero IN LISTS versionadas)
    string(APPEND FICHEROS ", \"${fichero}?v=${VERSION}\"")
endforeach()
foreach(fichero IN LISTS fijas)
    string(APPEND FICHEROS ", \"${fichero}\"")
endforeach()
file(READ ${ESTILO} ESTILO_QT)
string(STRIP "${ESTILO_QT}" ESTILO_QT)
configure_file(${FUENTE}/index.html ${SITIO}/index.html @ONLY)
configure_file(${FUENTE}/sw.js ${SITIO}/sw.js @ONLY)
