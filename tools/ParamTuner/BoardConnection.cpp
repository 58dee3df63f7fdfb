/*
 * Keeps one device library handle for the dialog: the dialog builds an address, opens with it,
 * stores files and closes, and the destructor closes whatever is still open. The library is asked
 * each time whether the handle is valid.
 */
#include "BoardConnection.h"

#include "QtGbk.h"
#include "TrelvoPrinter.h"

#include <QStringList>

BoardConnection::~BoardConnection()
{
    if (isOpen())
        close();
}

QString BoardConnection::address(bool ethernet, const QString &addressText)
{
    if (!ethernet)
        return QStringLiteral("0.0.0.0");
    QStringList fields = addressText.split('.');
    while (fields.size() < 4)
        fields.append(QString());
    QStringList out;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const int v = fields[i].trimmed().toInt(&ok);
        out.append(QString::number(ok ? qBound(0, v, 255) : 0));
    }
    return out.join('.');
}

bool BoardConnection::isOpen() const
{
    bool valid = false;
    tlIsValid(m_hDevice, &valid);
    return valid;
}

bool BoardConnection::open(const QString &address)
{
    m_hDevice = tlOpen(0, address.toLatin1().constData(), 0);
    return m_hDevice != 0;
}

bool BoardConnection::close()
{
    return tlClose(m_hDevice) == 0;
}

int BoardConnection::store(const QString &path)
{
    if (path.isEmpty() || !isOpen())
        return TL_ERR_NOT_SUPPORTED;
    // The library takes paths in the local 8-bit code page. A path GBK
    // cannot hold would reach it with '?' in its place: another file.
    const std::optional<std::string> localPath = trelvo::text::toGbkChecked(path);
    if (!localPath)
        return TL_ERR_NOT_SUPPORTED;
    // Callers read 0 as success.
    return tlBackupCfgPara(m_hDevice, localPath->c_str());
}
