#pragma once
#include "ISettingsStore.h"

// Typed access to "System/DeviceConfig.ini": the current parameter file and
// what belongs to it, the language, and a few motor and task values. A setter
// returns false when the value did not reach the file; the store then goes on
// giving what the file holds.
class IAppCenterConfig : public ISettingsStore
{
public:
    // Application folder, "/SoftConfig/" and config/path, as of the last setPath.
    virtual QString configFilePath() = 0;

    virtual QString path() = 0;
    virtual bool setPath(const QString &path) = 0;
    virtual QString clean() = 0;
    virtual bool setClean(const QString &clean) = 0;
    virtual int loadConfigSel() = 0;
    virtual bool setLoadConfigSel(int sel) = 0;
    virtual QString language() = 0;
    virtual bool setLanguage(const QString &language) = 0;
    virtual QString waveDir() = 0;
    virtual bool setWaveDir(const QString &dir) = 0;
    virtual int waveSel0() = 0;
    virtual bool setWaveSel0(int sel) = 0;
    virtual int waveSel1() = 0;
    virtual bool setWaveSel1(int sel) = 0;
    virtual int xMotorMoveDistance() = 0;
    virtual bool setXMotorMoveDistance(int distance) = 0;
    virtual int yMotorMoveDistance() = 0;
    virtual bool setYMotorMoveDistance(int distance) = 0;
    virtual int y2MotorMoveDistance() = 0;
    virtual bool setY2MotorMoveDistance(int distance) = 0;
    virtual bool taskIsReverse() = 0;
    virtual bool setTaskIsReverse(bool reverse) = 0;
    virtual bool taskIsHorizontalMirror() = 0;
    virtual bool setTaskIsHorizontalMirror(bool mirror) = 0;

    virtual QString appDirPath() = 0;

protected:
    ~IAppCenterConfig() = default;
};

#define IAppCenterConfig_iid "trelvo.IAppCenterConfig"
Q_DECLARE_INTERFACE(IAppCenterConfig, IAppCenterConfig_iid)
