#pragma once
#include <QMessageBox>
#include <QString>
#include <functional>

// Every message box of the tool goes through here, modal to its parent; a
// caption left empty shows the program's name. Tests install a handler that
// records the boxes and answers them.
class WaveBenchMessage
{
public:
    using Handler = std::function<QMessageBox::StandardButton(QWidget *parent, const QString &text, const QString &caption,
                                                              QMessageBox::Icon icon, QMessageBox::StandardButtons buttons)>;

    static QMessageBox::StandardButton show(QWidget *parent, const QString &text, const QString &caption = QString(),
                                            QMessageBox::Icon icon = QMessageBox::NoIcon,
                                            QMessageBox::StandardButtons buttons = QMessageBox::Ok);

    // An empty handler restores the real message box.
    static void setHandler(Handler handler);
};
