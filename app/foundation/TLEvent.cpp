/*
 * Carries a type number and a list of values through Qt's event queue; receivers pick such events
 * out again by type range and class.
 */
#include "TLEvent.h"

#include <QCoreApplication>

TLEvent::TLEvent(int type)
    : QEvent(static_cast<QEvent::Type>(type))
{
}

TLEvent::~TLEvent() = default;

void TLEvent::setData(const QList<QVariant> &data)
{
    m_data = data;
}

QList<QVariant> TLEvent::data() const
{
    return m_data;
}

void TLEvent::post(int type, const QList<QVariant> &data)
{
    auto *event = new TLEvent(type);
    event->setData(data);
    QCoreApplication::postEvent(QCoreApplication::instance(), event, Qt::NormalEventPriority);
}

TLEvent *TLEvent::inRange(QEvent *event, int first, int last)
{
    const int type = event->type();
    if (type < first || type > last)
        return nullptr;
    // A matching number does not prove the class: another QEvent may use the same type, and the
    // cast then gives null.
    return dynamic_cast<TLEvent *>(event);
}
