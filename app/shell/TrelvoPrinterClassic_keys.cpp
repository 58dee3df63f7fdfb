// The main window's keys: Ctrl with an arrow or Page Up/Down jogs an axis
// while held, Return and Ctrl give the focus back to the window, and three
// service shortcuts; with the small window utilities that go with them.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "AppCenterConfig.h"
#include "DeviceCommand.h"
#include "JogKeys.h"
#include "TaskConfigManager.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QKeyEvent>

namespace {

constexpr unsigned kPrintStateBits = 0x380000;

bool (*const kToggles[])() = {
    nullptr,                          // no jog
    &TrelvoPrinterClassic::RipXLeft,  // JogKeys::XLeft
    &TrelvoPrinterClassic::RipZUp,    // JogKeys::ZUp
    &TrelvoPrinterClassic::RipZDown,  // JogKeys::ZDown
    &TrelvoPrinterClassic::RipYFront, // JogKeys::YFront
    &TrelvoPrinterClassic::RipYBack,  // JogKeys::YBack
    &TrelvoPrinterClassic::RipXRight, // JogKeys::XRight
};
static_assert(sizeof kToggles / sizeof kToggles[0] == JogKeys::XRight + 1, "one toggle per jog");

} // namespace

void TrelvoPrinterClassic::startJog(int jog)
{
    if (jog > 0 && jog <= JogKeys::XRight)
        kToggles[jog]();
}

void TrelvoPrinterClassic::keyPressEvent(QKeyEvent *event)
{
    if (event->isAutoRepeat())
        return;
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (m_keyJogState == 0) {
        const JogKeys::Jog jog = JogKeys::forPress(key, event->modifiers());
        if (jog != JogKeys::NoJog) {
            startJog(jog);
            m_keyJogState = jog; // also when the board refused: the release ends it
        }
    }

    const bool returnKey = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (returnKey || modifiers == Qt::ControlModifier) {
        if (QWidget *focused = QApplication::focusWidget()) {
            if (focused == ui->widget_canvas || focused == ui->lineEdit_search || focused == ui->lineEdit_49)
                return;
            if (!focused->objectName().isEmpty())
                setFocus(Qt::OtherFocusReason);
        }
    }

    if (modifiers == Qt::ControlModifier && key == Qt::Key_P) {
        appendPropertyPage();
    } else if (modifiers == (Qt::ControlModifier | Qt::AltModifier) && key == Qt::Key_S) {
        // The engineering window opens only through the login: the shortcut
        // brings the password field up.
        onTBtnEngineerSetClicked();
        ui->lineEdit_49->setFocus(Qt::ShortcutFocusReason);
    } else if (modifiers == (Qt::ControlModifier | Qt::AltModifier) && key == Qt::Key_E) {
        const QUrl folder = QUrl::fromLocalFile(AppCenterEnvConfig::instance()->config()->appDirPath());
        if (m_urlOpener)
            m_urlOpener(folder);
        else
            QDesktopServices::openUrl(folder);
    }
    FramelessWindow<QWidget>::keyPressEvent(event);
}

void TrelvoPrinterClassic::keyReleaseEvent(QKeyEvent *event)
{
    if (event->isAutoRepeat())
        return;
    const unsigned status = DeviceCommand::functionStatus(m_deviceHandle.load());
    const JogKeys::Jog jog = JogKeys::forRelease(event->key(), status);
    if (jog != JogKeys::NoJog) {
        // The axis runs, so the toggle stops it.
        startJog(jog);
        m_keyJogState = 0;
    }
    if (status == 0)
        m_keyJogState = 0;
    FramelessWindow<QWidget>::keyReleaseEvent(event);
}

bool TrelvoPrinterClassic::isCursorOverWidget(QWidget *widget) const
{
    if (!widget)
        return false;
    const QRect area(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    return area.contains(QCursor::pos());
}

bool TrelvoPrinterClassic::isPrinting() const
{
    return DeviceCommand::functionStatus(m_deviceHandle.load()) & kPrintStateBits;
}

void TrelvoPrinterClassic::showQRCodeSettings()
{
    // Filling the fields marks the page edited, as typing does.
    ui->groupBox_QR->setChecked(m_taskConfig->getQREnabled());
    ui->lineEdit_QR_width->setText(QString::number(m_taskConfig->getQRWidth()));
    ui->lineEdit_QR_height->setText(QString::number(m_taskConfig->getQRHeight()));
    ui->lineEdit_QR_XPos->setText(QString::number(m_taskConfig->getQRXPos()));
    ui->lineEdit_QR_YPos->setText(QString::number(m_taskConfig->getQRYPos()));
    ui->lineEdit_QR_Data->setText(m_taskConfig->getQRText());
    ui->lineEdit_QR_Add->setText(QString::number(m_taskConfig->getQRTextAdd()));
    ui->lineEdit_QR_LogoPath->setText(m_taskConfig->getQRLogoPath());
}
