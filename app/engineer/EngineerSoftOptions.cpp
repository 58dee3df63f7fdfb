/*
 * Carries the software options between the two settings stores and a plain set of control values.
 * Reading turns stored flags and numbers into combo box indexes and texts, and writing turns them
 * back. Call check before save, since save applies no range of its own to the three number
 * entries. No option value is cached here, so load and save both consult the stores afresh.
 */
#include "EngineerSoftOptions.h"

#include "EngineerEntries.h"
#include "IAppCenterConfig.h"
#include "IAppUiConfig.h"
#include "XLogger.h"

#include <cmath>

namespace {

constexpr auto &kArea = EngineerArea::kSoft;

// An entry check() accepted, as the whole number it was accepted as.
int wholeOf(const QString &text)
{
    // A parsed 99.5 is stored as 100, as lround takes halves away from zero. Text without a value
    // gives 0, which lies outside all three accepted ranges, so check has to come first.
    return static_cast<int>(std::lround(EngineerEntries::parse(text).value_or(0)));
}

} // namespace

EngineerSoftOptions::EngineerSoftOptions(IAppUiConfig &ui, IAppCenterConfig &center, AutoStartEntry autoStart,
                                         QString programPath)
    : m_ui(ui)
    , m_center(center)
    , m_autoStart(std::move(autoStart))
    , m_programPath(std::move(programPath))
{
}

// Undoes loadModeOf, which stores the index plus one: 0 as 1, 1 as 2 and 2 as 3. A stored 3 takes
// the out-of-range branch and comes back as 2, as does a negative or larger number. A stored 0 is
// shown as index 0, like 1.
int EngineerSoftOptions::loadModeIndex(int stored)
{
    if (stored < 0 || stored > 2)
        return 2;
    return stored == 2 ? 1 : 0;
}

EngineerSoftOptions::Values EngineerSoftOptions::load() const
{
    Values v;
    // Shown as on only when the setting and the autostart entry for this program agree, so an
    // entry removed outside the program shows as off.
    v.autoRun = m_ui.autoRun() && m_autoStart.isSet(m_programPath) ? 1 : 0;
    v.ripLayout = m_ui.canvasRIPLayoutShow() ? 1 : 0;
    v.configShow = m_ui.showConfigSet() ? 1 : 0;
    v.remind = m_ui.remind() ? 1 : 0;
    v.rememberTasks = m_ui.rememberPrintQueue() ? 1 : 0;
    v.clientShow = m_ui.webSocketClientShow() ? 1 : 0;
    v.clientEnable = m_ui.webSocketClientEnable() ? 1 : 0;
    v.clientUrl = m_ui.webSocketClientUrl();
    v.serverShow = m_ui.webSocketServerShow() ? 1 : 0;
    v.serverEnable = m_ui.webSocketServerEnable() ? 1 : 0;
    v.serverPort = QString::number(m_ui.webSocketServerPort());
    v.loadConfigMode = loadModeIndex(m_center.loadConfigSel());
    v.cleanDialog = m_ui.showCleanDialog() ? 1 : 0;
    v.printWallIcon = m_ui.specialMode();
    v.heartbeat = QString::number(m_ui.webSocketServerHeartbeat());
    v.logMode = m_ui.printLogMode();
    v.previewSize = QString::number(m_ui.bmpItemWidth());
    v.font = m_ui.font();
    return v;
}

bool EngineerSoftOptions::check(const Values &values, EngineerEntries &entries) const
{
    // The list may already hold refusals from other checks, so only growth counts: two before and
    // two after give true. There is no early return, so one pass covers all three numbers.
    const int before = entries.count();
    const auto round = EngineerEntries::Whole::Round;
    entries.whole(values.previewSize, kArea, "Preview Size:", kPreviewMin, kPreviewMax, round, values.previewField);
    entries.whole(values.heartbeat, kArea, "Heartbeat:", kHeartbeatMin, kHeartbeatMax, round, values.heartbeatField);
    entries.whole(values.serverPort, kArea, "Server port:", kPortMin, kPortMax, round, values.serverPortField);
    return entries.count() == before;
}

EngineerSoftOptions::Saved EngineerSoftOptions::save(const Values &values) const
{
    const bool on = values.autoRun == 1;
    // Compared apart from the setting, so a lost entry is written again even when the stored
    // choice is already on. A failed write is only logged and leaves the returned flags unchanged.
    const bool isSet = m_autoStart.isSet(m_programPath);
    using UI = IAppUiConfig;
    bool ok = keepUiSetting(m_ui, &UI::autoRun, &UI::setAutoRun, on);
    if (on != isSet && !m_autoStart.write(on, m_programPath))
        XLOG_ERROR(QStringLiteral("Cannot write the autostart entry ") + m_autoStart.filePath());

    // The store call stands to the left of "&& ok", so one failure does not keep the later options
    // from being stored.
    ok = keepUiSetting(m_ui, &UI::remind, &UI::setRemind, values.remind == 1) && ok;
    ok = keepUiSetting(m_ui, &UI::rememberPrintQueue, &UI::setRememberPrintQueue, values.rememberTasks == 1) && ok;
    ok = keepUiSetting(m_ui, &UI::printLogMode, &UI::setPrintLogMode, values.logMode) && ok;
    Saved saved;
    const int loadConfigSel = loadModeOf(values);
    // An unchanged mode counts as stored without a write.
    saved.loadMode = m_center.loadConfigSel() == loadConfigSel || m_center.setLoadConfigSel(loadConfigSel);
    ok = keepUiSetting(m_ui, &UI::showCleanDialog, &UI::setShowCleanDialog, values.cleanDialog > 0) && ok;
    ok = keepUiSetting(m_ui, &UI::specialMode, &UI::setSpecialMode, values.printWallIcon) && ok;
    ok = keepUiSetting(m_ui, &UI::bmpItemWidth, &UI::setBmpItemWidth, wholeOf(values.previewSize)) && ok;
    ok = keepUiSetting(m_ui, &UI::webSocketClientShow, &UI::setWebSocketClientShow, values.clientShow > 0) && ok;
    ok = keepUiSetting(m_ui, &UI::webSocketClientEnable, &UI::setWebSocketClientEnable, values.clientEnable > 0) && ok;
    ok = keepUiSetting(m_ui, &UI::webSocketClientUrl, &UI::setWebSocketClientUrl, values.clientUrl) && ok;
    ok = keepUiSetting(m_ui, &UI::webSocketServerShow, &UI::setWebSocketServerShow, values.serverShow > 0) && ok;
    ok = keepUiSetting(m_ui, &UI::webSocketServerEnable, &UI::setWebSocketServerEnable, values.serverEnable > 0) && ok;
    ok = keepUiSetting(m_ui, &UI::webSocketServerPort, &UI::setWebSocketServerPort, wholeOf(values.serverPort)) && ok;
    ok = keepUiSetting(m_ui, &UI::webSocketServerHeartbeat, &UI::setWebSocketServerHeartbeat, wholeOf(values.heartbeat))
         && ok;
    if (!values.font.isEmpty())
        ok = keepUiSetting(m_ui, &UI::font, &UI::setFont, values.font) && ok;
    ok = keepUiSetting(m_ui, &UI::showConfigSet, &UI::setShowConfigSet, values.configShow > 0) && ok;
    ok = keepUiSetting(m_ui, &UI::canvasRIPLayoutShow, &UI::setCanvasRIPLayoutShow, values.ripLayout > 0) && ok;
    saved.options = ok;
    return saved;
}
