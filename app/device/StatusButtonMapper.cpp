/*
 * Rewrites a tool bar in place from one status word, as a chain of rules in which later ones
 * override earlier ones. apply() settles the print and pause buttons first, then the station
 * limits, homing and cleaning, the motion locks, measuring and flashing, and last the busy stop
 * worker. A button that no rule touches keeps the state it came in with, so the result depends on
 * the bar handed in as well as on the word. The measurement flag is kept by the caller, who passes
 * the returned value in with the next word.
 */
#include "StatusButtonMapper.h"

namespace {

// In the order of the Button enum, which indexes this table. The assertion below checks only the
// count, so a swapped pair would go unnoticed.
constexpr const char *kNames[] = {
    "tbtn_print",  "tbtn_stop",      "tbtn_pause",  "tbtn_adjust", "tbtn_Altimetry", "tbtn_clean", "tbtn_flash",
    "tbtn_moveLeft", "tbtn_moveRight", "tbtn_feed", "tbtn_back",   "tbtn_moveUp",    "tbtn_moveDown",
    "tbtn_XReset", "tbtn_YReset",    "tbtn_ZReset", "tbtn_load",   "tbtn_Save",      "tbtn_SaveConfig",
};
static_assert(sizeof kNames / sizeof kNames[0] == StatusButtonMapper::ButtonCount, "one name per button");

const QString kNormal = QStringLiteral("Normal");
const QString kDisable = QStringLiteral("Disable");
const QString kActive = QStringLiteral("Active");

// The motion bits that lock the tool bar onto their own button, in the
// order they are applied.
struct MotionLock
{
    unsigned bit;
    StatusButtonMapper::Button button;
};
constexpr MotionLock kMotionLocks[] = {
    {0x40, StatusButtonMapper::MoveLeft}, {0x20, StatusButtonMapper::MoveRight}, {0x80, StatusButtonMapper::Feed},
    {0x100, StatusButtonMapper::Back},    {0x200, StatusButtonMapper::MoveUp},
};

constexpr unsigned kCleanFlash = 0x18;
// kCleanFlash (0x18) plus the three reset bits 0x800, 0x1000 and 0x2000.
constexpr unsigned kHomingOrCleaning = 0x3818;
constexpr unsigned kCutOrLocate = 0x3000000;
constexpr unsigned kAltimetry = 0x4000;
constexpr unsigned kFlashing = 0x10;
constexpr unsigned kZDown = 0x400;
constexpr unsigned kOnePass = 3;

} // namespace

const char *StatusButtonMapper::objectName(Button button)
{
    return kNames[button];
}

void StatusButtonMapper::setDeviceButtonsEnabled(Toolbar &bar, bool on)
{
    bar.enabled.fill(on);
    bar.enabled[SaveConfig] = true;
    bar.flashIcon = on ? kNormal : kDisable;
    bar.pauseIcon = bar.flashIcon;
}

void StatusButtonMapper::lockToolbarExcept(Toolbar &bar, Button exempt)
{
    // Only ever switches buttons off: an exempt button that was already disabled stays so.
    for (int b = 0; b < ButtonCount; ++b)
        if (b != exempt)
            bar.enabled[b] = false;
    if (exempt != Flash)
        bar.flashIcon = kDisable;
    bar.enabled[SaveConfig] = true;
}

StatusButtonMapper::Outcome StatusButtonMapper::apply(Toolbar &bar, unsigned s, const Inputs &in,
                                                      bool altimetryRunning)
{
    Outcome out;
    out.paused = s & kPaused;
    out.altimetryRunning = altimetryRunning;

    QString pauseState = kDisable;
    if (s & kPrintFamily) {
        setDeviceButtonsEnabled(bar, false);
        bar.enabled[Pause] = true;
        bar.enabled[Stop] = true;
        // Cleaning and flashing are offered in a paused print only while neither is already under
        // way.
        const bool cleanAllowed = out.paused && !(s & kCleanFlash);
        bar.enabled[Clean] = cleanAllowed;
        bar.enabled[Flash] = cleanAllowed;
        if (!cleanAllowed)
            bar.flashIcon = kDisable;
        bar.enabled[Altimetry] = false;
        bar.pauseCaption = out.paused ? QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Continue")
                                       : QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Pause");
        pauseState = out.paused ? kNormal : kActive;
    } else {
        bar.enabled[Pause] = false;
    }
    bar.pauseIcon = pauseState;

    unsigned rest = s;
    if (out.paused) {
        // With the print bits taken out, rest tells whether a paused device is doing anything
        // else: 0x200000 leaves 0, 0x200020 leaves 0x20.
        rest = s & ~kPrintFamily;
    } else {
        bar.enabled[Flash] = s == 0;
        bar.flashIcon = s == 0 ? kNormal : kDisable;
    }

    // A paused word may lack the printing bit, and then Stop and Pause go off here; the paused
    // block below must follow to switch them on again when rest is 0.
    if (!(s & kPrinting)) {
        bar.enabled[Print] = rest == 0;
        bar.enabled[Stop] = false;
        bar.enabled[Pause] = false;
        bar.pauseIcon = kDisable;
    }
    if (out.paused) {
        bar.enabled[Print] = false;
        bar.enabled[Stop] = rest == 0;
        bar.enabled[Pause] = rest == 0;
        if (rest != 0)
            bar.pauseIcon = kDisable;
    }

    // The position callback is tested for presence and called only after the cheap conditions
    // hold, so a busy word or OnePass costs no device read.
    if (s == 0 && in.printMode != kOnePass && in.xInStationRange) {
        if (!in.xInStationRange()) {
            // Away from the station only moves, X/Y homing and measuring.
            setDeviceButtonsEnabled(bar, false);
            for (Button b : {MoveLeft, MoveRight, Feed, Back, XReset, YReset, Altimetry})
                bar.enabled[b] = true;
        } else if (in.zMotorMode >= 4 && in.zMotorMode <= 6) {
            bar.enabled[Altimetry] = false;
        }
    }

    if (s & kHomingOrCleaning) {
        setDeviceButtonsEnabled(bar, false);
        // Compares the whole word, not a bit: 0x800 alone leaves XReset enabled, but 0x808 leaves
        // only SaveConfig.
        if (s == 0x800)
            bar.enabled[XReset] = true;
        else if (s == 0x1000)
            bar.enabled[YReset] = true;
        else if (s == 0x2000)
            bar.enabled[ZReset] = true;
    }

    // Locks add up. For 0x60 the first leaves MoveLeft and switches MoveRight off, then the second
    // switches MoveLeft off, so neither remains.
    for (const MotionLock &lock : kMotionLocks)
        if (s & lock.bit)
            lockToolbarExcept(bar, lock.button);
    if (s & kCutOrLocate)
        setDeviceButtonsEnabled(bar, false);
    if (s & kZDown)
        lockToolbarExcept(bar, MoveDown);

    if (s & kAltimetry) {
        lockToolbarExcept(bar, Altimetry);
        out.altimetryRunning = true;
    } else if (s & kFlashing) {
        // Has to come after the homing and cleaning rule, which includes the flashing bit and has
        // just switched Flash off.
        bar.enabled[Flash] = true;
        bar.flashIcon = kActive;
    }

    // Uses the flag from before this word, so the end is reported once: 0x4000 sets the flag, and
    // the next word without that bit clears it and sets altimetryEnded.
    if (altimetryRunning && !(s & kAltimetry)) {
        out.altimetryRunning = false;
        out.altimetryEnded = true;
    }

    // Placed last so that none of the rules above can enable these three again while the worker is
    // busy.
    if (in.stopWorkerBusy) {
        bar.enabled[Print] = false;
        bar.enabled[Stop] = false;
        bar.enabled[Pause] = false;
        bar.pauseIcon = kDisable;
    }
    return out;
}
