#pragma once
#include <QString>
#include <QWidget>

// One ink channel's cut percentage on the print settings page. Not built
// yet: the form places fifteen of them and the window names them.
class ColorChannelSlider : public QWidget
{
    Q_OBJECT
public:
    explicit ColorChannelSlider(QWidget *parent = nullptr);

    // Placeholder until the slider is built: keeps the channel's name.
    void setName(const QString &name);
    QString name() const { return m_name; }
    // Placeholder until the slider is built: keeps the percentage.
    void setValue(int percent) { m_value = percent; }
    int value() const { return m_value; }

private:
    QString m_name;
    int m_value = 0;
};
