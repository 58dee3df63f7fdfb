#pragma once
#include "NoticeBox.h"

#include <QString>
#include <QStringList>

// Records the notice boxes the code under test shows instead of showing them.
class RecordedBoxes
{
public:
    RecordedBoxes()
    {
        NoticeBox::setHandler([this](NoticeBox::Kind, const QString &title, const QString &text) {
            shown << title + QStringLiteral(": ") + text;
        });
    }
    ~RecordedBoxes() { NoticeBox::setHandler({}); }
    QStringList shown;
};
