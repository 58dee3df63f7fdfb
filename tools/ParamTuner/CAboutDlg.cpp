/*
 * Builds the fixed-size about box with an icon, a version text and one button, which the main
 * dialog runs modally.
 */
#include "CAboutDlg.h"
#include "DialogUnits.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

CAboutDlg::CAboutDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName("100");
    setWindowTitle(QStringLiteral("关于 ParamTuner"));
    setFixedSize(dialogUnits(0, 0, 170, 62).size());
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    icon->move(dialogUnits(14, 14, 0, 0).topLeft());
    auto *text = new QLabel(QStringLiteral("ParamTuner，版本 1.0"), this);
    text->setGeometry(dialogUnits(42, 14, 114, 8));
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName("1");
    ok->setGeometry(dialogUnits(113, 41, 50, 14));
    // Enter presses this button just as a click does, and accept() ends the exec() call in which
    // the caller waits.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
