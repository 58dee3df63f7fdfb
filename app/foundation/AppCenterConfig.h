#pragma once
#include "DeviceSettingsTable.h"
#include "IAppCenterConfig.h"
#include "SettingsFile.h"

#include <QObject>

// The device settings store over "System/DeviceConfig.ini" (GBK). The file
// must exist and be writable; the store writes no defaults into it. It is
// used from the GUI thread and from the device-open worker: every call holds
// the file's lock, the path fields included.
class AppCenterConfig : public QObject, public IAppCenterConfig
{
    Q_OBJECT
    Q_INTERFACES(IAppCenterConfig)
public:
    enum class Status {
        Ok,
        Missing,  // no file: nothing can run without it
        ReadOnly, // the file cannot be written
    };

    // appDir: the application folder; empty for the executable's folder.
    // Runs init(); a store whose status is not Ok reads fallbacks and writes
    // nothing.
    explicit AppCenterConfig(const QString &appDir = QString());
    ~AppCenterConfig() override;

    // What the last init() found, and its message (untranslated; context
    // "AppCenterConfig"), empty when Ok.
    Status status() const;
    static QString statusMessage(Status status);

    bool init() override;
    void sync() override;
    QVariant value(const QString &fullKey, const QVariant &defaultValue = QVariant()) override;
    bool setValue(const QString &key, const QVariant &value, const QString &group) override;
    void remove(const QString &key) override;
    QString configFilePath() override;

    QString path() override;
    bool setPath(const QString &path) override;
    QString clean() override;
    bool setClean(const QString &clean) override;
    int loadConfigSel() override;
    bool setLoadConfigSel(int sel) override;
    QString language() override;
    bool setLanguage(const QString &language) override;
    QString waveDir() override;
    bool setWaveDir(const QString &dir) override;
    int waveSel0() override;
    bool setWaveSel0(int sel) override;
    int waveSel1() override;
    bool setWaveSel1(int sel) override;
    int xMotorMoveDistance() override;
    bool setXMotorMoveDistance(int distance) override;
    int yMotorMoveDistance() override;
    bool setYMotorMoveDistance(int distance) override;
    int y2MotorMoveDistance() override;
    bool setY2MotorMoveDistance(int distance) override;
    bool taskIsReverse() override;
    bool setTaskIsReverse(bool reverse) override;
    bool taskIsHorizontalMirror() override;
    bool setTaskIsHorizontalMirror(bool mirror) override;

    QString appDirPath() override;

private:
    void updateConfigFilePath();

    SettingsFile m_file{deviceSettingTable()};
    Status m_status = Status::Ok;
    QString m_configFilePath;
    QString m_appDirPath;
};

// Holder of the process-wide device settings store.
class AppCenterEnvConfig : public QObject
{
    Q_OBJECT
public:
    static AppCenterEnvConfig *instance();
    // Creates the store on the first call (start-up sets it first and stops
    // when it cannot be used).
    IAppCenterConfig *config();
    // Replaces the store, which must outlive its use; the store it replaces
    // is not deleted (tests use one over a folder of their own).
    void setConfig(IAppCenterConfig *config);

private:
    AppCenterEnvConfig() = default;
    IAppCenterConfig *m_config = nullptr;
};
