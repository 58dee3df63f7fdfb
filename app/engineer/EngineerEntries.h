#pragma once
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class QLineEdit;
class QWidget;

// The areas that name an entry with its caption: the tab or page showing it
// (English keys of the page).
namespace EngineerArea {
constexpr char kXMotor[] = "X Motor";
constexpr char kYMotor[] = "Y Motor";
constexpr char kY2Motor[] = "Y2";
constexpr char kZMotor[] = "Z Motor";
constexpr char kInkStack[] = "CI Motor";
constexpr char kScraper[] = "SI Motor";
constexpr char kUv[] = "Uvcfg";
constexpr char kHead[] = "Head Cfg";
constexpr char kAdvanced[] = "Advanced";
constexpr char kBoard[] = "Board Cfg";
constexpr char kSoft[] = "Soft Cfg";
} // namespace EngineerArea

// The entries of one save, read and checked before anything is stored: a
// text that is empty, not a number or out of its field's range is noted by
// its name (an area and a caption, both English keys of the page) and gives
// no value. The save refuses while any entry is noted.
class EngineerEntries
{
public:
    // A number, C locale, blanks around it allowed.
    static std::optional<double> parse(const QString &text);

    // The number of an entry within min..max; field: the control it was
    // typed in, when there is one to point the operator at.
    std::optional<double> number(const QString &text, const char *area, const char *caption, double min, double max,
                                 const QWidget *field = nullptr);
    std::optional<double> number(const QLineEdit *edit, const char *area, const char *caption, double min,
                                 double max);
    // Whole numbers: the entry rounded to the nearest (a typed 12.5 is 13),
    // or truncated toward zero where the field keeps the whole part.
    enum class Whole { Round, Truncate };
    std::optional<qint64> whole(const QString &text, const char *area, const char *caption, qint64 min, qint64 max,
                                Whole how = Whole::Round, const QWidget *field = nullptr);
    std::optional<qint64> whole(const QLineEdit *edit, const char *area, const char *caption, qint64 min,
                                qint64 max, Whole how = Whole::Round);

    // Notes an entry refused for another reason.
    void refuse(const char *area, const char *caption, const QWidget *field = nullptr);

    bool ok() const { return m_refused.isEmpty(); }
    // The refused entries in the operator's language: "<area>: <caption>", one per line.
    QString names() const;
    int count() const { return m_refused.size(); }
    // The control of the first refused entry that has one; null when none has.
    const QWidget *firstField() const;
    // An entry's name in the operator's language: "<area>: <caption>".
    static QString name(const char *area, const char *caption);

private:
    struct Name
    {
        const char *area;
        const char *caption;
        const QWidget *field;
    };
    QList<Name> m_refused;
};
