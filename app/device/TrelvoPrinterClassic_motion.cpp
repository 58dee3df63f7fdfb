// The operator's motor controls: press-and-hold jogs on the tool bar, the
// homing buttons, and the Y and Z moves by a typed distance (the Z move
// books its distance into the Z margin of the configuration record).
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "DeviceCommand.h"
#include "MotorMoveRequest.h"
#include "TLDialog.h"
#include "TaskConfigManager.h"
#include "XLogger.h"

#include <QTimer>

#include <memory>

namespace {

// Turns jog buttons, homing buttons and typed distances into motor commands of the library. Jogs
// and homing first ask whether their action has finished and pass the answer on as the start flag,
// so a press during a running motion stops it. Typed moves are checked and converted by
// MotorMoveRequest before anything is sent. A Z move is also followed by a timer until the motor
// arrives, and only then is its distance added to the stored Z margin.
constexpr int kYMoveLockMs = 1000;

enum Jog { NoJog = 0, JogXLeft = 1, JogXRight = 2, JogYFeed = 3, JogYBack = 4, JogZUp = 5, JogZDown = 6 };

} // namespace

// Sends one jog and keeps track of it in m_jogState. X and Z jogs return true once the command was
// sent, whatever it answered; a Y jog returns true only if the device accepted it.
bool TrelvoPrinterClassic::jogPress(int jog, int action, int (*command)(TLHANDLE, bool))
{
    const TLHANDLE h = m_deviceHandle.load();
    if (!DeviceCommand::isValid(h))
        return false;
    const bool yJog = jog == JogYFeed || jog == JogYBack;
    // A Y jog waits for any other jog to end.
    if (yJog && m_jogState != NoJog)
        return false;
    // A feed is not marked yet: it counts as the running jog only after the device has accepted it
    // below.
    if (jog != JogYFeed)
        m_jogState = jog;
    int finished = 0;
    if (tlGetActionStop(h, action, &finished) != 0)
        return false;
    // The flag is true to start and false to stop. If the same motion still runs, finished is 0
    // and this press stops it.
    const int result = command(h, finished != 0);
    if (!yJog)
        return true;
    if (result == 0)
        m_jogState = jog;
    return result == 0;
}

void TrelvoPrinterClassic::jogRelease(QToolButton *button, int (*command)(TLHANDLE, bool), bool forceRefresh)
{
    const TLHANDLE h = m_deviceHandle.load();
    if (!DeviceCommand::isValid(h))
        return;
    // Cleared before the cursor test, so a motion left running by a release beside the button does
    // not block a later Y jog.
    m_jogState = NoJog;
    // Released beside the button: the motion goes on, a second press stops it.
    if (!isCursorOverWidget(button))
        return;
    command(h, false);
    if (forceRefresh)
        m_lastFunctionStatus = kForceStatusRefresh;
}

void TrelvoPrinterClassic::onTBtnXMoveLeftPreased()
{
    jogPress(JogXLeft, TL_ACTION_X_LEFT, &tlXMotorMoveToLeft);
}

void TrelvoPrinterClassic::onTBtnXMoveLeftRealsed()
{
    // Of the four releases that go through jogRelease, this is the only one that also resets the
    // remembered status.
    jogRelease(ui->tbtn_moveLeft, &tlXMotorMoveToLeft, true);
}

void TrelvoPrinterClassic::onTBtnXMoveRightPreased()
{
    jogPress(JogXRight, TL_ACTION_X_RIGHT, &tlXMotorMoveToRight);
}

void TrelvoPrinterClassic::onTBtnXMoveRightRealsed()
{
    jogRelease(ui->tbtn_moveRight, &tlXMotorMoveToRight, false);
}

void TrelvoPrinterClassic::onTBtnFeedPreased()
{
    jogPress(JogYFeed, TL_ACTION_Y_TO_HEAD, &tlYMotorMoveToHead);
}

void TrelvoPrinterClassic::onTBtnFeedRealsed()
{
    jogRelease(ui->tbtn_feed, &tlYMotorMoveToHead, false);
}

void TrelvoPrinterClassic::onTBtnBackPreased()
{
    jogPress(JogYBack, TL_ACTION_Y_BACK, &tlYMotorMoveToBack);
}

void TrelvoPrinterClassic::onTBtnBackRealsed()
{
    jogRelease(ui->tbtn_back, &tlYMotorMoveToBack, false);
}

void TrelvoPrinterClassic::onTBtnMoveUpPreased()
{
    jogPress(JogZUp, TL_ACTION_Z_UP, &tlZMotorMoveToUp);
}

// Unlike jogRelease, this needs a valid device only when a stop has to be sent. A release beside
// the button just clears the jog state and leaves the motion running.
void TrelvoPrinterClassic::releaseZJog(QToolButton *button, int (*command)(TLHANDLE, bool))
{
    if (isCursorOverWidget(button)) {
        const TLHANDLE h = m_deviceHandle.load();
        if (!DeviceCommand::isValid(h))
            return;
        command(h, false);
    }
    m_jogState = NoJog;
}

void TrelvoPrinterClassic::onTBtnMoveUpRealsed()
{
    releaseZJog(ui->tbtn_moveUp, &tlZMotorMoveToUp);
}

void TrelvoPrinterClassic::onTBtnMoveDownPreased()
{
    jogPress(JogZDown, TL_ACTION_Z_DOWN, &tlZMotorMoveToDown);
}

void TrelvoPrinterClassic::onTBtnMoveDownRealsed()
{
    releaseZJog(ui->tbtn_moveDown, &tlZMotorMoveToDown);
}

// Homing works as a toggle like the jogs: a finished action starts it, a running one is stopped.
// True means the device accepted the command.
bool TrelvoPrinterClassic::resetAxis(int action, int (*command)(TLHANDLE, bool))
{
    const TLHANDLE h = m_deviceHandle.load();
    if (!DeviceCommand::isValid(h))
        return false;
    int finished = 0;
    if (tlGetActionStop(h, action, &finished) != 0)
        return false;
    return command(h, finished != 0) == 0;
}

void TrelvoPrinterClassic::onBtnXResetClicked()
{
    // X homing is tracked by the X move action, while Y and Z have reset actions of their own.
    resetAxis(TL_ACTION_X_MOVE, &tlXMotorReset);
}

void TrelvoPrinterClassic::onBtnYResetClicked()
{
    resetAxis(TL_ACTION_Y_RESET, &tlYMotorReset);
}

void TrelvoPrinterClassic::onBtnZResetClicked()
{
    resetAxis(TL_ACTION_Z_RESET, &tlZMotorReset);
}

void TrelvoPrinterClassic::showDataError()
{
    TLDialog::showMessage(translate("error"), translate("The data error !"), translate("Ok"), false,
                          translate("Cancel"), false, 0);
}

void TrelvoPrinterClassic::moveYBy(int direction)
{
    const TLHANDLE h = m_deviceHandle.load();
    if (!DeviceCommand::isValid(h))
        return;
    ui->pushButton_40->setEnabled(false);
    ui->pushButton_41->setEnabled(false);
    // The buttons come back after 1000 ms even if the move is refused below. With the window as
    // context object, the callback is dropped if the window is destroyed first.
    QTimer::singleShot(kYMoveLockMs, this, [this] {
        ui->pushButton_40->setEnabled(true);
        ui->pushButton_41->setEnabled(true);
    });
    auto record = std::make_unique<TL_PRINTER_CONFIG>();
    if (!ConfigRecordEdit::read(h, record.get(), "Y adjust"))
        return;
    const TL_Y_MOTOR_SPEED_CONFIG &y = record->stMotorSpeedConfig.stYMotorSpeedConfig;
    QString why;
    // The gear, acceleration distance and speed come from the record just read, the two texts from
    // the operator. An empty result means the move was refused, with the reason in why.
    const auto move = MotorMoveRequest::build(TL_MOTOR_Y, direction, y.fGear, y.fAccDistance, y.fMoveSpeed,
                                              ui->lineEdit_15->text(), ui->lineEdit_16->text(), &why);
    if (!move) {
        XLOG_WARN(QStringLiteral("Y adjust refused: ") + why);
        showDataError();
        return;
    }
    tlMotorMove(h, move->motor, move->direction, move->speed, move->acceleration, move->pulses);
}

void TrelvoPrinterClassic::onBtnYJustFeedClicked()
{
    moveYBy(TL_DIR_TO_END);
}

void TrelvoPrinterClassic::onBtnYJustBackClicked()
{
    moveYBy(TL_DIR_TO_ORIGIN);
}

void TrelvoPrinterClassic::onBtnZJustUPClicked()
{
    onBtnZMotorClicked(true);
}

void TrelvoPrinterClassic::onBtnZJustDownClicked()
{
    onBtnZMotorClicked(false);
}

// Does nothing while a Z move is under way, so the fields cannot be enabled early. Callers
// therefore have to disable them before setting m_isZAdjusting and enable them after clearing it.
void TrelvoPrinterClassic::setZControlsEnabled(bool enabled)
{
    if (m_isZAdjusting)
        return;
    for (QWidget *w : {static_cast<QWidget *>(ui->lineEdit_8), static_cast<QWidget *>(ui->lineEdit_9),
                       static_cast<QWidget *>(ui->pushButton_2), static_cast<QWidget *>(ui->pushButton_3)})
        w->setEnabled(enabled);
}

void TrelvoPrinterClassic::onBtnZMotorClicked(bool up)
{
    const TLHANDLE h = m_deviceHandle.load();
    // The move is booked onto the Z margin: a margin typed there counts first.
    if (!commitParameterBar())
        return;
    auto record = std::make_unique<TL_PRINTER_CONFIG>();
    if (!ConfigRecordEdit::read(h, record.get(), "Z adjust"))
        return;
    // Which way counts as up depends on the Z motor mode of the board, so the button alone does
    // not give the direction.
    const int direction = MotorMoveRequest::zDirection(record->stBoardConfig.stMotorCfgInfo.nZMotorMode, up);
    const TL_Z_MOTOR_SPEED_CONFIG &z = record->stMotorSpeedConfig.stZMotorSpeedConfig;
    QString why;
    const auto move = MotorMoveRequest::build(TL_MOTOR_Z, direction, z.fGear, z.fAccDistance, z.fSpeed,
                                              ui->lineEdit_8->text(), ui->lineEdit_9->text(), &why);
    if (!move) {
        XLOG_WARN(QStringLiteral("Z adjust refused: ") + why);
        showDataError();
        return;
    }
    // Stored before the command is sent, so the typed distance and speed are kept even if the
    // device refuses the move.
    m_taskConfig->setZAdjuestDistance(move->distanceMM);
    m_taskConfig->setZAdjuestSpeed(move->speedMM);
    if (tlMotorMove(h, move->motor, move->direction, move->speed, move->acceleration, move->pulses) != 0) {
        // Nothing moves: only a move already under way is still to arrive.
        XLOG_WARN(QStringLiteral("Z adjust move refused by the device"));
        return;
    }
    setZControlsEnabled(false);
    m_isZAdjusting = true;
    // What was sent is booked at the arrival, whatever the fields say then.
    m_zAdjustDeltaMM += MotorMoveRequest::bookedZMargin(0, direction, move->distanceMM);
    // The delta adds up over moves sent before the arrival: 2.00 and then 1.50 are booked together
    // as 3.50.
    m_zAdjustTimer->start();
}

void TrelvoPrinterClassic::onZAdjuestTimeOut()
{
    const TLHANDLE h = m_deviceHandle.load();
    unsigned char state[TL_MOTOR_STATE_BYTES] = {};
    // A failed query and a zero state byte both mean not arrived yet; the timer keeps running and
    // the next tick asks again.
    if (tlGetMotorState(h, TL_MOTOR_Z, state) != 0 || state[1] == 0)
        return;
    const double delta = m_zAdjustDeltaMM;
    double margin = 0;
    // The delta is added to the margin the record holds now, not to one remembered from the start,
    // so a change made during the move is kept. A margin of 10.00 with a delta of -1.50 becomes
    // 8.50.
    const ConfigRecordEdit::Result stored = updatePrinterConfig(
        [&](TL_PRINTER_CONFIG &record) {
            double &z = record.stCommonConfig.stMarginConfig.fZMargin;
            z += delta;
            margin = z;
            return true;
        },
        "Z margin");
    // The field stores on a finished edit only, so showing the booked
    // margin stores nothing more.
    if (stored == ConfigRecordEdit::Stored)
        ui->lineEdit_3->setText(QString::number(margin, 'f', 2));
    // The move is closed whether or not the margin was stored, and the delta goes back to 0 so
    // that the next move is not booked on top of it.
    m_zAdjustTimer->stop();
    m_isZAdjusting = false;
    m_zAdjustDeltaMM = 0;
    setZControlsEnabled(true);
}
