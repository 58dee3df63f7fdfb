// The layout document of the page.
#include "RipCanvas.h"

#ifndef PLATE_LAYOUT_D

#include "CanvasDoc.h"

// This and the two methods below hand their work to CanvasDoc with this canvas; none is compiled
// here when PLATE_LAYOUT_D is defined.
bool RipCanvas::loadDocument(const QString &path, QString *error)
{
    return CanvasDoc::loadDocument(this, path, error);
}

bool RipCanvas::saveDocument(const QString &path, QString *error)
{
    return CanvasDoc::saveDocument(this, path, error);
}

QStringList RipCanvas::missingImagePaths() const
{
    return CanvasDoc::missingImagePaths(this);
}

#endif
