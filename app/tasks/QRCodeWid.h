#pragma once
#include <QWidget>

namespace Ui {
class QRCodeWidClass;
}

// The task QR code settings: the "QRCode" keys of the task settings store,
// read when the window opens and written whole by Confirm. An entry that is
// not a whole number, or a text longer than the code record holds, refuses
// the confirm with a message and stores nothing.
class QRCodeWid : public QWidget
{
    Q_OBJECT
public:
    // programDir: the program folder whose task settings the window edits.
    explicit QRCodeWid(const QString &programDir, QWidget *parent = nullptr);
    ~QRCodeWid() override;

    // Rotation indexes 0..3 and their angles.
    static int angleOfIndex(int index);
    static int indexOfAngle(int angle);
    // What refused the last confirm, empty when it stored.
    QString lastError() const { return m_error; }

signals:
    void infoChanged();
    void windowClosed();

private:
    void fill();
    bool confirm();
    QString tr_(const char *text) const;

    Ui::QRCodeWidClass *ui;
    const QString m_programDir;
    QString m_error;
};
