/*
 * Turns the text parameters of a remote sender into fields of a print task. A table gives each key
 * its kind of number, its range and a small function that stores it; apply walks that table, looks
 * each key up in the map, has convert read the text, checks the range and stores the value into a
 * copy of the task. The copy replaces the caller's task after the last key has passed, so one
 * refused value leaves the task as it was.
 */
#include "RemotePrintParams.h"

#include "XLogger.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <iterator>
#include <optional>

namespace {

// Selects which conversion convert imitates, stoi or stod; the result is a double in both cases.
enum class Kind { Integer, Real };

// One row of the table. A double holds every 32-bit integer exactly, so one range check and one
// store signature serve both kinds.
struct Key
{
    const char *name;
    Kind kind;
    // Both bounds are inclusive.
    double min;
    double max;
    // Called after the range check has passed, so the casts inside the store functions always fit
    // their targets.
    void (*store)(TL_PRINT_TASK &t, double v);
};

// The keys in the order the senders expect them applied, each with the
// values a print can take.
const Key kKeys[] = {
    {"nPrintStartAciontMode", Kind::Integer, 0, 255,
     [](TL_PRINT_TASK &t, double v) { t.nPrintStartAciontMode = int32_t(v); }},
    {"nPrintEndActionMode", Kind::Integer, 0, 255,
     [](TL_PRINT_TASK &t, double v) { t.nPrintEndActionMode = int32_t(v); }},
    {"nSpeed", Kind::Integer, 0, 255,
     [](TL_PRINT_TASK &t, double v) {
         // A value of its own is not enough: each store function also raises the enable flags that
         // go with its field, even when the value is 0.
         t.bTaskOtherParaEnable = true;
         t.nXPrintSpeedMode = uint32_t(v);
     }},
    {"XMargin", Kind::Real, -10000, 10000,
     [](TL_PRINT_TASK &t, double v) {
         t.fXMargin = v;
         t.bTaskMarginEnable = true;
     }},
    {"YMargin", Kind::Real, -10000, 10000,
     [](TL_PRINT_TASK &t, double v) {
         t.fYMargin = v;
         t.bTaskMarginEnable = true;
         // Only YMargin has this further flag; XMargin and ZMargin raise just the shared one.
         t.nYMarginEn = true;
     }},
    {"ZMargin", Kind::Real, -10000, 10000,
     [](TL_PRINT_TASK &t, double v) {
         t.bTaskMarginEnable = true;
         t.fZMargin = v;
     }},
    {"Copys", Kind::Integer, 1, 99999, [](TL_PRINT_TASK &t, double v) { t.nPage = uint32_t(v); }},
    {"XPages", Kind::Integer, 1, 99999, [](TL_PRINT_TASK &t, double v) { t.nXPage = float(v); }},
    {"YPages", Kind::Integer, 1, 99999, [](TL_PRINT_TASK &t, double v) { t.nYPage = float(v); }},
    // Any whole number: above 0 is on.
    {"nDir", Kind::Integer, INT_MIN, INT_MAX, [](TL_PRINT_TASK &t, double v) { t.isReverse = v > 0; }},
    {"ImageHor", Kind::Integer, INT_MIN, INT_MAX, [](TL_PRINT_TASK &t, double v) { t.isHorizontalMirror = v > 0; }},
    {"XPrintDirMode", Kind::Integer, 0, 255,
     [](TL_PRINT_TASK &t, double v) {
         t.bTaskOtherParaEnable = true;
         t.nXPrintDirMode = uint32_t(v);
     }},
    {"EclsionValue", Kind::Real, 0, 100,
     [](TL_PRINT_TASK &t, double v) {
         t.bTaskOtherParaEnable = true;
         // Raised by either eclosion key. When only one of them is sent, the other field keeps
         // what the task already held.
         t.bPasssEclosionEn = true;
         t.fEclosionPercent = v;
     }},
    {"EclosionMode", Kind::Integer, 0, 4,
     [](TL_PRINT_TASK &t, double v) {
         t.bTaskOtherParaEnable = true;
         t.bPasssEclosionEn = true;
         t.nEclosionMode = int32_t(v);
     }},
    {"ColorBarMode", Kind::Integer, 0, 3,
     [](TL_PRINT_TASK &t, double v) {
         t.bTaskOtherParaEnable = true;
         t.nColorBarMode = int32_t(v);
     }},
    {"nMultyWhiteInk", Kind::Integer, 0, 100,
     [](TL_PRINT_TASK &t, double v) {
         t.nMultyWhiteInk = int32_t(v);
         // 0 clears the ink's own flag, yet bChannelInTask is still raised, so the task carries
         // the choice to leave this ink out. The other three ink keys work alike.
         t.bWhiteInk = v > 0;
         t.bChannelInTask = true;
     }},
    {"nMultyOil", Kind::Integer, 0, 100,
     [](TL_PRINT_TASK &t, double v) {
         t.nMultyOil = int32_t(v);
         t.bOilInk = v > 0;
         t.bChannelInTask = true;
     }},
    {"nMultySpot", Kind::Integer, 0, 100,
     [](TL_PRINT_TASK &t, double v) {
         t.nMultySpot = int32_t(v);
         t.bSpotInk = v > 0;
         t.bChannelInTask = true;
     }},
    {"nMultyColorInk", Kind::Integer, 0, 100,
     [](TL_PRINT_TASK &t, double v) {
         t.bChannelInTask = true;
         t.nMultyColorInk = int32_t(v);
         t.bColorInk = v > 0;
     }},
};
// Adding or removing a row stops the build here until the count is changed as well.
static_assert(std::size(kKeys) == 19, "the 19 remote print parameters");

// Leading blanks, then an optional sign: where the number's own text begins.
const char *numberStart(const std::string &text, bool *negative)
{
    // std::from_chars skips no blanks and takes no plus sign, so both are stepped over by hand.
    // The string's closing NUL ends the loop, and a lone "+" returns a pointer to that NUL, which
    // convert then reports as no number.
    const char *p = text.c_str();
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')
        ++p;
    *negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    return p;
}

// Read as the senders' own conversions read it: leading blanks, a sign and
// the digits (and for a number its fraction and exponent) up to the first
// other character; "2.5" as an integer is 2. A text without a number, or one
// beyond the conversion's range, is an error named as the conversion names it.
std::optional<QString> convert(Kind kind, const std::string &text, double *value)
{
    bool negative = false;
    const char *begin = numberStart(text, &negative);
    const char *end = text.c_str() + text.size();
    // Needed for real numbers, where from_chars accepts a minus itself: "--5" would otherwise come
    // out as 5.
    if (*begin == '+' || *begin == '-') // a second sign
        return QString::fromLatin1(kind == Kind::Integer ? "invalid stoi argument" : "invalid stod argument");
    if (kind == Kind::Integer) {
        unsigned long long magnitude = 0;
        const auto [ptr, ec] = std::from_chars(begin, end, magnitude);
        if (ptr == begin)
            return QStringLiteral("invalid stoi argument");
        // The magnitude is read without its sign, and the negative side reaches one further:
        // "-2147483648" passes, "2147483648" is out of range.
        const unsigned long long limit = negative ? 2147483648ull : 2147483647ull;
        // Digits too long even for the 64-bit type leave magnitude at 0, so the error code has to
        // be tested beside the limit.
        if (ec == std::errc::result_out_of_range || magnitude > limit)
            return QStringLiteral("stoi argument out of range");
        *value = negative ? -double(magnitude) : double(magnitude);
        return std::nullopt;
    }
    double v = 0;
    // Also accepts "inf" and "nan", which apply turns away with its isfinite test.
    const auto [ptr, ec] = std::from_chars(begin, end, v);
    if (ptr == begin)
        return QStringLiteral("invalid stod argument");
    if (ec == std::errc::result_out_of_range)
        return QStringLiteral("stod argument out of range");
    *value = negative ? -v : v;
    return std::nullopt;
}

} // namespace

bool RemotePrintParams::apply(const Map &map, TL_PRINT_TASK &task, QString *error)
{
    // Work goes into a copy: if XMargin is stored and Copys then fails, the margin is dropped with
    // the copy.
    TL_PRINT_TASK changed = task;
    // The table sets the order, not the map, which sorts by name. A key in the map that the table
    // lacks is passed over without an error.
    for (const Key &key : kKeys) {
        const auto it = map.find(key.name);
        // Only a truly empty text is skipped; one made of blanks goes on to convert and is
        // refused.
        if (it == map.end() || it->second.empty())
            continue;
        double value = 0;
        std::optional<QString> failed = convert(key.kind, it->second, &value);
        // What converts but no print can take (or no finite number) is refused too.
        if (!failed && !(std::isfinite(value) && value >= key.min && value <= key.max))
            failed = QStringLiteral("%1 out of range: %2").arg(QLatin1String(key.name), QString::fromStdString(it->second));
        if (failed) {
            if (error)
                *error = *failed;
            XLOG_WARN(QStringLiteral("remote print parameter refused: %1=%2")
                          .arg(QLatin1String(key.name), QString::fromStdString(it->second)));
            return false;
        }
        key.store(changed, value);
    }
    // Reached only when no key was refused; a map without known keys also ends here and returns
    // true.
    task = changed;
    return true;
}

int RemotePrintParams::keyCount()
{
    return int(std::size(kKeys));
}

// The name belongs to the static table and must not be freed; an index outside 0 to keyCount() - 1
// gives nullptr.
const char *RemotePrintParams::keyAt(int index)
{
    return index >= 0 && index < keyCount() ? kKeys[index].name : nullptr;
}
