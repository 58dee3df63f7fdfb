/*
 * Applies five font properties together, so one undo restores them all. The braced lists follow
 * the field order of TextFont: family, size, colour, bold, italic. Swapping the two flags would
 * still compile, so keep that order when adding a field.
 */
#include "TextFontCommand.h"

#include "TextItem.h"

TextFontCommand::TextFontCommand(TextItem *item, const QString &oldFamily, double oldSize, const QColor &oldColor,
                                 bool oldBold, bool oldItalic, const QString &newFamily, double newSize,
                                 const QColor &newColor, bool newBold, bool newItalic)
    : ValueCommand(
          item, {oldFamily, oldSize, oldColor, oldBold, oldItalic}, {newFamily, newSize, newColor, newBold, newItalic},
          [](TextItem *i, const TextFont &f) {
              i->setFontFamily(f.family);
              i->setFontSizePt(f.sizePt);
              i->setColor(f.color);
              i->setBold(f.bold);
              i->setItalic(f.italic);
          },
          QObject::tr("Change Font"))
{
}
