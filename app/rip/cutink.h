#pragma once
#include <QWidget>

#include <memory>

namespace Ui {
class cutinkClass;
}

// The ink limits of a curve file: C, M, Y and K alone and the sums of two,
// three and four inks, in percent; the fifth and sixth values (LC, LM) are
// carried through untouched. OK takes the boxes into the values and reports
// it with aboutToClose, so that the owner writes its file.
class cutink : public QWidget
{
    Q_OBJECT
public:
    explicit cutink(QWidget *parent = nullptr);
    ~cutink() override;

    // Fractions of full coverage: C, M, Y, K, LC, LM, two, three, four inks.
    double limits[9];

    // Shows the values in the boxes (clamped to each box's range).
    void refreshSpinBoxes();
    // integer part of (value + 0.00001) * 100
    static int toPercent(double value);

signals:
    void aboutToClose();

public slots:
    void on_btn_Ok_clicked();
    void on_btn_cancel_clicked();

private:
    std::unique_ptr<Ui::cutinkClass> ui;
};
