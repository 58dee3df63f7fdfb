/*
 * Puts a device error before the operator and sends the chosen answer to the library. The worker
 * can answer the same error, so handle() first claims the item index from it; losing that claim
 * leaves only an informational box. Otherwise the box result becomes an answer, the matching
 * callback runs, and only then does the answer go out.
 */
#include "DeviceErrorDialog.h"

#include "TLDialog.h"
#include "TLErrorMsgWork.h"
#include "Translator.h"
#include "TrelvoPrinter.h"
#include "XLogger.h"

namespace {

QString tr(const char *text)
{
    return Translator::instance()->translate(QStringLiteral("TrelvoPrinterClassic"), QString::fromLatin1(text));
}


} // namespace

DeviceErrorDialog::DeviceErrorDialog(TLErrorMsgWork *worker)
    : m_worker(worker)
{
}

int DeviceErrorDialog::handle(const QString &title, const QString &message, const QString &button1,
                              const QString &, int index, int code)
{
    if (m_worker && !m_worker->claimError(index)) {
        XLOG_FOR(XLogger::Error, "handleThreadErrorMsg",
                 QStringLiteral("sdk error already answered by the worker,code:%1,msg:%2,nItem:%3")
                     .arg(code)
                     .arg(message)
                     .arg(index));
        // The operator still learns of it; the box asks nothing.
        TLDialog::showPlainMessage(title, message, tr("Ok"), false, QString(), false, code);
        return 0;
    }
    // Stays set through the callbacks and the answer, so a reader on another thread sees the code
    // until the library has been told.
    m_currentCode.store(code);
    const bool showCancel = !button1.isEmpty();
    XLOG_FOR(XLogger::Error, "handleThreadErrorMsg",
             QStringLiteral("show sdk error,code:%1,msg:%2,nItem:%3").arg(code).arg(message).arg(index));
    const int result = TLDialog::showPlainMessage(title, message, tr("Continue"), showCancel, tr("Cancel"), true, code);
    // Any result other than 1 counts as Cancel, including a box closed without a button.
    const int answer = result == 1 ? TL_ERROR_ANSWER_CONTINUE : TL_ERROR_ANSWER_CANCEL;
    if (code == kPrintErrorCode && answer == TL_ERROR_ANSWER_CONTINUE && m_onPrintContinued)
        m_onPrintContinued();
    if (answer == TL_ERROR_ANSWER_CANCEL && m_onCanceled)
        m_onCanceled();
    XLOG_FOR(XLogger::Error, "handleThreadErrorMsg",
             QStringLiteral("set sdk error,code:%1,msg:%2,value:%3,nItem:%4")
                 .arg(code)
                 .arg(message)
                 .arg(answer)
                 .arg(index));
    tlSetErrorInfoVaule(index, answer);
    m_currentCode.store(0);
    return answer;
}
