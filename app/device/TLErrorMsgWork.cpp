/*
 * Polls the device library for errors and passes each one, translated, to the GUI thread as an
 * event. The worker loop and the GUI settle who answers an error through two collections under one
 * lock: posting puts its index among the waiting, and either a claim or the idle limit takes it
 * out. The last error's text is kept apart, under a lock of its own.
 */
#include "TLErrorMsgWork.h"

#include "TLEvent.h"
#include "TLEventTypes.h"
#include "Translator.h"
#include "TrelvoPrinter.h"
#include "XLogger.h"

#include <cstring>

namespace {

std::mutex s_infoLock;
QString s_errorInfo;

QString fromBuffer(const char *buffer, int size)
{
    // qstrnlen stops at the buffer's end, so a text that fills it without a terminator is still
    // read within bounds.
    return QString::fromUtf8(buffer, static_cast<int>(qstrnlen(buffer, static_cast<uint>(size))));
}

} // namespace

TLErrorMsgWork::TLErrorMsgWork(QObject *parent)
    : QObject(parent)
    , m_sleep(DeviceWait::realSleep())
{
}

QString TLErrorMsgWork::tr(const QString &text)
{
    return Translator::instance()->translate(QStringLiteral("TLErrorMsgWork"), text);
}

void TLErrorMsgWork::work()
{
    m_working.store(true);
    while (!m_stop.load()) {
        checkInterface();
        m_sleep(kPollMs);
    }
}

void TLErrorMsgWork::stop()
{
    m_stop.store(true);
}

QString TLErrorMsgWork::errorInfo()
{
    const std::lock_guard<std::mutex> locker(s_infoLock);
    return s_errorInfo;
}

bool TLErrorMsgWork::claimError(int index)
{
    const std::lock_guard<std::mutex> locker(m_lock);
    // Removing the index uses up the worker's mark: the refusal is given once per overdue answer.
    if (m_answered.remove(index))
        return false;
    m_waiting.remove(index);
    return true;
}

bool TLErrorMsgWork::isErrorPosted() const
{
    const std::lock_guard<std::mutex> locker(m_lock);
    return !m_waiting.isEmpty();
}

void TLErrorMsgWork::answerOverdue()
{
    QList<int> due;
    {
        const std::lock_guard<std::mutex> locker(m_lock);
        for (auto it = m_waiting.begin(); it != m_waiting.end();) {
            // Counting starts at 0, so idle polls 1 to 5 leave the error waiting and the sixth (6
            // > 5) answers it.
            if (++it.value() > kIdleLimit) {
                due << it.key();
                m_answered.insert(it.key());
                it = m_waiting.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Runs with the lock released, so the callback may call claimError() or isErrorPosted()
    // without deadlock.
    for (int index : due) {
        XLOG_ERROR(QStringLiteral("sdk error not taken in time, answered with cancel, nItem:%1").arg(index));
        if (m_onCanceled)
            m_onCanceled();
        tlSetErrorInfoVaule(index, TL_ERROR_ANSWER_CANCEL);
    }
}

void TLErrorMsgWork::checkInterface()
{
    char msg[TL_ERROR_TEXT_SIZE];
    char btn1[TL_ERROR_BUTTON_SIZE];
    char btn2[TL_ERROR_BUTTON_SIZE];
    std::memset(msg, 0, sizeof msg);
    std::memset(btn1, 0, sizeof btn1);
    std::memset(btn2, 0, sizeof btn2);
    int index = 0, kind = 0, code = 0, flag = 0;
    if (tlGetErrorInfo(&index, msg, sizeof msg, btn1, sizeof btn1, btn2, sizeof btn2, &kind, &code, &flag) != 0) {
        answerOverdue();
        // Adds to the sleep in work(): idle polls come about 400 ms apart, not 200.
        m_sleep(kPollMs);
        return;
    }
    const QString message = fromBuffer(msg, sizeof msg);
    {
        const std::lock_guard<std::mutex> locker(s_infoLock);
        s_errorInfo = QStringLiteral("%1#%2#%3").arg(index).arg(code).arg(message);
    }
    const tlevent::DeviceError error{tr(QStringLiteral("Questions")), tr(message), tr(fromBuffer(btn1, sizeof btn1)),
                                     tr(fromBuffer(btn2, sizeof btn2)), index, code};
    QStringList shown;
    for (const QVariant &v : error.toData())
        shown << v.toString();
    XLOG_ERROR(QStringLiteral("sdk error info:") + shown.join(QLatin1Char('#')));
    {
        const std::lock_guard<std::mutex> locker(m_lock);
        // Entered before the post; otherwise a quick claim could come first and leave a stale
        // entry to be cancelled later.
        m_waiting.insert(index, 0);
    }
    TLEvent::post(error);
}
