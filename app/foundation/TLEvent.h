#pragma once
#include <QEvent>
#include <QList>
#include <QVariant>

// The one way code off the GUI thread asks the GUI thread to act: an event
// with a fixed type number (1021..1045, above QEvent::User) and a positional
// data list, posted to the application object and handled by the
// application-wide event filters (main window, message box). The types and
// their values are declared once, in TLEventTypes.h.
class TLEvent : public QEvent
{
public:
    explicit TLEvent(int type);
    ~TLEvent() override;

    void setData(const QList<QVariant> &data);
    QList<QVariant> data() const;

    // The event's values as the payload of its type (see TLEventTypes.h).
    template <class Payload>
    Payload payload() const
    {
        return Payload::fromData(m_data);
    }

    // Creates the event, sets the data and posts it to the application
    // object with normal priority; Qt owns it from then on. Any thread.
    static void post(int type, const QList<QVariant> &data = {});
    template <class Payload>
    static void post(const Payload &payload)
    {
        post(Payload::kType, payload.toData());
    }

    // The event as a TLEvent when its type lies in first..last and it is one;
    // null otherwise.
    static TLEvent *inRange(QEvent *event, int first, int last);

private:
    QList<QVariant> m_data;
};
