#pragma once
// Acts as the operator on the program's message box: once the next box is
// open, notes what it shows and does what the test asks.
#include "TLDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <functional>

// The newest box showing.
inline TLDialog *openBox()
{
    TLDialog *found = nullptr;
    for (TLDialog *box : TLDialog::openBoxes())
        if (box->isVisible())
            found = box;
    return found;
}

// The texts of the boxes showing, the newest first; each is closed once read.
inline QStringList takeBoxTexts()
{
    QStringList texts;
    while (TLDialog *box = openBox()) {
        texts << box->findChild<QLabel *>("label_message")->text();
        box->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return texts;
}

// What the operator saw, and does, once the next box is open.
struct Operator
{
    explicit Operator(std::function<void(TLDialog *)> a)
        : act(std::move(a))
    {
    }
    std::function<void(TLDialog *)> act;
    int modeSeen = -1;
    QString messageSeen;
    bool cancelShown = false;
    bool okShown = false;

    void arm()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            TLDialog *box = openBox();
            if (!box)
                return;
            timer.stop();
            modeSeen = TLDialog::openMode();
            messageSeen = box->findChild<QLabel *>("label_message")->text();
            cancelShown = !box->findChild<QPushButton *>("btn_cancel")->isHidden();
            okShown = !box->findChild<QPushButton *>("btn_ok")->isHidden();
            act(box);
        });
        timer.start();
    }

    QTimer timer; // goes with the operator
};

inline void click(TLDialog *box, const char *button)
{
    box->findChild<QPushButton *>(button)->click();
}

// Once a box whose message begins with text is open, acts on it, once; also
// inside the box's own loop, where a wait of the test does not run.
class OnBox
{
public:
    OnBox(const QString &text, std::function<void(TLDialog *)> act)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, text, act] {
            for (TLDialog *box : TLDialog::openBoxes())
                if (!m_done && box->isVisible() && box->findChild<QLabel *>("label_message")->text().startsWith(text)) {
                    m_done = true;
                    m_timer.stop();
                    act(box);
                    return;
                }
        });
        m_timer.start();
    }
    bool done() const { return m_done; }

private:
    QTimer m_timer;
    bool m_done = false;
};
