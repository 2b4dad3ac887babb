#include "app/Icono.h"

#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QtEndian>

namespace Icono {

// One picture of 4 bits a pixel, as the ICO's one entry and its bitmap header say it is: rows
// from the bottom up, each of the colour indices then each of the transparency mask, padded
// to four bytes; the palette's entries are blue, green, red and a spare byte.
QImage Leer(const QByteArray &datos) {
    const auto *p = reinterpret_cast<const uchar *>(datos.constData());
    const qsizetype tamano = datos.size();
    const auto u16 = [p](qsizetype pos) { return qFromLittleEndian<quint16>(p + pos); };
    const auto u32 = [p](qsizetype pos) { return qFromLittleEndian<quint32>(p + pos); };
    if (tamano < 6 + 16 || u16(0) != 0 || u16(2) != 1 || u16(4) != 1)
        return {};
    const qint64 dib = u32(6 + 12);
    if (dib < 6 + 16 || dib + 40 > tamano || u32(dib) != 40)
        return {};
    const qint32 ancho = qint32(u32(dib + 4));
    const qint32 alto = qint32(u32(dib + 8)) / 2; // the colours' rows and the mask's
    const quint32 colores = u32(dib + 32) ? u32(dib + 32) : 16;
    if (ancho <= 0 || ancho > 256 || alto <= 0 || alto > 256 || u16(dib + 12) != 1 ||
        u16(dib + 14) != 4 || u32(dib + 16) != 0 || colores > 16)
        return {};
    const qint64 paleta = dib + 40;
    const qint64 filaColor = ((qint64(ancho) * 4 + 31) / 32) * 4;
    const qint64 filaMascara = ((qint64(ancho) + 31) / 32) * 4;
    const qint64 colorDesde = paleta + 4 * qint64(colores);
    const qint64 mascaraDesde = colorDesde + filaColor * alto;
    if (mascaraDesde + filaMascara * alto > tamano)
        return {};

    QImage imagen(ancho, alto, QImage::Format_ARGB32);
    if (imagen.isNull())
        return {};
    for (int y = 0; y < alto; ++y) {
        const uchar *indices = p + colorDesde + filaColor * (alto - 1 - y);
        const uchar *mascara = p + mascaraDesde + filaMascara * (alto - 1 - y);
        auto *fila = reinterpret_cast<QRgb *>(imagen.scanLine(y));
        for (int x = 0; x < ancho; ++x) {
            const uint indice = (x % 2 ? indices[x / 2] : indices[x / 2] >> 4) & 0xF;
            if (indice >= colores)
                return {};
            const uchar *bgr = p + paleta + 4 * indice;
            const bool transparente = mascara[x / 8] & (0x80 >> (x % 8));
            fila[x] = transparente ? qRgba(0, 0, 0, 0) : qRgb(bgr[2], bgr[1], bgr[0]);
        }
    }
    return imagen;
}

QIcon DelPrograma() {
    const QString ruta = QStringLiteral(":/resources/icono.ico");
    const QImage imagen = Leer(QResource(ruta).uncompressedData());
    return imagen.isNull() ? QIcon(ruta) : QIcon(QPixmap::fromImage(imagen));
}

} // namespace Icono
