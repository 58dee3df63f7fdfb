/*
 * Routes a notice to one of three outlets, tried in a fixed order: the installed handler, standard
 * error, or a modal message box. Both public calls only choose the kind and share that one path.
 */
#include "NoticeBox.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

namespace {
NoticeBox::Handler &handlerSlot()
{
    // Created on first use, so a handler can be set even during static initialisation.
    static NoticeBox::Handler handler;
    return handler;
}
} // namespace

void NoticeBox::information(const QString &title, const QString &text)
{
    show(Information, title, text);
}

void NoticeBox::critical(const QString &title, const QString &text)
{
    show(Critical, title, text);
}

void NoticeBox::setHandler(Handler handler)
{
    handlerSlot() = std::move(handler);
}

void NoticeBox::show(Kind kind, const QString &title, const QString &text)
{
    if (handlerSlot()) {
        handlerSlot()(kind, title, text);
        return;
    }
    // Only the variable's presence counts, so TRELVO_UNATTENDED=0 also suppresses the box. The
    // cast gives null for a missing application as well as for one without widgets.
    if (std::getenv("TRELVO_UNATTENDED") || !qobject_cast<QApplication *>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s: %s\n", title.toUtf8().constData(), text.toUtf8().constData());
        std::fflush(stderr);
        return;
    }
    if (kind == Critical)
        QMessageBox::critical(nullptr, title, text, QMessageBox::Ok, QMessageBox::NoButton);
    else
        QMessageBox::information(nullptr, title, text, QMessageBox::Ok, QMessageBox::NoButton);
}
