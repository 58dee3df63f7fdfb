/*
 * Routes an event's type and values to the action registered for that type, once the values fit
 * the row's signature. add() fills the table; dispatch() looks up the row, checks the list and
 * runs the action before it returns. An action can thus read the values its signature names
 * without checking their types again.
 */
#include "AppEventDispatch.h"

#include "XLogger.h"

#include <QObject>

namespace {

bool isWholeNumber(const QVariant &v)
{
    // The stored type decides, not what could be converted: a double or the text "5" is no whole
    // number here.
    switch (static_cast<QMetaType::Type>(v.userType())) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool fitsOne(const QVariant &v, char kind)
{
    switch (kind) {
    case 'b':
        return v.userType() == QMetaType::Bool;
    case 'i':
        return isWholeNumber(v);
    case 's':
        return v.userType() == QMetaType::QString;
    case '.':
        return true;
    default:
        return false;
    }
}

} // namespace

void AppEventDispatch::add(int type, const char *signature, Action action)
{
    // A second row for a type replaces the first. The signature is kept as a pointer, so its text
    // must outlive the table.
    m_rows.insert(type, Row{signature, std::move(action)});
}

bool AppEventDispatch::fits(const QList<QVariant> &data, const char *signature)
{
    int i = 0;
    // For "is", a list of just 5 fails at the second letter; an empty signature fits any list.
    for (const char *k = signature; *k; ++k, ++i) {
        if (i >= data.size() || !fitsOne(data.at(i), *k))
            return false;
    }
    return true;
}

AppEventDispatch::Outcome AppEventDispatch::dispatch(int type, const QList<QVariant> &data) const
{
    const auto row = m_rows.constFind(type);
    if (row == m_rows.constEnd())
        return NotMine;
    if (!fits(data, row->signature)) {
        QStringList got;
        for (const QVariant &v : data)
            got << QString::fromLatin1(v.typeName() ? v.typeName() : "invalid");
        XLOG_WARN(QStringLiteral("event %1 ignored: expected \"%2\", got [%3]")
                      .arg(type)
                      .arg(QString::fromLatin1(row->signature))
                      .arg(got.join(QLatin1Char(','))));
        return Rejected;
    }
    row->action(data);
    return Handled;
}

bool AppEventDispatch::blocksWheel(const QObject *receiver)
{
    return receiver
           && (receiver->inherits("QSlider") || receiver->inherits("QComboBox") || receiver->inherits("QSpinBox")
               || receiver->inherits("QDoubleSpinBox"));
}
