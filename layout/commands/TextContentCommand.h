#pragma once
#include "ValueCommand.h"

#include <QString>

class TextItem;

// Changes what a text says.
class TextContentCommand : public ValueCommand<TextItem, QString>
{
public:
    TextContentCommand(TextItem *item, const QString &oldText, const QString &newText);
};
