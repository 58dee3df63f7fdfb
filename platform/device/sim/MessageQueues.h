#pragma once
#include "TlBoardRecords.h"

#include <deque>
#include <map>
#include <string>

namespace tlsim {

// The library's two queues, kept without a device handle:
// - device errors that wait for Continue (2) or Cancel (1); each is handed out
//   once by tlGetErrorInfo and answered once (a second answer is ignored);
// - information messages (events such as "Action", "Open_2", "initialization"),
//   stamped with the local time; questions wait for Yes (1) or No (2).
// Texts are UTF-8 and never contain '#', which the program uses as a separator.
class MessageQueues
{
public:
    int pushError(int code, const std::string &msg, const std::string &btn1, const std::string &btn2);
    bool takeError(TL_ERROR_INFO &out);
    // 0 when recorded; TL_ERR_PARAMETER for an index never handed out.
    int answerError(int index, int answer);
    int errorAnswer(int index) const;

    int pushMessage(const std::string &event, const std::string &msg, int kind, bool answerNeeded);
    bool takeMessage(TL_TRY_INFO &out);
    int answerMessage(int index, int answer);
    int messageAnswer(int index) const;

    void clear();

private:
    static std::string clean(const std::string &text);

    std::deque<TL_ERROR_INFO> m_errors;
    std::map<int, int> m_errorAnswers; // index -> answer (0 = handed out, not answered)
    std::deque<TL_TRY_INFO> m_messages;
    std::map<int, int> m_messageAnswers;
    int m_nextError = 1;
    int m_nextMessage = 1;
    static constexpr std::size_t kMaxQueued = 1000; // the oldest give way
};

} // namespace tlsim
