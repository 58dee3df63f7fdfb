/*
 * Shows frameless message boxes and lets other code find, change or close them while they are
 * open. The static show functions create a box on the heap and hand it to present, which records
 * it in s_open and runs or shows it. Each box filters the whole application's events, so posted
 * CloseBox and SetBoxText events reach it without a pointer. The button slots, such events and the
 * wait timer lead to release, which takes the box off the record, and then to finish, which
 * signals the result and closes it.
 */
#include "TLDialog.h"

#include "AppUiConfig.h"
#include "StyleSheetScale.h"
#include "TLEvent.h"
#include "TLEventTypes.h"
#include "Translator.h"
#include "ui_TLDialog.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include <algorithm>

// The three atomics mirror the newest entry of s_open, so that its state can be asked without
// touching the list, which has no lock of its own. publishNewest must run after each change of the
// list to keep them in step.
std::atomic<bool> TLDialog::s_isOpen{false};
std::atomic<int> TLDialog::s_openMode{0};
std::atomic<bool> TLDialog::s_openIsOwn{false};
QList<TLDialog *> TLDialog::s_open;

TLDialog::TLDialog(const QString &title, const QString &message, const QString &okText, const QString &cancelText,
                   const bool &showCancel, const bool & /*modal*/, int mode, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::TLDialogClass)
    , m_timer(this)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    const double factor = uiScaleFactor();
    // At factor 1.25 this is 375 by 187. A size that is not empty also tells setMessageText to fit
    // the box to its text.
    m_baseSize = QSize(static_cast<int>(factor * 300), static_cast<int>(factor * 150));
    resize(m_baseSize);
    raise();
    activateWindow();
    setupCommon();

    ui->label_title->setText(title);
    // The original text is kept apart from the label, because the countdown builds on it and isOwn
    // compares with it.
    m_message = message;
    ui->btn_ok->setText(okText);
    ui->btn_cancel->setText(cancelText);
    if (!showCancel)
        ui->btn_cancel->hide();

    m_mode = mode;
    if (mode == ModeWait) {
        m_timer.setInterval(1000);
        m_timer.start();
        connect(&m_timer, &QTimer::timeout, this, &TLDialog::onTimeout);
    }
    reloadStyle();
    // Sized with the style's font.
    setMessageText(message);
    ui->btn_ok->setFocus(Qt::OtherFocusReason);
}

TLDialog::TLDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::TLDialogClass)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    resize(200, 160);
    setupCommon();
}

TLDialog::~TLDialog()
{
    // Covers a box destroyed without an answer, for instance along with its parent: its pointer
    // must not stay in s_open.
    release();
}

void TLDialog::release()
{
    // A second call finds nothing to remove and changes nothing, so the slots and the destructor
    // can both call it.
    if (s_open.removeOne(this))
        publishNewest();
}

void TLDialog::publishNewest()
{
    const TLDialog *newest = s_open.isEmpty() ? nullptr : s_open.last();
    // The mode and the own flag are stored before s_isOpen, so a thread that sees the first box as
    // open finds its mode already set. When a box on top closes, the one below it becomes the
    // newest again.
    s_openMode = newest ? newest->m_recordedMode : 0;
    s_openIsOwn = newest && newest->m_own;
    s_isOpen = newest != nullptr;
}

void TLDialog::setupCommon()
{
    // Qt runs the filter installed last first, so the newest box sees an event before the older
    // ones do.
    qApp->installEventFilter(this);
    // The box is deleted through its closing, so callers do not delete it and must not keep the
    // pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    connect(ui->btn_close, &QPushButton::clicked, this, &TLDialog::onBtnCloseClicked);
    connect(ui->btn_ok, &QPushButton::clicked, this, &TLDialog::onBtnOkClicked);
    connect(ui->btn_cancel, &QPushButton::clicked, this, &TLDialog::onBtnCancleClicked);
    connect(ui->btn_up, &QPushButton::clicked, this, &TLDialog::onBtnUpClicked);
    connect(ui->btn_down, &QPushButton::clicked, this, &TLDialog::onBtnDownClicked);
    const QString ctx = QStringLiteral("TLDialog");
    ui->btn_up->setText(Translator::instance()->translate(ctx, QStringLiteral("Up")));
    ui->btn_down->setText(Translator::instance()->translate(ctx, QStringLiteral("Down")));
}

int TLDialog::showMessage(const QString &title, const QString &message, const QString &okText,
                          const bool &showCancel, const QString &cancelText, const bool &modal, int mode)
{
    auto *box = new TLDialog(title, message, okText, cancelText, showCancel, modal, mode);
    // From ModeWait upwards the user gets no OK or close button. A SetBoxText event with
    // showButtons can bring them back.
    if (mode >= ModeWait) {
        box->ui->btn_close->hide();
        box->ui->btn_ok->hide();
    }
    return box->present(modal, mode, true);
}

TLDialog::Answer TLDialog::ask(const QString &title, const QString &message, const QString &okText,
                               const QString &cancelText)
{
    auto *box = new TLDialog(title, message, okText, cancelText, true, true, 0);
    // None remains when the box ends in another way than by these two buttons, such as by
    // btn_close or a CloseBox event, which call the slots without a click on them.
    Answer answer = Answer::None;
    // Heard after the box's own slots, while it still stands.
    connect(box->ui->btn_ok, &QPushButton::clicked, box, [&answer] { answer = Answer::Ok; });
    connect(box->ui->btn_cancel, &QPushButton::clicked, box, [&answer] { answer = Answer::Cancel; });
    // The box is modal, so this returns after it has ended, and the lambdas' reference to the
    // local answer stays valid while they can run.
    box->present(true, 0, true);
    return answer;
}

int TLDialog::showPlainMessage(const QString &title, const QString &message, const QString &okText, bool showCancel,
                               const QString &cancelText, bool modal, int recordedMode)
{
    // The box is built with mode 0, so it has no wait timer and no Up and Down buttons, whatever
    // recordedMode says. That number is just what openMode reports, and as the box is not marked
    // as own, ownBox and isOwn pass over it.
    auto *box = new TLDialog(title, message, okText, cancelText, showCancel, modal, 0);
    return box->present(modal, recordedMode, false);
}

int TLDialog::present(bool modal, int recordedMode, bool own)
{
    setObjectName(QStringLiteral("TLDIGLOG"));
    if (m_mode != ModeZMotor) {
        ui->btn_up->hide();
        ui->btn_down->hide();
    }
    m_own = own;
    m_recordedMode = recordedMode;
    // Recorded before it is shown, since exec() does not return until the box has ended and others
    // must be able to find it meanwhile.
    s_open.append(this);
    publishNewest();
    // With WA_DeleteOnClose set, exec() deletes the box before it returns, so no member may be
    // used after it.
    if (modal)
        return exec();
    show();
    return 0;
}

void TLDialog::showMessageFromAnyThread(const QString &title, const QString &message, const QString &okText,
                                        bool showCancel, const QString &cancelText, int mode)
{
    const QCoreApplication *app = QCoreApplication::instance();
    // Widgets may be handled on the application's thread alone; from another thread the request
    // travels as an event. Either way the box is not modal and the caller gets no answer.
    if (app && QThread::currentThread() == app->thread()) {
        showMessage(title, message, okText, showCancel, cancelText, false, mode);
        return;
    }
    TLEvent::post(tlevent::ShowMessage{title, message, okText, showCancel, cancelText, false, mode});
}

bool TLDialog::isOpen()
{
    return s_isOpen;
}

int TLDialog::openMode()
{
    return s_openMode;
}

int TLDialog::ownOpenMode()
{
    // A plain box on top gives 0 even when an own box is still open beneath it.
    return s_openIsOwn ? s_openMode.load() : 0;
}

bool TLDialog::isOwn(int mode, const QString &message) const
{
    // Compares the message the box was created with, so a running countdown or a text set later
    // does not stop it from being found.
    return m_own && m_mode == mode && m_message == message;
}

bool TLDialog::isOwnBoxOpen(int mode, const QString &message)
{
    return std::any_of(s_open.cbegin(), s_open.cend(),
                       [&](const TLDialog *box) { return box->isOwn(mode, message); });
}

void TLDialog::cancelOwnBoxes(int mode, const QString &message)
{
    // A copy: each close takes its box out of the record.
    const QList<TLDialog *> boxes = openBoxes();
    for (TLDialog *box : boxes)
        if (box->isOwn(mode, message))
            box->onBtnCancleClicked();
}

QList<TLDialog *> TLDialog::openBoxes()
{
    return s_open;
}

TLDialog *TLDialog::ownBox(int mode)
{
    // The newest first, as the boxes' event filters take events.
    const QList<TLDialog *> boxes = openBoxes();
    for (auto it = boxes.crbegin(); it != boxes.crend(); ++it)
        if ((*it)->m_own && (*it)->m_mode == mode)
            return *it;
    return nullptr;
}

int TLDialog::cancelIfOpen(int mode)
{
    // Aimed at the box itself: a CloseBox event answers whichever box is
    // newest when it arrives, which may be a device error shown over it.
    QMetaObject::invokeMethod(
        qApp,
        [mode] {
            if (TLDialog *box = ownBox(mode))
                box->onBtnCancleClicked();
        },
        Qt::QueuedConnection);
    // Read before the queued close takes effect on the calling thread's own event loop. It is the
    // recorded mode of the newest box, which need not be the mode asked for.
    return s_openMode;
}

void TLDialog::setTextIfOpen(int mode, const QString &text)
{
    // Works on the widget directly, so unlike cancelIfOpen it must be called on the application's
    // thread.
    if (TLDialog *box = ownBox(mode))
        box->setMessageText(text);
}

QScreen *TLDialog::hostScreen() const
{
    // Where a box without parent opens: the screen under the pointer, as the
    // dialog places itself.
    if (isVisible() && windowHandle() && windowHandle()->screen())
        return windowHandle()->screen();
    // No screen is found when the pointer lies outside them all; then the primary one is used.
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    return screen ? screen : QGuiApplication::primaryScreen();
}

void TLDialog::settleLayouts()
{
    // Qt settles nested layouts one posted event at a time; the box measures
    // itself at once, from the label out.
    for (QWidget *w = ui->label_message->parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (QLayout *l = w->layout()) {
            // activate() does nothing on a layout that counts as up to date, so it is marked as
            // changed first.
            l->invalidate();
            l->activate();
        }
}

void TLDialog::setMessageText(const QString &text)
{
    QLabel *label = ui->label_message;
    label->setText(text);
    if (m_baseSize.isEmpty())
        return; // the plain box keeps its size
    const QScreen *screen = hostScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(QPoint(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // Applies the style sheet's font now; a box not yet shown would otherwise be measured with the
    // default one.
    ensurePolished();
    // A line of the message is a line of the box, as wide as it needs,
    // until the box would pass the screen: then the text wraps.
    label->setWordWrap(false);
    // Undoes the minimum that an earlier, wrapped text may have left, which would distort the new
    // measurement.
    label->setMinimumWidth(0);
    settleLayouts();
    // With a base width of 300 on a screen 1920 wide, a text that needs 500 gives a box of 500
    // without wrapping, and one that needs 2500 gives 1920 with wrapping.
    const int natural = std::max(m_baseSize.width(), layout()->totalMinimumSize().width());
    const int width = std::min(natural, room.width());
    const bool wrap = natural > width;
    label->setWordWrap(wrap);
    // A run the text cannot break (a long path) is cut at the box's edge
    // rather than widening it past the screen; the log keeps the whole text.
    if (wrap)
        label->setMinimumWidth(1);
    // Wrapping and the minimum width have changed, so the layouts must be settled again before the
    // height for this width is asked.
    settleLayouts();
    const int height = std::min(std::max(m_baseSize.height(), layout()->totalHeightForWidth(width)), room.height());
    // The layout's minimum height wins over the screen limit, so that the buttons are not squeezed
    // out.
    resize(width, std::max(height, layout()->totalMinimumSize().height()));
    if (isVisible()) {
        // A box already shown stays on its screen.
        QRect placed = geometry();
        // Left and top are corrected last, so a box larger than the screen keeps its upper left
        // corner in view. A box 500 wide at x 1600 on a 1920 screen has its right edge at 2099; it
        // moves to 1919, which puts the left edge at 1420.
        placed.moveRight(std::min(placed.right(), room.right()));
        placed.moveBottom(std::min(placed.bottom(), room.bottom()));
        placed.moveLeft(std::max(placed.left(), room.left()));
        placed.moveTop(std::max(placed.top(), room.top()));
        move(placed.topLeft());
    }
}

void TLDialog::setCountdownInterval(int ms)
{
    // Changes the length of a tick but not the count: at 100 ms the thirteen ticks of a wait take
    // 1.3 s, though the text still says "s".
    m_timer.setInterval(ms);
}

void TLDialog::reloadStyle()
{
    IAppUiConfig *config = AppUiEnvConfig::instance()->config();
    QFile file(QStringLiteral(":/qss/Resources/qss/messagebox_%1.qss").arg(config->uiShowMode()));
    QString style;
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        style = QString::fromUtf8(file.readAll());
        scaleStyleSheet(style);
        style.replace(QStringLiteral("SimSun"), config->font());
    }
    // If the resource cannot be opened the style is empty, and setting it clears the box's earlier
    // sheet.
    setStyleSheet(style);
}

void TLDialog::onBtnOkClicked()
{
    // Taken off the record before anything is signalled, so that a handler asking isOpen or
    // openMode no longer gets this box.
    release();
    // The box's own mode: a plain box recorded under 22 is no add-ink box.
    if (m_mode == ModeAddInk)
        TLEvent::post(tlevent::AddInkStop{});
    finish(true);
}

void TLDialog::onBtnCancleClicked()
{
    release();
    finish(false);
}

void TLDialog::finish(bool accepted)
{
    // A closed box waits for its deletion; it must not take events meant for
    // the box that is still open.
    qApp->removeEventFilter(this);
    // A tick arriving after the answer would finish the box a second time.
    m_timer.stop();
    if (accepted) {
        // Emitted before accept(), so listeners run while the box is still on screen and modal; a
        // slow one delays its closing.
        emit sigOk();
        accept();
    } else {
        emit sigCancle();
        reject();
    }
    close();
}

void TLDialog::onBtnCloseClicked()
{
    // Closing by this button counts as a cancel and emits sigCancle.
    onBtnCancleClicked();
}

void TLDialog::onBtnUpClicked()
{
    // Posts the request and leaves the box open, so that the step can be repeated.
    TLEvent::post(tlevent::ZMotorStep{true});
}

void TLDialog::onBtnDownClicked()
{
    TLEvent::post(tlevent::ZMotorStep{false});
}

void TLDialog::onTimeout()
{
    ++m_count;
    // Built from m_message each time, so a text put in by setTextIfOpen lasts until the next tick.
    setMessageText(m_message + QStringLiteral("\n\n") + QString::number(m_count) + QStringLiteral(" s"));
    // The box accepts itself when the count reaches 13, and listeners get sigOk just as after a
    // click on OK.
    if (m_count > 12) {
        release();
        finish(true);
    }
}

bool TLDialog::eventFilter(QObject *watched, QEvent *event)
{
    const int type = event->type();
    if (TLEvent *tl = TLEvent::inRange(event, tlevent::kDialogRangeFirst, tlevent::kRangeLast)) {
        if (type == tlevent::CloseBox::kType) {
            if (tl->payload<tlevent::CloseBox>().accept)
                onBtnOkClicked();
            else
                onBtnCancleClicked();
            // Stops the event here, so one CloseBox ends the newest box and leaves those beneath
            // it open.
            return true;
        }
        if (type == tlevent::SetBoxText::kType) {
            const auto text = tl->payload<tlevent::SetBoxText>();
            if (text.showButtons) {
                ui->btn_close->show();
                ui->btn_ok->show();
            }
            setMessageText(text.text);
            return true;
        }
    } else if (m_mode == ModeWait && (type == QEvent::KeyPress || type == QEvent::KeyRelease)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Swallowed for the whole application while the wait box is open, so that these keys can
        // neither dismiss it nor press a button in a window behind it.
        if (key == Qt::Key_Space || key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
