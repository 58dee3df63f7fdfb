#pragma once
#include <QHash>
#include <QList>
#include <QVariant>

#include <functional>

class QObject;

// What the main window does with a TLEvent posted to the application: one
// row per event type with the values its action reads and the action. A
// row's signature names one letter per value, in order (the payload's
// kValues of TLEventTypes.h): 'b' bool, 'i' a whole number, 's' text, '.' a
// value present but not read. Values beyond the signature are ignored.
class AppEventDispatch
{
public:
    enum Outcome {
        NotMine,  // no row for the type: the event goes on to other receivers
        Handled,  // the row's action ran
        Rejected, // the list was too short or of the wrong types: logged, consumed
    };
    using Action = std::function<void(const QList<QVariant> &data)>;

    void add(int type, const char *signature, Action action);
    // A row for a payload type of TLEventTypes.h: its number and value kinds
    // from the payload, its action taking the payload read from the list.
    template <class Payload, class F>
    void on(F action)
    {
        add(Payload::kType, Payload::kValues,
            [action](const QList<QVariant> &data) { action(Payload::fromData(data)); });
    }
    Outcome dispatch(int type, const QList<QVariant> &data) const;
    bool has(int type) const { return m_rows.contains(type); }

    // Whether data carries what signature asks for.
    static bool fits(const QList<QVariant> &data, const char *signature);

    // The mouse wheel never changes a slider, combo box or spin box: true
    // for a receiver of one of those kinds (subclasses included).
    static bool blocksWheel(const QObject *receiver);

private:
    struct Row
    {
        const char *signature;
        Action action;
    };
    QHash<int, Row> m_rows;
};
