// The motor tabs and the cleaning page's position tests: moves to end or
// origin, state polling, the power-on action tests, jogs, X home, the
// calibration groups' Move buttons and the cleaning positions. Every motor
// has its own panel and sequence (EngineerSetWidget::MotorPanel).
#include "EngineerSetWidget.h"

#include "DeviceCommand.h"
#include "DeviceResultText.h"
#include "EngineerTexts.h"
#include "MotorEntry.h"
#include "TLEvent.h"
#include "TLEventTypes.h"
#include "ui_EngineerSetWidget.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// A typed pulse count or rate the board's argument cannot hold.
constexpr int kValueRefused = TL_ERR_OUT_OF_BOUNDS;

} // namespace

// Fills one panel per motor in m_motors and connects the buttons and timers to their handlers. The
// other methods reach a motor through these panels, so this must run before a button or timer can
// fire. It is meant to run once: a second call would connect each signal again, and one click
// would then act twice.
void EngineerSetWidget::wireMotors()
{
    // Stores what is passed without taking ownership. The returned pointer refers to the entry
    // inside m_motors, so the button lists assigned through it below land in the stored panel, not
    // in a copy. Null is allowed for parts a motor does not have.
    const auto panel = [this](MotorIndex i, int motor, QTimer *state, QTimer *test, QLabel *status, QLineEdit *acc,
                              QLineEdit *speed, QLineEdit *distance) {
        MotorPanel &p = m_motors[i];
        p.motor = motor;
        p.stateTimer = state;
        p.testTimer = test;
        p.status = status;
        p.acc = acc;
        p.speed = speed;
        p.distance = distance;
        // The sequencer is bound to its motor here, because later start and tick calls pass only
        // the device handle.
        p.sequence = MotorSequencer(motor);
        return &p;
    };
    MotorPanel *x = panel(kMotorX, TL_MOTOR_X, &m_xStateTimer, &m_xMoveTestTimer, ui->label_14, ui->lineEdit_11,
                          ui->lineEdit_12, ui->lineEdit_13);
    // The four lists are applied by pollMotorState: while the motor moves, movingOn is enabled and
    // movingOff disabled; once it stands, stoppedOn is enabled and stoppedOff disabled. A button
    // in movingOn and stoppedOff, such as pushButton_5, is therefore usable only during a move.
    // The two move buttons stay enabled during a move because pressing one then stops the motor.
    x->movingOn = {ui->pushButton_4, ui->pushButton_6, ui->pushButton_5, ui->btn_XMotorReset};
    x->movingOff = {ui->btn_XMotorAutoCalculation};
    x->stoppedOn = {ui->pushButton_4, ui->pushButton_6, ui->btn_XMotorReset, ui->btn_XMotorAutoCalculation};
    x->stoppedOff = {ui->pushButton_5};
    // The action test's button and the seven cleaning position buttons share the X motor's one
    // sequence, so they are locked and released together.
    x->sequenceButtons = {ui->pushButton_7,  ui->pushButton_32, ui->pushButton_33, ui->pushButton_19,
                          ui->pushButton_21, ui->pushButton_20, ui->pushButton_23, ui->pushButton_43};

    MotorPanel *y = panel(kMotorY, TL_MOTOR_Y, &m_yStateTimer, &m_yMoveTestTimer, ui->label_16, ui->lineEdit_35,
                          ui->lineEdit_36, ui->lineEdit_37);
    // Y has no stoppedOff list: pushButton_16 appears in both enabling lists and is not disabled
    // when the motor stops.
    y->movingOn = {ui->pushButton_9, ui->pushButton_17, ui->pushButton_16};
    y->movingOff = {ui->pushButton_18, ui->pushButton_14, ui->pushButton_10, ui->pushButton_13};
    y->stoppedOn = {ui->pushButton_9,  ui->pushButton_17, ui->pushButton_16, ui->pushButton_18,
                    ui->pushButton_14, ui->pushButton_10, ui->pushButton_13};
    y->sequenceButtons = {ui->pushButton_18, ui->pushButton_9};

    // Y2 is only polled and moved by millimetres. It has no test timer, label or entry fields, so
    // its index must not reach moveMotorTo, startSequence, tickSequence or testCleanHeight, which
    // use those pointers without a null check.
    MotorPanel *y2 = panel(kMotorY2, TL_MOTOR_Y2, &m_y2StateTimer, nullptr, nullptr, nullptr, nullptr, nullptr);
    // pushButton_14 is also in Y's lists, so the polls of both motors set its state.
    y2->movingOff = {ui->pushButton_12, ui->pushButton_14};
    y2->stoppedOn = {ui->pushButton_12, ui->pushButton_14};

    MotorPanel *z = panel(kMotorZ, TL_MOTOR_Z, &m_zStateTimer, &m_zMoveTestTimer, ui->label_20, ui->lineEdit_57,
                          ui->lineEdit_58, ui->lineEdit_59);
    z->movingOn = {ui->z, ui->pushButton_27, ui->pushButton_26};
    z->movingOff = {ui->pushButton_22, ui->pushButton_24};
    z->stoppedOn = {ui->z, ui->pushButton_27, ui->pushButton_22, ui->pushButton_24};
    z->stoppedOff = {ui->pushButton_26};
    z->sequenceButtons = {ui->z, ui->pushButton_22};

    MotorPanel *ic = panel(kMotorIC, TL_MOTOR_IC, &m_icStateTimer, &m_icMoveTestTimer, ui->label_21, ui->lineEdit_69,
                           ui->lineEdit_70, ui->lineEdit_71);
    // No movingOff list here: a move of this motor locks no other button, it only makes
    // pushButton_30 usable until the motor stands.
    ic->movingOn = {ui->pushButton_29, ui->pushButton_31, ui->pushButton_30};
    ic->stoppedOn = {ui->pushButton_29, ui->pushButton_31};
    ic->stoppedOff = {ui->pushButton_30};
    ic->sequenceButtons = {ui->pushButton_45, ui->pushButton_46, ui->pushButton_47, ui->pushButton_48};

    MotorPanel *si = panel(kMotorSI, TL_MOTOR_SI, &m_siStateTimer, &m_siMoveTestTimer, ui->label_294, ui->lineEdit_79,
                           ui->lineEdit_81, ui->lineEdit_82);
    si->movingOn = {ui->pushButton_35, ui->pushButton_37, ui->pushButton_36};
    si->stoppedOn = {ui->pushButton_35, ui->pushButton_37};
    si->stoppedOff = {ui->pushButton_36};
    si->sequenceButtons = {ui->pushButton_49, ui->pushButton_50, ui->pushButton_51, ui->pushButton_52,
                           ui->pushButton_53};

    // Pairs each motor's two buttons with its slot. The slot's argument means "to origin", so the
    // end button has to pass false and the origin button true; swapping a pair in a row would
    // reverse the motor's direction.
    const struct
    {
        QPushButton *end, *origin;
        bool (EngineerSetWidget::*slot)(bool);
    } moves[] = {{ui->pushButton_4, ui->pushButton_6, &EngineerSetWidget::onBtnMotorMoveToClicked},
                 {ui->pushButton_15, ui->pushButton_17, &EngineerSetWidget::onBtnYMotorMoveToClicked},
                 {ui->pushButton_25, ui->pushButton_27, &EngineerSetWidget::onBtnZMotorMoveToClicked},
                 {ui->pushButton_29, ui->pushButton_31, &EngineerSetWidget::onBtnICMotorMoveToClicked},
                 {ui->pushButton_35, ui->pushButton_37, &EngineerSetWidget::onBtnSIMotorMoveToClicked}};
    for (const auto &m : moves) {
        // The member pointer is copied so that the lambdas capture it by value; the table is local
        // and gone by the time a button is clicked.
        const auto slot = m.slot;
        connect(m.end, &QPushButton::clicked, this, [this, slot] { (this->*slot)(false); });
        connect(m.origin, &QPushButton::clicked, this, [this, slot] { (this->*slot)(true); });
    }
    connect(ui->pushButton_7, &QPushButton::clicked, this, &EngineerSetWidget::onBtnXMotorMoveTestClicked);
    connect(ui->pushButton_18, &QPushButton::clicked, this, &EngineerSetWidget::onBtnYMotorMoveTestClicked);
    connect(ui->z, &QPushButton::clicked, this, &EngineerSetWidget::onBtnZMotorMoveTestClicked);

    // Each motor except Y2 has two timers. The state timers refresh buttons and status text, while
    // the test timers further down advance a running sequence from leg to leg.
    connect(&m_xStateTimer, &QTimer::timeout, this, &EngineerSetWidget::onXMotrStateTimeOut);
    connect(&m_yStateTimer, &QTimer::timeout, this, &EngineerSetWidget::onYMotrStateTimeOut);
    connect(&m_y2StateTimer, &QTimer::timeout, this, &EngineerSetWidget::onY2MotrStateTimeOut);
    connect(&m_zStateTimer, &QTimer::timeout, this, &EngineerSetWidget::onZMotrStateTimeOut);
    connect(&m_icStateTimer, &QTimer::timeout, this, &EngineerSetWidget::onICMotrStateTimeOut);
    connect(&m_siStateTimer, &QTimer::timeout, this, &EngineerSetWidget::onSIMotrStateTimeOut);
    connect(&m_xMoveTestTimer, &QTimer::timeout, this, &EngineerSetWidget::onXMotrMoveTestTimeOut);
    connect(&m_yMoveTestTimer, &QTimer::timeout, this, &EngineerSetWidget::onYMotrMoveTestTimeOut);
    connect(&m_zMoveTestTimer, &QTimer::timeout, this, &EngineerSetWidget::onZMotrMoveTestTimeOut);
    connect(&m_icMoveTestTimer, &QTimer::timeout, this, &EngineerSetWidget::onICMotrMoveTestTimeOut);
    connect(&m_siMoveTestTimer, &QTimer::timeout, this, &EngineerSetWidget::onSIMotrMoveTestTimeOut);

    // With auto-repeat on, Qt emits pressed and released again and again while a button is held,
    // and each of them would reach the jog slot as a new command.
    for (QPushButton *b : {ui->btn_xleft, ui->btn_right, ui->btn_feed, ui->btn_back})
        b->setAutoRepeat(false);
    // Press and release go to the same slot with nothing to tell them apart; jog() decides from
    // the state the board reports for the action.
    connect(ui->btn_xleft, &QPushButton::pressed, this, &EngineerSetWidget::onTBtnXMoveLeftPreased);
    connect(ui->btn_xleft, &QPushButton::released, this, &EngineerSetWidget::onTBtnXMoveLeftPreased);
    connect(ui->btn_right, &QPushButton::pressed, this, &EngineerSetWidget::onTBtnXMoveRightPreased);
    connect(ui->btn_right, &QPushButton::released, this, &EngineerSetWidget::onTBtnXMoveRightPreased);
    connect(ui->btn_feed, &QPushButton::pressed, this, &EngineerSetWidget::onTBtnFeedPreased);
    connect(ui->btn_feed, &QPushButton::released, this, &EngineerSetWidget::onTBtnFeedPreased);
    connect(ui->btn_back, &QPushButton::pressed, this, &EngineerSetWidget::onTBtnBackPreased);
    connect(ui->btn_back, &QPushButton::released, this, &EngineerSetWidget::onTBtnBackPreased);
    connect(ui->btn_XMotorReset, &QPushButton::clicked, this, &EngineerSetWidget::onBtnXResetClicked);
    connect(ui->pushButton_9, &QPushButton::clicked, this, &EngineerSetWidget::YMotorMoveBtnClicked);
    connect(ui->pushButton_12, &QPushButton::clicked, this, &EngineerSetWidget::Y2MotorMoveBtnClicked);
    connect(ui->pushButton_22, &QPushButton::clicked, this, &EngineerSetWidget::ZMotorMoveBtnClicked);

    // The cleaning page: carriage positions, capping heights, wiper positions.
    const struct
    {
        QPushButton *button;
        QLineEdit *field;
    } xPositions[] = {{ui->pushButton_32, ui->lineEdit_91}, {ui->pushButton_33, ui->lineEdit_90},
                      {ui->pushButton_19, ui->lineEdit_88}, {ui->pushButton_21, ui->lineEdit_86},
                      {ui->pushButton_20, ui->lineEdit_89}, {ui->pushButton_23, ui->lineEdit_87},
                      {ui->pushButton_43, ui->lineEdit_99}};
    for (const auto &pos : xPositions) {
        // Local pointer copies for the capture, since the table does not outlive this function
        // while the widgets do.
        QPushButton *button = pos.button;
        QLineEdit *field = pos.field;
        connect(button, &QPushButton::clicked, this, [this, button, field] { testCleanXPosition(button, field); });
    }
    const struct
    {
        // The motor is kept in each row because the same handler serves both motors, and it
        // selects whose speed and acceleration fields and whose sequence are used.
        MotorIndex motor;
        QPushButton *button;
        QLineEdit *field;
    } heights[] = {{kMotorIC, ui->pushButton_45, ui->lineEdit_103}, {kMotorIC, ui->pushButton_46, ui->lineEdit_104},
                   {kMotorIC, ui->pushButton_47, ui->lineEdit_105}, {kMotorIC, ui->pushButton_48, ui->lineEdit_106},
                   {kMotorSI, ui->pushButton_49, ui->lineEdit_107}, {kMotorSI, ui->pushButton_50, ui->lineEdit_108},
                   {kMotorSI, ui->pushButton_51, ui->lineEdit_109}, {kMotorSI, ui->pushButton_52, ui->lineEdit_110},
                   {kMotorSI, ui->pushButton_53, ui->lineEdit_111}};
    for (const auto &h : heights) {
        const MotorIndex motor = h.motor;
        QPushButton *button = h.button;
        QLineEdit *field = h.field;
        connect(button, &QPushButton::clicked, this,
                [this, motor, button, field] { testCleanHeight(motor, button, field); });
    }
}

void EngineerSetWidget::showDeviceResult(int code)
{
    // Zero is success and stays silent, so a caller may hand over a result without testing it
    // first.
    if (code == 0)
        return;
    showMessage("Warning", DeviceResultText::text(code));
}

// One button both starts and stops: a press during a move stops the motor, otherwise it starts a
// move from the panel's fields. Returns true when a stop was sent or the move was accepted, false
// when an entry or the board refused it.
bool EngineerSetWidget::moveMotorTo(MotorIndex index, bool toOrigin)
{
    MotorPanel &p = m_motors[index];
    if (index == kMotorX)
        TLEvent::post(tlevent::RefreshControls{});
    // Tested before the fields are read, so that a moving motor can be stopped even while a field
    // holds an unusable value.
    if (MotorMoveOps::isMoving(MotorMoveOps::state(m_deviceHandle, p.motor))) {
        MotorMoveOps::stop(m_deviceHandle, p.motor);
        return true;
    }
    const std::optional<qint32> distance = MotorEntry::pulses(p.distance->text());
    const std::optional<double> speed = MotorEntry::rate(p.speed->text());
    const std::optional<double> acc = MotorEntry::rate(p.acc->text());
    // One unusable entry refuses the whole move before anything is sent to the board.
    if (!distance || !speed || !acc) {
        showDeviceResult(kValueRefused);
        return false;
    }
    // The typed distance applies in both directions. A move to the origin is limited by it too,
    // unlike the homing legs of the sequences.
    const int result = tlMotorMove(m_deviceHandle, p.motor, toOrigin ? TL_DIR_TO_ORIGIN : TL_DIR_TO_END, *speed,
                                   *acc, *distance);
    if (result != 0) {
        showDeviceResult(result);
        return false;
    }
    // The buttons switch at once instead of waiting for the first poll. The stopped lists are left
    // to pollMotorState, which sees when the motor stands.
    for (QWidget *w : p.movingOn)
        w->setEnabled(true);
    for (QWidget *w : p.movingOff)
        w->setEnabled(false);
    p.stateTimer->start();
    return true;
}

bool EngineerSetWidget::onBtnMotorMoveToClicked(bool bToOrigin)
{
    return moveMotorTo(kMotorX, bToOrigin);
}
bool EngineerSetWidget::onBtnYMotorMoveToClicked(bool bToOrigin)
{
    return moveMotorTo(kMotorY, bToOrigin);
}
bool EngineerSetWidget::onBtnZMotorMoveToClicked(bool bToOrigin)
{
    return moveMotorTo(kMotorZ, bToOrigin);
}
bool EngineerSetWidget::onBtnICMotorMoveToClicked(bool bToOrigin)
{
    return moveMotorTo(kMotorIC, bToOrigin);
}
bool EngineerSetWidget::onBtnSIMotorMoveToClicked(bool bToOrigin)
{
    return moveMotorTo(kMotorSI, bToOrigin);
}

void EngineerSetWidget::pollMotorState(MotorIndex index)
{
    MotorPanel &p = m_motors[index];
    // The timer keeps running without a valid handle, so polling goes on by itself when the handle
    // is valid again; until then the buttons and text stay as they were.
    if (!DeviceCommand::isValid(m_deviceHandle))
        return;
    // Read once, so that the buttons and the status text of one tick describe the same state.
    const TL_MOTOR_STATE state = MotorMoveOps::state(m_deviceHandle, p.motor);
    const bool moving = MotorMoveOps::isMoving(state);
    // The timer ends itself on the first poll that finds the motor standing. The rest of that last
    // tick must still run, as it puts the buttons into their stopped state and shows the final
    // text.
    if (!moving)
        p.stateTimer->stop();
    for (QWidget *w : moving ? p.movingOn : p.stoppedOn)
        w->setEnabled(true);
    // Runs after the enabling loop, so a widget named in both lists would end up disabled. Widgets
    // in neither list are not touched.
    for (QWidget *w : moving ? p.movingOff : p.stoppedOff)
        w->setEnabled(false);
    // Y2 has no status label.
    if (p.status)
        p.status->setText(EngineerTexts::translate(MotorMoveOps::stateKey(state)));
}

void EngineerSetWidget::onXMotrStateTimeOut()
{
    pollMotorState(kMotorX);
}
void EngineerSetWidget::onYMotrStateTimeOut()
{
    pollMotorState(kMotorY);
}
void EngineerSetWidget::onY2MotrStateTimeOut()
{
    pollMotorState(kMotorY2);
}
void EngineerSetWidget::onZMotrStateTimeOut()
{
    pollMotorState(kMotorZ);
}
void EngineerSetWidget::onICMotrStateTimeOut()
{
    pollMotorState(kMotorIC);
}
void EngineerSetWidget::onSIMotrStateTimeOut()
{
    pollMotorState(kMotorSI);
}

// Starts a sequence on the motor; the pressed button and the motor's other
// sequence buttons stay disabled until it ends. A sequence that runs on
// the motor, or a refused first leg, starts nothing and says why.
void EngineerSetWidget::startSequence(MotorIndex index, QPushButton *pressed, std::vector<MotorLeg> legs)
{
    MotorPanel &p = m_motors[index];
    const MotorSequencer::Step step = p.sequence.start(m_deviceHandle, std::move(legs));
    switch (step.event) {
    case MotorSequencer::Event::Busy:
        // The sequence already running keeps its legs and timers; only the new request is dropped.
        showDeviceResult(TL_ERR_BUSY);
        return;
    case MotorSequencer::Event::Refused:
        showDeviceResult(step.code);
        return;
    case MotorSequencer::Event::Started:
        // The null check lets a sequence be started without a button.
        if (pressed)
            pressed->setEnabled(false);
        for (QWidget *w : p.sequenceButtons)
            w->setEnabled(false);
        // Both timers are needed: the first follows the motor's state for the buttons, the second
        // asks the sequencer for the next leg.
        p.stateTimer->start();
        p.testTimer->start();
        return;
    default: // stopped a moving motor, or nothing to do
        return;
    }
}

// One tick of the test timer. Cases that return keep the sequence alive for the next tick; those
// that break, and events not named here, fall through to endSequence, which releases the buttons.
void EngineerSetWidget::tickSequence(MotorIndex index)
{
    MotorPanel &p = m_motors[index];
    const MotorSequencer::Step step = p.sequence.tick(m_deviceHandle);
    switch (step.event) {
    case MotorSequencer::Event::Offline:
        // The sequence is kept while the device is away: the timer runs on and the buttons stay as
        // they are.
        return;
    case MotorSequencer::Event::Moving:
        if (index == kMotorX)
            p.status->setText(EngineerTexts::translate(MotorMoveOps::stateKey(step.state)));
        return;
    case MotorSequencer::Event::Started:
        // Between two legs the motor stands still, and a poll in that gap stops the state timer.
        // It is started again here, or the new leg would run without button and status updates.
        p.stateTimer->start();
        return;
    case MotorSequencer::Event::Finished:
        if (p.status)
            p.status->setText(EngineerTexts::translate(MotorMoveOps::stateKey(step.state)));
        break;
    // A later leg was refused: the code is shown and the remaining legs are dropped.
    case MotorSequencer::Event::Refused:
        showDeviceResult(step.code);
        break;
    default:
        break;
    }
    endSequence(index);
}

// Drops the sequence, stops its ticks and releases the buttons startSequence locked. The state
// timer is left alone, because pollMotorState stops it once the motor stands.
void EngineerSetWidget::endSequence(MotorIndex index)
{
    MotorPanel &p = m_motors[index];
    p.sequence.abort();
    p.testTimer->stop();
    for (QWidget *w : p.sequenceButtons)
        w->setEnabled(true);
}

void EngineerSetWidget::onXMotrMoveTestTimeOut()
{
    tickSequence(kMotorX);
}
void EngineerSetWidget::onYMotrMoveTestTimeOut()
{
    tickSequence(kMotorY);
}
void EngineerSetWidget::onZMotrMoveTestTimeOut()
{
    tickSequence(kMotorZ);
}
void EngineerSetWidget::onICMotrMoveTestTimeOut()
{
    tickSequence(kMotorIC);
}
void EngineerSetWidget::onSIMotrMoveTestTimeOut()
{
    tickSequence(kMotorSI);
}

namespace {

struct PowerOnFields
{
    // The callers fill this struct by position, so the order of the fields matters: swapping speed
    // and acc would compile and send each value as the other.
    QLineEdit *speed, *acc, *end;           // first leg
    QLineEdit *speed2, *acc2, *returnDist;  // second and third legs
};

// The three legs of a power-on action test: out to the end distance, home
// without a limit, out by the return distance. Empty when a field holds a
// value the board cannot take.
std::vector<MotorLeg> powerOnLegs(const PowerOnFields &f, bool xTest)
{
    const auto s1 = MotorEntry::rate(f.speed->text()), a1 = MotorEntry::rate(f.acc->text());
    const auto s2 = MotorEntry::rate(f.speed2->text()), a2 = MotorEntry::rate(f.acc2->text());
    const auto end = MotorEntry::pulses(f.end->text()), back = MotorEntry::pulses(f.returnDist->text());
    // A single unusable field empties the result, so a test never begins with only some of its
    // legs. Callers take empty as a refused value.
    if (!s1 || !a1 || !s2 || !a2 || !end || !back)
        return {};
    // Both factories take the same arguments, so only the kind of leg differs between the X test
    // and the others.
    const auto leg = xTest ? &MotorLeg::xTest : &MotorLeg::move;
    // With end 5000 and return distance 1200, the motor goes out 5000 pulses at the first speed,
    // homes at the second, then goes out 1200 at the second speed. The -1 on the homing leg stands
    // in the distance's place and means no limit.
    return {leg(TL_DIR_TO_END, *s1, *a1, *end), leg(TL_DIR_TO_ORIGIN, *s2, *a2, -1), leg(TL_DIR_TO_END, *s2, *a2, *back)};
}

} // namespace

// X has one speed field and one acceleration field for the test, so the same two are passed for
// the first leg and for the later ones.
void EngineerSetWidget::onBtnXMotorMoveTestClicked()
{
    TLEvent::post(tlevent::RefreshControls{});
    const std::vector<MotorLeg> legs = powerOnLegs(
        {ui->lineEdit_27, ui->lineEdit_26, ui->lineEdit_29, ui->lineEdit_27, ui->lineEdit_26, ui->lineEdit_28}, true);
    if (legs.empty())
        return showDeviceResult(kValueRefused);
    startSequence(kMotorX, ui->pushButton_7, legs);
    // Reached whether or not the sequence started, but not when an entry was refused above.
    ui->lineEdit_29->clearFocus();
}

// The first leg has its own fields. The homing and return legs take the speed, acceleration and
// distance fields of the Y panel, the same ones moveMotorTo reads, so editing those changes this
// test as well.
void EngineerSetWidget::onBtnYMotorMoveTestClicked()
{
    const std::vector<MotorLeg> legs = powerOnLegs(
        {ui->lineEdit_48, ui->lineEdit_47, ui->lineEdit_50, ui->lineEdit_36, ui->lineEdit_35, ui->lineEdit_37}, false);
    if (legs.empty())
        return showDeviceResult(kValueRefused);
    startSequence(kMotorY, ui->pushButton_18, legs);
}

// As for Y, the second and third legs share the Z panel's fields with the plain moves to end and
// origin.
void EngineerSetWidget::onBtnZMotorMoveTestClicked()
{
    const std::vector<MotorLeg> legs = powerOnLegs(
        {ui->lineEdit_66, ui->lineEdit_65, ui->lineEdit_68, ui->lineEdit_58, ui->lineEdit_57, ui->lineEdit_59}, false);
    if (legs.empty())
        return showDeviceResult(kValueRefused);
    startSequence(kMotorZ, ui->z, legs);
}

// A carriage position of the cleaning page: a field the machine does not
// use (disabled) moves nothing.
void EngineerSetWidget::testCleanXPosition(QPushButton *button, QLineEdit *field)
{
    if (!field->isEnabled())
        return;
    // A single leg that takes the position in millimetres; no conversion to pulses happens here,
    // and a refusal comes from the sequencer's start.
    startSequence(kMotorX, button, {MotorLeg::xPosition(MotorEntry::millimetres(field->text()))});
}

// A capping-station height or wiper position: home without a limit, then
// out by the typed pulses, at the speed of the motor's test group.
void EngineerSetWidget::testCleanHeight(MotorIndex index, QPushButton *button, QLineEdit *field)
{
    if (!field->isEnabled())
        return;
    const MotorPanel &p = m_motors[index];
    // Speed and acceleration come from the motor's panel, so one pair of fields serves the whole
    // group of its height buttons; only the target differs from button to button.
    const auto speed = MotorEntry::rate(p.speed->text()), acc = MotorEntry::rate(p.acc->text());
    const auto target = MotorEntry::pulses(field->text());
    if (!speed || !acc || !target)
        return showDeviceResult(kValueRefused);
    // Homing first makes the target count from the origin, wherever the motor stood before. A
    // typed 3000 ends 3000 pulses out from the origin; without the first leg it would be added to
    // the current position.
    startSequence(index, button,
                  {MotorLeg::move(TL_DIR_TO_ORIGIN, *speed, *acc, TL_PULSES_UNLIMITED),
                   MotorLeg::move(TL_DIR_TO_END, *speed, *acc, *target)});
}

// Serves both press and release. The board is asked whether the action has finished and the answer
// goes to the call: with nothing running, finished is 1 and the call gets true; on a release while
// the jog still runs, it is 0 and the call gets false.
void EngineerSetWidget::jog(int action, int (*call)(TLHANDLE, bool))
{
    if (!DeviceCommand::isValid(m_deviceHandle))
        return;
    int finished = 0;
    // If the state cannot be read, no command is sent, since the flag would then be a guess.
    if (tlGetActionStop(m_deviceHandle, action, &finished) != 0)
        return;
    call(m_deviceHandle, finished != 0);
}

void EngineerSetWidget::onTBtnXMoveLeftPreased()
{
    // The action code and the function must name the same movement, because the state read for the
    // one decides the flag passed to the other.
    jog(TL_ACTION_X_LEFT, tlXMotorMoveToLeft);
}
void EngineerSetWidget::onTBtnXMoveRightPreased()
{
    jog(TL_ACTION_X_RIGHT, tlXMotorMoveToRight);
}
void EngineerSetWidget::onTBtnFeedPreased()
{
    jog(TL_ACTION_Y_TO_HEAD, tlYMotorMoveToHead);
}
void EngineerSetWidget::onTBtnBackPreased()
{
    jog(TL_ACTION_Y_BACK, tlYMotorMoveToBack);
}

// Works as jog() does, with the finished state of the X move as the flag, but a refusal by the
// board is shown and an accepted command starts the state polling, so the buttons follow the
// motor.
void EngineerSetWidget::onBtnXResetClicked()
{
    int finished = 0;
    if (tlGetActionStop(m_deviceHandle, TL_ACTION_X_MOVE, &finished) != 0)
        return;
    const int result = tlXMotorReset(m_deviceHandle, finished != 0);
    if (result != 0)
        showDeviceResult(result);
    else
        m_xStateTimer.start();
}

// The calibration groups' Move: the typed millimetres at the pulses per
// millimetre of the group, speed and acceleration from the record (mm).
void EngineerSetWidget::moveByMillimetres(MotorIndex index, QLineEdit *distanceField, QLineEdit *pulsesField,
                                          double minimumMM, double speed, double acc)
{
    if (!DeviceCommand::isValid(m_deviceHandle))
        return;
    double mm = MotorEntry::millimetres(distanceField->text());
    // A distance below the minimum is raised and written back, so the field shows what is really
    // moved: with a minimum of 100, a typed 40 becomes 100.
    if (mm < minimumMM) {
        mm = minimumMM;
        distanceField->setText(QString::number(minimumMM));
    }
    const double p = MotorEntry::millimetres(pulsesField->text());
    // Pulses are whole, and the fraction is cut toward zero: 23.6 pulses per millimetre times
    // 100.05 mm is 2361.18, sent as 2361.
    const double pulses = std::trunc(p * mm);
    // Must come before the cast below, as converting a double outside the int range is undefined
    // in C++. For example, 30000 pulses per millimetre times 100000 mm gives 3000000000, which is
    // refused; so are infinity and not-a-number.
    if (!std::isfinite(pulses) || std::fabs(pulses) > 2147483647.0)
        return showDeviceResult(kValueRefused);
    // Speed and acceleration are scaled by the same factor as the distance: a speed of 20 at 50
    // pulses per millimetre is sent as 1000. The direction is fixed, so a negative distance is
    // passed on as a negative pulse count.
    const int result = tlMotorMove(m_deviceHandle, m_motors[index].motor, TL_DIR_TO_END, p * speed, p * acc,
                                   static_cast<int>(pulses));
    if (result != 0)
        showDeviceResult(result);
    else
        m_motors[index].stateTimer->start();
}

void EngineerSetWidget::YMotorMoveBtnClicked()
{
    // Speed and acceleration come from the configuration record held by the page, not from the
    // speed fields of the motor's tab.
    const TL_Y_MOTOR_SPEED_CONFIG &y = m_config->stMotorSpeedConfig.stYMotorSpeedConfig;
    moveByMillimetres(kMotorY, ui->lineEdit_24, ui->lineEdit_31, 100, y.fMoveSpeed, y.fAccDistance);
}

void EngineerSetWidget::Y2MotorMoveBtnClicked()
{
    // Y2 moves with the Y motor's speed settings; only its distance and pulses per millimetre
    // fields are its own.
    const TL_Y_MOTOR_SPEED_CONFIG &y = m_config->stMotorSpeedConfig.stYMotorSpeedConfig;
    moveByMillimetres(kMotorY2, ui->lineEdit_32, ui->lineEdit_34, 100, y.fMoveSpeed, y.fAccDistance);
}

void EngineerSetWidget::ZMotorMoveBtnClicked()
{
    const TL_Z_MOTOR_SPEED_CONFIG &z = m_config->stMotorSpeedConfig.stZMotorSpeedConfig;
    // The huge negative minimum in effect switches the lower bound off, so a typed distance is
    // kept even when negative: -5 at 100 pulses per millimetre gives -500 pulses, and the field is
    // not rewritten.
    moveByMillimetres(kMotorZ, ui->lineEdit_46, ui->lineEdit_56, -1e300, z.fSpeed, z.fAccDistance);
}
