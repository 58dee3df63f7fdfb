#pragma once
#include "TrelvoPrinter.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <cstddef>

class QWidget;

// Which control of the main window writes which field of the configuration
// record: the print settings save's map and the parameter bar's, one row per
// control. The window collects the controls' values by object name (a line
// edit's text, a combo box's index, a spin box's or slider's value, a check
// box's or checkable group's state) and the rows turn them into fields.
class PrintSettingsFields
{
public:
    enum class Read {
        Number,  // line edit text as a number
        Integer, // line edit text as a number, whole part stored
        AtLeast5,// as Integer, raised to 5
        Index,   // combo box index; none (-1) keeps the field
        Value,   // spin box or slider value
        Check,   // check box or checkable group: 0 or 1
    };
    struct Row
    {
        const char *control;
        Read read;
        void (*store)(TL_PRINTER_CONFIG &record, double value);
    };

    using Values = QHash<QString, QVariant>;

    // The rows of the print settings save, in the order the save reads them.
    static const Row *saveRows(std::size_t *count);
    // The parameter bar's nine controls, each stored on its own.
    static const Row *barRows(std::size_t *count);
    static const Row *barRow(const QString &control);

    struct Outcome
    {
        bool ok = true;
        QString badControl;        // the first control whose text is no number
        QHash<QString, QString> corrected; // control -> text the save wrote back
    };
    // Checks every value first and changes the record only when all are
    // good: nothing is stored half.
    static Outcome apply(const Row *rows, std::size_t count, const Values &values, TL_PRINTER_CONFIG &record);
    // One row's value into the record; false when it is no number.
    static bool applyOne(const Row &row, const QVariant &value, TL_PRINTER_CONFIG &record);

    // A control's value as the rows read it: a line edit's text, a combo
    // box's index, a spin box's or slider's value, a check box's or checkable
    // group's state.
    static QVariant controlValue(const QWidget *control);
    // The values of the rows' controls found below root by object name.
    static Values collect(const QWidget *root, const Row *rows, std::size_t count);

    // A finite number written in the C locale (blanks around allowed); an
    // empty or partial entry ("", "-", ".") is none.
    static bool parseNumber(const QString &text, double *out);
};
