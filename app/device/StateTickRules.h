#pragma once
#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

// The rules of the once-a-second state tick, without the window: what the
// status line says for a function-status word and which boxes it opens,
// updates or closes; which ink channels blink; whether the detect-port input
// is set; the head temperature text. The window reads the device, hands the
// values in and shows what comes out.
class StateTickRules
{
public:
    using Translate = std::function<QString(const QString &english)>;

    // Message box modes of the cleaning and add-ink boxes.
    static constexpr int kCleanBoxMode = 21;
    static constexpr int kAddInkBoxMode = 22;
    // Adding ink is stopped after this many seconds.
    static constexpr qint64 kAddInkLimitSeconds = 30;
    // LED error numbers the board reports; larger ones are logged as misreadings.
    static constexpr unsigned kMaxLedErrorNo = 999;
    // Sub-states of a cleaning (status id 20).
    static constexpr int kMaxCleanSubState = 4;

    enum BoxAction { NoBox, ShowBox, UpdateBox };

    struct StatusInputs
    {
        unsigned status = 0;
        int jogState = 0;
        bool printButtonEnabled = true;
        bool stopButtonEnabled = true;
        bool carriageInStation = false;
        bool flashOn = false;
        bool showCleanDialog = false;
        bool cleanBoxSeen = false;
        bool addInkBoxSeen = false;
        // Asked only when the rule needs them (they read the device).
        std::function<bool(unsigned *led)> ledErrorNo;    // false: not read
        std::function<bool(int *subState)> cleanSubState; // false: not read
        qint64 addInkSeconds = 0;
        bool boxOpen = false;
        int openBoxMode = 0;
    };

    struct StatusOutcome
    {
        // The status line; null when it is to keep its text.
        QString text;
        bool keepText = false;
        bool forceRefresh = false;      // 0x10000000 into the last applied word
        bool resetJog = false;
        bool printingAction = false;    // the device prints (not winding up)
        bool lockAltimetry = false;     // tool bar locked onto the measuring button
        bool cleanBoxSeen = false;
        BoxAction cleanBox = NoBox;
        QString cleanText;
        bool closeCleanBox = false;
        bool addInkBoxSeen = false;
        BoxAction addInkBox = NoBox;
        QString addInkText;
        bool stopAddInk = false;        // the add-ink run reached its limit
        bool closeAddInkBox = false;
        // Board values out of their range (shown all the same), for the log.
        QString ledRejected;
        QString cleanRejected;
    };

    // Row by row, the last matching row's text wins.
    static StatusOutcome statusLine(const StatusInputs &in, const Translate &tr);

    // How a box of mode is handled while another box may be open: the own
    // box is updated, no box is opened, any other box is left alone.
    static BoxAction boxFor(int mode, bool boxOpen, int openMode);

    // Colour codes of the watched channels whose ink is lacking, channel order.
    static QVector<int> lackingInkCodes(unsigned showMode, const uint32_t colors[8], unsigned short level);
    // The detect-port input: bit k of the 13 input bytes (byte 11 maps to no
    // bit); inputs 16 and above never trigger.
    static bool detectPortTriggered(const unsigned char *inputs, int count, int input);

    // "G01:35.2℃" for head index 0; "- ℃" when the reading failed.
    static QString temperatureText(int headIndex, bool ok, double celsius);

    // The "Initializing <LED>" text of the device check.
    static QString initializingText(unsigned led, const Translate &tr);
    // The log line of an LED number no board gives; empty for a good one.
    static QString ledRejected(unsigned led);

    // A condition read every tick is logged once when it starts and once
    // when it ends: the change from what *present held, which takes now.
    enum Change { Unchanged, Started, Ended };
    static Change track(bool *present, bool now);
};
