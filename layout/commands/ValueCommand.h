#pragma once
#include <QPointer>
#include <QUndoCommand>

#include <functional>

// An undo step that puts one value into one item: redo the new value, undo
// the old one, nothing once the item is gone. The named commands of the
// canvas are these with their item kind, value and text.
template <class Item, class Value>
class ValueCommand : public QUndoCommand
{
public:
    using Apply = std::function<void(Item *, const Value &)>;

    ValueCommand(Item *item, const Value &oldValue, const Value &newValue, Apply apply, const QString &text)
        : m_item(item), m_old(oldValue), m_new(newValue), m_apply(std::move(apply))
    {
        setText(text);
    }

    void undo() override
    {
        if (Item *item = qobject_cast<Item *>(m_item.data()))
            m_apply(item, m_old);
    }

    void redo() override
    {
        if (Item *item = qobject_cast<Item *>(m_item.data()))
            m_apply(item, m_new);
    }

    Item *item() const { return qobject_cast<Item *>(m_item.data()); }
    const Value &oldValue() const { return m_old; }
    const Value &newValue() const { return m_new; }

private:
    QPointer<QObject> m_item;
    Value m_old;
    Value m_new;
    Apply m_apply;
};
