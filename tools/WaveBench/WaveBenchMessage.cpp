/*
 * Shows the tool's message boxes, or passes them to an installed handler whose answer is returned
 * instead. One handler serves the whole program.
 */
#include "WaveBenchMessage.h"

#include <QCoreApplication>

namespace {
WaveBenchMessage::Handler &handler()
{
    // Built on first use, so it exists for a caller that runs during static initialisation.
    static WaveBenchMessage::Handler h;
    return h;
}
} // namespace

QMessageBox::StandardButton WaveBenchMessage::show(QWidget *parent, const QString &text, const QString &caption,
                                                   QMessageBox::Icon icon, QMessageBox::StandardButtons buttons)
{
    const QString title = caption.isEmpty() ? QCoreApplication::applicationName() : caption;
    if (handler())
        return handler()(parent, text, title, icon, buttons);
    QMessageBox box(icon, title, text, buttons, parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void WaveBenchMessage::setHandler(Handler h)
{
    handler() = std::move(h);
}
