#pragma once
#include <QString>

#include <array>
#include <functional>

// The device tool bar as the function-status word would have it: which
// buttons are enabled, the pictures of the flash and pause buttons and the
// pause button's caption. The window reads its buttons into a Toolbar, lets
// the mapper change it and writes it back, so that the rules run without a
// window.
class StatusButtonMapper
{
public:
    enum Button {
        Print, Stop, Pause, Adjust, Altimetry, Clean, Flash,
        MoveLeft, MoveRight, Feed, Back, MoveUp, MoveDown,
        XReset, YReset, ZReset, Load, Save, SaveConfig,
        ButtonCount
    };
    // The button's object name in the form.
    static const char *objectName(Button button);

    struct Toolbar
    {
        std::array<bool, ButtonCount> enabled{};
        QString flashIcon; // "IconState" of tbtn_flash
        QString pauseIcon; // "IconState" of tbtn_pause
        // English source of the pause caption (label_19); null: unchanged.
        const char *pauseCaption = nullptr;

        bool isEnabled(Button b) const { return enabled[b]; }
    };

    struct Inputs
    {
        unsigned printMode = 0;   // nPrintMode: 3 is OnePass
        unsigned zMotorMode = 0;  // nZMotorMode of the motor group
        // Asked only when the rule needs it (it reads the carriage position).
        std::function<bool()> xInStationRange;
        bool stopWorkerBusy = false;
    };

    struct Outcome
    {
        bool paused = false;            // bit 21 of the word
        bool altimetryRunning = false;  // the measurement flag after this word
        bool altimetryEnded = false;    // a measurement seen running has ended
    };

    // Every button but the board-configuration save on or off, with the
    // flash and pause pictures.
    static void setDeviceButtonsEnabled(Toolbar &bar, bool on);
    // Every button but exempt off (exempt is left as it is); the save of the
    // configuration stays on.
    static void lockToolbarExcept(Toolbar &bar, Button exempt);
    // Applies one status word. altimetryRunning: the flag before this word.
    static Outcome apply(Toolbar &bar, unsigned status, const Inputs &inputs, bool altimetryRunning);

    static constexpr unsigned kPrintFamily = 0x380000;
    static constexpr unsigned kPrinting = 0x80000;
    static constexpr unsigned kPaused = 0x200000;
};
