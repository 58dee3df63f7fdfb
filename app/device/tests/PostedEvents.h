#pragma once
// TLEvents as they reach the application object, in delivery order. A
// recorder made before the main window sees only what the window lets pass
// (the window's filter runs first); one made after it sees all it is given.
#include "TLEvent.h"

#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariant>

class PostedEvents : public QObject
{
public:
    PostedEvents() { qApp->installEventFilter(this); }
    ~PostedEvents() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() >= 1021 && e->type() <= 1121)
            if (auto *tl = dynamic_cast<TLEvent *>(e))
                events << qMakePair(static_cast<int>(tl->type()), tl->data());
        return false;
    }

    // The first value of every event of the type, as text (the paths of 1027).
    QStringList texts(int type) const
    {
        QStringList out;
        for (const auto &e : events)
            if (e.first == type)
                out << e.second.value(0).toString();
        return out;
    }

    QList<QPair<int, QList<QVariant>>> events;
};
