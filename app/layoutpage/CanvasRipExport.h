#pragma once
#include <QString>
#include <QTime>

class RipParamStore;

// What a page exported for the RIP needs besides the canvas: its file in the
// program's temporary folder, the colour profiles the RIP settings name, and
// the information line of the Export Settings dialog.
class CanvasRipExport
{
public:
    // "<program>/temp/HHmmsszzz.tif".
    static QString tiffPath(const QString &appDir, const QTime &now);

    struct Profiles
    {
        QString input;  // RGB; empty selects the canvas's built-in profile
        QString output; // CMYK
    };
    // From the chosen RIP scheme when schemes are on and one is chosen,
    // else from the saved RIP settings.
    static Profiles profiles(const QString &appDir, const RipParamStore &store);

    // "Content: W x H mm\nOutput: X x Y px  (W x H mm @ D DPI)": the content
    // bounds, and the pixels the export gives for width and height at dpi.
    static QString infoText(double contentWidthMM, double contentHeightMM, double widthMM, double heightMM,
                            double dpi, const QString &format);
    // Whole pixels an edge of mm gives at dpi, as the export counts them.
    static quint64 pixels(double mm, double dpi);
};
