#pragma once
#include "DeviceWait.h"
#include "TrelvoPrinter.h"

#include <QWidget>

#include <functional>
#include <memory>

class Ui_packageFirmwareWidgetClass;
class IAppCenterConfig;

// The small frameless window in which service staff build a configuration
// pack: the parameter file, the cleaning file and the power-on block (a
// chosen ".bin" file, or the 4096 bytes read from the board), plus an
// optional sub-configuration. The files start from the configuration store
// and change only through the Browse buttons.
class packageFirmwareWidget : public QWidget
{
    Q_OBJECT
public:
    // The file and folder dialogs, which tests answer instead of an operator:
    // (parent, caption, start folder, filter) -> the chosen path, empty when
    // cancelled.
    struct Dialogs
    {
        using Ask = std::function<QString(QWidget *, const QString &, const QString &, const QString &)>;
        Ask openFile;
        Ask saveFile;
        Ask folder; // the filter is unused
        static Dialogs standard();
    };

    explicit packageFirmwareWidget(QWidget *parent = nullptr);
    ~packageFirmwareWidget() override;

    void setDevice(TLHANDLE handle) { m_handle = handle; }
    void setDialogs(Dialogs dialogs) { m_dialogs = std::move(dialogs); }
    // How the board read waits between polls; tests move the board's clock.
    void setDeviceSleep(DeviceWait::Sleep sleep) { m_sleep = std::move(sleep); }

    // Writes the pack from files; false (logged) when a source cannot be
    // read or the pack cannot be written. A failed build leaves no pack.
    static bool mergeFiles(const QString &outputPath, const QString &configPath, const QString &binPath,
                           const QString &cleanPath, const QString &config2Path, const QString &wavePath);

signals:
    void windowClosed();

public slots:
    void onBtnBrowseConfigClicked();
    void onBtnBrowseBinFileClicked();
    void onBtnBrowseCleanFileClicked();
    void onBtnBrowseWaveFolderClicked();
    void onBtnBrowseConfig2FileClicked();
    void onBtnExportClicked();
    void onBtnCloseClicked();

private:
    void retranslateTexts();
    QString tr2(const char *text) const;
    void message(const char *title, const char *text);
    void browse(const Dialogs::Ask &ask, const char *caption, const QString &dir, const char *filter,
                class QLineEdit *target);

    std::unique_ptr<Ui_packageFirmwareWidgetClass> ui;
    IAppCenterConfig *m_config;
    QString m_appDir;
    TLHANDLE m_handle = 0;
    Dialogs m_dialogs;
    DeviceWait::Sleep m_sleep;
};
