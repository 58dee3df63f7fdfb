// The device's information queue: one message a tick into the top of the
// message table and the log; a question is put to the operator and the
// answer goes back to the library.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "DeviceMessageText.h"
#include "TLDialog.h"
#include "XLogger.h"

#include <QStandardItemModel>
#include <QTimer>

// Takes at most one message from the library per timer tick, turns it into five text cells and
// shows it as the newest table row. A failed call or an empty event name ends the tick with
// nothing shown. If the library wants an answer, a dialog asks the operator, and the reply goes
// back under the same index the message came with.
void TrelvoPrinterClassic::onDeviceInfoTimeout()
{
    int index = 0, kind = 0, answerNeeded = 0;
    char event[TL_TRY_TEXT_SIZE] = {};
    char message[TL_TRY_TEXT_SIZE] = {};
    SYSTEMTIME time{};
    if (tlGetTryInfo(&index, event, sizeof event, message, sizeof message, &kind, &answerNeeded, &time) != 0)
        return;
    // The length is limited to the buffer size, so a text that fills the buffer without a closing
    // zero is not read past its end.
    const QString eventText = QString::fromUtf8(event, int(qstrnlen(event, sizeof event)));
    if (eventText.isEmpty())
        return;
    const QString messageText = QString::fromUtf8(message, int(qstrnlen(message, sizeof message)));
    // The table is emptied completely, not trimmed. The test runs before the insert, so with a
    // limit of 100 it would clear at 101 rows and then start again with this message.
    if (m_deviceMessageModel->rowCount() > DeviceMessageText::kMaxRows) {
        m_deviceInfoTimer->stop();
        m_deviceMessageModel->removeRows(0, m_deviceMessageModel->rowCount());
        m_deviceInfoTimer->start();
    }
    const auto language = [this](const QString &text) { return GetLanguageString(text, m_translationFileAtStart); };
    const DeviceMessageText::Translate tr = translator();
    const QStringList cells = {
        QString::number(index),
        DeviceMessageText::eventText(eventText, m_deviceEventNames),
        DeviceMessageText::statusText(kind, tr),
        DeviceMessageText::describe(messageText, m_deviceEventTexts, tr, language),
        DeviceMessageText::timeText(time),
    };
    XLOG_FOR(XLogger::Info, "TrelvoPrinterClassic::onDeviceInfoTimeout", QStringLiteral("sdk info:") + messageText);
    insertMessageRow(cells);

    // The row is already in the table here, so the message can be read there while the question is
    // open.
    if (answerNeeded != 1)
        return;
    const int answer = TLDialog::showMessage(DeviceMessageText::titleText(kind, tr), language(messageText),
                                             translate("Yes"), true, translate("No"), true, 0);
    // Any result other than 1 is sent as a no.
    tlSetTryInfoVaule(index, answer == 1 ? TL_TRY_ANSWER_YES : TL_TRY_ANSWER_NO);
}

void TrelvoPrinterClassic::insertMessageRow(const QStringList &cells)
{
    QList<QStandardItem *> row;
    for (const QString &text : cells) {
        auto *item = new QStandardItem(text);
        item->setTextAlignment(Qt::AlignCenter);
        item->setEditable(false);
        row << item;
    }
    // The model takes ownership of the items, so they are not deleted here.
    m_deviceMessageModel->insertRow(0, row);
}
