#pragma once
#include "ValueCommand.h"

#include <QColor>
#include <QString>

class TextItem;

// Font, size, colour, weight and style of a text as one step.
struct TextFont
{
    QString family;
    double sizePt = 0;
    QColor color;
    bool bold = false;
    bool italic = false;
};

class TextFontCommand : public ValueCommand<TextItem, TextFont>
{
public:
    TextFontCommand(TextItem *item, const QString &oldFamily, double oldSize, const QColor &oldColor, bool oldBold,
                    bool oldItalic, const QString &newFamily, double newSize, const QColor &newColor, bool newBold,
                    bool newItalic);
};
