/*
 * Replaces the whole string of a text item through setText in both directions.
 */
#include "TextContentCommand.h"

#include "TextItem.h"

TextContentCommand::TextContentCommand(TextItem *item, const QString &oldText, const QString &newText)
    : ValueCommand(
          item, oldText, newText, [](TextItem *i, const QString &t) { i->setText(t); }, QObject::tr("Edit Text"))
{
}
