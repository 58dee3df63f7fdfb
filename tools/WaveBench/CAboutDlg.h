#pragma once
#include <QDialog>

// The about box (dialog 100, caption "关于 WaveBench").
class CAboutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget *parent = nullptr);
};
