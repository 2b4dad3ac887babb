#include "app/Plataforma.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QList>

#include <cstring>

#ifdef Q_OS_WASM
#include "ui/VentanaCalculadora.h"

#include <QApplication>
#include <QPushButton>
#include <QWindow>
#include <qpa/qplatformwindow.h>

#include <emscripten.h>
#include <emscripten/bind.h>

namespace {

// The browser's Back (a phone's Back button or gesture) with a calculator open: what the
// calculator's own "Cerrar" does, its values kept. An open list closes with it.
void Atras() {
    auto *calculadora = qobject_cast<VentanaCalculadora *>(QApplication::activeModalWidget());
    if (!calculadora)
        return;
    if (QWidget *lista = QApplication::activePopupWidget())
        lista->close();
    if (auto *cerrar = calculadora->findChild<QPushButton *>(QStringLiteral("Command1")))
        cerrar->click();
}

// Qt's wasm plugin sizes a window's canvas for the screen's pixels only when the window's
// geometry is set: when the page's scale alone changes (a phone's page zoomed onto the window
// in front), each window is laid again where it is, and so drawn at the new scale, sharp.
void Redibujar() {
    for (QWindow *ventana : QGuiApplication::topLevelWindows())
        if (QPlatformWindow *propia = ventana->handle(); propia && ventana->isVisible())
            propia->setGeometry(propia->geometry());
}

} // namespace

// The page calls them when the browser goes back through the entry it made for the
// calculator, and when it has changed its scale.
EMSCRIPTEN_BINDINGS(quorvel_plataforma) {
    emscripten::function("quorvelAtras", &Atras);
    emscripten::function("quorvelRedibujar", &Redibujar);
}
#endif

QByteArray Plataforma::Preferida(const QByteArray &qpa, const QByteArray &sesion,
                                 const QByteArray &escritorio, const QByteArray &pantallaX,
                                 QVersionNumber qt) {
    if (!qpa.isEmpty() || sesion != "wayland" || pantallaX.isEmpty() || qt >= QVersionNumber(6, 8))
        return {};
    // "GNOME", "ubuntu:GNOME", "GNOME-Classic:GNOME"...: GNOME draws no title bars for
    // Wayland clients, so Qt would draw its own.
    for (const QByteArray &nombre : escritorio.split(':'))
        if (nombre.compare("GNOME", Qt::CaseInsensitive) == 0)
            return QByteArrayLiteral("xcb;wayland"); // Wayland still, should X11 fail

    return {};
}

void Plataforma::Elegir(int argc, char *argv[]) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return;
    const QByteArray eleccion =
        Preferida(qgetenv("QT_QPA_PLATFORM"), qgetenv("XDG_SESSION_TYPE"),
                  qgetenv("XDG_CURRENT_DESKTOP"), qgetenv("DISPLAY"), QLibraryInfo::version());
    if (!eleccion.isEmpty())
        qputenv("QT_QPA_PLATFORM", eleccion);
}

void Plataforma::Preparar() {
#ifdef Q_OS_WASM
    const QDir fuentes(QStringLiteral(":/fuentes"));
    for (const QString &fuente : fuentes.entryList(QDir::Files))
        QFontDatabase::addApplicationFont(fuentes.filePath(fuente));
#endif
}

void Plataforma::Terminar() {
#ifdef Q_OS_WASM
    // Qt's loop never returns to main on a page, so QCoreApplication::exit() would leave the
    // windows standing, lifeless; the runtime's own exit tells the page.
    emscripten_force_exit(0);
#else
    QCoreApplication::exit(0);
#endif
}
