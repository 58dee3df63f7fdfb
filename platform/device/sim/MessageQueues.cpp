/*
 * Holds two bounded first-in, first-out queues, each beside a map of answers keyed by index. A
 * push gives the entry the next index, cleans its texts and cuts them to the record's fields; a
 * take moves the front entry out, and an answer is then matched by index alone. The two differ in
 * when an index becomes answerable: an error when it is taken, a message as soon as it is pushed
 * as a question.
 */
#include "MessageQueues.h"

#include <cstring>
#include <ctime>
#include <sys/time.h>

namespace tlsim {

namespace {

// The zero fill supplies the terminator, so size must be at least 1. With size 3 and the bytes 61
// C3 A9 62, n starts at 2, where A9 is a continuation byte, and drops to 1: only the 61 is copied.
void copyText(char *field, std::size_t size, const std::string &text)
{
    std::memset(field, 0, size);
    std::size_t n = std::min(text.size(), size - 1);
    // Never end inside a UTF-8 sequence.
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(field, text.data(), n);
}

SYSTEMTIME localNow()
{
    timeval tv{};
    gettimeofday(&tv, nullptr);
    std::tm tm{};
    time_t secs = tv.tv_sec;
    localtime_r(&secs, &tm);
    SYSTEMTIME st{};
    st.wYear = static_cast<uint16_t>(tm.tm_year + 1900);
    st.wMonth = static_cast<uint16_t>(tm.tm_mon + 1);
    st.wDayOfWeek = static_cast<uint16_t>(tm.tm_wday);
    st.wDay = static_cast<uint16_t>(tm.tm_mday);
    st.wHour = static_cast<uint16_t>(tm.tm_hour);
    st.wMinute = static_cast<uint16_t>(tm.tm_min);
    st.wSecond = static_cast<uint16_t>(tm.tm_sec);
    st.wMilliseconds = static_cast<uint16_t>(tv.tv_usec / 1000);
    return st;
}

// The first answer to an index handed out counts; later ones change nothing.
int recordAnswer(std::map<int, int> &answers, int index, int answer)
{
    auto it = answers.find(index);
    if (it == answers.end())
        return TL_ERR_PARAMETER;
    // 0 marks an open entry, so an answer of 0 leaves it open. A repeated answer still returns
    // TL_OK.
    if (it->second == 0)
        it->second = answer;
    return TL_OK;
}

// An unknown index and an unanswered one both give 0; callers cannot tell them apart here.
int answerOf(const std::map<int, int> &answers, int index)
{
    auto it = answers.find(index);
    return it == answers.end() ? 0 : it->second;
}

} // namespace

std::string MessageQueues::clean(const std::string &text)
{
    std::string out = text;
    for (char &c : out)
        if (c == '#')
            c = ' ';
    return out;
}

int MessageQueues::pushError(int code, const std::string &msg, const std::string &btn1,
                             const std::string &btn2)
{
    TL_ERROR_INFO e{};
    e.nIndex = m_nextError++;
    e.nCode = code;
    copyText(e.szMsg, sizeof e.szMsg, clean(msg));
    copyText(e.szBtn1, sizeof e.szBtn1, clean(btn1));
    copyText(e.szBtn2, sizeof e.szBtn2, clean(btn2));
    // An error dropped here was never taken, so it has no answer entry and answering it gives
    // TL_ERR_PARAMETER.
    if (m_errors.size() >= kMaxQueued)
        m_errors.pop_front();
    m_errors.push_back(e);
    return e.nIndex;
}

bool MessageQueues::takeError(TL_ERROR_INFO &out)
{
    if (m_errors.empty())
        return false;
    out = m_errors.front();
    m_errors.pop_front();
    m_errorAnswers[out.nIndex] = 0;
    return true;
}

int MessageQueues::answerError(int index, int answer)
{
    return recordAnswer(m_errorAnswers, index, answer);
}

int MessageQueues::errorAnswer(int index) const
{
    return answerOf(m_errorAnswers, index);
}

int MessageQueues::pushMessage(const std::string &event, const std::string &msg, int kind,
                               bool answerNeeded)
{
    TL_TRY_INFO m{};
    m.nIndex = m_nextMessage++;
    copyText(m.szEvent, sizeof m.szEvent, clean(event));
    copyText(m.szMsg, sizeof m.szMsg, clean(msg));
    m.nKind = kind;
    m.nAnswerNeeded = answerNeeded ? 1 : 0;
    m.stTime = localNow();
    if (m_messages.size() >= kMaxQueued)
        m_messages.pop_front();
    m_messages.push_back(m);
    // Entered at push, so the answer may come before the message is taken, and even after it was
    // dropped from a full queue.
    if (answerNeeded)
        m_messageAnswers[m.nIndex] = 0;
    return m.nIndex;
}

bool MessageQueues::takeMessage(TL_TRY_INFO &out)
{
    if (m_messages.empty())
        return false;
    out = m_messages.front();
    m_messages.pop_front();
    return true;
}

int MessageQueues::answerMessage(int index, int answer)
{
    return recordAnswer(m_messageAnswers, index, answer);
}

int MessageQueues::messageAnswer(int index) const
{
    return answerOf(m_messageAnswers, index);
}

void MessageQueues::clear()
{
    // The index counters run on, so a late answer to an entry from before the clear cannot hit a
    // new one.
    m_errors.clear();
    m_errorAnswers.clear();
    m_messages.clear();
    m_messageAnswers.clear();
}

} // namespace tlsim
