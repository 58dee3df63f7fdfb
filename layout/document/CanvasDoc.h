#pragma once
#include <QString>
#include <QStringList>

class RipCanvas;

// The layout document of a canvas page (".rpldoc"). Pictures are stored by
// their file paths; a relative path is read against the document's folder.
// Failures are a false result and, when error is given, a translated text.
namespace CanvasDoc {

// Replaces the file through a temporary file and a rename; false when the
// file could not be written (the old one then stays whole).
bool saveDocument(RipCanvas *canvas, const QString &path, QString *error);
// Replaces the page by the document; the canvas is untouched unless the
// whole document was read and accepted.
bool loadDocument(RipCanvas *canvas, const QString &path, QString *error);
// The picture paths of the page's images whose files do not exist, once each.
QStringList missingImagePaths(const RipCanvas *canvas);

} // namespace CanvasDoc
