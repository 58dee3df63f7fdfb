#pragma once
// A program folder of its own, a simulated board of its own, and the main
// dialog with the operator's answers given by the test.
#include "CParamTunerDlg.h"
#include "ParamGroup.h"
#include "PropertyGridProperty.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class TestTunerDlg : public CParamTunerDlg
{
public:
    struct Box
    {
        QString text;
        QString title;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
    };
    using CParamTunerDlg::CParamTunerDlg;

    std::vector<Box> boxes;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    QString saveAnswer;
    QString folderAnswer;
    int saveDialogs = 0;

    QString lastText() const { return boxes.empty() ? QString() : boxes.back().text; }

protected:
    QMessageBox::StandardButton messageBox(const QString &text, const QString &title, QMessageBox::Icon icon,
                                           QMessageBox::StandardButtons buttons) override;
    QString chooseSaveFile(const QString &preset) override;
    QString chooseFolder() override { return folderAnswer; }
};

class Tuner : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString dir() const { return QString::fromStdString(m_program.path()); }
    QString softConfig(const QString &name) const { return dir() + "/SoftConfig/" + name; }
    // A parameter file of the built-in default record (every group, head group stored).
    void writeDefaultFile(const QString &path);
    void writeTree(const QString &path, const ParamGroup &tree);
    static ParamGroup readTree(const QString &path);
    void setDeviceConfigPath(const std::string &name);

    std::unique_ptr<TestTunerDlg> start();

    // Rows as the operator finds them by their shown names.
    PropertyGridProperty *row(const QString &name) const;
    // Types into the row's editor and presses Enter.
    void typeInto(PropertyGridProperty *row, const QString &text);
    // Picks an entry of the row's option drop-down.
    void pick(PropertyGridProperty *row, const QString &option);
    // Answers the row's file or folder chooser with path.
    void choose(PropertyGridProperty *row, const QString &path);
    static void settle();

    std::unique_ptr<TestTunerDlg> m_dlg;

private:
    trelvo::test::TempDir m_program{"paramtuner"};
};

// Tree helpers.
ParamItem makeItem(const std::string &name, const std::string &alias, const std::string &type,
                   const std::string &value, const std::string &desc = std::string());
const ParamItem *findItem(const ParamGroup &group, const std::string &name);
const ParamGroup *findChild(const ParamGroup &group, const std::string &name);
// GBK text of a UTF-8 literal.
std::string gbk(const char *utf8);
