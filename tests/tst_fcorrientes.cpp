// The currents and powers window, driven as a user would: keys through the key filter, list
// choices, pastes, "Cerrar", the close box, reopening.
#include "corrientes/fCorrientes.h"
#include "input/Module1.h"
#include "tests/Apoyo.h"
#include "ui/Accesibilidad.h"
#include "ui/Controles.h"
#include "ui/Disposicion.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

namespace {

// Replaces the box's text by typing, as a user who selects it all first.
void Escribir(QLineEdit *caja, const QString &teclas) {
    // Selecting first makes the typed keys replace the box's whole text rather than insert at the
    // caret, so each check starts from exactly the keys given, whatever the box held before.
    caja->selectAll();
    // An empty replacement is one Backspace on the selection: keyClicks with no text would send no
    // key at all and leave the old text standing.
    if (teclas.isEmpty())
        QTest::keyClick(caja, Qt::Key_Backspace);
    else
        QTest::keyClicks(caja, teclas);
}

} // namespace

// init builds a new fCorrientes before each test function and cleanup deletes it after, so no test
// sees what another typed; only cerrarYReabrir and cajaDeCierreRecarga show the same window twice,
// to check what survives a close.
class TstFCorrientes : public QObject {
    Q_OBJECT

    fCorrientes *ventana = nullptr;
    // Controls are found by their object names on the window in use, so these helpers work only
    // between init and cleanup, while `ventana` points at a live window.
    QLineEdit *caja(const char *nombre) { return Control<QLineEdit>(ventana, nombre); }
    Lista *Clase() { return Control<Lista>(ventana, "Clase"); }
    // The result and error message sits in a read-only line edit named label2, not in a label, so
    // it is read as that box's text.
    QString mensaje() { return caja("label2")->text(); }

private Q_SLOTS:
    // Runs once before all the test functions; the expected texts with a decimal comma go through
    // Regional, so the rows can be written once for whatever separator is in use.
    void initTestCase() {
        UsarLocaleDePrueba();
        Module1::DetectarSeparador();
    }
    void init() { ventana = new fCorrientes; }
    void cleanup() {
        delete ventana;
        ventana = nullptr;
    }

    // Geometry is written in twips through the same Disposicion::Twips the window uses, so the
    // expected rectangles follow the same conversion; a fixed size shows as a minimum equal to the
    // maximum.
    void disposicion() {
        MientrasSeMuestra(*ventana, [&] {
            QCOMPARE(ventana->windowTitle(), QStringLiteral("Cálculo de Corrientes y Potencias"));
            QCOMPARE(ventana->size(), QSize(344, 160));
            QCOMPARE(ventana->minimumSize(), ventana->maximumSize());
            struct Esperado {
                const char *nombre;
                QString texto;
                QRect rect;
            };
            using Disposicion::Twips;
            // The first texts: label2 empty, Coseno already "1" although hidden for direct
            // current, Potencia 2000 and Tension 220.
            const Esperado controles[] = {
                {"label2", {}, Twips(2640, 1500, 2472, 312)},
                {"Coseno", "1", Twips(1620, 1500, 912, 312)},
                {"Potencia", "2000", Twips(1620, 780, 912, 312)},
                {"Tension", "220", Twips(1620, 420, 912, 312)},
            };
            for (const Esperado &c : controles) {
                QLineEdit *control = caja(c.nombre);
                QVERIFY(control);
                QCOMPARE(control->text(), c.texto);
                QCOMPARE(control->geometry(), c.rect);
            }
            // Every caption is bold and takes no focus, so Tab passes only through the boxes, the
            // list and the button, as ordenDeTabulacion expects.
            const Esperado rotulos[] = {
                {"LabelCoseno", "Cos Ø:", Twips(0, 1500, 1632, 312)},
                {"LabelPotencia", "Potencia (W):", Twips(0, 780, 1632, 312)},
                {"LabelIntensidad", "Intensidad (A):", Twips(0, 1140, 1632, 312)},
                {"LabelTension", "Tensión (V) :", Twips(0, 420, 1632, 312)},
                {"Label1", "Tipo de corriente:", Twips(0, 0, 1860, 336)},
            };
            for (const Esperado &r : rotulos) {
                QLabel *rotulo = Control<QLabel>(ventana, r.nombre);
                QVERIFY(rotulo);
                QCOMPARE(rotulo->text(), r.texto);
                QCOMPARE(rotulo->geometry(), r.rect);
                QCOMPARE(rotulo->font().bold(), true);
                QCOMPARE(rotulo->focusPolicy(), Qt::NoFocus);
            }
            auto *cerrar = Control<QPushButton>(ventana, "Command1");
            QCOMPARE(cerrar->text(), QStringLiteral("Cerrar"));
            QCOMPARE(cerrar->geometry(), Twips(0, 1920, 5112, 432));
            QVERIFY(cerrar->font().italic() && cerrar->font().bold());
            QCOMPARE(Clase()->geometry(), Twips(1860, 0, 3252, 336));
            QVERIFY(!Clase()->isEditable());
            auto *logo = Control<QLabel>(ventana, "Image1");
            QVERIFY(logo->hasScaledContents());
            // The logo holds its picture at 854 × 333 and is shrunk into its rectangle by scaled
            // contents.
            QCOMPARE(logo->pixmap().size(), QSize(854, 333));
            QVERIFY(caja("label2")->isReadOnly());
            // Each field is named after its caption, for screen readers.
            QCOMPARE(caja("Tension")->accessibleName(), QStringLiteral("Tensión (V)"));
            QCOMPARE(caja("Coseno")->accessibleName(), QStringLiteral("Cos Ø"));
            QCOMPARE(Clase()->accessibleName(), QStringLiteral("Tipo de corriente"));
            QCOMPARE(Control<QLabel>(ventana, "LabelPotencia")->buddy(), caja("Potencia"));
            QCOMPARE(CajasTapadas(ventana), QStringList());
        });
    }

    void legibleConPaletaOscura() {
        // The captions and the message box keep the black text of the grey the layout fixes;
        // the boxes follow the desktop's palette.
        const QPalette antes = QApplication::palette();
        // The dark palette is set before the window shows so it is drawn under it from the start;
        // the old palette comes back afterwards even when a check fails, as a failing QCOMPARE
        // only returns from the lambda.
        QApplication::setPalette(PaletaOscura());
        MientrasSeMuestra(*ventana, [&] {
            Clase()->setListIndex(1);
            // A tension of 0 is rejected, so label2 holds the message whose legibility is then
            // checked.
            Escribir(caja("Tension"), QStringLiteral("0"));
            QCOMPARE(mensaje(), QStringLiteral("Valor no númerico..."));
            QCOMPARE(Ilegibles(ventana, {caja("label2")}), QStringList());
            QCOMPARE(caja("Potencia")->palette().color(QPalette::Base), QColor(36, 36, 36));
        });
        QApplication::setPalette(antes);
    }

    // On show the focus is on the kind list, the window's first control.
    void ordenDeTabulacion() {
        MientrasSeMuestra(*ventana, [&] {
            QCOMPARE(ventana->focusWidget(), Clase());
            // With an alternating kind all boxes take part.
            Clase()->setListIndex(1);
            Clase()->setFocus();
            const char *orden[] = {"Tension",  "Intensidad", "Potencia", "Coseno",
                                   "Command1", "label2",     "Clase"};
            for (const char *nombre : orden) {
                // Each Tab goes to whichever widget holds the focus now, so the walk follows the
                // window's real chain, wrapping from label2 back to Clase.
                QTest::keyClick(ventana->focusWidget(), Qt::Key_Tab);
                QCOMPARE(ventana->focusWidget()->objectName(), QString::fromLatin1(nombre));
            }
        });
    }

    void mensajeAlTabular() {
        // A screen reader told of a caret move in the message box just before its focus
        // takes the move for the focus, and says neither its name nor its role. The caret
        // of the empty box stays where it is, and nothing may tell it moved.
        if (!Accesibilidad::PuenteIncompleto())
            QSKIP("Qt's own bridge tells a screen reader the focus as such");
        MientrasSeMuestra(*ventana, [&] {
            QLineEdit *label2 = caja("label2");
            ventana->activateWindow(); // the focus reaches the box itself, as on a desktop
            QVERIFY(QTest::qWaitForWindowActive(ventana));
            // The spy exists before the focus moves, so any caret move in label2 caused by the Tab
            // is counted.
            QSignalSpy movimientos(label2, &QLineEdit::cursorPositionChanged);
            // From Command1 the next Tab reaches label2, as the tab order above shows.
            Control<QWidget>(ventana, "Command1")->setFocus();
            QTest::keyClick(ventana->focusWidget(), Qt::Key_Tab);
            QCOMPARE(ventana->focusWidget(), label2);
            QCOMPARE(movimientos.count(), 0);
        });
    }

    // The first opening: direct current among three kinds, cosfi and raiz3 both 1, cambia -1, and
    // a current of 2000 / 220 = 9.09 shown to one decimal as 9,1.
    void primeraApertura() {
        MientrasSeMuestra(*ventana, [&] {
            QCOMPARE(Clase()->count(), 3);
            QCOMPARE(Clase()->currentText(), QStringLiteral("Continúa"));
            QCOMPARE(caja("Tension")->text(), QStringLiteral("220"));
            QCOMPARE(caja("Potencia")->text(), QStringLiteral("2000"));
            QCOMPARE(caja("Intensidad")->text(), Regional(QStringLiteral("9,1")));
            QVERIFY(!caja("Coseno")->isVisible());
            QVERIFY(!Control<QLabel>(ventana, "LabelCoseno")->isVisible());
            QCOMPARE(ventana->U, 220.0);
            QCOMPARE(ventana->cosfi, 1.0);
            QCOMPARE(ventana->raiz3, 1.0);
            QCOMPARE(ventana->P, 2000.0);
            QCOMPARE(ventana->cambia, qint16(-1));
            QCOMPARE(mensaje(), QString());
        });
    }

    // Each row picks a kind, types into one box and checks the box that depends on it, shown to
    // one decimal in the locale's form.
    void recalculos_data() {
        QTest::addColumn<int>("clase");
        QTest::addColumn<QString>("nombreCaja");
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("nombreDependiente");
        QTest::addColumn<QString>("resultado");
        // Direct current: 4400 / 220 = 20,0 A. A typed point counts as the decimal separator:
        // 2000.5 shows as 2000,5 and gives 2000.5 / 220 = 9,1.
        QTest::newRow("continua 4400 W") << 0 << "Potencia"
                                         << "4400"
                                         << "Intensidad"
                                         << "20,0";
        QTest::newRow("continua punto") << 0 << "Potencia"
                                        << "2000.5"
                                        << "Intensidad"
                                        << "9,1";
        // Single-phase at 220 V and cos 0,8: 2000 / (220 × 0.8) = 11.36, shown 11,4; three-phase
        // at 380 V: 2000 / (√3 × 380 × 0.8) = 2000 / 526.5 = 3,8.
        QTest::newRow("monofásica 2000 W") << 1 << "Potencia"
                                           << "2000"
                                           << "Intensidad"
                                           << "11,4";
        QTest::newRow("trifásica 2000 W") << 2 << "Potencia"
                                          << "2000"
                                          << "Intensidad"
                                          << "3,8";
        // The other way round: 10 A three-phase gives 10 × √3 × 380 × 0.8 = 5265,4 W; single-phase
        // gives 10 × 220 × 0.8 = 1760,0 W.
        QTest::newRow("trifásica 10 A") << 2 << "Intensidad"
                                        << "10"
                                        << "Potencia"
                                        << "5265,4";
        QTest::newRow("monofásica 10 A") << 1 << "Intensidad"
                                         << "10"
                                         << "Potencia"
                                         << "1760,0";
        // A factor of 1 makes single-phase equal direct current, 9,1 A; the smallest factor
        // accepted here, 0,0001, gives 2000 / (220 × 0.0001) = 90909,1 A.
        QTest::newRow("monofásica cos 1") << 1 << "Coseno"
                                          << "1"
                                          << "Intensidad"
                                          << "9,1";
        QTest::newRow("monofásica cos 0,0001") << 1 << "Coseno"
                                               << "0,0001"
                                               << "Intensidad"
                                               << "90909,1";
        // Direct current at 440 V: 2000 / 440 = 4.545, shown 4,5.
        QTest::newRow("tensión 440") << 0 << "Tension"
                                     << "440"
                                     << "Intensidad"
                                     << "4,5";
    }
    void recalculos() {
        QFETCH(int, clase);
        QFETCH(QString, nombreCaja);
        QFETCH(QString, teclas);
        QFETCH(QString, nombreDependiente);
        QFETCH(QString, resultado);
        MientrasSeMuestra(*ventana, [&] {
            Clase()->setListIndex(clase);
            QLineEdit *editada = caja(qPrintable(nombreCaja));
            Escribir(editada, teclas);
            // The edited box keeps its text as typed, except that a point appears as the decimal
            // comma.
            QCOMPARE(editada->text(), Regional(teclas.replace(u'.', u',')));
            QCOMPARE(caja(qPrintable(nombreDependiente))->text(), Regional(resultado));
            QCOMPARE(mensaje(), QString());
        });
    }

    // A new tension keeps the power and recomputes the current from it: 4400 / 440 = 10,0, with
    // Potencia's text untouched.
    void potenciaSeMantiene() {
        MientrasSeMuestra(*ventana, [&] {
            Escribir(caja("Potencia"), QStringLiteral("4400"));
            QCOMPARE(caja("Intensidad")->text(), Regional(QStringLiteral("20,0")));
            Escribir(caja("Tension"), QStringLiteral("440"));
            QCOMPARE(caja("Intensidad")->text(), Regional(QStringLiteral("10,0")));
            QCOMPARE(caja("Potencia")->text(), QStringLiteral("4400"));
            QCOMPARE(ventana->P, 4400.0);
        });
    }

    // A typed current is left as typed, and P keeps the full product rather than the 5265,4 on
    // screen.
    void corrienteNoRedondeada() {
        MientrasSeMuestra(*ventana, [&] {
            Clase()->setListIndex(2);
            Escribir(caja("Intensidad"), QStringLiteral("10"));
            QCOMPARE(caja("Intensidad")->text(), QStringLiteral("10"));
            QCOMPARE(ventana->P, ((10 * std::sqrt(3.0)) * 380) * 0.8);
            // Later computations use the unrounded power.
            Escribir(caja("Tension"), QStringLiteral("380"));
            QCOMPARE(ventana->I, ventana->P / ((std::sqrt(3.0) * 380) * 0.8));
        });
    }

    // Three-phase brings 380 V and a factor of 0,8 with the power kept: 2000 / (√3 × 380 × 0.8) =
    // 3,8 A.
    void cambioDeClase() {
        MientrasSeMuestra(*ventana, [&] {
            Escribir(caja("Potencia"), QStringLiteral("2000"));
            Clase()->setListIndex(2);
            QCOMPARE(caja("Tension")->text(), QStringLiteral("380"));
            QCOMPARE(caja("Coseno")->text(), Regional(QStringLiteral("0,8")));
            QVERIFY(caja("Coseno")->isVisible());
            QCOMPARE(caja("Intensidad")->text(), Regional(QStringLiteral("3,8")));
            QCOMPARE(caja("Potencia")->text(), QStringLiteral("2000"));
            // Between the two alternating kinds the power factor text does not change, and
            // the current still follows the new kind.
            Clase()->setListIndex(1);
            // 11,4 is 2000 / (220 × 0.8), so the single-phase kind brings 220 V back with the same
            // factor.
            QCOMPARE(caja("Intensidad")->text(), Regional(QStringLiteral("11,4")));
            Escribir(caja("Coseno"), QStringLiteral("0,5"));
            // Passing through direct current hides the factor and sets cosfi to 1; back at
            // single-phase the typed 0,5 is gone and 0,8 shows again.
            Clase()->setListIndex(0);
            QVERIFY(!caja("Coseno")->isVisible());
            QCOMPARE(ventana->cosfi, 1.0);
            QCOMPARE(caja("Intensidad")->text(), Regional(QStringLiteral("9,1")));
            Clase()->setListIndex(1);
            QCOMPARE(caja("Coseno")->text(), Regional(QStringLiteral("0,8")));
        });
    }

    // A Down arrow on the focused list moves to index 1 and brings the same change of kind as
    // setListIndex: the factor box shown and cosfi 0.8.
    void claseConElTeclado() {
        MientrasSeMuestra(*ventana, [&] {
            Clase()->setFocus();
            QTest::keyClick(Clase(), Qt::Key_Down);
            QCOMPARE(Clase()->currentIndex(), 1);
            QVERIFY(caja("Coseno")->isVisible());
            QCOMPARE(ventana->cosfi, 0.8);
        });
    }

    // Each row pastes a text into one box and expects one of two messages: texts that do not read
    // as a positive finite number give "no númerico", and factors outside (0, 1] or an overflowing
    // result give "no válido".
    void rechazos_data() {
        QTest::addColumn<int>("clase");
        QTest::addColumn<QString>("nombreCaja");
        QTest::addColumn<QString>("texto"); // pasted, past the key filter
        QTest::addColumn<QString>("esperado");
        QTest::newRow("tensión 0") << 0 << "Tension"
                                   << "0"
                                   << "Valor no númerico...";
        QTest::newRow("tensión vacía") << 0 << "Tension"
                                       << ""
                                       << "Valor no númerico...";
        QTest::newRow("tensión separador") << 0 << "Tension"
                                           << ","
                                           << "Valor no númerico...";
        QTest::newRow("potencia negativa") << 0 << "Potencia"
                                           << "-5"
                                           << "Valor no númerico...";
        QTest::newRow("potencia letras") << 0 << "Potencia"
                                         << "abc"
                                         << "Valor no númerico...";
        // 1e400 is beyond a double's range, so it counts as not a number, while a factor of 1,01
        // reads fine and is rejected only by its range.
        QTest::newRow("potencia enorme") << 0 << "Potencia"
                                         << "1e400"
                                         << "Valor no númerico...";
        QTest::newRow("corriente cero") << 0 << "Intensidad"
                                        << "0"
                                        << "Valor no númerico...";
        QTest::newRow("coseno 1,5") << 1 << "Coseno"
                                    << "1,5"
                                    << "Valor no válido...";
        QTest::newRow("coseno 1,01") << 1 << "Coseno"
                                     << "1,01"
                                     << "Valor no válido...";
        QTest::newRow("coseno 0") << 1 << "Coseno"
                                  << "0"
                                  << "Valor no válido...";
        QTest::newRow("coseno vacío") << 1 << "Coseno"
                                      << ""
                                      << "Valor no númerico...";
        // 1e308 W over the 1e-300 V set below gives an infinite current, refused as not valid
        // though both inputs read as numbers.
        QTest::newRow("resultado infinito") << 0 << "Potencia"
                                            << "1e308"
                                            << "Valor no válido..."; // against a tiny voltage
    }
    void rechazos() {
        QFETCH(int, clase);
        QFETCH(QString, nombreCaja);
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        MientrasSeMuestra(*ventana, [&] {
            Clase()->setListIndex(clase);
            if (QTest::currentDataTag() == QByteArray("resultado infinito"))
                caja("Tension")->setText(QStringLiteral("1e-300"));
            // The state before the paste, for checking that a rejection changes none of the values
            // or the dependent boxes.
            const double U = ventana->U, I = ventana->I, P = ventana->P, cosfi = ventana->cosfi;
            const QString intensidad = caja("Intensidad")->text();
            const QString potencia = caja("Potencia")->text();
            // The focus starts on Tension, so for the other boxes the later focus check shows the
            // window moving the focus to the box it rejects.
            caja("Tension")->setFocus();
            QLineEdit *editada = caja(qPrintable(nombreCaja));
            // Collects the announcements made from here on; the one expected is the box's object
            // name, a colon and the message.
            AnunciosEnviados anuncios;
            editada->setText(Regional(texto));
            // Told as it appears, where the description change reaches no screen reader.
            QCOMPARE(anuncios.tomar(),
                     AnunciosEnviados::esperados({nombreCaja + QStringLiteral(": ") + esperado}));
            QCOMPARE(mensaje(), esperado);
            QCOMPARE(editada->accessibleDescription(), esperado); // the focused box says it
            QCOMPARE(ventana->focusWidget(), editada);
            QCOMPARE(editada->text(), Regional(texto));
            QCOMPARE(ventana->U, U);
            QCOMPARE(ventana->I, I);
            QCOMPARE(ventana->P, P);
            QCOMPARE(ventana->cosfi, cosfi);
            if (editada != caja("Intensidad"))
                QCOMPARE(caja("Intensidad")->text(), intensidad);
            if (editada != caja("Potencia"))
                QCOMPARE(caja("Potencia")->text(), potencia);
            // A rejection leaves cambia at -1, as on first opening.
            QCOMPARE(ventana->cambia, qint16(-1));
        });
    }

    void potenciaDiminutaNoAnulaLaCorriente() {
        // A power pasted down in the denormal range: a change of kind whose current would
        // vanish keeps the last current rather than storing 0.
        MientrasSeMuestra(*ventana, [&] {
            // 1e-321 reads as a positive number, so it is taken without a message.
            caja("Potencia")->setText(QStringLiteral("1e-321"));
            QCOMPARE(mensaje(), QString());
            Clase()->setListIndex(2);
            QVERIFY(ventana->I > 0);
            QVERIFY(std::isfinite(ventana->I));
            QCOMPARE(caja("Intensidad")->text(), Regional(QStringLiteral("0,0")));
        });
    }

    void mensajeSeBorra() {
        MientrasSeMuestra(*ventana, [&] {
            // After the rejected 0 the old tension of 220 stays in U.
            Escribir(caja("Tension"), QStringLiteral("0"));
            QCOMPARE(mensaje(), QStringLiteral("Valor no númerico..."));
            QCOMPARE(ventana->U, 220.0);
            QTest::keyClick(caja("Tension"), Qt::Key_End);
            // End then 5 makes "05", read as 5 V: the message and the box's description clear, and
            // the current is 2000 / 5 = 400,0.
            QTest::keyClicks(caja("Tension"), QStringLiteral("5"));
            QCOMPARE(caja("Tension")->text(), QStringLiteral("05"));
            QCOMPARE(mensaje(), QString());
            QCOMPARE(caja("Tension")->accessibleDescription(), QString());
            QCOMPARE(ventana->U, 5.0);
            QCOMPARE(caja("Intensidad")->text(), Regional(QStringLiteral("400,0")));
        });
    }

    // With the tension rejected, a typed current still clears the message and Tension's
    // description and uses the 220 V kept in U: 10 × 220 = 2200,0 W.
    void corrienteConTensionRechazada() {
        MientrasSeMuestra(*ventana, [&] {
            Escribir(caja("Tension"), QString());
            QCOMPARE(mensaje(), QStringLiteral("Valor no númerico..."));
            Escribir(caja("Intensidad"), QStringLiteral("10"));
            QCOMPARE(mensaje(), QString());
            QCOMPARE(caja("Tension")->accessibleDescription(), QString());
            QCOMPARE(caja("Potencia")->text(), Regional(QStringLiteral("2200,0")));
        });
    }

    // Pasted texts skip the key filter, and each form, with a sign, a group separator, an exponent
    // or blanks, must still read as 4400 W and give 20,0 A.
    void pegados_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("intensidad");
        QTest::newRow("con signo más") << "+4400"
                                       << "20,0";
        QTest::newRow("agrupado") << "4G400"
                                  << "20,0";
        QTest::newRow("exponente") << "4,4e3"
                                   << "20,0";
        QTest::newRow("blancos") << " 4400 "
                                 << "20,0";
    }
    void pegados() {
        QFETCH(QString, texto);
        QFETCH(QString, intensidad);
        MientrasSeMuestra(*ventana, [&] {
            // The G in a row becomes the locale's own group separator before the text reaches the
            // clipboard.
            QApplication::clipboard()->setText(
                Regional(texto).replace(u'G', QLocale().groupSeparator()));
            QLineEdit *potencia = caja("Potencia");
            potencia->selectAll();
            QTest::keyClick(potencia, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(mensaje(), QString());
            QCOMPARE(ventana->P, 4400.0);
            QCOMPARE(caja("Intensidad")->text(), Regional(intensidad));
        });
    }

    // Escape and Return in a box, Return on "Cerrar" and Escape on the list all leave the window
    // open and the tension as it was.
    void teclasNoCierran() {
        MientrasSeMuestra(*ventana, [&] {
            QTest::keyClick(caja("Tension"), Qt::Key_Escape);
            QTest::keyClick(caja("Tension"), Qt::Key_Return);
            QTest::keyClick(Control<QPushButton>(ventana, "Command1"), Qt::Key_Return);
            QTest::keyClick(Clase(), Qt::Key_Escape);
            QVERIFY(ventana->isVisible());
            QCOMPARE(caja("Tension")->text(), QStringLiteral("220"));
        });
    }

    // "Cerrar" only hides the window: the kind, the typed texts and U survive, and the invalid
    // factor of 2 brings its message back on the next show.
    void cerrarYReabrir() {
        MientrasSeMuestra(*ventana, [&] {
            Clase()->setListIndex(2);
            Escribir(caja("Tension"), QStringLiteral("400"));
            Escribir(caja("Coseno"), QStringLiteral("2"));
            Control<QPushButton>(ventana, "Command1")->setFocus(); // as a click leaves it
            QTest::mouseClick(Control<QPushButton>(ventana, "Command1"), Qt::LeftButton);
            QVERIFY(!ventana->isVisible());
        });
        MientrasSeMuestra(*ventana, [&] {
            // Shown again at its first control, not at the "Cerrar" its Space would press.
            QCOMPARE(ventana->focusWidget(), Clase());
            QCOMPARE(Clase()->currentIndex(), 2);
            QCOMPARE(caja("Tension")->text(), QStringLiteral("400"));
            QCOMPARE(caja("Coseno")->text(), QStringLiteral("2"));
            QCOMPARE(mensaje(), QStringLiteral("Valor no válido..."));
            QCOMPARE(ventana->U, 400.0);
        });
    }

    // The close box, unlike "Cerrar", unloads the window, and the next show starts again from the
    // first opening's values.
    void cajaDeCierreRecarga() {
        MientrasSeMuestra(*ventana, [&] {
            Clase()->setListIndex(2);
            Escribir(caja("Potencia"), QStringLiteral("3000"));
            QVERIFY(ventana->close());
        });
        QVERIFY(!ventana->cargada());
        MientrasSeMuestra(*ventana, [&] {
            QCOMPARE(Clase()->currentIndex(), 0);
            QCOMPARE(caja("Tension")->text(), QStringLiteral("220"));
            QCOMPARE(caja("Potencia")->text(), QStringLiteral("2000"));
            QCOMPARE(caja("Intensidad")->text(), Regional(QStringLiteral("9,1")));
            QVERIFY(!caja("Coseno")->isVisible());
            QCOMPARE(ventana->raiz3, 1.0);
        });
    }
};

// Builds the application object the widgets need and runs each private slot between init and
// cleanup, once per row for those with a _data function.
QTEST_MAIN(TstFCorrientes)
#include "tst_fcorrientes.moc"
