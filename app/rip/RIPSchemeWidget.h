#pragma once
#include "RipMessage.h"

#include <QWidget>

#include <functional>
#include <memory>

class QListWidgetItem;

namespace Ui {
class RIPSchemeWidgetClass;
}

// The scheme manager: lists, creates, edits and deletes the RIP schemes of
// "RIP/Scheme" (one folder per scheme with its ".ini", ".bin" and optional
// ".icc"). A scheme name becomes a folder only when it is a plain name whose
// folder lies inside the scheme root; the root itself is never removed.
class RIPSchemeWidget : public QWidget
{
    Q_OBJECT
public:
    explicit RIPSchemeWidget(QWidget *parent = nullptr);
    // The same over another program folder (tests).
    RIPSchemeWidget(const QString &appDir, QWidget *parent);
    ~RIPSchemeWidget() override;

    // Where messages go (the program's message box by default).
    void setMessenger(RipMessageFn messenger) { m_message = std::move(messenger); }
    // Asks for the scheme's ICC file (the open-file dialog by default).
    void setIccChooser(std::function<QString()> chooser) { m_chooseIcc = std::move(chooser); }

    const QString &currentSchemeName() const { return currentScheme; }
    bool isAddMode() const { return addMode; }

signals:
    void sigSchemeUpdata();
    void windowClosed();

public slots:
    void onSchemeItemClicked(QListWidgetItem *item);
    void onBtnAddClicked();
    void onBtnDelClicked();
    void onBtnSaveClicked();
    void onBtnBrowseClicked();
    void onBtnCurClicked();
    void onSchemeNameOK();
    void setContlorEnable(bool enable);
    void onBtnCloseClicked();
    bool deleteICCFiles(const QString &dirPath);

private:
    QString translated(const char *source) const;
    void notice(const char *title, const QString &text);
    // The notice of a settings file that could not be written.
    void notWritten(const QString &iniPath);
    bool question(const char *title, const QString &text);
    void fillProfileList(class QComboBox *box, const QString &folder);
    bool listed(const QString &name) const;
    static void removeDirRecursively(const QString &path);

    std::unique_ptr<Ui::RIPSchemeWidgetClass> ui;
    QString m_appDir;
    RipMessageFn m_message = defaultRipMessage();
    std::function<QString()> m_chooseIcc;

    unsigned nDpiX = 720;
    unsigned nDpiY = 1200;
    unsigned nBit = 1;
    QString IccDir;
    int ColorChan = 0;
    QString CureDir;
    QString currentScheme;
    bool addMode = false;
};
