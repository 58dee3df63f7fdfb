#pragma once
#include <QEvent>
#include <QList>
#include <QVariant>

// The one way code off the GUI thread asks the GUI thread to act: an event
// with a fixed type number (1021..1045, above QEvent::User) and a positional
// data list, posted to the application object and handled by the
// application-wide event filters (main window, message box).
class TLEvent : public QEvent
{
public:
    explicit TLEvent(int type);
    ~TLEvent() override;

    void setData(const QList<QVariant> &data);
    QList<QVariant> data() const;

    // Creates the event, sets the data and posts it to the application
    // object with normal priority; Qt owns it from then on. Any thread.
    static void post(int type, const QList<QVariant> &data = {});

private:
    QList<QVariant> m_data;
};
