#pragma once
// What Qt's own file dialog lists when the operator opens it through a
// program's trigger: the dialog is caught inside its event loop, walked
// through each entry of its type box over a folder of the test's own, and
// cancelled.
#include "ColourContrast.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QMap>
#include <QPointer>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

struct FileDialogSeen
{
    bool opened = false;
    QString startFolder;               // where the dialog opened
    QStringList filters;               // the entries of its type box
    QMap<QString, QStringList> listed; // the files listed under each entry, by name
};

namespace filedialogseen {

// A file of each kind the program's dialogs ask for, in the letter cases
// pictures and profiles come in, and a name without a dot.
inline const QStringList kEveryKind = {"README", "a.tiff", "b.tif", "c.jpeg", "d.jpg", "e.bmp",
                                       "f.bitmap", "g.png", "h.ps", "i.pdf", "j.icc", "k.ICM",
                                       "l.ICC", "m.icm", "n.rpldoc", "o.txt", "P.TIF"};

// The folder made with one empty file of each kind in it.
inline bool putEveryKind(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    for (const QString &name : kEveryKind) {
        QFile file(folder + QLatin1Char('/') + name);
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

// The names of the files (not folders) the dialog's list offers now; a file
// shown greyed out, as a save dialog shows what its filter leaves out, is
// not offered.
inline QStringList listedFiles(QFileDialog *dialog)
{
    QStringList names;
    auto *view = dialog->findChild<QListView *>(QStringLiteral("listView"));
    auto *model = view ? qobject_cast<QFileSystemModel *>(view->model()) : nullptr;
    if (!model)
        return names;
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < model->rowCount(root); ++row) {
        const QModelIndex index = model->index(row, 0, root);
        if (!model->isDir(index) && (model->flags(index) & Qt::ItemIsEnabled))
            names << model->fileName(index);
    }
    names.sort();
    return names;
}

} // namespace filedialogseen

// Runs trigger, which opens a file dialog and waits in it. Inside the dialog
// the folder is shown and each type-box entry chosen with the keyboard, in
// turn; the dialog reads the folder on a thread and filters it after a posted
// sort, so each listing is taken once it is the one expected for its entry,
// or after five seconds (what it lists then).
inline FileDialogSeen seeNextFileDialog(const std::function<void()> &trigger, const QString &folder,
                                        const QMap<QString, QStringList> &expected)
{
    FileDialogSeen seen;
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, &seen, &expected, folder] {
        QPointer<QFileDialog> dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->stop();
        seen.opened = true;
        seen.startFolder = dialog->directory().absolutePath();
        dialog->setDirectory(folder);
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        const int count = types ? types->count() : 0;
        for (int i = 0; i < count && dialog; ++i) {
            const QString entry = types->itemText(i);
            seen.filters << entry;
            if (types->currentIndex() != i) {
                types->setFocus();
                QTest::keyClick(types, Qt::Key_Down);
            }
            QStringList now;
            for (int waited = 0; dialog && waited <= 5000; waited += 10) {
                now = filedialogseen::listedFiles(dialog);
                if (now == expected.value(entry))
                    break;
                QTest::qWait(10);
            }
            seen.listed[entry] = now;
        }
        if (dialog)
            dialog->reject();
    });
    poll->start();
    trigger();
    delete poll;
    return seen;
}

// Runs trigger, which opens a file dialog and waits in it; inside it the
// path is typed into its file name box and Return pressed, as an operator
// picks a file. False when no file dialog opened, or it did not take the
// path (it is then cancelled).
inline bool pickInNextFileDialog(const std::function<void()> &trigger, const QString &path)
{
    bool picked = false;
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, &picked, path] {
        QPointer<QFileDialog> dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        auto *name = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!name)
            return;
        poll->stop();
        name->setFocus();
        QTest::keyClicks(name, path);
        QTest::keyClick(name, Qt::Key_Return);
        picked = !dialog || !dialog->isVisible();
        if (dialog && dialog->isVisible())
            dialog->reject();
    });
    poll->start();
    trigger();
    delete poll;
    return picked;
}

// Runs trigger, which opens a file dialog; how the captions it shows ("Look
// in:", "File name:", "Files of type:") are drawn on the dialog, by their
// object names; then it is cancelled.
inline QMap<QString, TextLook> seeNextFileDialogCaptions(const std::function<void()> &trigger)
{
    QMap<QString, TextLook> looks;
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, &looks] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->stop();
        const QImage shot = dialog->grab().toImage();
        for (const char *name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
            if (auto *caption = dialog->findChild<QLabel *>(QLatin1String(name)); caption && caption->isVisible())
                looks[QLatin1String(name)] =
                    textLook(shot, QRect(caption->mapTo(dialog, QPoint(0, 0)), caption->size()).intersected(shot.rect()));
        dialog->reject();
    });
    poll->start();
    trigger();
    delete poll;
    return looks;
}

// The captions that stand out from the dialog's face by less than the
// contrast ratio given: "name: text on face" each.
inline QStringList unreadableCaptions(const QMap<QString, TextLook> &captions, double ratio)
{
    QStringList unreadable;
    for (auto it = captions.cbegin(); it != captions.cend(); ++it)
        if (it->contrast() < ratio)
            unreadable << QStringLiteral("%1: %2 on %3").arg(it.key(), it->text.name(), it->face.name());
    return unreadable;
}

// How a scroll bar of a dialog's file list is drawn: the list's face beside
// it, its groove's most frequent colour where the handle is not (a handle
// may cover most of the groove) and its handle's.
struct ScrollBarLook
{
    QColor face;
    QColor groove;
    QColor handle;
};

namespace filedialogseen {

inline ScrollBarLook scrollBarLook(const QImage &shot, QWidget *dialog, QAbstractItemView *view, QScrollBar *bar)
{
    const auto onShot = [&](QWidget *widget, const QRect &rect) {
        return QRect(widget->mapTo(dialog, rect.topLeft()), rect.size()).intersected(shot.rect());
    };
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    const auto rectOf = [&](QStyle::SubControl part) {
        return onShot(bar, bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar));
    };
    const QRect handle = rectOf(QStyle::SC_ScrollBarSlider);
    return {QColor(mostFrequentColour(shot, onShot(view->viewport(), view->viewport()->rect()))),
            QColor(mostFrequentColour(shot, rectOf(QStyle::SC_ScrollBarGroove), handle)),
            QColor(mostFrequentColour(shot, handle))};
}

} // namespace filedialogseen

// Runs trigger, which opens a file dialog; inside it the folder is shown in
// the dialog's list view and in its detail view, each picked by its button as
// the operator picks it, and the scroll bars each shows once the folder is
// listed are taken as drawn on the dialog ("list horizontal", "detail
// vertical", ...); then it is cancelled.
inline QMap<QString, ScrollBarLook> seeNextFileDialogScrollBars(const std::function<void()> &trigger,
                                                               const QString &folder)
{
    QMap<QString, ScrollBarLook> looks;
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, &looks, folder] {
        QPointer<QFileDialog> dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->stop();
        dialog->setDirectory(folder);
        const int files = QDir(folder).entryList(QDir::Files).size();
        const struct
        {
            const char *mode, *button, *view;
        } modes[] = {{"list", "listModeButton", "listView"}, {"detail", "detailModeButton", "treeView"}};
        for (const auto &m : modes) {
            auto *button = dialog->findChild<QToolButton *>(QLatin1String(m.button));
            auto *view = dialog->findChild<QAbstractItemView *>(QLatin1String(m.view));
            if (!button || !view)
                continue;
            QTest::mouseClick(button, Qt::LeftButton);
            // Listed, and laid out with its bars, within five seconds.
            for (int waited = 0; dialog && waited <= 5000; waited += 10) {
                if (view->model()->rowCount(view->rootIndex()) >= files
                    && (view->horizontalScrollBar()->isVisible() || view->verticalScrollBar()->isVisible()))
                    break;
                QTest::qWait(10);
            }
            if (!dialog)
                return;
            QTest::qWait(50);
            const QImage shot = dialog->grab().toImage();
            const struct
            {
                const char *name;
                QScrollBar *bar;
            } bars[] = {{"horizontal", view->horizontalScrollBar()}, {"vertical", view->verticalScrollBar()}};
            for (const auto &b : bars)
                if (b.bar->isVisible())
                    looks[QLatin1String(m.mode) + QLatin1Char(' ') + QLatin1String(b.name)] =
                        filedialogseen::scrollBarLook(shot, dialog, view, b.bar);
        }
        if (dialog)
            dialog->reject();
    });
    poll->start();
    trigger();
    delete poll;
    return looks;
}
