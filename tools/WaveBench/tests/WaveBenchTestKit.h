#pragma once
#include "WaveBenchMessage.h"
#include <QComboBox>
#include <QString>
#include <deque>
#include <vector>

// Records every message box the tool shows and answers it (Ok, or the next
// queued answer), so dialogs run offscreen without blocking.
class MessageRecorder
{
public:
    struct Box
    {
        QString text;
        QString caption;
        QMessageBox::Icon icon;
    };

    MessageRecorder();
    ~MessageRecorder();

    std::vector<Box> boxes;
    std::deque<QMessageBox::StandardButton> answers;

    QStringList texts() const;
    void clear() { boxes.clear(); }
};

// Chooses an entry as the operator would (selection-change notification).
void choose(QComboBox *combo, int index);
QStringList entries(const QComboBox *combo);
