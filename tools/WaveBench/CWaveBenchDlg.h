#pragma once
#include "HeadWaveParams.h"
#include "WaveConfigIni.h"
#include "WaveGroup.h"
#include "Waveform.h"

#include <QDialog>
#include <QString>
#include <functional>

class CWavePreview;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The main dialog of WaveBench (dialog 102): opens a waveform set, edits its
// head types, dot modes and waveform nodes with a drawn preview, and saves
// both files. Controls carry their identifiers as object names.
class CWaveBenchDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CWaveBenchDlg(QWidget *parent = nullptr);
    ~CWaveBenchDlg() override;

    // The file-open dialog; tests replace it. Returns an empty path on cancel.
    std::function<QString()> pickConfigFile;
    // Runs CDlgAddHead; tests replace it. True on "确定", name and ID out.
    std::function<bool(bool headMode, QString &name, QString &headId)> runAddHeadDialog;

    const HeadTypeTable &table() const { return *m_table; }
    const WaveformSet &waveforms() const { return m_waves; }
    const QString &configPath() const { return m_configPath; }
    const QString &nodePath() const { return m_nodePath; }
    int previewMode() const { return m_previewMode; }
    CWavePreview *preview() const { return m_preview; }
    // The dot mode the seventeen fields show: head and slot, or -1.
    int shownHead() const { return m_shownHead; }
    int shownDotMode() const { return m_shownMode; }

    // The set's folder the file-open dialog starts in: "wave" below the program.
    static QString defaultWaveFolder();

public slots:
    // Part of the main dialog frame.
    void OnBnClickedOpen();
    void OnBnClickedSave();
    void OnAbout();

    // Head types and dot modes.
    void OnCbnSelchangeHeadType();
    void OnCbnSelchangeDotMode();
    void OnBnClickedAddHead();
    void OnBnClickedEditHead();
    void OnBnClickedDeleteHead();
    void OnBnClickedAddDotMode();
    void OnBnClickedEditDotMode();
    void OnBnClickedDeleteDotMode();

    // Waveform nodes and preview.
    void RefreshWaveList();
    void ShowNodeList();
    void ShowNode();
    void OnBnClickedPreviewWave();
    void OnBnClickedPreviewSel1();
    void OnBnClickedPreviewSel2();
    void OnEnKillfocusNodeCount();
    void OnBnClickedSaveNode();
    void OnEnKillfocusNodeField();
    void OnBnClickedNextNode();
    void OnBnClickedPrevNode();
    void OnEnChangeWaveGroup0();
    void OnWaveGroup0Touched();
    void OnEnChangeWaveGroup1();
    void OnWaveGroup1Touched();

public:
    void ShowDotModeFields(int head, int mode);
    void StoreDotModeFields();
    void ResetWaveforms();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void buildForm();
    QLineEdit *field(int id) const;
    void closeSet();
    void fillHeadList();
    void fillDotModeList(int head);
    void updateHeadButtons();
    void updateDotModeAdd();
    bool dotListIsSelectedHead() const;
    bool loadNodeFile();
    WaveGroup readGroup(int group) const;
    void drawGroupPreview(int group);
    void redrawByMode();
    // The node count and node fields as typed, taken into the waveform; false
    // when a value was refused (the operator has been told).
    bool applyNodeCount();
    bool commitNode();
    bool takeInPendingEdits();
    Waveform *selectedWaveform();
    void previewCombinedHeld();

    QString m_configPath;
    QString m_nodePath;
    WaveConfigIni m_ini;
    HeadTypeTablePtr m_table;
    int m_shownHead = -1;
    int m_shownMode = -1;
    // The head type whose dot modes list 1025 shows; a head type of an
    // unknown ID, when picked, leaves the list on the one before.
    int m_dotListHead = -1;
    int m_previewMode = 0;
    bool m_bHoldPreview = true;
    bool m_bNodeDirty = false;
    WaveformSet m_waves;

    QLineEdit *m_editPath = nullptr;
    QComboBox *m_comboHeadType = nullptr;
    QComboBox *m_comboDotMode = nullptr;
    QPushButton *m_btnAddHead = nullptr;
    QPushButton *m_btnDeleteHead = nullptr;
    QPushButton *m_btnAddDotMode = nullptr;
    QPushButton *m_btnEditDotMode = nullptr;
    QPushButton *m_btnDeleteDotMode = nullptr;
    QComboBox *m_comboWave = nullptr;
    QComboBox *m_comboNode = nullptr;
    QLineEdit *m_editNodeCount = nullptr;
    QLineEdit *m_editVoltage = nullptr;
    QLineEdit *m_editSampleTime = nullptr;
    QLineEdit *m_editOffset = nullptr;
    CWavePreview *m_preview = nullptr;
};
