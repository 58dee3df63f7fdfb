/*
 * Derives from the configuration record what the operator's pages should show, and builds the
 * choices for adding ink. The functions keep no state and touch no widget: the caller passes in
 * the record or a head count and applies the result itself. Head counts are bounded before they
 * drive a loop, as the record's arrays are fixed in size.
 */
#include "SettingsVisibility.h"

#include "RecordText.h"

#include <QString>

#include <algorithm>

namespace {

constexpr int kWhite = 8, kOil = 9, kSpot = 10;
constexpr int kCodes = 15;
// The watched ink channels the record can name.
constexpr unsigned kMaxWatchedChannels = 8;

SettingsVisibility::Tri tri(uint32_t v)
{
    return v == 0 ? SettingsVisibility::Hide : v == 1 ? SettingsVisibility::Show : SettingsVisibility::Keep;
}

} // namespace

int SettingsVisibility::headCount(const TL_PRINTER_CONFIG &cfg)
{
    return std::clamp(cfg.stHeadConfig.nHeadCount, 0, kMaxHeads);
}

SettingsVisibility::View SettingsVisibility::compute(const TL_PRINTER_CONFIG &cfg, int loadConfigSel)
{
    View v;
    const TL_UI_CONFIG &ui = cfg.stUiConfig;
    const TL_CUT_INK_CONFIG &ink = cfg.stCommonConfig.stCutInkConfig;
    v.heads = headCount(cfg);
    v.mainTopRip = ui.nMtRipShowMode != 0;
    v.cleanIntervalInSeconds = cfg.stCleanPara.stPrintCleanConfig.nTimeMode == 0;
    v.cuttingKnife = ui.nCutShowMode != 0;

    bool lineOf[kCodes] = {};
    for (int h = 0; h < v.heads; ++h)
        for (int l = 0; l < 8; ++l) {
            // Codes outside 0 to 14 are skipped so they cannot index past lineOf; one line of one
            // counted head is enough to mark a colour as fitted.
            const int code = cfg.stHeadConfig.nColorPerHeadLine[h][l];
            if (code >= 0 && code < kCodes)
                lineOf[code] = true;
        }
    for (int c = 0; c < kCodes; ++c)
        v.channelPanels[c] = ink.bEn && lineOf[c];

    for (int k = 0; k < 4; ++k)
        v.inkChecked[k] = ink.nChlIsOpen[k] != 0;
    const int special[3] = {kWhite, kOil, kSpot};
    // Slot 0 is the colour ink box, which appears as soon as one special ink is fitted: code 9
    // alone sets inkShown[2] and inkShown[0].
    for (int k = 0; k < 3; ++k)
        if (lineOf[special[k]]) {
            v.inkShown[k + 1] = true;
            v.inkShown[0] = true;
        }
    v.inkRow = v.inkShown[0];

    v.yControls = ui.nYMarginShowMode != 0;
    v.zControls = ui.nZMarginShowMode != 0;
    v.stationLayout = ui.nXMarginShowMode == 2 && ui.nYMarginShowMode == 2;
    // The station layout replaces the plain margin field, so mode 2 on both axes hides it although
    // the Y mode is not 0.
    v.yMarginField = !v.stationLayout && ui.nYMarginShowMode != 0;
    v.yMarginChecked = cfg.stCommonConfig.stMarginConfig.nYMarginEn;
    v.zJog = tri(ui.nZMotorMode);
    v.qrGroup = ui.nQrCodeShowMode != 0;
    v.arrayPrintShown = ui.nArrayPrintShowMode != 0;
    v.arrayPrintChecked = cfg.stCommonConfig.nArrayPrintMode == 1;

    v.inkBar = ui.nInkCheckShowMode != 0;
    if (v.inkBar) {
        for (int c = 0; c < 4; ++c)
            v.inkLabels[c] = true;
        v.inkLabelRS = true;
        // The mode doubles as the number of watched channels. The first four labels are on in any
        // case, so a mode of 6 reads only the colour entries 4 and 5, and 4 or less reads none.
        const unsigned watched = std::min(ui.nInkCheckShowMode, kMaxWatchedChannels);
        for (unsigned i = 4; i < watched; ++i) {
            const uint32_t code = ui.nInkCheckColor[i];
            if (code >= 4 && code < kCodes)
                v.inkLabels[code] = true;
        }
    }
    v.altimetry = tri(ui.nMeasureHeight);
    v.specialPrint = ui.nWhiteInkShowMode != 0;
    v.boardLoad = loadConfigSel != 3;
    v.usbBoard = RecordText::read(cfg.stBoardBaseCfg.BoardIp[0]) == QLatin1String("0.0.0.0");
    return v;
}

QVector<SettingsVisibility::AddInkEntry> SettingsVisibility::addInkEntries(int heads)
{
    QVector<AddInkEntry> entries;
    const int listed = std::min(std::max(heads, 0), kMaxListedHeads);
    for (int k = 1; k <= listed; ++k)
        entries.append({k, k - 1, false});
    // Three heads give the data values 0, 1, 2 and then 4 for all heads; twelve heads list eight
    // and then 9; zero or fewer leave only the all-heads entry with 1.
    entries.append({0, std::min(std::max(heads, 0) + 1, kMaxListedHeads + 1), true});
    return entries;
}

int SettingsVisibility::addInkChannel(int heads, int index, bool allHeads)
{
    // With three heads, index 1 asks for channel 2 and all heads for channel 35.
    return allHeads ? heads + 32 : index + 1;
}

QVector<int> SettingsVisibility::pcieAdapters(const std::vector<MacAdapterInfo> &adapters)
{
    QVector<int> found;
    // The results are positions in the caller's list, so they hold only while that list keeps its
    // order.
    for (std::size_t i = 0; i < adapters.size(); ++i)
        if (RecordText::read(adapters[i].szDescription).contains(QLatin1String("PCIe"), Qt::CaseInsensitive))
            found << int(i);
    return found;
}
