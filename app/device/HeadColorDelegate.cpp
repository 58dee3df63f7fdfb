/*
 * Draws and edits the cells of the head colour table. Painting takes the colour code from the
 * cell's own role: the row label code goes to the header's style, any other code selects a fill,
 * and the text colour is then derived from that fill. Editing opens a line edit whose validator
 * depends on the row, and passes its text to and from the model under the edit role.
 */
#include "HeadColorDelegate.h"

#include "AppUiConfig.h"
#include "CustomTableView.h"

#include <QDoubleValidator>
#include <QHeaderView>
#include <QIntValidator>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace {

// Backgrounds of the colour codes 0..15 (6 and 7 with their default names).
constexpr QRgb kBackgrounds[] = {
    qRgb(124, 124, 124), qRgb(0, 161, 233),   qRgb(228, 0, 127),   qRgb(255, 241, 0),
    qRgb(126, 206, 244), qRgb(241, 158, 194), qRgb(255, 248, 153), qRgb(159, 160, 160),
    qRgb(255, 255, 255), qRgb(200, 0, 200),   qRgb(134, 233, 183), qRgb(255, 247, 153),
    qRgb(255, 0, 0),     qRgb(0, 255, 0),     qRgb(0, 0, 255),     qRgb(255, 255, 255),
};
// background() indexes the table with codes up to 15, so a shorter table would be read past its
// end.
static_assert(sizeof kBackgrounds / sizeof kBackgrounds[0] == 16, "one background per colour code");
constexpr QRgb kRenamedInk = qRgb(211, 211, 212);

} // namespace

HeadColorDelegate::~HeadColorDelegate() = default;

QColor HeadColorDelegate::background(int code, const QString &inkName6, const QString &inkName7)
{
    // The table colours for 6 and 7 hold only while the inks keep the names LY and LK. Under
    // another name code 6 turns from light yellow (255, 248, 153) to the neutral grey (211, 211,
    // 212).
    if (code == 6 && inkName6 != QLatin1String("LY"))
        return QColor(kRenamedInk);
    if (code == 7 && inkName7 != QLatin1String("LK"))
        return QColor(kRenamedInk);
    if (code < 0 || code > 15)
        return Qt::white;
    return QColor(kBackgrounds[code]);
}

QColor HeadColorDelegate::textColor(const QColor &fill, const QColor &skinText)
{
    // Contrast ratio of two colours by their relative luminance (sRGB).
    const auto luminance = [](const QColor &c) {
        const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const auto contrast = [&](const QColor &a, const QColor &b) {
        const double la = luminance(a), lb = luminance(b);
        // The lighter colour goes on top, so the argument order does not matter and the ratio runs
        // from 1 to 21. The 0.05 also keeps the divisor above zero for black.
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    };
    // Example: black skin text on the blue of code 14 (luminance 0.0722) reaches only 0.1222 /
    // 0.05 = 2.4. White reaches 1.05 / 0.1222 = 8.6 and is used instead.
    if (contrast(skinText, fill) >= 3.0)
        return skinText;
    return contrast(Qt::black, fill) >= contrast(Qt::white, fill) ? QColor(Qt::black) : QColor(Qt::white);
}

void HeadColorDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    // Works on a copy because the option passed in is const; this call fills in the cell's display
    // text, which both branches below draw.
    initStyleOption(&opt, index);
    const int code = index.data(kCodeRole).toInt();
    const auto *view = qobject_cast<const QTableView *>(opt.widget);
    if (code == CustomTableView::kRowLabelCode && view) {
        // Drawn by the header's style, so that the skin's header rule applies.
        const QHeaderView *header = view->horizontalHeader();
        QStyleOptionHeader section;
        section.initFrom(header);
        // initFrom() has copied the header's own state and rectangle. Both are replaced so that
        // the label does not take on the header's focus or hover look and lands in this cell.
        section.state = QStyle::State_Enabled | QStyle::State_Raised;
        section.rect = opt.rect;
        section.text = opt.text;
        section.textAlignment = Qt::AlignCenter;
        section.orientation = Qt::Horizontal;
        section.position = QStyleOptionHeader::Middle;
        painter->save();
        header->style()->drawControl(QStyle::CE_Header, &section, painter, header);
        painter->restore();
        return;
    }
    IAppUiConfig *ui = AppUiEnvConfig::instance()->config();
    const QColor fill = background(code, ui->inkOrderName(6), ui->inkOrderName(7));
    // The view uses one painter for many cells, so the pen and brush set here must not leak into
    // the next one. The selection state is not looked at: a selected cell keeps its ink colour.
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawRect(opt.rect);
    painter->setPen(textColor(fill, opt.palette.color(QPalette::Text)));
    painter->drawText(opt.rect, Qt::AlignCenter, opt.text);
    painter->restore();
}

QWidget *HeadColorDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *edit = new QLineEdit(parent);
    // Rows 4h + 1 are the Y offsets; the remainder keeps the dividend's sign.
    if ((index.row() - 1) % 4 == 0) {
        // The validator is owned by the edit and goes away with it. Standard notation keeps
        // exponent input such as 1e3 out.
        auto *v = new QDoubleValidator(-kLimit, kLimit, 1, edit);
        v->setNotation(QDoubleValidator::StandardNotation);
        edit->setValidator(v);
    } else {
        edit->setValidator(new QIntValidator(-kLimit, kLimit, edit));
    }
    return edit;
}

void HeadColorDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        edit->setText(index.data(Qt::EditRole).toString());
}

void HeadColorDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        model->setData(index, edit->text(), Qt::EditRole);
}
