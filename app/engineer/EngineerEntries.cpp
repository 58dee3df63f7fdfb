/*
 * Converts the texts of a save into checked numbers and gathers the entries that fail. number()
 * and whole() both build on parse() and note a failure through refuse(), returning no value, so a
 * caller can read all its fields first and then ask ok(). names() and firstField() turn the
 * gathered list into a message and a control to point at.
 */
#include "EngineerEntries.h"

#include "EngineerTexts.h"

#include <QLineEdit>

#include <cmath>

std::optional<double> EngineerEntries::parse(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok); // QString converts in the C locale
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<double> EngineerEntries::number(const QString &text, const char *area, const char *caption,
                                              double min, double max, const QWidget *field)
{
    const std::optional<double> v = parse(text);
    if (!v || *v < min || *v > max) {
        refuse(area, caption, field);
        return std::nullopt;
    }
    return v;
}

std::optional<double> EngineerEntries::number(const QLineEdit *edit, const char *area, const char *caption,
                                              double min, double max)
{
    return number(edit->text(), area, caption, min, max, edit);
}

std::optional<qint64> EngineerEntries::whole(const QString &text, const char *area, const char *caption,
                                             qint64 min, qint64 max, Whole how, const QWidget *field)
{
    const std::optional<double> v = parse(text);
    // Rounding comes before the range check: with a maximum of 12, 12.4 passes as 12 and 12.5 is
    // refused as 13, while truncating lets 12.9 pass. Halves round away from zero. The 0 for an
    // unreadable text is not used, as the next test refuses it.
    const double w = v ? (how == Whole::Round ? std::round(*v) : std::trunc(*v)) : 0;
    if (!v || w < double(min) || w > double(max)) {
        refuse(area, caption, field);
        return std::nullopt;
    }
    return static_cast<qint64>(w);
}

std::optional<qint64> EngineerEntries::whole(const QLineEdit *edit, const char *area, const char *caption,
                                             qint64 min, qint64 max, Whole how)
{
    return whole(edit->text(), area, caption, min, max, how, edit);
}

void EngineerEntries::refuse(const char *area, const char *caption, const QWidget *field)
{
    // Only the pointers are kept, so area, caption and field must outlive this object's use of
    // them; string literals do.
    m_refused.append(Name{area, caption, field});
}

const QWidget *EngineerEntries::firstField() const
{
    for (const Name &n : m_refused)
        if (n.field)
            return n.field;
    return nullptr;
}

QString EngineerEntries::name(const char *area, const char *caption)
{
    QString text = EngineerTexts::translate(caption);
    // Captions may end in an ASCII or a full-width colon, depending on the translation; it is cut
    // so that the name does not end in one.
    if (text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xFF1A)))
        text.chop(1);
    return EngineerTexts::translate(area) + QStringLiteral(": ") + text;
}

QString EngineerEntries::names() const
{
    QStringList lines;
    for (const Name &n : m_refused) {
        const QString text = name(n.area, n.caption);
        // Entries whose translated names are equal share one line, so there can be fewer lines
        // than count() says.
        if (!lines.contains(text))
            lines << text;
    }
    return lines.join(QLatin1Char('\n'));
}
