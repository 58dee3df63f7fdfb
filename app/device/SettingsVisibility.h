#pragma once
#include "MacAdapterInfo.h"
#include "TrelvoPrinter.h"

#include <QVector>

#include <array>
#include <vector>

// Which optional controls of the operator's pages a machine shows, from the
// configuration record and the board-load setting: the rules of the settings
// refresh, without the window. Each flag names the widgets it drives.
class SettingsVisibility
{
public:
    // A widget that a value may show, hide or leave as it is.
    enum Tri { Hide, Show, Keep };

    struct View
    {
        int heads = 0;                            // nHeadCount bounded to the record's 32
        std::array<bool, 15> channelPanels{};     // widget_K .. widget_B enabled
        bool cuttingKnife = false;                // groupBox_cuttingKnifeSet
        bool cleanIntervalInSeconds = false;      // label_29 "s"
        std::array<bool, 4> inkChecked{};         // checkBox_colorInk, _whiteInk, _oilInk, _spotInk
        std::array<bool, 4> inkShown{};
        bool inkRow = false;                      // widget_13
        bool yControls = true;                    // the six Y position controls (only ever hidden)
        bool zControls = true;                    // the six Z position controls (only ever hidden)
        bool stationLayout = false;               // widget_21 and groupBox_MarginEnable, not widget_3 / widget_5
        bool yMarginField = true;                 // widget_5 (after the station rule)
        bool yMarginChecked = false;              // checkBox_GYMargin
        Tri zJog = Keep;                          // tbtn_moveUp, tbtn_moveDown
        bool qrGroup = false;                     // groupBox_QR
        bool arrayPrintShown = false;             // checkBox_arrayPrint
        bool arrayPrintChecked = false;
        bool inkBar = false;                      // widget_lack
        std::array<bool, 15> inkLabels{};         // label_K .. label_B
        bool inkLabelRS = false;                  // label_RS
        Tri altimetry = Keep;                     // tbtn_Altimetry
        bool specialPrint = false;                // groupBox_SpecialPrint
        bool boardLoad = false;                   // tbtn_load (tbtn_Save is always hidden)
        bool mainTopRip = false;                  // btn_maintopRip
        bool usbBoard = true;                     // widget_49 hidden
    };

    static View compute(const TL_PRINTER_CONFIG &cfg, int loadConfigSel);

    // Add-ink choices: "Head k" (data k - 1) for the first eight heads, then
    // "All Head" (data min(n + 1, 9)), which is marked as all heads.
    struct AddInkEntry
    {
        int head = 0;      // 1-based head number; 0 for "All Head"
        int data = 0;
        bool allHeads = false;
    };
    static QVector<AddInkEntry> addInkEntries(int heads);
    // The item role of the add-ink list that marks "All Head" (Qt::UserRole + 1).
    static constexpr int kAllHeadsRole = 0x0101;
    // The channel asked for when adding ink: 1..n for one head, n + 32 for all.
    static int addInkChannel(int heads, int index, bool allHeads);

    // Indexes of the adapters whose description names a PCIe card, in list order.
    static QVector<int> pcieAdapters(const std::vector<MacAdapterInfo> &adapters);

    // The record's head count, bounded to its 32 heads.
    static int headCount(const TL_PRINTER_CONFIG &cfg);
    static constexpr int kMaxHeads = 32;
    static constexpr int kMaxListedHeads = 8;
};
