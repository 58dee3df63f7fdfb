// The engineer page's network group: a checked static IPv4 address or DHCP
// for the PC's adapter on the board's subnet, applied off the GUI thread; a
// failure is shown to the operator. The cards are read again whenever one is
// picked and after each change, and each is known by its name: another
// program, a lease or a replugged card may have changed the list meanwhile.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "AdapterReset.h"
#include "NetworkAddressForm.h"
#include "RecordText.h"
#include "SettingsVisibility.h"
#include "TLDialog.h"
#include "XLogger.h"

#include <QFutureWatcher>
#include <QStringList>
#include <QtConcurrent>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The PC's adapters as the system holds them now.
std::vector<MacAdapterInfo> adaptersNow(const std::function<std::vector<MacAdapterInfo>()> &source)
{
    // A source that is set replaces the system's list entirely; an empty function falls through to
    // the system calls.
    if (source)
        return source();
    std::vector<MacAdapterInfo> adapters;
    MacInit();
    const int64_t count = MacGetCount();
    for (int64_t i = 0; i < count; ++i) {
        MacAdapterInfo info;
        std::memset(&info, 0, sizeof info);
        // An adapter that cannot be read is left out, so a position in this vector need not be the
        // system's index. Callers find a card again by its name.
        if (MacGetInfo(uint32_t(i), &info))
            adapters.push_back(info);
    }
    return adapters;
}

// The adapter of that name; null when there is none.
const MacAdapterInfo *adapterNamed(const std::vector<MacAdapterInfo> &adapters, const QString &name)
{
    // An empty name matches nothing, not even an adapter whose own name is empty. The pointer
    // leads into the caller's vector and is good only while that vector lives unchanged.
    for (const MacAdapterInfo &a : adapters)
        if (!name.isEmpty() && RecordText::read(a.szAdapterName) == name)
            return &a;
    return nullptr;
}

// The main table goes without mention; any other is added to the route's words. Both strings go to
// one arg call, so a percent sign inside the route's text is not taken for a place marker.
QString inTable(const QString &route, const std::string &table, const MainWindowTexts::Translate &tr)
{
    return table == "main" ? route : tr("%1 in table %2").arg(route, QString::fromStdString(table));
}

// "a, b and c" in the operator's language.
QString listText(const QStringList &texts, const MainWindowTexts::Translate &tr)
{
    // Built from the left: with three texts it is "a", then "a, b", then "a, b and c". An empty
    // list gives an empty string, a single text stands alone.
    QString text;
    for (int i = 0; i < texts.size(); ++i)
        text = i == 0                    ? texts[i]
               : i + 1 == texts.size() ? tr("%1 and %2").arg(text, texts[i])
                                         : tr("%1, %2").arg(text, texts[i]);
    return text;
}

// Words one address or route. An address is given as it stands; a route gets its kind, then its
// table unless that is main, then its adapters.
QString settingText(const AdapterSetting &s, const MainWindowTexts::Translate &tr)
{
    if (!s.isRoute())
        return QString::fromStdString(s.address);
    const QString gateway = QString::fromStdString(s.gateway);
    const QString destination = QString::fromStdString(s.destination);
    const QString type = QString::fromStdString(s.type);
    QString text;
    // The order of the cases matters: a multipath route is named as such before its type is looked
    // at, and a typed route before its gateway, so the later cases handle only plain routes.
    if (s.multipath)
        text = s.destination == "default" ? tr("the multipath default route")
                                          : tr("the multipath route to %1").arg(destination);
    else if (!s.type.empty())
        text = s.destination == "default" ? tr("the %1 default route (metric %2)").arg(type).arg(s.metric)
                                          : tr("the %1 route to %2 (metric %3)").arg(type, destination).arg(s.metric);
    else if (!s.addressRouteType().empty())
        text = tr("the %1 route to %2").arg(QString::fromStdString(s.addressRouteType()), destination);
    else if (s.destination == "default")
        text = s.gateway.empty() ? tr("the default route on the link (metric %1)").arg(s.metric)
                                 : tr("the default route via %1 (metric %2)").arg(gateway).arg(s.metric);
    else
        text = s.gateway.empty() ? tr("the route to %1 on the link (metric %2)").arg(destination).arg(s.metric)
                                 : tr("the route to %1 via %2 (metric %3)").arg(destination, gateway).arg(s.metric);
    // The table's name is preferred and its other value used when it has none. That choice comes
    // before the comparison with "main" in inTable.
    text = inTable(text, s.tableName.empty() ? s.table : s.tableName, tr);
    QStringList devices;
    for (const std::string &device : s.devices())
        devices << QString::fromStdString(device);
    // A route may name several adapters, one or none. With one, the text reads like "the route to
    // X via Y (metric 100) of adapter Z"; with none, nothing is added.
    if (devices.size() > 1)
        return tr("%1 of adapters %2").arg(text, listText(devices, tr));
    return devices.isEmpty() ? text : tr("%1 of adapter %2").arg(text, devices.front());
}

QString settingsText(const std::vector<AdapterSetting> &settings, const MainWindowTexts::Translate &tr)
{
    QStringList texts;
    for (const AdapterSetting &s : settings)
        texts << settingText(s, tr);
    return listText(texts, tr);
}

// How the operator is told of each thing a failure could not give back: %1
// is the address or the route as worded above, %2 the detail.
struct UnrestorableWording
{
    UnrestorableSetting::What what;
    // Decides what %1 becomes: the full route wording from settingText when true, the bare address
    // when false.
    bool route;
    // Only marked for translation here; unrestorableText passes it to the translator when the
    // message is built, so the operator's present language applies.
    const char *english;
};
// MultipathRoute has no row, because unrestorableText words it before it searches this table. A
// kind without a row falls back to the setting's own text.
const UnrestorableWording kUnrestorableWordings[] = {
    {UnrestorableSetting::What::PeerAddress, false,
     QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "the peer address %1 peer %2")},
    {UnrestorableSetting::What::AnycastAddress, false,
     QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "the address %1 with the anycast address %2")},
    {UnrestorableSetting::What::AddressFlag, false,
     QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "the address %1 with the flag %2")},
    {UnrestorableSetting::What::AddressKey, false,
     QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "the address %1 with the setting %2")},
    {UnrestorableSetting::What::RouteType, true, QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "%1 of type %2")},
    {UnrestorableSetting::What::RouteFlag, true, QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "%1 with the flag %2")},
    {UnrestorableSetting::What::RouteKey, true, QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "%1 with the setting %2")},
    {UnrestorableSetting::What::LockedMetric, true,
     QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "%1 with its metric %2 locked")},
    {UnrestorableSetting::What::UnlockedMetric, true,
     QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "%1 with its metric %2 unlocked")},
};

QString unrestorableText(const UnrestorableSetting &u, const MainWindowTexts::Translate &tr)
{
    if (u.what == UnrestorableSetting::What::MultipathRoute) {
        // settingText chooses the multipath wording by this flag, so it is set on a copy and the
        // failure's record stays untouched.
        AdapterSetting multipath = u.setting;
        multipath.multipath = true;
        return settingText(multipath, tr);
    }
    for (const UnrestorableWording &w : kUnrestorableWordings)
        if (w.what == u.what)
            return tr(QString::fromLatin1(w.english))
                .arg(w.route ? settingText(u.setting, tr) : QString::fromStdString(u.setting.address),
                     QString::fromStdString(u.detail));
    // Reached only by a kind that has no row above: the operator then reads the untranslated text
    // rather than nothing.
    return QString::fromStdString(u.text());
}

QString unrestorableList(const std::vector<UnrestorableSetting> &settings, const MainWindowTexts::Translate &tr)
{
    QStringList texts;
    for (const UnrestorableSetting &u : settings)
        texts << unrestorableText(u, tr);
    return listText(texts, tr);
}

// Why the change failed, in the operator's language.
QString failureReason(const AdapterFailure &f, const MainWindowTexts::Translate &tr)
{
    using Kind = AdapterFailure::Kind;
    // What value holds depends on the kind: the address, mask or gateway refused, or the adapter's
    // name. For AddressHeld it is the adapter, and the address comes from f.address.
    const QString value = QString::fromStdString(f.value);
    const QString program = QString::fromStdString(f.program);
    // There is no default case. A kind that does not return inside the switch ends at the
    // failure's own untranslated text at the bottom.
    switch (f.kind) {
    case Kind::AdapterName:
        return tr("the adapter name is not acceptable");
    case Kind::AdapterList:
        return tr("the adapters cannot be listed");
    case Kind::UnknownAdapter:
        return tr("adapter %1 is no longer there; nothing was changed").arg(value);
    case Kind::Address:
        return tr("the IP address %1 is not acceptable").arg(value);
    case Kind::Mask:
        return tr("the subnet mask %1 is not acceptable").arg(value);
    case Kind::Gateway:
        return tr("the gateway %1 is not acceptable").arg(value);
    case Kind::GatewayOutsideSubnet:
        return tr("gateway %1 is outside the subnet %2 of IP address %3")
            .arg(value, QString::fromStdString(f.subnet), QString::fromStdString(f.address));
    case Kind::GatewayIsAddress:
        return tr("gateway %1 is the IP address itself").arg(value);
    case Kind::GatewayIsNetwork:
        return tr("gateway %1 is the network address of the subnet %2").arg(value, QString::fromStdString(f.subnet));
    case Kind::GatewayIsBroadcast:
        return tr("gateway %1 is the broadcast address of the subnet %2").arg(value, QString::fromStdString(f.subnet));
    case Kind::AddressHeld:
        return tr("the IP address %1 is already held by adapter %2").arg(QString::fromStdString(f.address), value);
    case Kind::NoDhcpClient:
        return tr("the DHCP client \"%1\" is not installed").arg(program);
    case Kind::SettingsUnread:
        return tr("the present settings of adapter %1 cannot be read").arg(value);
    case Kind::Unrestorable:
        return tr("adapter %1 holds %2, which a failed change could not give back: the change is refused")
            .arg(value, unrestorableList(f.unrestorable, tr));
    case Kind::CommandFailed: {
        // A negative exit code means that the program did not finish. Codes from 0 up are shown as
        // they are, so 2 gives "exited with 2".
        const QString step = f.exitCode < 0 ? tr("%1 did not finish").arg(program)
                                            : tr("%1 exited with %2").arg(program).arg(f.exitCode);
        QString why = step;
        // Done returns at once with the list of what was put back. The other outcomes go on to the
        // lists below, where settings left in a wrong state are named.
        switch (f.restore) {
        case AdapterFailure::Restore::Done:
            return tr("%1; the adapter's previous settings were put back: %2").arg(step, settingsText(f.putBack, tr));
        case AdapterFailure::Restore::Failed:
            why = tr("%1; the adapter could not be set back to its previous settings").arg(step);
            break;
        case AdapterFailure::Restore::Unchecked:
            why = tr("%1; the adapter could not be read again to check that its previous settings are back").arg(step);
            break;
        case AdapterFailure::Restore::None:
            break;
        }
        // Each list is added on its own and an empty one adds nothing. With Restore::None and
        // three empty lists, only the failed step is told.
        if (!f.notPutBack.empty())
            why += tr("; not put back: %1").arg(settingsText(f.notPutBack, tr));
        if (!f.notTakenAway.empty())
            why += tr("; not taken away: %1").arg(settingsText(f.notTakenAway, tr));
        if (!f.misplaced.empty())
            why += tr("; back, but in another order among other adapters' routes to the same destination and metric: "
                      "%1")
                       .arg(settingsText(f.misplaced, tr));
        return why;
    }
    case Kind::None:
        break;
    }
    return QString::fromStdString(f.text);
}

// Shows the translated reason; the callers log f.text, the same failure in its untranslated form.
void showFailure(const AdapterFailure &f, const MainWindowTexts::Translate &tr)
{
    TLDialog::showMessage(tr("warning"), tr("Set IP failed!") + QStringLiteral("\n") + failureReason(f, tr), tr("Yes"),
                          false, QString(), false, 0);
}

} // namespace

// Rebuilds the list of cards and the fields from the system's present state. With keepTyped, what
// the operator has edited survives, provided the same card is still the one chosen.
void TrelvoPrinterClassic::refreshNetworkPanel(bool keepTyped)
{
    // Filled whole before the fields show the card chosen, which stays
    // chosen while it is there.
    const QString chosen = ui->comboBox_19->currentData().toString();
    // Clearing and filling the box changes its current index several times. Unblocked, the signal
    // could bring in a slot that reads a half-filled list. The block lasts to the end of the
    // method.
    const QSignalBlocker block(ui->comboBox_19);
    ui->comboBox_19->clear();
    const std::vector<MacAdapterInfo> adapters = adaptersNow(m_adapterSource);
    // These are positions in adapters, valid for this one reading. The box keeps the adapter's
    // name as its data instead, since a later reading may order the cards differently.
    const QVector<int> cards = SettingsVisibility::pcieAdapters(adapters);
    for (int i : cards)
        ui->comboBox_19->addItem(RecordText::read(adapters[std::size_t(i)].szDescription),
                                 RecordText::read(adapters[std::size_t(i)].szAdapterName));
    // findData gives -1 when the earlier card is gone, and max turns that into 0, the first card.
    if (!cards.isEmpty())
        ui->comboBox_19->setCurrentIndex(std::max(0, ui->comboBox_19->findData(chosen)));
    // With no cards the box has no data, the name is empty and the lookup gives null, so the
    // fields are shown with their defaults.
    const MacAdapterInfo *card = adapterNamed(adapters, ui->comboBox_19->currentData().toString());
    const NetworkAddressForm::Fields fields = card ? NetworkAddressForm::shown(*card) : NetworkAddressForm::Fields();
    // A refill of the page keeps what the operator typed for the same card
    // and has not "Set" yet; each field on its own.
    const bool sameCard = keepTyped && ui->comboBox_19->currentData().toString() == chosen;
    const std::pair<QLineEdit *, QString> edits[] = {
        {ui->lineEdit_50, fields.address}, {ui->lineEdit_51, fields.mask}, {ui->lineEdit_52, fields.gateway}};
    // isModified is true only for the operator's own edits. setText resets it, so a field filled
    // here counts as untouched at the next refill.
    for (const auto &[edit, text] : edits)
        if (!sameCard || !edit->isModified())
            edit->setText(text);
    // A check box has no modified mark, so m_networkDhcpTyped does that duty. It is cleared after
    // setChecked, so that it ends false even if a slot on the change has set it.
    if (!sameCard || !m_networkDhcpTyped) {
        ui->checkBox_11->setChecked(fields.dhcp);
        m_networkDhcpTyped = false;
    }
    ui->pushButton_22->setEnabled(!cards.isEmpty());
}

// The index is not used: refreshNetworkPanel takes the card from the box's current data, its name.
void TrelvoPrinterClassic::onNetworkAdapterChosen(int)
{
    // What the card holds now, not what it held when the panel was filled.
    refreshNetworkPanel();
}

// Finds the card, checks the typed values and hands the change to a worker thread. The outcome is
// logged and shown in the handler of the watcher's finished signal, after this method has long
// returned.
void TrelvoPrinterClassic::onBtnNetworkInfoSetClicked()
{
    // One change at a time. The flag is set below and cleared in the finished handler, both on the
    // window's thread, so it needs no lock.
    if (m_networkChanging)
        return;
    // The card picked, by its name among the adapters as they are now: the
    // list may have lost an adapter before it, or the card may have come
    // back under another index, since the panel was filled.
    const QString name = ui->comboBox_19->currentData().toString();
    const std::vector<MacAdapterInfo> adapters = adaptersNow(m_adapterSource);
    const MacAdapterInfo *card = adapterNamed(adapters, name);
    if (!card) {
        // Built by hand in the form the worker's failures have, so that showFailure can word both.
        AdapterFailure gone;
        gone.refuse(AdapterFailure::Kind::UnknownAdapter, name.toStdString(), "no adapter " + name.toStdString());
        XLOG_ERROR(QStringLiteral("Failed to get network info!"));
        XLOG_ERROR(QString::fromStdString(gone.text));
        // Refreshed before the message, so the panel no longer offers the missing card while the
        // operator reads it.
        refreshNetworkPanel();
        showFailure(gone, translator());
        return;
    }
    // A copy, because card points into the local vector while the worker needs the data after this
    // method has ended. fill then writes the typed values into it.
    MacAdapterInfo info = *card;
    NetworkAddressForm::Fields fields;
    fields.dhcp = ui->checkBox_11->isChecked();
    fields.address = ui->lineEdit_50->text();
    fields.mask = ui->lineEdit_51->text();
    fields.gateway = ui->lineEdit_52->text();
    const NetworkAddressForm::Field bad = NetworkAddressForm::fill(info, fields);
    if (bad != NetworkAddressForm::Field::None) {
        // fill names the one field it refused. After Address and Mask are ruled out it can only be
        // the gateway, whose field then gets the focus with its text selected for retyping.
        QLineEdit *edit = bad == NetworkAddressForm::Field::Address ? ui->lineEdit_50
                          : bad == NetworkAddressForm::Field::Mask  ? ui->lineEdit_51
                                                                    : ui->lineEdit_52;
        XLOG_WARN(QStringLiteral("Network setting refused, not an IPv4 address in %1: \"%2\"")
                      .arg(edit->objectName(), edit->text()));
        showSettingsMessage("warning", "Invalid parameter!");
        edit->setFocus();
        edit->selectAll();
        return;
    }
    // The commands may wait for a DHCP server: they run off the window's
    // thread, the panel off until they have ended, so that the card and
    // the fields stay those of the change.
    if (endUnderWay("Network setting"))
        return;
    ui->widget_49->setEnabled(false);
    // Taken now, because the finished handler refills the fields before it logs the address. Left
    // empty for DHCP, where the address is known only afterwards.
    const QString address = fields.dhcp ? QString() : ui->lineEdit_50->text();
    // Shared by the worker and the finished handler, so it lives until both have let go of it. The
    // worker writes it and the handler reads it only after the worker has ended, so no lock is
    // needed.
    auto outcome = std::make_shared<std::pair<bool, AdapterFailure>>(false, AdapterFailure());
    auto *watcher = new QFutureWatcher<void>(this);
    // Connected before setFuture, so that even a change that ends at once is not missed. With this
    // as the context, the handler runs on the window's thread and is not called once the window is
    // destroyed.
    connect(watcher, &QFutureWatcher<void>::finished, this, [this, watcher, outcome, address, name] {
        // Deleted later, since this code runs inside the watcher's own signal.
        watcher->deleteLater();
        m_networkChanging = false;
        refreshNetworkPanel();
        ui->widget_49->setEnabled(true);
        // Without a static address, the one the card holds now (a lease's).
        const bool shown = ui->comboBox_19->currentData().toString() == name;
        // If the card has vanished, the refreshed panel shows another one. Its address must not be
        // logged as that of this change, so held stays empty then.
        const QString held = !address.isEmpty() ? address : shown ? ui->lineEdit_50->text() : QString();
        if (outcome->first) {
            XLOG_INFO(QStringLiteral("Set IP succeeded!") + held);
            // A change that succeeded may still have lost settings of the card; they go to the log
            // only, one line each.
            for (const AdapterSetting &setting : outcome->second.notKept)
                XLOG_WARN(QStringLiteral("Set IP: not kept with the new address: %1")
                              .arg(QString::fromStdString(setting.text())));
            return;
        }
        XLOG_ERROR(QStringLiteral("Set IP failed!") + held);
        XLOG_ERROR(QString::fromStdString(outcome->second.text));
        showFailure(outcome->second, translator());
    });
    m_networkChanging = true;
    // The worker captures no window pointer, only its copy of the card and the shared outcome, so
    // it touches no widget from its thread.
    m_networkChange = QtConcurrent::run([info, outcome] {
        outcome->first = adapterreset::applySettingsWithFailure(info, &outcome->second);
    });
    // The future is also kept in m_networkChange, so the running change can be followed apart from
    // this watcher.
    watcher->setFuture(m_networkChange);
}
