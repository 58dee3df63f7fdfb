#pragma once
#include "IAppCenterConfig.h"

#include <QObject>
#include <QSettings>

#include <memory>

// The device settings store over "System/DeviceConfig.ini" (GBK). The file
// must exist and be writable; the store writes no defaults into it.
class AppCenterConfig : public QObject, public IAppCenterConfig
{
    Q_OBJECT
    Q_INTERFACES(IAppCenterConfig)
public:
    // appDir: the application folder; empty for the executable's folder.
    // Runs init(): throws std::runtime_error after the error box when the
    // file is missing or read-only.
    explicit AppCenterConfig(const QString &appDir = QString());
    ~AppCenterConfig() override;

    bool init() override;
    void sync() override;
    QVariant value(const QString &fullKey, const QVariant &defaultValue = QVariant()) override;
    void setValue(const QString &key, const QVariant &value, const QString &group) override;
    void remove(const QString &key) override;
    QString configFilePath() override;

    QString path() override;
    void setPath(const QString &path) override;
    QString clean() override;
    void setClean(const QString &clean) override;
    int loadConfigSel() override;
    void setLoadConfigSel(int sel) override;
    QString language() override;
    void setLanguage(const QString &language) override;
    QString waveDir() override;
    void setWaveDir(const QString &dir) override;
    int waveSel0() override;
    void setWaveSel0(int sel) override;
    int waveSel1() override;
    void setWaveSel1(int sel) override;
    int xMotorMoveDistance() override;
    void setXMotorMoveDistance(int distance) override;
    int yMotorMoveDistance() override;
    void setYMotorMoveDistance(int distance) override;
    int y2MotorMoveDistance() override;
    void setY2MotorMoveDistance(int distance) override;
    bool taskIsReverse() override;
    void setTaskIsReverse(bool reverse) override;
    bool taskIsHorizontalMirror() override;
    void setTaskIsHorizontalMirror(bool mirror) override;

    QString appDirPath() override;

private:
    int intValue(const QString &fullKey, int fallback);
    void updateConfigFilePath();

    std::unique_ptr<QSettings> m_settings;
    QString m_configFilePath;
    QString m_appDirPath;
};

// Holder of the process-wide device settings store.
class AppCenterEnvConfig : public QObject
{
    Q_OBJECT
public:
    static AppCenterEnvConfig *instance();
    // Creates the store on the first call; the store's error propagates.
    IAppCenterConfig *config();
    // Replaces the store, which must outlive its use; the store it replaces
    // is not deleted (tests use one over a folder of their own).
    void setConfig(IAppCenterConfig *config);

private:
    AppCenterEnvConfig() = default;
    IAppCenterConfig *m_config = nullptr;
};
