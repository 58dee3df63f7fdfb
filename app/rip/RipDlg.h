#pragma once
#include "RipEngineApi.h"
#include "RipJobFill.h"
#include "RipMessage.h"
#include "RipPreviewLoader.h"

#include <QDialog>
#include <QFuture>
#include <QImage>
#include <QPixmap>
#include <QTimer>

#include <functional>
#include <memory>

class RIPSchemeWidget;
class RipJobDriver;
class RipParamStore;

namespace Ui {
class RipDlgClass;
}

// The RIP dialog: the operator's form for one picture, and the object through
// which the rest of the program rips without showing it (remote commands, the
// hot folder, the layout page). One job at a time runs on the engine object
// the dialog loads; the job's end is reported by sigRipTaskFinished, as the
// last thing the dialog does in that pass, so that a receiver may delete it.
class RipDlg : public QDialog
{
    Q_OBJECT
public:
    explicit RipDlg(QWidget *parent = nullptr);
    // The same over another program folder and settings store (tests, tools).
    RipDlg(const QString &appDir, RipParamStore *store, QWidget *parent = nullptr,
           RipMessageFn messenger = defaultRipMessage());
    ~RipDlg() override;

    // Jobs without dialog input; false when the engine is not loaded, busy,
    // or the job's paths do not fit its blocks.
    bool RipFileFun(const QString &imagePath, const QString &prnPath, int mode, float width, float height,
                    int rotationCode);
    bool RipLayoutFileFun(const QString &tiffPath);

    // A file the program made for the next job on exactly this source (a page
    // exported for the RIP): it goes once that job has ended, whatever the
    // result. Pictures of the operator or of peers are never removed.
    void removeAfterJob(const QString &path) { m_removeAfter = path; }

    // 0 never started, 1 running, 2 ended.
    int ripState() const;
    // The PRN the job started last writes (a free name beside the one asked
    // for), and why it failed once it has, as the engine said it.
    QString jobPrnPath() const;
    QString jobFailure() const;
    // The program ends with a job running: its partial print file goes (the
    // engine cannot be called off), and the log says so.
    void cutJobAtEnd();
    // The state; progress: the running job's percentage, 100 once ended, 0 before.
    int ripProgress(double *progress) const;

    // Puts a picture into the dialog and loads its preview on the thread pool.
    void setImagePath(const QString &path);
    bool isImageCmyk(const QString &path) const;

    // Where messages go (the program's message box by default).
    void setMessenger(RipMessageFn messenger) { m_message = std::move(messenger); }
    // Asks for the output file (the save-file dialog by default).
    void setSaveFileChooser(std::function<QString(const QString &startPath)> chooser)
    {
        m_chooseSaveFile = std::move(chooser);
    }
    // Asked before a job starts: true holds it back (its owner has said why).
    void setStartHeld(std::function<bool()> held) { m_startHeld = std::move(held); }
    // Timer intervals: the progress poll (100 ms), the preview check
    // (1000 ms) and how long the transform buttons stay disabled (300 ms,
    // 1000 ms after a horizontal mirror).
    void setIntervals(int pollMs, int checkMs, int transformHoldMs, int mirrorHoldMs);
    // The most a band (or a strip read row by row) of the preview's decode
    // may hold (RipPreviewLoader::kMaxBandBytes); for the next picture.
    void setPreviewBandBytes(qint64 bytes) { m_previewBandBytes = bytes; }

    // The dialog's blocks (as the last fill left them).
    const __STRUCT_RIP_PARAM &param() const { return m_param; }
    const __STRUCT_RIP_PATH_INFO &paths() const { return m_paths; }
    bool engineReady() const { return m_engineReady; }
    int previewRotation() const { return m_rotation; }
    bool horizontalMirror() const { return m_hMirror; }
    bool verticalMirror() const { return m_vMirror; }
    double pictureWidthMM() const { return m_picWidthMM; }
    double pictureHeightMM() const { return m_picHeightMM; }
    RIPSchemeWidget *schemeManager() const { return m_schemeManager; }
    // Longest side of the preview picture kept from the decoded source.
    static constexpr int kPreviewSide = 1200;

signals:
    void sigRipTaskFinished(bool result, int mode, QString picPath, QString prnPath);
    void sigRipProgress(double progress);
    void windowClosed();

public slots:
    void onBtnCloseClicked();
    void onBtnRIPClicked();
    void onBtnPrnFileNameSetClicked();
    void onCkbWhite1StateChanged(int state);
    void onCkbWhite2StateChanged(int state);
    void onCkbWhite3StateChanged(int state);
    void onCkbWhite4StateChanged(int state);
    void onBtnParaOkClicked();
    void onBtnQuitClicked();
    void onBtnCurveSetClicked();
    void onAutoToTaskChanged();
    void onUseSchemeChanged(bool on);
    void onButtonSchemeManagerClicked();
    void onSchemeUpdata();
    void onSchemeChanged();
    void onOutputSizeChanged(bool on);
    void onWidthChanged();
    void onHeightChanged();
    void onBtnTurnLeftClicked();
    void onBtnTurnRightClicked();
    void onBtnHorizontalMirrorClicked();
    void onBtnVerticalMirrorClicked();
    void setContorlButtonEnable(bool on);
    void onCheckTimeOut();

    // Escape and the window system's close, as the close button: not while a job runs.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void onPollTimeout();

private:
    static RipPreviewLoader::Preview ansyRun(const QString &path, qint64 maxBandBytes,
                                             const std::shared_ptr<std::atomic<bool>> &callOff);

    QString translated(const char *source) const;
    // While a job runs the dialog stays: says so and returns true.
    bool jobHoldsClose();
    void setTexts();
    void applySavedSettings();
    void listSchemes();
    void whiteRowEnabled(int layer, bool on);
    // freeOutput: the PRN path was chosen free (file and layout jobs);
    // notice: told with the job's result.
    bool startJob(bool freeOutput, const QString &notice = QString());
    RipJobContext jobContext() const;
    void holdTransformButtons(int ms);
    void showPreview(const QPixmap &picture);
    bool showScaled(const QImage &picture);
    void turnPreview(int degrees, bool logEmptyTurn);
    void mirrorPreview(bool horizontal);
    void linkAspect(class QLineEdit *from, class QLineEdit *to, double fromSize, double toSize,
                    void (RipDlg::*slot)());

    std::unique_ptr<Ui::RipDlgClass> ui;
    QString m_appDir;
    RipParamStore *m_store;
    RipMessageFn m_message;
    std::function<QString(const QString &)> m_chooseSaveFile;
    std::function<bool()> m_startHeld;
    IImageRipApi *m_engine = nullptr;
    bool m_engineReady = true;
    std::unique_ptr<RipJobDriver> m_driver;
    QString m_removeAfter;
    QString m_jobNotice; // told with the running job's result
    __STRUCT_RIP_PARAM m_param = defaultRipParam();
    __STRUCT_RIP_PATH_INFO m_paths{};
    QTimer m_pollTimer;
    QTimer m_checkTimer;
    int m_transformHoldMs = 300;
    int m_mirrorHoldMs = 1000;
    qint64 m_previewBandBytes = RipPreviewLoader::kMaxBandBytes;
    bool m_hMirror = false;
    bool m_vMirror = false;
    int m_rotation = 0;
    QFuture<RipPreviewLoader::Preview> m_previewJob;
    // Set when the preview being read will not be shown: another picture
    // came, or the dialog went.
    std::shared_ptr<std::atomic<bool>> m_previewCallOff;
    bool m_previewReady = false;
    QImage m_previewImage;
    double m_picWidthMM = 0;
    double m_picHeightMM = 0;
    RIPSchemeWidget *m_schemeManager = nullptr;
};
