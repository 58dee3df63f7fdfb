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
    // appDir: the program folder; empty for the executable's folder.
    explicit TLLogoLabel(QWidget *parent = nullptr, const QString &appDir = QString());

    bool hasLogo() const { return !m_logo.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_logo; // the picture as read; every paint scales from it
};
