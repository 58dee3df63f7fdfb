/*
 * Message boxes are diverted through WaveBenchMessage::setHandler into a list that tests can
 * inspect, and two helpers drive and read combo boxes.
 */
#include "WaveBenchTestKit.h"

MessageRecorder::MessageRecorder()
{
    WaveBenchMessage::setHandler([this](QWidget *, const QString &text, const QString &caption, QMessageBox::Icon icon,
                                        QMessageBox::StandardButtons buttons) {
        boxes.push_back({text, caption, icon});
        if (!answers.empty()) {
            const QMessageBox::StandardButton a = answers.front();
            answers.pop_front();
            return a;
        }
        return (buttons & QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Yes;
    });
}

MessageRecorder::~MessageRecorder()
{
    // The handler captures this, so it must be replaced before the recorder's storage goes away.
    WaveBenchMessage::setHandler({});
}

QStringList MessageRecorder::texts() const
{
    QStringList list;
    for (const Box &b : boxes)
        list << b.text;
    return list;
}

void choose(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt reserves for user choices, so it is raised
    // here.
    emit combo->activated(index);
}

QStringList entries(const QComboBox *combo)
{
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
        list << combo->itemText(i);
    return list;
}
