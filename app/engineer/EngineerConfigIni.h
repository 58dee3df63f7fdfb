#pragma once
#include <QString>
#include <QVariant>

// The engineering page's own settings file, "System/Config.ini" in the
// program folder: the motors' move distances ("XMotor/MoveDistance" in
// pulses, "YMotor", "Y2Motor", "ZMotor" in millimetres) and the folders
// last used for board parameter files ("Config/exportPath"). Nothing is
// written while the file does not exist.
class EngineerConfigIni
{
public:
    explicit EngineerConfigIni(const QString &appDir);

    const QString &path() const { return m_path; }
    bool exists() const;

    // The motors with a move distance, by their group.
    static const char *const kMotors[4];
    static constexpr uint kDefaultMoveDistance = 200;

    uint moveDistance(const char *motor) const;
    bool setMoveDistance(const char *motor, qint64 distance);

    QVariant value(const QString &key, const QVariant &fallback = QVariant()) const;
    bool setValue(const QString &key, const QVariant &value);

private:
    QString m_path;
};
