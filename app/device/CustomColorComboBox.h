#pragma once
#include <QColor>
#include <QComboBox>
#include <QTimer>

#include <memory>

class CustomDelegate;
class IAppUiConfig;

// The ink of one nozzle line: the 15 configured ink names and "Close", the
// closed box painted in the colours of its ink. A press with a button other
// than the left one lets the operator type a name; with Alt held, a typed
// name over ink 6 or 7 renames that ink in the settings and announces it
// with sigItemTextChanged, on which the host reloads all its boxes.
class CustomColorComboBox : public QComboBox
{
    Q_OBJECT
public:
    static constexpr int kItems = 16;
    static constexpr int kCloseIndex = 15;
    // The box takes its colours this long after it was made.
    static constexpr int kStyleDelayMs = 100;

    // The colours of an item: the closed box's text and background, and the
    // list row's pen (unless keepPen) and background. valid is false for an
    // index outside 0..15. name6 and name7: the configured inks 6 and 7.
    struct Colors
    {
        bool valid = false;
        QColor boxText;
        QColor boxBackground;
        bool keepPen = false;
        QColor listPen;
        QColor listBackground;
    };
    static Colors colorsOf(int index, const QString &name6, const QString &name7);

    // The item a typed name selects: compared without regard to case with
    // the fixed names, the configured inks 6 and 7 standing at 6 and 7; -1
    // when none matches.
    static int indexOfName(const QString &text, const QString &name6, const QString &name7);

    // settings: the user-interface store; the process-wide one when null.
    explicit CustomColorComboBox(int index, QWidget *parent = nullptr, IAppUiConfig *settings = nullptr);
    ~CustomColorComboBox() override;

    // Refills the items from the settings, keeping the current index.
    void reloadItems();

    // The configured name of ink 6 or 7 (as the delegate paints it).
    QString inkName(int index) const;

signals:
    void sigItemTextChanged();

public slots:
    void onCurrentIndexChanged(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void fillItems();
    void applyBoxColors(int index);

    IAppUiConfig *m_settings;
    std::unique_ptr<CustomDelegate> m_delegate;
    QTimer m_styleTimer;
};
