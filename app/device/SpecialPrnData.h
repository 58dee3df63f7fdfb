#pragma once
#include <QByteArray>
#include <QMutex>
#include <QString>

// The content of a special PRN file "SpecialPRN/SaveInkHaze_<n>.prn" of the
// program folder, held for the PRN cutting of the print tasks. The cut may
// load it on a pool thread while the GUI thread reads it: every access locks.
class SpecialPrnData
{
public:
    static QString path(const QString &appDir, unsigned n);
    // Reads the whole file in place of the held data; returns its size, 0
    // (the held data unchanged) when the file cannot be read.
    int load(const QString &appDir, unsigned n);

    QByteArray data() const;
    int size() const;

private:
    mutable QMutex m_lock;
    QByteArray m_data;
};
