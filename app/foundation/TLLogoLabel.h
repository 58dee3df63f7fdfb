#pragma once
#include <QLabel>
#include <QPixmap>

// Shows the maker's logo from "skin/trelvoprinter/logo.dat" (else
// "applog.dat") next to the program, stretched over the whole label. The
// picture follows a 6-byte header; a missing or unreadable logo paints nothing.
class TLLogoLabel : public QLabel
{
    Q_OBJECT
public:
    // appDir: the program folder; empty shows nothing until load() names one
    // (the forms make the label before the window knows its folder).
    explicit TLLogoLabel(QWidget *parent = nullptr, const QString &appDir = QString());

    // Reads the logo below the program folder appDir, in place of the last one.
    void load(const QString &appDir);
    bool hasLogo() const { return !m_logo.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_logo; // the picture as read; every paint scales from it
};
