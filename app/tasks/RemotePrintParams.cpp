#include "RemotePrintParams.h"

#include <cmath>
#include <iterator>

namespace {

enum class Kind { Integer, Real };

struct Key
{
    const char *name;
    Kind kind;
    double min;
    double max;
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
    {"nDir", Kind::Integer, 0, 1, [](TL_PRINT_TASK &t, double v) { t.isReverse = v > 0; }},
    {"ImageHor", Kind::Integer, 0, 1, [](TL_PRINT_TASK &t, double v) { t.isHorizontalMirror = v > 0; }},
    {"XPrintDirMode", Kind::Integer, 0, 255,
     [](TL_PRINT_TASK &t, double v) {
         t.bTaskOtherParaEnable = true;
         t.nXPrintDirMode = uint32_t(v);
     }},
    {"EclsionValue", Kind::Real, 0, 100,
     [](TL_PRINT_TASK &t, double v) {
         t.bTaskOtherParaEnable = true;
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
static_assert(std::size(kKeys) == 19, "the 19 remote print parameters");

// The whole text (blanks around it allowed) as a number of the key's kind.
bool parse(const Key &key, const std::string &text, double *value)
{
    const QString s = QString::fromStdString(text).trimmed();
    bool ok = false;
    if (key.kind == Kind::Integer) {
        const qlonglong n = s.toLongLong(&ok, 10);
        *value = double(n);
    } else {
        *value = s.toDouble(&ok);
        ok = ok && std::isfinite(*value);
    }
    return ok && *value >= key.min && *value <= key.max;
}

} // namespace

bool RemotePrintParams::apply(const Map &map, TL_PRINT_TASK &task, QString *error)
{
    TL_PRINT_TASK changed = task;
    for (const Key &key : kKeys) {
        const auto it = map.find(key.name);
        if (it == map.end() || it->second.empty())
            continue;
        double value = 0;
        if (!parse(key, it->second, &value)) {
            if (error)
                *error = QStringLiteral("%1: \"%2\" is not %3 from %4 to %5")
                             .arg(QLatin1String(key.name), QString::fromStdString(it->second),
                                  key.kind == Kind::Integer ? QStringLiteral("a whole number")
                                                            : QStringLiteral("a number"))
                             .arg(key.min)
                             .arg(key.max);
            return false;
        }
        key.store(changed, value);
    }
    task = changed;
    return true;
}

int RemotePrintParams::keyCount()
{
    return int(std::size(kKeys));
}

const char *RemotePrintParams::keyAt(int index)
{
    return index >= 0 && index < keyCount() ? kKeys[index].name : nullptr;
}
