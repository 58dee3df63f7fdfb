#pragma once
#include "BoardConnection.h"
#include "CPrintParam.h"
#include "ParamGroup.h"

#include <QDialog>
#include <QHash>
#include <QMessageBox>
#include <QVariant>

class PropertyGrid;
class PropertyGridProperty;
class QComboBox;
class QLineEdit;
class QPushButton;

// The main dialog of ParamTuner (dialog 102): the parameter files of a folder,
// the open file in a property grid, save and save as, Chinese or English
// names, and the board row that stores the current file on the control board.
// Sources: CParamTunerDlg.cpp (set-up, files, language, path check),
// CParamTunerDlg_grid.cpp (grid build and read-back), CParamTunerDlg_board.cpp
// (board row), CParamTunerDlg_head.cpp (head group layouts).
class CParamTunerDlg : public QDialog
{
    Q_OBJECT
public:
    // programDir is the folder of the program ("SoftConfig", "System", "wave",
    // "Action" lie in it); empty: the executable's folder.
    explicit CParamTunerDlg(const QString &programDir = QString(), QWidget *parent = nullptr);
    ~CParamTunerDlg() override;

    // Set-up: files, lists, the grid and the first file; runs once, at the
    // latest when the dialog is first shown.
    bool OnInitDialog();

    bool FillFileList(const QString &folder, const QString &select);
    bool FillPropertyGrid();
    bool AddGroupProperties(PropertyGridProperty *groupRow, ParamGroup &group);
    bool AddGroupPropertiesTranslated(PropertyGridProperty *groupRow, ParamGroup &group, const ParamGroup &english);
    bool AddItemProperty(PropertyGridProperty *groupRow, ParamItem &item);
    bool AddItemPropertyTranslated(PropertyGridProperty *groupRow, ParamItem &item, const ParamItem &english);
    bool ReadBackGroup(ParamGroup &group);
    static bool StoreItemValue(const QVariant &value, ParamItem &item);
    static bool FindParamByName(const ParamGroup &group, const std::string &name, ParamItem &out);

    bool ConvertHeadConfigForEditing(ParamGroup &root);
    bool ConvertHeadConfigForSaving(ParamGroup &root);
    void WriteHeadConfigEditGroup(ParamGroup &parent, const TL_HEAD_CONFIG &record);
    bool ReadHeadConfigEditGroup(TL_HEAD_CONFIG &record, const ParamGroup &group);

    // What the dialog holds (read by tests as the operator would see it).
    const ParamGroup &paramTree() const { return m_paramTree; }
    const ParamGroup &englishTree() const { return m_englishTree; }
    QString currentFile() const { return m_strCurFile; }
    QString paramDir() const { return m_strParamDir; }
    int language() const { return m_nLanguage; }
    const BoardConnection &board() const { return m_board; }
    PropertyGrid *propertyGrid() const { return m_wndPropList; }

public slots:
    void OnBnClickedSave();
    void OnBnClickedOpen();
    void OnBnClickedSaveAs();
    void OnBnClickedBrowse();
    void OnCbnSelchangeFile();
    void OnCbnSelchangeLink();
    void OnBnClickedConnect();
    void OnBnClickedSaveToBoard();
    void OnCbnSelchangeLanguage();
    void OnPropertyChanged(PropertyGridProperty *row);
    void OnSysCommand(int id);

protected:
    // The operator's answers: message boxes (a box without a title of its own
    // gets the application's name), the save-file dialog and the folder
    // chooser (tests answer them without showing anything).
    virtual QMessageBox::StandardButton messageBox(const QString &text, const QString &title,
                                                   QMessageBox::Icon icon,
                                                   QMessageBox::StandardButtons buttons = QMessageBox::Ok);
    virtual QString chooseSaveFile(const QString &preset);
    virtual QString chooseFolder();
    virtual void showAbout();
    void showEvent(QShowEvent *event) override;

private:
    void buildForm();
    void loadEnglishTree();
    // The folder of field 1003 and a name joined by exactly one separator.
    QString joinFolder(const QString &folder, const QString &name) const;
    // The program file's name without its extension.
    QString appName() const;
    bool saveTreeTo(const QString &path);
    bool readBackGroup(ParamGroup &group, const QHash<quintptr, PropertyGridProperty *> &rows);
    // After a file that did not open: the field and the list name the file shown again.
    void reselectCurrentFile();

public:
    PropertyGrid *m_wndPropList = nullptr;

private:
    ParamGroup m_paramTree;
    QString m_strCurFile;
    ParamGroup m_englishTree;
    QString m_strEnglishFile;
    int m_nLanguage = 0;
    bool m_bInitDone = false;
    QString m_strProgramDir;
    QString m_strParamDir;
    BoardConnection m_board;
    CPrintParam m_printParam;

public:
    QComboBox *m_cbFile = nullptr;
    QComboBox *m_cbLink = nullptr;
    QComboBox *m_cbLanguage = nullptr;
    QLineEdit *m_editFolder = nullptr;
    QLineEdit *m_editAddress = nullptr;
    QPushButton *m_btnSave = nullptr;
    QPushButton *m_btnOpen = nullptr;
    QPushButton *m_btnSaveAs = nullptr;
    QPushButton *m_btnBrowse = nullptr;
    QPushButton *m_btnConnect = nullptr;
    QPushButton *m_btnSaveToBoard = nullptr;
};
