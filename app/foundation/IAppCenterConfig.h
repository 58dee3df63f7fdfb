#pragma once
#include "ISettingsStore.h"

// Typed access to "System/DeviceConfig.ini": the current parameter file and
// what belongs to it, the language, and a few motor and task values.
class IAppCenterConfig : public ISettingsStore
{
public:
    // Application folder, "/SoftConfig/" and config/path, as of the last setPath.
    virtual QString configFilePath() = 0;

    virtual QString path() = 0;
    virtual void setPath(const QString &path) = 0;
    virtual QString clean() = 0;
    virtual void setClean(const QString &clean) = 0;
    virtual int loadConfigSel() = 0;
    virtual void setLoadConfigSel(int sel) = 0;
    virtual QString language() = 0;
    virtual void setLanguage(const QString &language) = 0;
    virtual QString waveDir() = 0;
    virtual void setWaveDir(const QString &dir) = 0;
    virtual int waveSel0() = 0;
    virtual void setWaveSel0(int sel) = 0;
    virtual int waveSel1() = 0;
    virtual void setWaveSel1(int sel) = 0;
    virtual int xMotorMoveDistance() = 0;
    virtual void setXMotorMoveDistance(int distance) = 0;
    virtual int yMotorMoveDistance() = 0;
    virtual void setYMotorMoveDistance(int distance) = 0;
    virtual int y2MotorMoveDistance() = 0;
    virtual void setY2MotorMoveDistance(int distance) = 0;
    virtual bool taskIsReverse() = 0;
    virtual void setTaskIsReverse(bool reverse) = 0;
    virtual bool taskIsHorizontalMirror() = 0;
    virtual void setTaskIsHorizontalMirror(bool mirror) = 0;

    virtual QString appDirPath() = 0;

protected:
    ~IAppCenterConfig() = default;
};

#define IAppCenterConfig_iid "trelvo.IAppCenterConfig"
Q_DECLARE_INTERFACE(IAppCenterConfig, IAppCenterConfig_iid)
