// The program's icon, for its windows' title bars and the desktop's task list.
#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>

namespace Icono {

// The 16-colour icon of the resources (tools/generar_recursos), read straight from its bytes:
// through the image reader it would cost the start a search of Qt's image plugins and the
// loading of the ICO one, more than the window's own construction. Anything but the picture
// that tool writes is left to the reader.
QIcon DelPrograma();

// The picture of an ICO file of one 16-colour image, opaque where its mask says so; a null
// image for any other file.
QImage Leer(const QByteArray &ico);

} // namespace Icono
