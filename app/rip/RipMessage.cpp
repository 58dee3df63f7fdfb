/*
 * Supplies the default way to show a RIP message, a lambda that forwards to TLDialog::showMessage.
 */
#include "RipMessage.h"

#include "TLDialog.h"

RipMessageFn defaultRipMessage()
{
    return [](const QString &title, const QString &text, const QString &okText, bool showCancel,
              const QString &cancelText, bool modal) {
        return TLDialog::showMessage(title, text, okText, showCancel, cancelText, modal, 0);
    };
}
