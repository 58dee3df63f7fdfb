#pragma once
#include <QString>

#include <functional>

// How the RIP windows put a message to the operator: the program's message
// box (mode 0) by default; tests put an operator of their own in its place.
// Returns 1 when a modal box was confirmed.
using RipMessageFn = std::function<int(const QString &title, const QString &text, const QString &okText,
                                       bool showCancel, const QString &cancelText, bool modal)>;

RipMessageFn defaultRipMessage();
