#pragma once
#include <QList>
#include <QString>

#include <map>

// The print modes by resolution from "System/CfDpiDef.ini": per section
// "[XxY]" a mode count ("ModeNum") and a pass list ("Pass_i"). Read once; a
// missing file leaves the table empty.
class PrintModeTable
{
public:
    void load(const QString &path);

    // Pass count of mode 0; 0 and a log line when the resolution is unknown.
    int getPass0(unsigned xdpi, unsigned ydpi) const;
    // The whole pass list, empty when the resolution is unknown.
    QList<int> getPassList(unsigned xdpi, unsigned ydpi) const;

private:
    struct PrintMode
    {
        int modeCount = -1;
        QList<int> passes;
    };
    std::map<QString, PrintMode> m_modes;
};
