/*
 * Turns one function-status word and a few window states into display decisions, keeping nothing
 * between calls. statusLine() walks the bits in a fixed order and lets later texts overwrite
 * earlier ones, so the order of the blocks and of the table rows is the priority. What must last
 * from tick to tick, the two box-seen flags and the flag of track(), belongs to the caller, who
 * passes in the value the previous call gave. The remaining functions are independent helpers for
 * ink channels, port inputs and texts.
 */
#include "StateTickRules.h"

namespace {

constexpr unsigned kPrinting = 0x80000;
constexpr unsigned kWindUp = 0x100000;
constexpr unsigned kPaused = 0x200000;
// The union of the three bits above: 0x80000 + 0x100000 + 0x200000.
constexpr unsigned kPrintFamily = 0x380000;
constexpr unsigned kCleaning = 0x8;
constexpr unsigned kAddInk = 0x40000;

// Plain motion rows: the bit and the status text, in row order; the
// cleaning (before them) and adding ink (between "In feed" and "Out feed")
// are rules of their own.
struct TextRow
{
    unsigned bit;
    const char *text;
};
// Looped over without a break, so with several bits set the last row wins: 0x60 shows the origin
// text, not the end text.
constexpr TextRow kBeforeAddInk[] = {
    {0x40, QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "The car moves to the end")},
    {0x20, QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "The car moves to the origin")},
    {0x80, QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "In feed")},
};
constexpr TextRow kAfterAddInk[] = {
    {0x100, QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Out feed")},
    {0x200, QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Z Motor up")},
    {0x400, QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Z Motor down")},
};
// The first that matches of these shows; the flash state comes last.
constexpr TextRow kFirstOf[] = {
    {0x4000, QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Altimetry working")},
    {0x800, QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "X-Reset")},
    {0x2000, QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Z-Home")},
    {0x1000, QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Y-Home")},
    {0x4, QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Dampness in progress")},
    {0x1000000, QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Cut in progress")},
    {0x2000000, QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Locate in progress")},
};
// Indexed by the sub-state number, so the order of the texts matters; the assertion below checks
// only how many there are.
constexpr const char *kCleanSubStates[] = {
    QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Pumping ink"),
    QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Pumping waste ink"),
    QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Scraping ink"),
    QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "It's flashing"),
    QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "X-Reset"),
};
static_assert(sizeof kCleanSubStates / sizeof kCleanSubStates[0] == StateTickRules::kMaxCleanSubState + 1,
              "one text per cleaning sub-state");

// Ink-level channels: register bit i is channel i, watched from this show mode on.
constexpr unsigned kChannelMinMode[8] = {4, 4, 4, 4, 6, 6, 8, 8};

QString tx(const StateTickRules::Translate &tr, const char *english)
{
    // The English sources are plain ASCII, so the Latin-1 conversion yields them unchanged as
    // lookup keys.
    return tr(QString::fromLatin1(english));
}

} // namespace

StateTickRules::BoxAction StateTickRules::boxFor(int mode, bool boxOpen, int openMode)
{
    if (!boxOpen)
        return ShowBox;
    return openMode == mode ? UpdateBox : NoBox;
}

StateTickRules::StatusOutcome StateTickRules::statusLine(const StatusInputs &in, const Translate &tr)
{
    StatusOutcome out;
    // Copied first so that a box seen on an earlier tick can be closed below, on the first word
    // without its bit.
    out.cleanBoxSeen = in.cleanBoxSeen;
    out.addInkBoxSeen = in.addInkBoxSeen;
    const unsigned s = in.status;
    bool haveText = false;
    const auto show = [&](const QString &text) {
        out.text = text;
        haveText = true;
    };

    // Tests the printing bit alone, so a word with only the paused bit, 0x200000, also passes
    // here. Its standby text is then overwritten by the printing text and at last by "Pause".
    if (!(s & kPrinting)) {
        unsigned led = 0;
        if (in.ledErrorNo && in.ledErrorNo(&led))
            out.ledRejected = ledRejected(led);
        show(tx(tr, "Standby") + QLatin1Char(' ') + QString::number(led));
        if (in.jogState != 0) {
            out.resetJog = true;
            out.forceRefresh = true;
        }
        if (!in.printButtonEnabled && in.carriageInStation)
            out.forceRefresh = true;
    }
    if (s & kPrintFamily) {
        show(tx(tr, "Printing in progress"));
        // A paused word without the wind-up bit counts as a printing action too.
        if (!(s & kWindUp))
            out.printingAction = true;
    }
    if (s & kPaused) {
        show(tx(tr, "Pause"));
        if (!in.stopButtonEnabled)
            out.forceRefresh = true;
    }
    if (s & kCleaning) {
        out.cleanBoxSeen = true;
        // Starts out of range, so with no callback set, or one that leaves the value alone, the
        // line below reports -1 as rejected instead of showing sub-state 0.
        int sub = -1;
        if (in.cleanSubState)
            in.cleanSubState(&sub);
        // A sub-state the board does not name shows an empty line.
        if (sub >= 0 && sub <= kMaxCleanSubState)
            out.cleanText = tx(tr, kCleanSubStates[sub]);
        else
            out.cleanRejected = QStringLiteral("cleaning sub-state out of range: %1").arg(sub);
        // Shown even when empty: the call still replaces the standby or printing text set above.
        show(out.cleanText);
        if (in.showCleanDialog)
            out.cleanBox = boxFor(kCleanBoxMode, in.boxOpen, in.openBoxMode);
    }
    // The end closes the window's own box wherever it lies: a device error
    // may have come over it.
    if (out.cleanBoxSeen && !(s & kCleaning)) {
        out.cleanBoxSeen = false;
        out.closeCleanBox = true;
    }
    for (const TextRow &row : kBeforeAddInk)
        if (s & row.bit)
            show(tx(tr, row.text));
    if (s & kAddInk) {
        const qint64 seconds = in.addInkSeconds;
        out.addInkText = QStringLiteral("%1: %2s").arg(tx(tr, "Add ink")).arg(seconds);
        show(out.addInkText);
        out.addInkBoxSeen = true;
        // Strictly greater: 30 s does not stop the run yet, 31 s does, and the request repeats on
        // each tick while the bit stays set.
        out.stopAddInk = seconds > kAddInkLimitSeconds;
        out.addInkBox = boxFor(kAddInkBoxMode, in.boxOpen, in.openBoxMode);
    }
    if (out.addInkBoxSeen && !(s & kAddInk)) {
        out.addInkBoxSeen = false;
        out.closeAddInkBox = true;
    }
    for (const TextRow &row : kAfterAddInk)
        if (s & row.bit)
            show(tx(tr, row.text));
    bool matched = false;
    for (const TextRow &row : kFirstOf) {
        if (s & row.bit) {
            show(tx(tr, row.text));
            // Altimetry is the first row of the table, so no other row can hide its bit and the
            // lock follows that bit exactly.
            out.lockAltimetry = row.bit == 0x4000;
            matched = true;
            break;
        }
    }
    // The flash text gives way to the rows of kFirstOf only; it overwrites any text set further
    // up.
    if (!matched && in.flashOn)
        show(tx(tr, "It's flashing"));
    out.keepText = !haveText;
    return out;
}

QVector<int> StateTickRules::lackingInkCodes(unsigned showMode, const uint32_t colors[8], unsigned short level)
{
    QVector<int> codes;
    // Example: level 0x12 has bits 1 and 4 set. Show mode 4 gives only colors[1], as channel 4 is
    // watched from mode 6 on; mode 6 gives colors[1] and then colors[4].
    for (int channel = 0; channel < 8; ++channel)
        if (showMode >= kChannelMinMode[channel] && (level & (1u << channel)))
            codes << int(colors[channel]);
    return codes;
}

bool StateTickRules::detectPortTriggered(const unsigned char *inputs, int count, int input)
{
    unsigned word = 0;
    // Packs the bytes into bits, any non-zero byte counting as set. Inputs 11, 13, 14 and 15
    // therefore never trigger, and a count below 13 leaves the higher bits clear.
    for (int k = 0; k < count && k < 13; ++k) {
        if (k == 11 || !inputs[k])
            continue;
        word |= 1u << k;
    }
    // The low five bits name the input; 16 and above name none.
    const int bit = input & 0x1F;
    // Only the masked number is compared: 37 (0x25) is looked up as 5, while -1 becomes 31 and
    // names none.
    return bit < 16 && (word & (1u << bit));
}

QString StateTickRules::temperatureText(int headIndex, bool ok, double celsius)
{
    if (!ok)
        return QStringLiteral("- ℃");
    return QStringLiteral("G%1:%2℃").arg(headIndex + 1, 2, 10, QLatin1Char('0')).arg(celsius, 0, 'f', 1);
}

QString StateTickRules::initializingText(unsigned led, const Translate &tr)
{
    return tx(tr, "Initializing") + QLatin1Char(' ') + QString::number(led);
}

QString StateTickRules::ledRejected(unsigned led)
{
    // The limit itself is accepted: 999 gives an empty string, 1000 a log line.
    return led > kMaxLedErrorNo ? QStringLiteral("LED error number out of range: %1").arg(led) : QString();
}

StateTickRules::Change StateTickRules::track(bool *present, bool now)
{
    // Starting from false, the readings true, true, false give Started, Unchanged, Ended. The
    // caller keeps one flag per condition.
    if (*present == now)
        return Unchanged;
    *present = now;
    return now ? Started : Ended;
}
