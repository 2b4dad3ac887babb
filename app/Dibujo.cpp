#include "app/Dibujo.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QtMath>

#include <cmath>

namespace Dibujo {

void Emblema(QPainter &p, QPointF origen, qreal lado, const QColor &color) {
    p.save();
    p.translate(origen);
    p.scale(lado / 32.0, lado / 32.0);
    p.setPen(QPen(color, 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(2, 2, 28, 28));
    QPainterPath rayo;
    rayo.moveTo(18, 4);
    rayo.lineTo(9, 18);
    rayo.lineTo(15, 18);
    rayo.lineTo(12, 28);
    rayo.lineTo(23, 13);
    rayo.lineTo(17, 13);
    rayo.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(rayo);
    p.restore();
}

namespace {

// Eight bytes of grain for a place in the picture (splitmix64): the same wherever it is
// computed and however wide the picture, and quick enough to fill a phone's screen at start.
quint64 Grano(quint64 lugar) {
    quint64 z = lugar * 0x9E3779B97F4A7C15ull + 0x7C5ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A streak of light across the banner, from (0, y0) to (884, y1) in natural pixels, `grosor`
// thick, in the cables' red at `alfa`: blended column by column with its exact coverage of
// each pixel. As a painter's pen the 160 streaks took longer than the rest of the start.
void Veta(QImage &imagen, qreal escala, int y0, int y1, int grosor, int alfa) {
    static constexpr int kColor[3] = {200, 40, 40};
    const float pendiente = float(y1 - y0) / 884;
    const float medio = float(grosor * std::sqrt(1 + pendiente * pendiente) * escala / 2);
    const float opacidad = float(alfa) / 255;
    uchar *const bits = imagen.bits();
    const qsizetype porFila = imagen.bytesPerLine();
    // Weights in 256ths: the pixel moves that part of the way towards the streak's colour.
    const auto mezclar = [](uchar *pixel, int peso) {
        for (int c = 0; c < 3; ++c)
            pixel[c] = uchar(pixel[c] + (((kColor[c] - pixel[c]) * peso + 128) >> 8));
    };
    const int lleno = qRound(opacidad * 256);
    for (int x = 0; x < imagen.width(); ++x) {
        const float centro = float((y0 + pendiente * (x + 0.5) / escala) * escala);
        const float arriba = centro - medio;
        const float abajo = centro + medio;
        const int primera = int(std::floor(arriba));
        const int ultima = int(std::ceil(abajo)) - 1;
        for (int y = qMax(0, primera); y <= qMin(imagen.height() - 1, ultima); ++y) {
            uchar *pixel = bits + y * porFila + 3 * x;
            if (y > primera && y < ultima)
                mezclar(pixel, lleno);
            else
                mezclar(pixel, qRound(opacidad *
                                      (qMin(abajo, float(y + 1)) - qMax(arriba, float(y))) * 256));
        }
    }
}

} // namespace

QImage Banner(qreal escala, int ancho) {
    QImage imagen(qCeil(ancho * escala), qCeil(206 * escala), QImage::Format_RGB888);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(escala, escala);
    QLinearGradient fondo(0, 0, 884, 206);
    fondo.setColorAt(0, QColor(70, 6, 10));
    fondo.setColorAt(0.5, QColor(130, 18, 22));
    fondo.setColorAt(1, QColor(60, 4, 8));
    p.fillRect(QRect(0, 0, 884, 206), fondo);
    p.end();
    // Streaks and grain, for the look of a photograph of lit cables.
    QRandomGenerator azar(1983);
    for (int i = 0; i < 160; ++i) {
        const int y = azar.bounded(206);
        const int alfa = azar.bounded(20, 70);
        const int grosor = azar.bounded(1, 4);
        Veta(imagen, escala, y, y + azar.bounded(-60, 60), grosor, alfa);
    }
    const qsizetype bytes = qsizetype(imagen.width()) * 3;
    for (int y = 0; y < imagen.height(); ++y) {
        uchar *fila = imagen.scanLine(y);
        for (qsizetype x = 0; x < bytes; x += 8) {
            quint64 grano = Grano((quint64(y) << 32) | quint64(x));
            for (qsizetype i = x; i < qMin(x + 8, bytes); ++i, grano >>= 8)
                fila[i] = uchar(qBound(0, fila[i] + int(((grano & 0xFF) * 24) >> 8) - 12, 255));
        }
    }
    p.begin(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(escala, escala);
    Emblema(p, QPointF(24, 40), 64, Qt::white);
    p.setPen(Qt::white);
    QFont letra(QStringLiteral("DejaVu Sans"));
    letra.setPixelSize(44);
    letra.setBold(true);
    p.setFont(letra);
    p.drawText(QPointF(100, 90), QStringLiteral("Quorvel"));
    letra.setPixelSize(30);
    letra.setBold(false);
    letra.setItalic(true);
    p.setFont(letra);
    p.drawText(QPointF(100, 130), QStringLiteral("eléctricos"));
    letra.setPixelSize(15);
    letra.setItalic(false);
    p.setFont(letra);
    p.drawText(QPointF(28, 180), QStringLiteral("Cálculo de líneas de baja tensión"));
    p.end();
    return imagen;
}

} // namespace Dibujo
