#pragma once
#include <QDialog>
#include <QList>
#include <QSize>
#include <QTimer>

#include <atomic>
#include <memory>

namespace Ui {
class TLDialogClass;
}
class QScreen;

// The program's message box: frameless, on top, scaled to the screen and
// styled for the user-interface mode. The mode number switches on special
// behaviour: 1007 Up/Down buttons (they post tlevent::ZMotorStep), 22 add-ink
// box (OK posts tlevent::AddInkStop), 9000 and above no close/OK button,
// 9000 a wait box that confirms itself on its 13th second and swallows
// Space, Escape, Return and Enter application-wide. Workers close an open box
// with tlevent::CloseBox and change its text with tlevent::SetBoxText; they
// ask for a box with showMessageFromAnyThread (tlevent::ShowMessage, which
// the main window turns into a box). isOpen and openMode may be asked from
// any thread. Everything else: GUI thread only.
class TLDialog : public QDialog
{
    Q_OBJECT
public:
    enum Mode { ModeAddInk = 22, ModeZMotor = 1007, ModeWait = 9000, ModeUntilDone = 9277 };

    TLDialog(const QString &title, const QString &message, const QString &okText, const QString &cancelText,
             const bool &showCancel, const bool &modal, int mode, QWidget *parent = nullptr);
    explicit TLDialog(QWidget *parent = nullptr);
    ~TLDialog() override;

    // Shows a box (object name "TLDIGLOG") and records it as the open one;
    // modal: the dialog result (1 accepted, 0 rejected), otherwise 0 at once.
    static int showMessage(const QString &title, const QString &message, const QString &okText,
                           const bool &showCancel, const QString &cancelText, const bool &modal, int mode);
    // A modal question whose answer counts only when one of its two buttons
    // gave it: a box closed otherwise (its close button, a worker, every box
    // closed as the program ends or restarts, a lost display) is no answer.
    enum class Answer { None, Ok, Cancel };
    static Answer ask(const QString &title, const QString &message, const QString &okText,
                      const QString &cancelText);
    // A box of the ordinary kind whatever the number it is recorded under:
    // openMode reports that number (tlevent::CloseBox answers it), but no
    // mode number's special behaviour applies and cancelIfOpen never closes
    // it. Device errors use their codes, which are the device library's, not
    // the box's.
    static int showPlainMessage(const QString &title, const QString &message, const QString &okText,
                                bool showCancel, const QString &cancelText, bool modal, int recordedMode);
    // A non-modal box from any thread: shown at once on the GUI thread; from
    // another thread posted as tlevent::ShowMessage, so that no widget is made there.
    static void showMessageFromAnyThread(const QString &title, const QString &message, const QString &okText,
                                         bool showCancel, const QString &cancelText, int mode);
    // isOpen and openMode describe the newest open box; when it closes they
    // describe the one opened before it that is still open.
    static bool isOpen();
    static int openMode();
    // The mode of the open box when it is one of the window's own
    // (showMessage); 0 when none is open or the open one is recorded under
    // another number (a device error under its code). Any thread.
    static int ownOpenMode();
    // Closes the window's own box of mode, if one is open, as cancelled
    // (from any thread, through the GUI thread's queue); a box recorded under
    // the same number for a device error is never answered this way. Returns
    // the open mode.
    static int cancelIfOpen(int mode);
    // Replaces the text of the window's own open box of mode. GUI thread.
    static void setTextIfOpen(int mode, const QString &text);
    // Whether the window's own box of mode showing message is open. GUI thread.
    static bool isOwnBoxOpen(int mode, const QString &message);
    // Closes, as cancelled, every box of the window's own of mode showing
    // message: what it says no longer holds. GUI thread.
    static void cancelOwnBoxes(int mode, const QString &message);
    // The boxes open now, in the order they were opened. GUI thread.
    static QList<TLDialog *> openBoxes();

    void reloadStyle();
    // The countdown's interval, shortened by tests.
    void setCountdownInterval(int ms);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void sigOk();
    void sigCancle();

public slots:
    void onBtnOkClicked();
    void onBtnCancleClicked();
    void onBtnUpClicked();
    void onBtnDownClicked();
    void onTimeout();
    void onBtnCloseClicked();

private:
    void setupCommon();
    void finish(bool accepted);
    // Shows the box and records it as the newest open one under recordedMode.
    int present(bool modal, int recordedMode, bool own);
    // The window's newest own box of mode still open, if any. GUI thread.
    static TLDialog *ownBox(int mode);
    bool isOwn(int mode, const QString &message) const;
    // Takes this box out of the record of open boxes.
    void release();
    // Shows text and fits the box to it: its scaled size for a short message,
    // wider for a longer line, never wider or taller than the available room
    // of its screen, where the text wraps.
    void setMessageText(const QString &text);
    void settleLayouts();
    QScreen *hostScreen() const;
    // Publishes the newest open box for isOpen, openMode and ownOpenMode.
    static void publishNewest();

    std::unique_ptr<Ui::TLDialogClass> ui;
    QTimer m_timer;
    int m_count = 0;
    int m_mode = 0;
    bool m_own = false; // shown by showMessage under its own mode
    int m_recordedMode = 0;
    QString m_message;
    QSize m_baseSize; // the scaled size; empty for the plain box

    // The newest open box, written on the GUI thread, read from any (the cut
    // road asks from a pool thread).
    static std::atomic<bool> s_isOpen;
    static std::atomic<int> s_openMode;
    static std::atomic<bool> s_openIsOwn;
    // Every open box, oldest first: the application's list of top-level
    // widgets has no order. GUI thread.
    static QList<TLDialog *> s_open;
};
