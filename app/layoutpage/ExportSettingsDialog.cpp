/*
 * Builds the form for an export and keeps an information line in step with it. Resolution, width
 * and height each pair an "Auto" box with a spin box in an AutoValue, which holds both the exact
 * figure and the rounded one on show. A change in any of these widgets runs updateInfo(), which
 * recomputes the line from the figures then in force. settings() is the way out: it reads the
 * widgets and leaves the defaults in place wherever "Auto" is still on.
 */
#include "ExportSettingsDialog.h"

#include "CanvasRipExport.h"
#include "LayoutPageStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Upper ends of the spin boxes. The constructor also formats the information line with them to
// find the widest text it must hold.
constexpr double kMaxDpi = 2400;
constexpr double kMaxSizeMM = 5000;
// QT_TRANSLATE_NOOP only marks the text for the translation tools; the translation happens at run
// time, where m_tr is applied to it.
const char kInfoText[] =
    QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Content: %1 x %2 mm\nOutput: %3 x %4 px  (%5 x %6 mm @ %7 DPI)");

} // namespace

double ExportSettingsDialog::AutoValue::current() const
{
    // The exact figure counts while automatic, not the one on show: a width of 123.456 mm appears
    // as 123.5 but is reckoned as 123.456. Once "Auto" is off, the spin box's own 123.5 counts.
    return automatic->isChecked() ? value : spin->value();
}

ExportSettingsDialog::ExportSettingsDialog(double dpi, double widthMM, double heightMM, const Translate &tr,
                                           QWidget *parent)
    : QDialog(parent)
    , m_tr(tr)
{
    setWindowTitle(tr("Export Settings"));
    LayoutPageStyle::prepareDialog(this);
    // The values must be in place before autoRow() runs, since it fills the spin box from
    // shownValue. Each is rounded to the decimals of its spin box: none for the resolution, one
    // for the sizes. 123.456 * 10 rounds to 1235, and dividing by 10.0 rather than 10 keeps the .5
    // of 123.5.
    m_dpi.value = dpi;
    m_dpi.shownValue = qRound(dpi);
    m_width.value = widthMM;
    m_width.shownValue = qRound(widthMM * 10) / 10.0;
    m_height.value = heightMM;
    m_height.shownValue = qRound(heightMM * 10) / 10.0;

    auto *form = new QFormLayout;
    form->addRow(tr("Resolution:"),
                 autoRow(m_dpi, "dpi", "Auto (highest image DPI)", 72, kMaxDpi, 0, tr(" DPI")));
    form->addRow(tr("Width:"), autoRow(m_width, "width", "Auto", 1, kMaxSizeMM, 1, tr(" mm")));

    m_region = new QComboBox(this);
    m_region->setObjectName(QStringLiteral("regionCombo"));
    // The number stored with each entry, here and in the colour box, is what settings() returns,
    // so the texts can be translated or reordered freely.
    m_region->addItem(tr("Content bounds"), 0);
    m_region->addItem(tr("Whole canvas"), 1);
    form->addRow(tr("Export region:"), m_region);

    m_outline = new QCheckBox(tr("Export outline instead of image"), this);
    m_outline->setObjectName(QStringLiteral("outlineCheck"));
    form->addRow(tr("Outline:"), m_outline);

    form->addRow(tr("Height:"), autoRow(m_height, "height", "Auto", 1, kMaxSizeMM, 1, tr(" mm")));

    m_color = new QComboBox(this);
    m_color->setObjectName(QStringLiteral("colorCombo"));
    m_color->addItem(tr("RGB (with alpha)"), 0);
    m_color->addItem(tr("CMYK (print)"), 1);
    m_color->setCurrentIndex(1);
    form->addRow(tr("Color:"), m_color);

    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("infoLabel"));
    m_info->setWordWrap(true);
    m_info->setProperty("infoLabel", true);
    // Wide enough for the largest figures on unbroken lines: a wrapping
    // line would squeeze the rows above it.
    m_info->ensurePolished();
    // Measured only after ensurePolished(), so that the font is the one the style gives the label.
    const QFontMetrics metrics = m_info->fontMetrics();
    int widest = 0;
    const QString largest =
        CanvasRipExport::infoText(kMaxSizeMM, kMaxSizeMM, kMaxSizeMM, kMaxSizeMM, kMaxDpi, m_tr(kInfoText));
    for (const QString &line : largest.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    // Four average characters are added to the widest line as slack.
    m_info->setMinimumWidth(widest + 4 * metrics.averageCharWidth());

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("Export"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_info);
    layout->addWidget(buttons);
    updateInfo();
}

// v must be a member of the dialog: the connections keep its address and use it for as long as the
// row lives. The spin box is filled before anything is connected, because updateInfo() needs all
// three rows and m_info, which do not exist yet while the rows are being built.
QWidget *ExportSettingsDialog::autoRow(AutoValue &v, const char *name, const char *autoText, double minimum,
                                       double maximum, int decimals, const QString &suffix)
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    v.automatic = new QCheckBox(m_tr(autoText), row);
    v.automatic->setObjectName(QLatin1String(name) + QStringLiteral("AutoCheck"));
    v.automatic->setChecked(true);
    v.spin = new QDoubleSpinBox(row);
    v.spin->setObjectName(QLatin1String(name) + QStringLiteral("Spin"));
    v.spin->setRange(minimum, maximum);
    v.spin->setDecimals(decimals);
    v.spin->setSuffix(suffix);
    v.spin->setValue(v.shownValue);
    v.spin->setEnabled(false);
    layout->addWidget(v.automatic);
    layout->addWidget(v.spin, 1);
    AutoValue *value = &v;
    // Switching "Auto" back on discards the typed figure. updateInfo() is called outright because
    // setValue() emits nothing when the number stays the same, yet the figure in force may still
    // change: from 299.6 to 300 DPI when "Auto" goes off.
    connect(v.automatic, &QCheckBox::toggled, this, [this, value](bool automatic) {
        value->spin->setEnabled(!automatic);
        if (automatic)
            value->spin->setValue(value->shownValue);
        updateInfo();
    });
    connect(v.spin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &ExportSettingsDialog::updateInfo);
    return row;
}

void ExportSettingsDialog::updateInfo()
{
    // The content size is the automatic one even when the operator sets another; only the output
    // part follows the spin boxes.
    m_info->setText(CanvasRipExport::infoText(m_width.value, m_height.value, m_width.current(), m_height.current(),
                                              m_dpi.current(),
                                              m_tr(kInfoText)));
}

ExportSettings ExportSettingsDialog::settings() const
{
    ExportSettings s;
    if (!m_dpi.automatic->isChecked())
        s.dpi = m_dpi.spin->value();
    if (!m_width.automatic->isChecked())
        s.widthMM = m_width.spin->value();
    if (!m_height.automatic->isChecked())
        s.heightMM = m_height.spin->value();
    s.outline = m_outline->isChecked();
    s.region = m_region->currentData().toInt();
    s.colorMode = m_color->currentData().toInt();
    return s;
}
