// The main window: its look, its buttons, the calculators it opens and the end of the program.
#include "app/Formularios.h"
#include "app/Icono.h"
#include "app/Plataforma.h"
#include "app/fQuorvel.h"
#include "corrientes/fCorrientes.h"
#include "input/Module1.h"
#include "secciones/fIntensidad.h"
#include "tests/Apoyo.h"
#include "ui/Controles.h"
#include "ui/Disposicion.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QWindow>

namespace {

// Several buttons share the object name "Command1" and differ only in their "Index" property, so
// the button is picked by that property; it returns nullptr when no button has the index, which
// each caller then checks.
QPushButton *Boton(QWidget *ventana, int indice) {
    for (QPushButton *b : ventana->findChildren<QPushButton *>(QStringLiteral("Command1")))
        if (b->property("Index").toInt() == indice)
            return b;
    return nullptr;
}

// Presses a main-window button whose action is a modal display: `accion` runs while the
// calculator is shown, which it finds as the active modal window, attached to the main window
// (which keeps it above the main window, as its owner on Windows).
template <class F> void PulsarYDurante(QPushButton *boton, F accion) {
    // The zero-delay timer is queued before the click, so it runs from the event loop that turns
    // while the calculator is displayed. A failing QVERIFY or QCOMPARE returns from this lambda
    // only, skipping `accion`. Hiding a calculator that `accion` left visible ends the display, so
    // the click can return.
    QTimer::singleShot(0, boton, [boton, accion] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        QVERIFY(modal->windowHandle());
        QCOMPARE(modal->windowHandle()->transientParent(), boton->window()->windowHandle());
        accion(modal);
        if (modal->isVisible())
            modal->hide();
    });
    QTest::mouseClick(boton, Qt::LeftButton);
}

} // namespace

// QtTest runs the slots in the order declared. The calculators kept in Formularios outlive each
// fQuorvel, so they carry over from one test to the next; abreCadaCalculadoraUnaVez needs no
// earlier test to have opened fCorrientes.
class TstFQuorvel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before every test, so the decimal separator that detectaElSeparadorAlCargar
    // expects follows LocaleConComa.
    void initTestCase() { UsarLocaleDePrueba(); }

    void disposicion() {
        fQuorvel ventana;
        QCOMPARE(ventana.windowTitle(), QStringLiteral("Quorvel eléctricos"));
        QCOMPARE(ventana.size(), QSize(435, 326));
        // Equal minimum and maximum sizes leave the window at 435 by 326, with no resizing.
        QCOMPARE(ventana.minimumSize(), ventana.maximumSize());
        QVERIFY(!(ventana.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(ventana.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(ventana.windowFlags() & Qt::WindowCloseButtonHint);
        QCOMPARE(ventana.palette().color(QPalette::Window), QColor(Qt::white));
        struct Esperado {
            int indice;
            QString caption;
            QRect rect;
        };
        using Disposicion::Twips;
        // The expected rectangles go through the same Twips conversion as the window's layout, so
        // they stay right if its scale changes.
        const Esperado botones[] = {
            {0, "Corrientes y potencias", Twips(1140, 3180, 4272, 552)},
            {1, "Secciones y caídas de tensión", Twips(1140, 3840, 4272, 552)},
            {2, "Cerrar", Twips(2100, 4440, 2352, 432)},
        };
        for (const Esperado &b : botones) {
            QPushButton *boton = Boton(&ventana, b.indice);
            QVERIFY(boton);
            QCOMPARE(boton->text(), b.caption);
            QCOMPARE(boton->geometry(), b.rect);
            QVERIFY(boton->font().bold() && boton->font().italic());
            QCOMPARE(boton->font().pointSizeF(), 12.0);
            // With no default or auto-default button, Enter cannot click one; focoYTabulacion
            // relies on this.
            QVERIFY(!boton->isDefault() && !boton->autoDefault());
            // Below the banner, 206 pixels high.
            QVERIFY(boton->geometry().top() > 206);
        }
        // The banner is drawn at its natural size, cut by the window, not scaled.
        const QImage imagen = ventana.grab().toImage();
        const QImage banner(QStringLiteral(":/resources/banner.bmp"));
        // The picture is 884 pixels wide and the window 435, so only its left 435 columns and 206
        // rows are compared.
        QCOMPARE(banner.size(), QSize(884, 206));
        const QRect visible(0, 0, 435, 206);
        // Both sides become RGB32 first, because a grabbed widget and a decoded BMP need not share
        // a pixel format.
        QCOMPARE(imagen.copy(visible).convertToFormat(QImage::Format_RGB32),
                 banner.copy(visible).convertToFormat(QImage::Format_RGB32));
        // Row 230 lies below the 206-row banner, so the window's white background shows there.
        QCOMPARE(imagen.pixelColor(5, 230), QColor(Qt::white));
    }

    void recursos() {
        const QImage icono(QStringLiteral(":/resources/icono.ico"));
        QCOMPARE(icono.size(), QSize(32, 32));
        const QImage logo(QStringLiteral(":/resources/logo.jpg"));
        QCOMPARE(logo.size(), QSize(854, 333));
        QFile bmp(QStringLiteral(":/resources/banner.bmp"));
        // 54 header bytes plus 206 rows of 884 × 3 = 2652 bytes, already a multiple of four: 54 +
        // 546312 = 546366.
        QCOMPARE(bmp.size(), 546366);
        QFile ico(QStringLiteral(":/resources/icono.ico"));
        // 6 + 16 directory bytes, a 40-byte header, 64 bytes of palette, 512 bytes of 4-bit pixels
        // and 128 bytes of mask add up to 766.
        QCOMPARE(ico.size(), 766);
        // The program reads its icon itself: the same picture as Qt's reader gives, at the one
        // size it has.
        QVERIFY(ico.open(QIODevice::ReadOnly));
        // The program's own reader is given the raw file bytes and must give the same pixels as
        // Qt's reader.
        const QImage leido = Icono::Leer(ico.readAll());
        QVERIFY(!leido.isNull());
        QCOMPARE(leido.convertToFormat(QImage::Format_ARGB32),
                 icono.convertToFormat(QImage::Format_ARGB32));
        const QIcon delPrograma = Icono::DelPrograma();
        // Exactly one size is offered, so no other size is scaled from a missing image.
        QCOMPARE(delPrograma.availableSizes(), QList<QSize>{QSize(32, 32)});
        QCOMPARE(delPrograma.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32),
                 icono.convertToFormat(QImage::Format_ARGB32));
    }

    void focoYTabulacion() {
        fQuorvel ventana;
        ventana.show();
        // On show, focus goes to button 0. Each Tab moves it through 1 and 2 and then wraps back
        // to 0.
        QCOMPARE(ventana.focusWidget(), Boton(&ventana, 0));
        QTest::keyClick(ventana.focusWidget(), Qt::Key_Tab);
        QCOMPARE(ventana.focusWidget(), Boton(&ventana, 1));
        QTest::keyClick(ventana.focusWidget(), Qt::Key_Tab);
        QCOMPARE(ventana.focusWidget(), Boton(&ventana, 2));
        QTest::keyClick(ventana.focusWidget(), Qt::Key_Tab);
        QCOMPARE(ventana.focusWidget(), Boton(&ventana, 0));
        // Neither Enter nor Escape presses a button.
        QSignalSpy pulsado(Boton(&ventana, 0), &QPushButton::clicked);
        QTest::keyClick(ventana.focusWidget(), Qt::Key_Return);
        QTest::keyClick(ventana.focusWidget(), Qt::Key_Escape);
        QCOMPARE(pulsado.count(), 0);
    }

    void detectaElSeparadorAlCargar() {
        // Zeroing both first shows that constructing the window sets them; 44 is ',' and 46 is
        // '.', and the separator not in use goes to SepAjeno.
        Module1::SepDecimal = 0;
        Module1::SepAjeno = 0;
        fQuorvel ventana;
        QCOMPARE(Module1::SepDecimal, qint16(LocaleConComa() ? 44 : 46));
        QCOMPARE(Module1::SepAjeno, qint16(LocaleConComa() ? 46 : 44));
    }

    void abreCadaCalculadoraUnaVez() {
        fQuorvel ventana;
        ventana.show();
        // Nothing creates the calculator before its button is first pressed.
        QVERIFY(!Formularios::fCorrientes);
        PulsarYDurante(Boton(&ventana, 0), [](QWidget *modal) {
            QCOMPARE(modal, Formularios::fCorrientes);
            QCOMPARE(modal->windowTitle(), QStringLiteral("Cálculo de Corrientes y Potencias"));
            QLineEdit *tension = Control<QLineEdit>(modal, "Tension");
            // Selecting everything first makes the typed "400" replace whatever the box held.
            tension->selectAll();
            QTest::keyClicks(tension, QStringLiteral("400"));
            QTest::mouseClick(Control<QPushButton>(modal, "Command1"), Qt::LeftButton);
        });
        fCorrientes *primera = Formularios::fCorrientes;
        // After its Command1 the calculator is hidden and not destroyed, and the next press reuses
        // it.
        QVERIFY(primera && !primera->isVisible());
        PulsarYDurante(Boton(&ventana, 0), [primera](QWidget *modal) {
            QCOMPARE(modal, primera);
            // The same object comes back with the text typed before.
            QCOMPARE(Control<QLineEdit>(modal, "Tension")->text(), QStringLiteral("400"));
        });
        PulsarYDurante(Boton(&ventana, 1), [](QWidget *modal) {
            QCOMPARE(modal, Formularios::fIntensidad);
            QCOMPARE(modal->windowTitle(), QStringLiteral("Cálculo de intensidades"));
            // The main window takes no input meanwhile.
            QWidget *principal = nullptr;
            // The lambda captures nothing, so the main window is found among the top-level widgets
            // by its object name.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == u"fQuorvel")
                    principal = w;
            QSignalSpy pulsado(Boton(principal, 0), &QPushButton::clicked);
            // The click is sent to the window handle, not to the button itself, so it passes
            // through the window system's modality, which blocks it while the calculator is
            // displayed.
            QTest::mouseClick(principal->windowHandle(), Qt::LeftButton, {},
                              Boton(principal, 0)->geometry().center());
            QCOMPARE(pulsado.count(), 0);
        });
        // Opening the other calculator leaves this one in place.
        QCOMPARE(Formularios::fCorrientes, primera);
    }

    void plataforma_data() {
        QTest::addColumn<QByteArray>("qpa");
        QTest::addColumn<QByteArray>("sesion");
        QTest::addColumn<QByteArray>("escritorio");
        QTest::addColumn<QByteArray>("pantallaX");
        QTest::addColumn<QString>("qt");
        QTest::addColumn<QByteArray>("esperada");
        // Only a GNOME Wayland session without a chosen platform, with an X display and Qt 6.4,
        // gets "xcb;wayland". A list such as "ubuntu:GNOME" matches too. Every other row expects
        // an empty result.
        QTest::newRow("GNOME Wayland, Qt 6.4")
            << QByteArray() << QByteArray("wayland") << QByteArray("GNOME") << QByteArray(":0")
            << "6.4.2" << QByteArray("xcb;wayland");
        QTest::newRow("Ubuntu's GNOME, Qt 6.4")
            << QByteArray() << QByteArray("wayland") << QByteArray("ubuntu:GNOME")
            << QByteArray(":1") << "6.4.2" << QByteArray("xcb;wayland");
        QTest::newRow("GNOME Wayland, Qt 6.8")
            << QByteArray() << QByteArray("wayland") << QByteArray("GNOME") << QByteArray(":0")
            << "6.8.2" << QByteArray();
        QTest::newRow("the user's choice")
            << QByteArray("wayland") << QByteArray("wayland") << QByteArray("GNOME")
            << QByteArray(":0") << "6.4.2" << QByteArray();
        QTest::newRow("no XWayland") << QByteArray() << QByteArray("wayland") << QByteArray("GNOME")
                                     << QByteArray() << "6.4.2" << QByteArray();
        QTest::newRow("Plasma") << QByteArray() << QByteArray("wayland") << QByteArray("KDE")
                                << QByteArray(":0") << "6.4.2" << QByteArray();
        QTest::newRow("GNOME on X11") << QByteArray() << QByteArray("x11") << QByteArray("GNOME")
                                      << QByteArray(":0") << "6.4.2" << QByteArray();
    }

    void plataforma() {
        QFETCH(QByteArray, qpa);
        QFETCH(QByteArray, sesion);
        QFETCH(QByteArray, escritorio);
        QFETCH(QByteArray, pantallaX);
        QFETCH(QString, qt);
        QFETCH(QByteArray, esperada);
        // The version string is parsed by QVersionNumber::fromString before it is passed.
        QCOMPARE(Plataforma::Preferida(qpa, sesion, escritorio, pantallaX,
                                       QVersionNumber::fromString(qt)),
                 esperada);
    }

    void cerrarTerminaElPrograma() {
        fQuorvel ventana;
        ventana.show();
        // A calculator that exists hidden does not keep the program alive.
        PulsarYDurante(Boton(&ventana, 1), [](QWidget *modal) {
            QTest::mouseClick(Control<QPushButton>(modal, "Command1"), Qt::LeftButton);
        });
        QVERIFY(Formularios::fIntensidad && !Formularios::fIntensidad->isVisible());
        // The timer must be queued before exec, which blocks until the program quits; pressing
        // button 2 (Cerrar) from inside the loop must end it with 0.
        QTimer::singleShot(0, &ventana,
                           [&] { QTest::mouseClick(Boton(&ventana, 2), Qt::LeftButton); });
        QCOMPARE(QApplication::exec(), 0);
    }

    void cerrarLaVentanaTerminaElPrograma() {
        fQuorvel ventana;
        ventana.show();
        PulsarYDurante(Boton(&ventana, 0), [](QWidget *modal) {
            QTest::mouseClick(Control<QPushButton>(modal, "Command1"), Qt::LeftButton);
        });
        // One lastWindowClosed signal shows that closing the main window counts as closing the
        // last one, even with the hidden calculator still existing.
        QSignalSpy ultima(qApp, &QGuiApplication::lastWindowClosed);
        QTimer::singleShot(0, &ventana, [&] { ventana.close(); });
        QCOMPARE(QApplication::exec(), 0);
        QCOMPARE(ultima.count(), 1);
    }
};

// QTEST_MAIN builds the QApplication these tests need. The .moc include is required because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstFQuorvel)
#include "tst_fquorvel.moc"
