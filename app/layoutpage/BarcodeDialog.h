#pragma once
#include "BarcodeDialogValues.h"

#include <QDialog>

class BarcodeRowModel;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTableView;
class QToolButton;
class QWidget;

// The variable-code dialog: code type, symbology, fixed content or the rows
// of a data file, size, colours, font and human-readable text, with a live
// preview. It starts from the last accepted settings (group "Barcode" of the
// interface settings) and stores them again when accepted; it changes
// nothing on the canvas: its caller reads values() after exec().
class BarcodeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit BarcodeDialog(QWidget *parent = nullptr);
    ~BarcodeDialog() override;

    BarcodeDialogValues values() const;
    // Puts a code's values into the dialog (editing): its data file and rows
    // become the dialog's, and the content stays the code's own.
    void setValues(const BarcodeDialogValues &values);

public slots:
    void accept() override;

private slots:
    void onTypeChanged(int index);
    void onModeChanged(int index);
    void onBrowseFile();
    void onPreviewRowChanged(int row);
    void onPreviewRowDoubleClicked(int row);

private:
    void setupUi();
    void loadStyleSheet();
    void loadSettings();
    void saveSettings();
    void updateSymbologyList();
    void loadFontFamilies();
    void updateColorButton(QToolButton *button, const QColor &color);
    void updatePreview();
    void chooseColor(bool foreground);
    // Reads a data file; its rows and path become the dialog's only when
    // rows were read from it.
    bool loadDataFile(const QString &path);
    void showRows(const QStringList &rows, const QString &header);
    QString lineHeader() const;
    void selectSymbology(int symbology);
    void selectFontFamily(const QString &family);
    QString trText(const char *text) const;

    BarcodeType m_type = BarcodeTypeQr;
    int m_symbology = 58;
    BarcodeMode m_mode = BarcodeModeStatic;
    QColor m_fg = Qt::black;
    QColor m_bg = Qt::transparent;
    QString m_filePath;
    QMap<int, QString> m_rows;

    QListWidget *m_typeList = nullptr;
    QListWidget *m_symbologyList = nullptr;
    QListWidget *m_modeList = nullptr;
    QLineEdit *m_contentEdit = nullptr;
    QLineEdit *m_fileEdit = nullptr;
    QWidget *m_startRowRow = nullptr;
    QSpinBox *m_startRowSpin = nullptr;
    QSpinBox *m_widthSpin = nullptr;
    QSpinBox *m_heightSpin = nullptr;
    QToolButton *m_fgButton = nullptr;
    QToolButton *m_bgButton = nullptr;
    QGroupBox *m_textGroup = nullptr;
    QComboBox *m_fontCombo = nullptr;
    QSpinBox *m_fontSizeSpin = nullptr;
    QCheckBox *m_boldCheck = nullptr;
    QCheckBox *m_italicCheck = nullptr;
    QCheckBox *m_hrtCheck = nullptr;
    QLabel *m_previewLabel = nullptr;
    QTableView *m_rowTable = nullptr;
    BarcodeRowModel *m_rowModel = nullptr;
};
