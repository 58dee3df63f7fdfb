#pragma once
#include "ExportSettings.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;

// "Export Settings" of the Export button: resolution, width and height
// automatic or set, the region, outline or picture, and the colour model,
// with a line telling the pixels the export will have.
class ExportSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    using Translate = std::function<QString(const char *)>;
    // dpi: the highest image resolution; widthMM x heightMM: the content
    // bounds. They are the automatic values, kept unclamped.
    ExportSettingsDialog(double dpi, double widthMM, double heightMM, const Translate &tr, QWidget *parent = nullptr);

    // Default settings but for what the operator set: resolution, width and
    // height only where their "Auto" is off.
    ExportSettings settings() const;

private:
    struct AutoValue
    {
        QCheckBox *automatic = nullptr;
        QDoubleSpinBox *spin = nullptr;
        double value = 0;       // the automatic value
        double shownValue = 0;  // what the spin shows while automatic
        double current() const;
    };
    QWidget *autoRow(AutoValue &v, const char *name, const char *autoText, double minimum, double maximum,
                     int decimals, const QString &suffix);
    void updateInfo();

    Translate m_tr;
    AutoValue m_dpi;
    AutoValue m_width;
    AutoValue m_height;
    QComboBox *m_region = nullptr;
    QComboBox *m_color = nullptr;
    QCheckBox *m_outline = nullptr;
    QLabel *m_info = nullptr;
};
