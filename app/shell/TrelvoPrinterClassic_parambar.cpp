// The parameter bar below the tool bar: margins, Y-margin switch, speed,
// direction, station and the two fine corrections, each stored in the
// configuration record on its own. The margins are stored when their edit
// is finished (Return or leaving the field), so a partial entry never is,
// and before every action that uses them; an entry that is no number is
// marked and refused there, never dropped silently; so is one the board
// refuses to store. A switch, list or step the board does not store shows
// what it keeps again.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "FieldCaption.h"
#include "PrintSettingsFields.h"
#include "TLDialog.h"
#include "XLogger.h"

#include <QTimer>

#include <cstring>
#include <memory>

// Stored now: a margin ended by Return (a retry too), or one the operator
// changed and left. Leaving a field whose text was tried already stores
// nothing: Return moves the focus on to the window, and a box telling of a
// refusal takes it. (Stored then, the board taking it, that box would close
// before it is read, and the action it stopped would go untold.) The
// operator's next Return, Check or Print tries again. Nor is an edit the
// operator did not leave: the bar taken away under their hands (a print
// another road started), or the window losing the keyboard to a box or
// another program; the field keeps what they typed.
bool TrelvoPrinterClassic::barEditEnded(const QLineEdit *edit) const
{
    if (!edit->isEnabled() || edit == m_barEditAway)
        return false;
    return edit->hasFocus() || edit->isModified();
}

ConfigRecordEdit::Result TrelvoPrinterClassic::storeBarControl(QWidget *control)
{
    const PrintSettingsFields::Row *row = PrintSettingsFields::barRow(control->objectName());
    if (!row)
        return ConfigRecordEdit::Refused;
    const QVariant value = PrintSettingsFields::controlValue(control);
    // What the window already holds is not stored again.
    auto probe = std::make_unique<TL_PRINTER_CONFIG>(m_config);
    if (!PrintSettingsFields::applyOne(*row, value, *probe)) {
        XLOG_WARN(QStringLiteral("Not a number in %1, not stored: %2").arg(control->objectName(), value.toString()));
        return ConfigRecordEdit::Refused;
    }
    if (std::memcmp(probe.get(), &m_config, sizeof m_config) == 0)
        return ConfigRecordEdit::Stored;
    return updatePrinterConfig([row, &value](TL_PRINTER_CONFIG &record) {
        return PrintSettingsFields::applyOne(*row, value, record);
    }, row->control);
}

bool TrelvoPrinterClassic::storeBarSetting(QWidget *control)
{
    const ConfigRecordEdit::Result result = storeBarControl(control);
    if (result == ConfigRecordEdit::Stored)
        return true;
    // The next print would use what the board keeps: the control shows it.
    showStoredValue(control);
    tellConfigStoreFailure(result);
    return false;
}

QList<QLineEdit *> TrelvoPrinterClassic::barMarginEdits() const
{
    return {ui->lineEdit, ui->lineEdit_2, ui->lineEdit_3};
}

ConfigRecordEdit::Result TrelvoPrinterClassic::storeBarMargin(QLineEdit *edit, bool store)
{
    const TL_MARGIN_CONFIG &m = m_config.stCommonConfig.stMarginConfig;
    const double stored = edit == ui->lineEdit ? m.fX1Margin : edit == ui->lineEdit_2 ? m.fY1Margin : m.fZMargin;
    // The field shows the stored value with two decimals: that text is no
    // edit, and storing it would round the stored value.
    if (edit->text().trimmed() == QString::number(stored, 'f', 2)) {
        acceptBarMargin(edit);
        return ConfigRecordEdit::Stored;
    }
    double value = 0;
    if (!PrintSettingsFields::parseNumber(edit->text(), &value)) {
        FieldCaption::mark(edit, true, translate("Not a number: not stored"));
        return ConfigRecordEdit::Refused;
    }
    FieldCaption::mark(edit, false);
    if (!store)
        return ConfigRecordEdit::Stored;
    const ConfigRecordEdit::Result result = storeBarControl(edit);
    // Tried: leaving the field does not try again.
    edit->setModified(false);
    // The board keeps its old margin: the field says so until it is stored.
    if (result == ConfigRecordEdit::Stored)
        acceptBarMargin(edit);
    else
        FieldCaption::mark(edit, true, configStoreFailure(result));
    return result;
}

void TrelvoPrinterClassic::acceptBarMargin(QLineEdit *edit)
{
    FieldCaption::mark(edit, false);
    // A box still saying the margin was not taken would tell the operator
    // the opposite of what the board holds.
    for (const QString &reason : {translate("Invalid parameter!"), configStoreFailure(ConfigRecordEdit::ReadFailed),
                                  configStoreFailure(ConfigRecordEdit::StoreFailed)})
        TLDialog::cancelOwnBoxes(0, barMarginRefusal(edit, reason));
}

bool TrelvoPrinterClassic::commitParameterBar(bool store)
{
    for (QLineEdit *edit : barMarginEdits()) {
        const ConfigRecordEdit::Result result = storeBarMargin(edit, store);
        if (result == ConfigRecordEdit::Stored)
            continue;
        if (result == ConfigRecordEdit::Refused) {
            XLOG_WARN(QStringLiteral("Not a number in %1, not stored: \"%2\"").arg(edit->objectName(), edit->text()));
            refuseBarMargin(edit, translate("Invalid parameter!"));
        } else {
            refuseBarMargin(edit, configStoreFailure(result));
        }
        return false;
    }
    return true;
}

ConfigRecordEdit::Result TrelvoPrinterClassic::storeEditedMargin(QLineEdit *edit)
{
    // A margin the board refused is told at once; one that is no number is
    // only marked until an action needs it.
    const ConfigRecordEdit::Result result = storeBarMargin(edit);
    if (result == ConfigRecordEdit::ReadFailed || result == ConfigRecordEdit::StoreFailed)
        refuseBarMargin(edit, configStoreFailure(result));
    return result;
}

QString TrelvoPrinterClassic::barMarginRefusal(const QLineEdit *edit, const QString &reason) const
{
    return reason + QLatin1Char('\n') + FieldCaption::of(edit);
}

void TrelvoPrinterClassic::refuseBarMargin(QLineEdit *edit, const QString &reason)
{
    // Requests repeated while the box is up (a peer asking again) add none.
    const QString message = barMarginRefusal(edit, reason);
    if (!TLDialog::isOwnBoxOpen(0, message))
        TLDialog::showMessage(translate("warning"), message, translate("Yes"), false, translate("No"), false, 0);
    // Once the event that ended the edit is handled: a Return hands the
    // focus on to the window after the field has taken it, and the field
    // must keep it, so that the next Return tries again.
    QTimer::singleShot(0, edit, [edit] {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    });
}

void TrelvoPrinterClassic::onGXMarginChanged()
{
    if (barEditEnded(ui->lineEdit))
        storeEditedMargin(ui->lineEdit);
}

void TrelvoPrinterClassic::onGYMarginChanged()
{
    if (barEditEnded(ui->lineEdit_2))
        storeEditedMargin(ui->lineEdit_2);
}

void TrelvoPrinterClassic::onGZMarginChanged()
{
    if (barEditEnded(ui->lineEdit_3))
        storeEditedMargin(ui->lineEdit_3);
}

void TrelvoPrinterClassic::onGYMarginEnableChanged()
{
    storeBarSetting(ui->checkBox_GYMargin);
}

void TrelvoPrinterClassic::onGXSpeedChanged()
{
    // The adjust page's speed follows the bar's, also back to the kept one
    // (with its own reaction: the correction shown is that speed's).
    ui->comboBox_17->setCurrentIndex(ui->comboBox_GYSpeed->currentIndex());
    if (!storeBarSetting(ui->comboBox_GYSpeed))
        ui->comboBox_17->setCurrentIndex(ui->comboBox_GYSpeed->currentIndex());
}

void TrelvoPrinterClassic::onGPrintDirChanged()
{
    storeBarSetting(ui->comboBox_2);
}

void TrelvoPrinterClassic::onGSelStationChanged(int index)
{
    Q_UNUSED(index)
    storeBarSetting(ui->comboBox_SelStation);
}

void TrelvoPrinterClassic::onGStepValueChanged(int value)
{
    Q_UNUSED(value)
    storeBarSetting(ui->spinBox_2);
}

void TrelvoPrinterClassic::onGDbDirValueChanged(int value)
{
    Q_UNUSED(value)
    storeBarSetting(ui->spinBox_3);
}
