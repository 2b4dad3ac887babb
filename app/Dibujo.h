// The program's pictures as drawn: the emblem, and the banner, which the resource tool writes
// out for the desktop and which the browser build draws for itself, at the screen's own scale,
// rather than download (its grain does not compress).
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>

class QPainter;

namespace Dibujo {

// A bolt inside a ring, in a square of side `lado` at `origen`.
void Emblema(QPainter &p, QPointF origen, qreal lado, const QColor &color);

// The banner at `escala` times its natural 884 × 206 pixels, the same drawing finer, cut to its
// left `ancho` natural pixels: a cut picture is the left part of the whole one.
QImage Banner(qreal escala, int ancho = 884);

} // namespace Dibujo
