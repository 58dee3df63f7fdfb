#pragma once
#include <QByteArray>
#include <QString>

// The content of a special PRN file "SpecialPRN/SaveInkHaze_<n>.prn" of the
// program folder, held for the PRN cutting of the print tasks.
class SpecialPrnData
{
public:
    static QString path(const QString &appDir, unsigned n);
    // Reads the whole file in place of the held data; returns its size, 0
    // (the held data unchanged) when the file cannot be read.
    int load(const QString &appDir, unsigned n);

    const QByteArray &data() const { return m_data; }
    int size() const { return m_data.size(); }

private:
    QByteArray m_data;
};
