/*
 * Lets the user define a QR code, a 1-D barcode or variable text, with fixed content or rows from
 * a file, and shows a live preview. The constructor builds the widgets, connects them and then
 * loads the stored settings, so the stored choices run through the same slots as a user's clicks.
 * Type, mode, symbology, colours, file path and rows are held in members; the other values are
 * read from the widgets when needed. Choosing a type refills the symbology list, and choosing a
 * table row fills the content, which redraws the preview. OK stores the settings; a caller
 * exchanges a code's full values through values() and setValues().
 */
#include "BarcodeDialog.h"

#include "AppUiConfig.h"
#include "BarcodeItem.h"
#include "BarcodeRowModel.h"
#include "FileChooser.h"
#include "LayoutPageStyle.h"
#include "StyleSheetScale.h"
#include "Translator.h"
#include "VariableData.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <iterator>

namespace {

// One entry of the symbology list. The type decides under which code type it is offered, and the
// number is what is stored, compared and passed to the renderer.
struct Symbology
{
    BarcodeType type;
    const char *name; // shown as it stands
    int number;       // zint's symbology number
};

// The order here is the order in the list, and the first entry of a type is its default: QR Code
// (58) for 2-D, Code 128 (20) for 1-D. All 2-D codes use BarcodeTypeQr. Variable text has no
// entry, so its list stays empty.
constexpr Symbology kSymbologies[] = {
    {BarcodeTypeQr, "QR Code", 58}, {BarcodeTypeQr, "Data Matrix", 71}, {BarcodeTypeQr, "Aztec", 92},
    {BarcodeTypeQr, "PDF417", 55},  {BarcodeTypeQr, "Han Xin", 116},   {BarcodeType1D, "Code 128", 20},
    {BarcodeType1D, "Code 39", 8},  {BarcodeType1D, "EAN-13", 15},     {BarcodeType1D, "EAN-8", 10},
    {BarcodeType1D, "UPC-A", 34},   {BarcodeType1D, "Code 93", 25},
};
static_assert(std::size(kSymbologies) == 11, "five 2-D and six 1-D symbologies");

// Limits for stored or passed row numbers. They must match the number of items that setupUi adds
// to the type and mode lists.
constexpr int kCodeTypeCount = 3;
constexpr int kModeCount = 2;
constexpr int kPreviewSide = 220;

} // namespace

// The order matters: loadSettings writes into widgets that setupUi creates, and relies on its
// connections to update the members.
BarcodeDialog::BarcodeDialog(QWidget *parent)
    : QDialog(parent)
{
    setupUi();
    loadStyleSheet();
    loadSettings();
}

BarcodeDialog::~BarcodeDialog() = default;

// Looks the text up in the "BarcodeDialog" context, so a new label needs a translation entry there
// under the same English text.
QString BarcodeDialog::trText(const char *text) const
{
    return Translator::instance()->translate(QStringLiteral("BarcodeDialog"), QString::fromUtf8(text));
}

// Builds the rows from top to bottom and connects the signals last. Until then, setting a value or
// a current row calls none of this dialog's slots, so they cannot meet widgets that do not exist
// yet.
void BarcodeDialog::setupUi()
{
    auto *main = new QVBoxLayout(this);
    main->setSpacing(8);
    main->setContentsMargins(10, 10, 10, 10);
    // Ties the dialog to its layout's size hint: it grows and shrinks when the text group, the row
    // table or the start row is shown or hidden, and the user cannot resize it.
    main->setSizeConstraint(QLayout::SetFixedSize);
    setWindowTitle(trText("Add Variable Code"));

    // Row 1: code type, symbology, mode.
    auto *listRow = new QHBoxLayout;
    // Takes the list pointer by reference, so the new widget is stored straight in the member that
    // is passed in.
    auto listGroup = [&](const char *title, QListWidget *&list) {
        auto *group = new QGroupBox(trText(title), this);
        auto *layout = new QVBoxLayout(group);
        list = new QListWidget(group);
        layout->addWidget(list);
        listRow->addWidget(group);
    };
    listGroup("Code Type", m_typeList);
    listGroup("Symbology", m_symbologyList);
    listGroup("Mode", m_modeList);
    main->addLayout(listRow);
    // The row number is cast to BarcodeType in onTypeChanged, so these items must stay in the
    // order of the enum values. The mode list below depends on BarcodeMode in the same way.
    m_typeList->addItems({trText("QR Code"), trText("1D Barcode"), trText("Variable Text")});
    m_typeList->setCurrentRow(0);
    m_modeList->addItems({trText("Static (Fixed Content)"), trText("Dynamic (From File/Row)")});
    m_modeList->setCurrentRow(0);
    // Called directly because the type list is not connected yet.
    updateSymbologyList();

    // Row 2: data source.
    auto *sourceGroup = new QGroupBox(trText("Data Source"), this);
    auto *sourceForm = new QFormLayout(sourceGroup);
    m_contentEdit = new QLineEdit(trText("123"), sourceGroup);
    sourceForm->addRow(trText("Content:"), m_contentEdit);
    auto *fileRow = new QHBoxLayout;
    m_fileEdit = new QLineEdit(sourceGroup);
    m_fileEdit->setReadOnly(true);
    m_fileEdit->setPlaceholderText(trText("Select TXT or Excel file..."));
    auto *browse = new QPushButton(trText("Browse..."), sourceGroup);
    fileRow->addWidget(m_fileEdit);
    fileRow->addWidget(browse);
    sourceForm->addRow(trText("File:"), fileRow);
    // Label and spin box share one widget, so the whole line can be shown or hidden with a single
    // call when the mode changes.
    m_startRowRow = new QWidget(sourceGroup);
    auto *startLayout = new QHBoxLayout(m_startRowRow);
    startLayout->setContentsMargins(0, 0, 0, 0);
    startLayout->addWidget(new QLabel(trText("Start Row:"), m_startRowRow));
    m_startRowSpin = new QSpinBox(m_startRowRow);
    m_startRowSpin->setRange(0, 9999);
    startLayout->addWidget(m_startRowSpin);
    startLayout->addStretch();
    sourceForm->addRow(m_startRowRow);
    m_startRowRow->hide();
    main->addWidget(sourceGroup);

    // Row 3: size and colours.
    auto *sizeRow = new QHBoxLayout;
    auto *sizeGroup = new QGroupBox(trText("Size (mm)"), this);
    auto *sizeForm = new QFormLayout(sizeGroup);
    // The range also limits values set from code: a stored width of 5 becomes 10, and 600 becomes
    // 500.
    for (QSpinBox **spin : {&m_widthSpin, &m_heightSpin}) {
        *spin = new QSpinBox(sizeGroup);
        (*spin)->setRange(10, 500);
        (*spin)->setValue(30);
    }
    sizeForm->addRow(trText("Width:"), m_widthSpin);
    sizeForm->addRow(trText("Height:"), m_heightSpin);
    sizeRow->addWidget(sizeGroup);
    auto *colorGroup = new QGroupBox(trText("Colors"), this);
    auto *colorForm = new QFormLayout(colorGroup);
    m_fgButton = new QToolButton(colorGroup);
    m_fgButton->setObjectName(QStringLiteral("fgColorBtn"));
    m_bgButton = new QToolButton(colorGroup);
    m_bgButton->setObjectName(QStringLiteral("bgColorBtn"));
    colorForm->addRow(m_fgButton, new QLabel(trText("Foreground"), colorGroup));
    colorForm->addRow(m_bgButton, new QLabel(trText("Background"), colorGroup));
    sizeRow->addWidget(colorGroup);
    main->addLayout(sizeRow);

    // Row 4: text properties of variable text.
    m_textGroup = new QGroupBox(trText("Text Properties"), this);
    auto *textForm = new QFormLayout(m_textGroup);
    m_fontCombo = new QComboBox(m_textGroup);
    loadFontFamilies();
    textForm->addRow(trText("Font:"), m_fontCombo);
    m_fontSizeSpin = new QSpinBox(m_textGroup);
    m_fontSizeSpin->setRange(6, 120);
    m_fontSizeSpin->setValue(12);
    textForm->addRow(trText("Size (pt):"), m_fontSizeSpin);
    m_boldCheck = new QCheckBox(trText("Bold"), m_textGroup);
    m_italicCheck = new QCheckBox(trText("Italic"), m_textGroup);
    textForm->addRow(QString(), m_boldCheck);
    textForm->addRow(QString(), m_italicCheck);
    m_textGroup->hide();
    main->addWidget(m_textGroup);

    // Row 5: options.
    auto *optionGroup = new QGroupBox(trText("Options"), this);
    auto *optionLayout = new QVBoxLayout(optionGroup);
    m_hrtCheck = new QCheckBox(trText("Show human-readable text (digits below barcode)"), optionGroup);
    optionLayout->addWidget(m_hrtCheck);
    main->addWidget(optionGroup);

    // Row 6: preview and the rows of the data file.
    auto *previewGroup = new QGroupBox(trText("Preview"), this);
    auto *previewLayout = new QVBoxLayout(previewGroup);
    m_previewLabel = new QLabel(previewGroup);
    m_previewLabel->setObjectName(QStringLiteral("previewLabel"));
    m_previewLabel->setAlignment(Qt::AlignCenter);
    m_previewLabel->setScaledContents(false);
    // The preview is drawn at the label's size, so a fixed square keeps it the same whatever width
    // and height in millimetres are chosen.
    m_previewLabel->setFixedSize(kPreviewSide, kPreviewSide);
    previewLayout->addWidget(m_previewLabel, 0, Qt::AlignCenter);
    m_rowModel = new BarcodeRowModel(this);
    m_rowTable = new QTableView(previewGroup);
    m_rowTable->setModel(m_rowModel);
    m_rowTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_rowTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_rowTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rowTable->horizontalHeader()->setStretchLastSection(true);
    m_rowTable->verticalHeader()->hide();
    m_rowTable->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_rowTable->setFixedHeight(160);
    // Shown by updatePreview once the mode is dynamic.
    m_rowTable->setVisible(false);
    previewLayout->addWidget(m_rowTable);
    main->addWidget(previewGroup);

    // Row 7: the buttons.
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(trText("OK"), this);
    auto *cancel = new QPushButton(trText("Cancel"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    main->addLayout(buttons);

    updateColorButton(m_fgButton, m_fg);
    updateColorButton(m_bgButton, m_bg);

    connect(m_typeList, &QListWidget::currentRowChanged, this, &BarcodeDialog::onTypeChanged);
    connect(m_modeList, &QListWidget::currentRowChanged, this, &BarcodeDialog::onModeChanged);
    // Keeps m_symbology in step with the list. Without a current item, as for variable text, the
    // number is 0.
    connect(m_symbologyList, &QListWidget::currentRowChanged, this, [this] {
        const QListWidgetItem *item = m_symbologyList->currentItem();
        m_symbology = item ? item->data(Qt::UserRole).toInt() : 0;
        updatePreview();
    });
    connect(m_contentEdit, &QLineEdit::textChanged, this, &BarcodeDialog::updatePreview);
    connect(browse, &QPushButton::clicked, this, &BarcodeDialog::onBrowseFile);
    connect(m_fgButton, &QToolButton::clicked, this, [this] { chooseColor(true); });
    connect(m_bgButton, &QToolButton::clicked, this, [this] { chooseColor(false); });
    // The signal has overloads in Qt 5, so the int version has to be named.
    connect(m_fontCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &BarcodeDialog::updatePreview);
    connect(m_fontSizeSpin, qOverload<int>(&QSpinBox::valueChanged), this, &BarcodeDialog::updatePreview);
    for (QCheckBox *check : {m_boldCheck, m_italicCheck, m_hrtCheck})
        connect(check, &QCheckBox::toggled, this, &BarcodeDialog::updatePreview);
    // The selection model is replaced when a model is set, so this connection must come after
    // setModel. It would be lost if the table were given another model later. An invalid index is
    // passed on as -1, which the slot ignores.
    connect(m_rowTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { onPreviewRowChanged(current.isValid() ? current.row() : -1); });
    connect(m_rowTable, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { onPreviewRowDoubleClicked(index.isValid() ? index.row() : -1); });
    // This class's accept stores the settings before closing. Cancel goes to reject, which stores
    // nothing.
    connect(ok, &QPushButton::clicked, this, &BarcodeDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &BarcodeDialog::reject);
}

void BarcodeDialog::loadStyleSheet()
{
    setStyleSheet(LayoutPageStyle::sheet(QStringLiteral("BarcodeDialog")));
}

// Refills the list with the symbologies of m_type and selects the first, so m_type must be set
// before the call. An earlier choice is lost, which is why callers that restore a symbology do it
// after the type.
void BarcodeDialog::updateSymbologyList()
{
    m_symbologyList->clear();
    for (const Symbology &s : kSymbologies) {
        if (s.type != m_type)
            continue;
        auto *item = new QListWidgetItem(QString::fromLatin1(s.name), m_symbologyList);
        // The number travels with the item, so selecting and saving do not depend on the position
        // or the shown name.
        item->setData(Qt::UserRole, s.number);
    }
    if (m_symbologyList->count() > 0)
        m_symbologyList->setCurrentRow(0);
    // Read here as well as in the signal handler, because during setup nothing is connected, and
    // for variable text there is no row to select. The result is then 0.
    const QListWidgetItem *current = m_symbologyList->currentItem();
    m_symbology = current ? current->data(Qt::UserRole).toInt() : 0;
}

void BarcodeDialog::loadFontFamilies()
{
    m_fontCombo->addItems(QFontDatabase().families());
    if (m_fontCombo->count() > 0)
        m_fontCombo->setCurrentIndex(0);
}

void BarcodeDialog::updateColorButton(QToolButton *button, const QColor &color)
{
    // The alpha is written as a fraction with two decimals: an alpha of 128 gives 128/255, written
    // as 0.50.
    const QString rgba = QStringLiteral("rgba(%1,%2,%3,%4)")
                             .arg(color.red())
                             .arg(color.green())
                             .arg(color.blue())
                             .arg(color.alphaF(), 0, 'f', 2);
    QString sheet = QStringLiteral("QToolButton { min-width: 40px; min-height: 25px; border: WSIZE_1 solid #7fb3d5; "
                                   "border-radius: WSIZE_3; background-color: %1;}")
                        .arg(rgba);
    // The WSIZE placeholders are not valid Qt style sheet lengths, so the sheet must pass through
    // the scaling before it is set.
    scaleStyleSheet(sheet);
    button->setStyleSheet(sheet);
}

// Only the background offers an alpha channel, so it can be made transparent. A cancelled dialog
// returns an invalid colour, and the current one stays.
void BarcodeDialog::chooseColor(bool foreground)
{
    const QColor chosen = foreground ? QColorDialog::getColor(m_fg, this, trText("Select Foreground Color"))
                                     : QColorDialog::getColor(m_bg, this, trText("Select Background Color"),
                                                              QColorDialog::ShowAlphaChannel);
    if (!chosen.isValid())
        return;
    (foreground ? m_fg : m_bg) = chosen;
    updateColorButton(foreground ? m_fgButton : m_bgButton, chosen);
    updatePreview();
}

// m_type is set first because updateSymbologyList filters by it. Switching from QR Code to 1D
// Barcode therefore selects Code 128 and sets m_symbology to 20.
void BarcodeDialog::onTypeChanged(int index)
{
    m_type = BarcodeType(index);
    m_textGroup->setVisible(index == BarcodeTypeText);
    updateSymbologyList();
    updatePreview();
}

// Dynamic mode hides the content field but keeps its text, since the chosen table row is written
// there and the preview is drawn from it.
void BarcodeDialog::onModeChanged(int index)
{
    m_mode = BarcodeMode(index);
    m_contentEdit->setVisible(index != BarcodeModeDynamic);
    m_startRowRow->setVisible(index == BarcodeModeDynamic);
    updatePreview();
}

// Draws the current choice into the label and shows the row table in dynamic mode. Variable text
// appears as plain label text; the other types are rendered into an image, and if rendering fails
// a message takes its place.
void BarcodeDialog::updatePreview()
{
    if (!m_rowTable)
        return; // still being built
    m_rowTable->setVisible(m_mode == BarcodeModeDynamic);
    const QString content = m_contentEdit->text();
    if (m_type == BarcodeTypeText) {
        m_previewLabel->clear();
        m_previewLabel->setText(content.isEmpty() ? trText("(no text)") : content);
        return;
    }
    // Gives the renderer something to encode while the field is empty. This is for the preview
    // only; values() still returns the empty text.
    const QString text = content.isEmpty() ? QStringLiteral("(empty)") : content;
    QSize size = m_previewLabel->size();
    if (size.width() < 1 || size.height() < 1)
        size = QSize(kPreviewSide, kPreviewSide);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A missing or fully transparent background is shown on white. m_bg itself is unchanged and is
    // passed to the renderer as it is.
    image.fill(!m_bg.isValid() || m_bg.alpha() == 0 ? QColor(Qt::white) : m_bg);
    bool ok = false;
    {
        // The block ends the painter before the image is turned into a pixmap.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        ok = BarcodeItem::renderToPainter(&painter, m_symbology, text, m_fg, m_bg, QRectF(QPointF(0, 0), size), 1.0,
                                          m_hrtCheck->isChecked(), true);
    }
    if (ok) {
        m_previewLabel->setPixmap(QPixmap::fromImage(image));
    } else {
        m_previewLabel->clear();
        m_previewLabel->setText(trText("Render error"));
    }
}

// An empty path means that no file was chosen, and the current file and rows stay.
void BarcodeDialog::onBrowseFile()
{
    const QString path = FileChooser::openFile(this, trText("Select File"), QString(),
                                               trText("Text Files (*.txt);;Excel Files (*.xlsx *.xls);;All Files (*)"));
    if (path.isEmpty())
        return;
    loadDataFile(path);
}

// Reads the file's rows into the table and selects the first. Returns false after showing a
// message if the file cannot be read or has no rows; path, table and content then remain as they
// were, because they are set only after a successful read.
bool BarcodeDialog::loadDataFile(const QString &path)
{
    // Workbooks by their ending; any other file is read as text, as the
    // canvas reads it when the code's rows are reloaded.
    const QString lower = path.toLower();
    const bool workbook = lower.endsWith(QLatin1String(".xlsx")) || lower.endsWith(QLatin1String(".xls"));
    // Shows the message and returns false, so that a failing step can report and leave in one
    // statement.
    auto refuse = [this](const QString &text) {
        QMessageBox box(QMessageBox::Critical, trText("Error"), text, QMessageBox::Ok, this);
        box.exec();
        return false;
    };
    QFile probe(path);
    // Text files are opened once beforehand so that a file that cannot be opened gets its own
    // message. Workbooks go straight to the reader, whose error text is shown.
    if (!workbook && !probe.open(QIODevice::ReadOnly))
        return refuse(trText("Cannot open file: %1").arg(path));
    probe.close();
    QStringList rows;
    QString error;
    const bool read = VariableData::readColumnData(path, rows, &error);
    if (!read || rows.isEmpty())
        return refuse(workbook ? trText("Cannot read Excel file: %1").arg(error)
                               : trText("Cannot read file: %1").arg(error));
    m_filePath = path;
    m_fileEdit->setText(path);
    // Must come before the row is selected: the selection looks its text up in m_rows, which
    // showRows fills.
    showRows(rows, workbook ? trText("Cell Content") : lineHeader());
    if (!rows.isEmpty())
        m_rowTable->selectionModel()->setCurrentIndex(m_rowModel->index(0, 0),
                                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return true;
}

// Fills the table and the lookup map from the same list, with keys counting from 0 like the table
// rows: "a", "b" become 0 and 1. onPreviewRowChanged relies on the two matching.
void BarcodeDialog::showRows(const QStringList &rows, const QString &header)
{
    m_rowModel->setRows(rows, header);
    m_rows.clear();
    for (int i = 0; i < rows.size(); ++i)
        m_rows.insert(i, rows.at(i));
}

QString BarcodeDialog::lineHeader() const
{
    // Keeps only the part before the first tab, so a translation such as "A\tB" gives the header
    // "A". Text without a tab is used whole.
    return trText("Line Content").split(QLatin1Char('\t')).value(0);
}

// Copies the row's text into the content field, whose change signal redraws the preview. With -1
// or a row missing from m_rows the content stays.
void BarcodeDialog::onPreviewRowChanged(int row)
{
    if (row >= 0 && m_rows.contains(row))
        m_contentEdit->setText(m_rows.value(row));
}

void BarcodeDialog::onPreviewRowDoubleClicked(int row)
{
    // Table rows count from 0 and the start row from 1, so a double click on the third row, index
    // 2, gives 3.
    if (row >= 0)
        m_startRowSpin->setValue(row + 1);
}

// Searches only the symbologies of the current type. If the number is not among them, the
// selection stays: 20 (Code 128) while the QR list is shown leaves QR Code selected.
void BarcodeDialog::selectSymbology(int symbology)
{
    for (int i = 0; i < m_symbologyList->count(); ++i)
        if (m_symbologyList->item(i)->data(Qt::UserRole).toInt() == symbology) {
            m_symbologyList->setCurrentRow(i);
            return;
        }
}

void BarcodeDialog::selectFontFamily(const QString &family)
{
    if (family.isEmpty())
        return;
    // An exact match, so a stored font that is not installed here leaves the current choice
    // instead of picking a similar name.
    const int index = m_fontCombo->findText(family, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        m_fontCombo->setCurrentIndex(index);
}

// Restores the last accepted choices. A type or mode outside the lists is skipped and the current
// row stays, while sizes and the start row are limited by their spin boxes.
void BarcodeDialog::loadSettings()
{
    IAppUiConfig *ui = AppUiEnvConfig::instance()->config();
    const int type = ui->barcodeType();
    if (type >= 0 && type < kCodeTypeCount)
        m_typeList->setCurrentRow(type);
    // Must follow the type, since changing the type refills the list and selects its first entry.
    selectSymbology(ui->barcodeSymbology());
    const int mode = ui->barcodeMode();
    if (mode >= 0 && mode < kModeCount)
        m_modeList->setCurrentRow(mode);
    m_widthSpin->setValue(ui->barcodeWidthMM());
    m_heightSpin->setValue(ui->barcodeHeightMM());
    m_fg = ui->barcodeForegroundColor();
    updateColorButton(m_fgButton, m_fg);
    m_bg = ui->barcodeBackgroundColor();
    updateColorButton(m_bgButton, m_bg);
    selectFontFamily(ui->barcodeFontFamily());
    m_fontSizeSpin->setValue(ui->barcodeFontSizePt());
    m_boldCheck->setChecked(ui->barcodeBold());
    m_italicCheck->setChecked(ui->barcodeItalic());
    m_hrtCheck->setChecked(ui->barcodeHrt());
    m_startRowSpin->setValue(ui->barcodeStartRow());
    // Needed because the colours are plain members without a signal, and a widget set to the value
    // it already has emits none.
    updatePreview();
}

// Stores the choices that loadSettings reads back. Content, file path and rows are not stored, so
// they belong to one code and travel only through values() and setValues().
void BarcodeDialog::saveSettings()
{
    IAppUiConfig *ui = AppUiEnvConfig::instance()->config();
    ui->setBarcodeType(m_typeList->currentRow());
    const QListWidgetItem *symbology = m_symbologyList->currentItem();
    // Variable text has no symbology item, so 0 is stored.
    ui->setBarcodeSymbology(symbology ? symbology->data(Qt::UserRole).toInt() : 0);
    ui->setBarcodeMode(m_modeList->currentRow());
    ui->setBarcodeWidthMM(m_widthSpin->value());
    ui->setBarcodeHeightMM(m_heightSpin->value());
    ui->setBarcodeForegroundColor(m_fg);
    ui->setBarcodeBackgroundColor(m_bg);
    ui->setBarcodeFontFamily(m_fontCombo->currentText());
    ui->setBarcodeFontSizePt(m_fontSizeSpin->value());
    ui->setBarcodeBold(m_boldCheck->isChecked());
    ui->setBarcodeItalic(m_italicCheck->isChecked());
    ui->setBarcodeHrt(m_hrtCheck->isChecked());
    ui->setBarcodeStartRow(m_startRowSpin->value());
}

void BarcodeDialog::accept()
{
    saveSettings();
    QDialog::accept();
}

// Collects the full state whatever the mode: a static code still carries the path and rows of a
// loaded file, and a dynamic one the content of the row chosen last.
BarcodeDialogValues BarcodeDialog::values() const
{
    BarcodeDialogValues v;
    v.codeType = m_type;
    v.symbology = m_symbology;
    v.mode = m_mode;
    v.data = m_contentEdit->text();
    v.filePath = m_filePath;
    v.rows = m_rows;
    v.widthMM = m_widthSpin->value();
    v.heightMM = m_heightSpin->value();
    v.foreground = m_fg;
    v.background = m_bg;
    v.fontFamily = m_fontCombo->currentText();
    v.fontSizePt = m_fontSizeSpin->value();
    v.bold = m_boldCheck->isChecked();
    v.italic = m_italicCheck->isChecked();
    v.showHumanReadable = m_hrtCheck->isChecked();
    v.startRow = m_startRowSpin->value();
    return v;
}

// Fills the dialog from an existing code, the counterpart of values(). The type comes before the
// symbology for the same reason as in loadSettings. The stored settings change only when the
// dialog is accepted.
void BarcodeDialog::setValues(const BarcodeDialogValues &v)
{
    if (v.codeType >= 0 && v.codeType < kCodeTypeCount)
        m_typeList->setCurrentRow(v.codeType);
    selectSymbology(v.symbology);
    if (v.mode >= 0 && v.mode < kModeCount)
        m_modeList->setCurrentRow(v.mode);
    m_widthSpin->setValue(v.widthMM);
    m_heightSpin->setValue(v.heightMM);
    m_fg = v.foreground;
    updateColorButton(m_fgButton, m_fg);
    m_bg = v.background;
    updateColorButton(m_bgButton, m_bg);
    selectFontFamily(v.fontFamily);
    m_fontSizeSpin->setValue(v.fontSizePt);
    m_boldCheck->setChecked(v.bold);
    m_italicCheck->setChecked(v.italic);
    m_hrtCheck->setChecked(v.showHumanReadable);
    m_startRowSpin->setValue(v.startRow);
    m_filePath = v.filePath;
    m_fileEdit->setText(v.filePath);
    // Only chooses the table header. The file is not read again, so a code can be edited even if
    // its file has since been moved.
    const bool workbook =
        v.filePath.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) ||
        v.filePath.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive);
    // The code's rows exactly as it holds them.
    m_rowModel->setRows(v.rows.values(), workbook ? trText("Cell Content") : lineHeader());
    m_rows = v.rows;
    // The content last: choosing a row would put that row's text there.
    m_contentEdit->setText(v.data);
    // Setting the same content again emits no signal, so the explicit call makes sure that new
    // colours or options are drawn.
    updatePreview();
}
