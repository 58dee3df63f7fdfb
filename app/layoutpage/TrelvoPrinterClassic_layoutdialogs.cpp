// The layout page's small dialogs: each collects the operator's values and
// makes one call on the canvas.
#include "TrelvoPrinterClassic.h"

#include "AppUiConfig.h"
#include "CanvasPageSize.h"
#include "FileChooser.h"
#include "LayoutPageStyle.h"
#include "RipCanvas.h"
#include "StyleSheetScale.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The buttons are added by text rather than as standard buttons, so their labels come from the
// program's own translation. Their roles still make the box emit accepted and rejected, which end
// exec() with the matching result.
QDialogButtonBox *okCancel(QDialog *dialog, const std::function<QString(const char *)> &tr)
{
    auto *buttons = new QDialogButtonBox(dialog);
    buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// The range goes in before the value: a spin box starts with 0 to 99 and setValue clamps to the
// range in force, so 150 set first would become 99.
QSpinBox *intSpin(QWidget *parent, const char *name, int minimum, int maximum, int value)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    return spin;
}

// The range and decimals come before the value, because setValue clamps to the one and rounds to
// the other. With 0 decimals a value of 210.4 is held as 210, and value() gives back 210 from then
// on.
QDoubleSpinBox *mmSpin(QWidget *parent, const char *name, double minimum, double maximum, double value,
                       const QString &suffix, int decimals = 1)
{
    auto *spin = new QDoubleSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(minimum, maximum);
    spin->setDecimals(decimals);
    spin->setSuffix(suffix);
    spin->setValue(value);
    return spin;
}

// A dialog of labelled rows with OK and Cancel as its last row.
struct FormDialog
{
    // Declared before form, whose initialiser needs it already built. It owns the layout and the
    // widgets made with it as parent, so pointers to them hold only as long as the FormDialog
    // does.
    QDialog dialog;
    QFormLayout *form;

    FormDialog(const QString &title, const std::function<QString(const char *)> &tr)
        : form(new QFormLayout(&dialog))
    {
        dialog.setWindowTitle(title);
        LayoutPageStyle::prepareDialog(&dialog);
        // The parameter hides the member of the same name. The copy is needed because finish and
        // addSpacingRows translate after the constructor has returned.
        this->tr = tr;
    }
    // Call it after the last row has been added: addRow appends, so any row added later would land
    // below the buttons.
    void finish() { form->addRow(okCancel(&dialog, tr)); }
    // The "H Spacing:" and "V Spacing:" rows of the copying dialogs.
    std::pair<QDoubleSpinBox *, QDoubleSpinBox *> addSpacingRows(const QString &suffix)
    {
        QDoubleSpinBox *h = mmSpin(&dialog, "hSpacingSpin", 0, 500, 5.0, suffix);
        QDoubleSpinBox *v = mmSpin(&dialog, "vSpacingSpin", 0, 500, 5.0, suffix);
        form->addRow(tr("H Spacing:"), h);
        form->addRow(tr("V Spacing:"), v);
        return {h, v};
    }
    // Blocks until the dialog closes; Cancel and Escape both give false. The widgets outlive the
    // call, so their values can be read afterwards.
    bool run() { return dialog.exec() == QDialog::Accepted; }

    std::function<QString(const char *)> tr;
};

} // namespace

void TrelvoPrinterClassic::onAddImage()
{
    if (!m_canvas)
        return;
    const QStringList paths = FileChooser::openFiles(this, translate("Select Images"), QString(),
                                                     translate("Images (*.png *.jpg *.bmp *.tiff *.tif)"));
    // Leaving the chooser without a choice gives an empty list, and the canvas is then not called.
    if (!paths.isEmpty())
        m_canvas->addImages(paths);
}

void TrelvoPrinterClassic::onAddText()
{
    if (!m_canvas)
        return;
    // Hides QObject::tr within this method, so that the texts below go through the program's
    // translate.
    const auto tr = [this](const char *text) { return translate(text); };
    QDialog dialog;
    dialog.setWindowTitle(tr("Add Text"));
    LayoutPageStyle::prepareDialog(&dialog);
    // Has no parent yet; main takes it over in addLayout, which puts the buttons under the form.
    auto *form = new QFormLayout;
    auto *textEdit = new QLineEdit(&dialog);
    textEdit->setObjectName(QStringLiteral("textEdit"));
    textEdit->setPlaceholderText(tr("Enter text..."));
    auto *fontCombo = new QFontComboBox(&dialog);
    fontCombo->setObjectName(QStringLiteral("fontCombo"));
    fontCombo->setCurrentFont(QFont(QStringLiteral("Arial")));
    QSpinBox *sizeSpin = intSpin(&dialog, "sizeSpin", 6, 200, 24);
    sizeSpin->setSuffix(tr(" pt"));
    QColor color = Qt::black;
    auto *colorButton = new QPushButton(&dialog);
    colorButton->setObjectName(QStringLiteral("colorButton"));
    colorButton->setFixedSize(60, 24);
    // name() gives the colour as #rrggbb, so black becomes #000000. The swatch has a sheet of its
    // own, set again for each new colour.
    const auto paintSwatch = [colorButton](const QColor &c) {
        colorButton->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(c.name()));
    };
    paintSwatch(color);
    // The locals are captured by reference, so that color holds the choice when addText reads it.
    // Clicks arrive only while exec() runs below, when all of them are still alive.
    connect(colorButton, &QPushButton::clicked, &dialog, [&] {
        const QColor chosen = QColorDialog::getColor(color, &dialog, tr("Choose Color"));
        // Cancelling the colour dialog gives an invalid colour; the earlier choice and its swatch
        // stay.
        if (!chosen.isValid())
            return;
        color = chosen;
        paintSwatch(color);
    });
    auto *boldCheck = new QCheckBox(tr("Bold"), &dialog);
    boldCheck->setObjectName(QStringLiteral("boldCheck"));
    auto *italicCheck = new QCheckBox(tr("Italic"), &dialog);
    italicCheck->setObjectName(QStringLiteral("italicCheck"));
    auto *styleRow = new QHBoxLayout;
    styleRow->addWidget(boldCheck);
    styleRow->addWidget(italicCheck);
    form->addRow(tr("Text:"), textEdit);
    form->addRow(tr("Font:"), fontCombo);
    form->addRow(tr("Size:"), sizeSpin);
    form->addRow(tr("Color:"), colorButton);
    form->addRow(tr("Style:"), styleRow);
    auto *main = new QVBoxLayout(&dialog);
    main->addLayout(form);
    main->addWidget(okCancel(&dialog, tr));
    // OK with an empty text adds nothing, just like Cancel. The text is not trimmed, so a single
    // space counts as text.
    if (dialog.exec() != QDialog::Accepted || textEdit->text().isEmpty())
        return;
    m_canvas->addText(textEdit->text(), fontCombo->currentFont().family(), sizeSpin->value(), color,
                      boldCheck->isChecked(), italicCheck->isChecked());
}

// Opens with the stored settings and, on OK, stores the new ones before the layout runs, so the
// next opening starts from them. Cancel leaves both the settings and the canvas as they were.
void TrelvoPrinterClassic::onAutoLayout()
{
    if (!m_canvas)
        return;
    IAppUiConfig *uiConfig = AppUiEnvConfig::instance()->config();
    FormDialog d(translate("Auto Layout"), [this](const char *text) { return translate(text); });
    const QString mm = translate(" mm");
    // A stored value outside 0 to 100 is clamped on the way in: 150 shows as 100, and OK then
    // stores 100.
    QDoubleSpinBox *spacing = mmSpin(&d.dialog, "spacingSpin", 0, 100, uiConfig->autoLayoutSpacing(), mm);
    QDoubleSpinBox *margin = mmSpin(&d.dialog, "marginSpin", 0, 100, uiConfig->autoLayoutMargin(), mm);
    auto *rotate = new QCheckBox(translate("Allow 90 degree rotation for better fit"), &d.dialog);
    rotate->setObjectName(QStringLiteral("rotateCheck"));
    rotate->setChecked(uiConfig->autoLayoutAllowRotate());
    auto *sort = new QComboBox(&d.dialog);
    sort->setObjectName(QStringLiteral("sortCombo"));
    // The item data is the number kept in the settings, so it must not change with the wording.
    // The index chosen below relies on these two being added in this order.
    sort->addItem(translate("Largest side first (default)"), 0);
    sort->addItem(translate("Tallest first"), 1);
    // Any stored number other than 0 selects the second entry, so a 2 shows as "Tallest first" and
    // is stored as 1 on OK.
    sort->setCurrentIndex(uiConfig->autoLayoutSortByHeight() != 0 ? 1 : 0);
    d.form->addRow(translate("Item Spacing:"), spacing);
    d.form->addRow(translate("Canvas Margin:"), margin);
    d.form->addRow(rotate);
    d.form->addRow(translate("Sort order:"), sort);
    d.finish();
    if (!d.run())
        return;
    LayoutEngine::LayoutOptions options;
    options.spacing = spacing->value();
    options.margin = margin->value();
    options.allowRotate = rotate->isChecked();
    options.sortByHeight = sort->currentData().toInt() == 1;
    uiConfig->setAutoLayoutSpacing(options.spacing);
    uiConfig->setAutoLayoutMargin(options.margin);
    uiConfig->setAutoLayoutAllowRotate(options.allowRotate);
    uiConfig->setAutoLayoutSortByHeight(sort->currentData().toInt());
    m_canvas->autoLayout(options);
}

void TrelvoPrinterClassic::onCanvasSize()
{
    if (!m_canvas)
        return;
    FormDialog d(translate("Canvas Size"), [this](const char *text) { return translate(text); });
    const QString mm = translate(" mm");
    // Whole millimetres, as the size is stored: the page the next start
    // opens with is the one the operator took.
    const double pageWidth = m_canvas->canvasWidthMM(), pageHeight = m_canvas->canvasHeightMM();
    QDoubleSpinBox *width = mmSpin(&d.dialog, "widthSpin", CanvasPageSize::kMinMM, CanvasPageSize::kMaxMM,
                                   pageWidth, mm, 0);
    QDoubleSpinBox *height = mmSpin(&d.dialog, "heightSpin", CanvasPageSize::kMinMM, CanvasPageSize::kMaxMM,
                                    pageHeight, mm, 0);
    // Read back from the boxes, since they may have rounded or clamped the page size: a page 210.4
    // wide shows 210. Comparing with this tells an untouched box from an edited one, which a
    // comparison with 210.4 could not.
    const double shownWidth = width->value(), shownHeight = height->value();
    d.form->addRow(translate("Width:"), width);
    d.form->addRow(translate("Height:"), height);
    d.finish();
    const double f = uiScaleFactor();
    // The size follows the screen scale: a factor of 1.5 gives 300 by 180.
    d.dialog.resize(int(200 * f), int(120 * f));
    if (!d.run())
        return;
    // The exact page size, the number first shown and the number now in the box all go in, in that
    // order; being plain numbers, they would compile in any other.
    const double takenWidth = CanvasPageSize::taken(pageWidth, shownWidth, width->value());
    const double takenHeight = CanvasPageSize::taken(pageHeight, shownHeight, height->value());
    IAppUiConfig *uiConfig = AppUiEnvConfig::instance()->config();
    uiConfig->setCanvasWidth(int(takenWidth));
    uiConfig->setCanvasHeight(int(takenHeight));
    m_canvas->setCanvasSize(takenWidth, takenHeight);
}

void TrelvoPrinterClassic::onMatrix()
{
    if (!m_canvas)
        return;
    FormDialog d(translate("Matrix Duplicate"), [this](const char *text) { return translate(text); });
    const QString mm = translate(" mm");
    QSpinBox *rows = intSpin(&d.dialog, "rowsSpin", 1, 50, 2);
    QSpinBox *cols = intSpin(&d.dialog, "colsSpin", 1, 50, 2);
    d.form->addRow(translate("Rows:"), rows);
    d.form->addRow(translate("Columns:"), cols);
    const auto spacing = d.addSpacingRows(mm);
    d.finish();
    // Rows come before columns, and the horizontal spacing before the vertical. Each pair shares a
    // type, so the compiler would not notice a swap.
    if (d.run())
        m_canvas->matrixDuplicate(rows->value(), cols->value(), spacing.first->value(), spacing.second->value());
}

void TrelvoPrinterClassic::onSplit()
{
    if (!m_canvas)
        return;
    FormDialog d(translate("Split Item"), [this](const char *text) { return translate(text); });
    const QString mm = translate(" mm");
    // Starts at 2, as one piece would be no split.
    QSpinBox *pieces = intSpin(&d.dialog, "piecesSpin", 2, 100, 2);
    d.form->addRow(translate("Pieces:"), pieces);
    const auto spacing = d.addSpacingRows(mm);
    d.finish();
    // The pair from addSpacingRows holds the horizontal box first, and the boxes are read before d
    // goes out of scope and deletes them.
    if (d.run())
        m_canvas->splitSelected(pieces->value(), spacing.first->value(), spacing.second->value());
}
