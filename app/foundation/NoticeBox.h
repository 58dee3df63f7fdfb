#pragma once
#include <QString>

#include <functional>

// Qt's standard message boxes as the foundation shows them before the main
// window exists (start-up and the settings stores): no parent, one OK button,
// no default button. Texts are passed translated.
//
// When the environment variable TRELVO_UNATTENDED is set (automated runs and
// the start-up tests), or no widget application exists, the box is written to
// standard error as "<title>: <text>" instead of waiting for an operator.
class NoticeBox
{
public:
    enum Kind { Information, Critical };

    static void information(const QString &title, const QString &text);
    static void critical(const QString &title, const QString &text);

    // Tests replace the presentation; an empty handler restores it.
    using Handler = std::function<void(Kind, const QString &title, const QString &text)>;
    static void setHandler(Handler handler);

private:
    static void show(Kind kind, const QString &title, const QString &text);
};
