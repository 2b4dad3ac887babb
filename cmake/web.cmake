# The browser: one folder of static files that any web server can serve (the page, its script,
# style, manifest and service worker, Qt's loader, the program's script and its WebAssembly, the
# icons), and beside it a zip of the folder and the SHA-256 sums of both. Built by the default
# target.

include(cmake/fecha.cmake)

# The page's Content-Security-Policy lets no script be made from a string: the bindings Qt
# speaks to the page through are built without eval.
target_link_options(quorvel PRIVATE -sDYNAMIC_EXECUTION=0)
# Binaryen's passes for size first (13 KB less to download than -Os, measured with brotli).
target_link_options(quorvel PRIVATE -Oz)

# The face the layouts are drawn in, as on the desktop: the page has no system fonts, and the
# face Qt names runs wider and cuts the captions. Only the Latin characters the windows show
# and a user can type.
find_program(PYFTSUBSET pyftsubset REQUIRED)
set(liberation /usr/share/fonts/truetype/liberation)
set(fuentes)
foreach(cara Regular Bold BoldItalic)
    set(salida ${PROJECT_BINARY_DIR}/fuentes/LiberationSans-${cara}.ttf)
    add_custom_command(OUTPUT ${salida}
        COMMAND ${PYFTSUBSET} ${liberation}/LiberationSans-${cara}.ttf
                --unicodes=U+0020-007E,U+00A0-00FF,U+2026 --drop-tables+=FFTM
                --output-file=${salida}
        DEPENDS ${liberation}/LiberationSans-${cara}.ttf VERBATIM)
    list(APPEND fuentes ${salida})
endforeach()
# The banner, which the browser build draws (app/Dibujo), has its words in DejaVu Sans, the
# family Qt's wasm plugin names as default and fallback. Qt built for this project embeds no
# face (tools/web/parches/0006), so the program brings that family's three cuts, each cut to
# the banner's words in it.
set(palabras_Bold Quorvel)
set(palabras_Oblique eléctricos)
set(palabras_Regular "Cálculo de líneas de baja tensión")
foreach(cara Bold Oblique Regular)
    set(origen /usr/share/fonts/truetype/dejavu/DejaVuSans-${cara}.ttf)
    if(cara STREQUAL Regular)
        set(origen /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
    endif()
    set(salida ${PROJECT_BINARY_DIR}/fuentes/DejaVuSans-${cara}.ttf)
    add_custom_command(OUTPUT ${salida}
        COMMAND ${PYFTSUBSET} ${origen} --text=${palabras_${cara}} --drop-tables+=FFTM
                --output-file=${salida}
        DEPENDS ${origen} VERBATIM)
    list(APPEND fuentes ${salida})
endforeach()
qt_add_resources(quorvel_app fuentes PREFIX "/" BASE ${PROJECT_BINARY_DIR} FILES ${fuentes})
set(ENV{SOURCE_DATE_EPOCH} ${fecha})
string(TIMESTAMP fecha_archivo "%Y-%m-%d %H:%M:%S UTC" UTC)

set(sitio ${PROJECT_BINARY_DIR}/quorvel-web)
set(archivo quorvel-${PROJECT_VERSION}-web.zip)
set(bin ${PROJECT_BINARY_DIR}/bin)
set(ficheros icono-192.png icono-512.png icono-64.png icono-mascara-512.png index.html
    licencias/COPYING licencias/DejaVu.txt licencias/Liberation-OFL-1.1.txt
    licencias/Qt-LGPL-3.0.txt manifest.webmanifest pagina.css pagina.js qtloader.js quorvel.js
    quorvel.wasm sw.js)
set(pagina ${PROJECT_SOURCE_DIR}/app/web)
set(iconos ${PROJECT_SOURCE_DIR}/resources/iconos)
list(TRANSFORM ficheros PREPEND quorvel-web/ OUTPUT_VARIABLE en_el_archivo)
# Beside each file, brotli and gzip of it, for a server that sends a browser what it asks for
# without compressing anything itself (tools/web/nginx.conf): at their best ratios, gzip with no
# name or time inside, so that the same site gives the same bytes. The icons are PNG, which
# neither shrinks. The zip and the sums hold the site's own files only: anyone can make these
# again with the same two commands.
find_program(GZIP gzip REQUIRED)
find_program(BROTLI brotli REQUIRED)
set(comprimir)
foreach(fichero IN LISTS ficheros)
    if(NOT fichero MATCHES "[.]png$")
        list(APPEND comprimir COMMAND ${GZIP} -9 -n -k -f ${sitio}/${fichero}
                              COMMAND ${BROTLI} -q 11 -f ${sitio}/${fichero})
    endif()
endforeach()
add_custom_command(OUTPUT ${archivo} SHA256SUMS-web
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${sitio} ${archivo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${sitio}
    COMMAND ${CMAKE_COMMAND} -E copy ${pagina}/manifest.webmanifest ${pagina}/pagina.css
            ${pagina}/pagina.js ${bin}/qtloader.js ${bin}/quorvel.js ${bin}/quorvel.wasm ${sitio}
    COMMAND ${CMAKE_COMMAND} -E copy ${iconos}/64.png ${sitio}/icono-64.png
    COMMAND ${CMAKE_COMMAND} -E copy ${iconos}/192.png ${sitio}/icono-192.png
    COMMAND ${CMAKE_COMMAND} -E copy ${iconos}/512.png ${sitio}/icono-512.png
    COMMAND ${CMAKE_COMMAND} -E copy ${iconos}/maskable-512.png
            ${sitio}/icono-mascara-512.png
    # The page and the service worker of this release, named by what the site holds.
    COMMAND ${CMAKE_COMMAND} -DSITIO=${sitio} -DFUENTE=${pagina}
            -DESTILO=${QT6_INSTALL_PREFIX}/estilo-csp.txt
            -P ${PROJECT_SOURCE_DIR}/cmake/version-web.cmake
    # The licences of what the site ships: the program's, Qt's and the two faces'.
    COMMAND ${CMAKE_COMMAND} -E make_directory ${sitio}/licencias
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/COPYING ${sitio}/licencias/COPYING
    COMMAND ${CMAKE_COMMAND} -E copy ${QT6_INSTALL_PREFIX}/licencias/Qt-LGPL-3.0.txt
            ${sitio}/licencias/Qt-LGPL-3.0.txt
    COMMAND ${CMAKE_COMMAND} -E copy /usr/share/doc/fonts-liberation/copyright
            ${sitio}/licencias/Liberation-OFL-1.1.txt
    COMMAND ${CMAKE_COMMAND} -E copy /usr/share/doc/fonts-dejavu-core/copyright
            ${sitio}/licencias/DejaVu.txt
    ${comprimir}
    # With the commit's time and in name order: the same sources, the same archive.
    COMMAND ${CMAKE_COMMAND} -E tar cf ${archivo} --format=zip "--mtime=${fecha_archivo}"
            ${en_el_archivo}
    COMMAND ${CMAKE_COMMAND} -DSALIDA=SHA256SUMS-web "-DFICHEROS=${en_el_archivo};${archivo}"
            -P ${PROJECT_SOURCE_DIR}/cmake/sumas.cmake
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    DEPENDS quorvel ${pagina}/index.html ${pagina}/manifest.webmanifest ${pagina}/pagina.css
            ${pagina}/pagina.js ${pagina}/sw.js ${iconos}/64.png ${iconos}/192.png
            ${iconos}/512.png ${iconos}/maskable-512.png cmake/sumas.cmake
            cmake/version-web.cmake
    VERBATIM)
add_custom_target(web ALL DEPENDS ${archivo} SHA256SUMS-web)
