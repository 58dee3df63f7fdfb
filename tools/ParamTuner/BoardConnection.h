#pragma once
#include "TlBoardRecords.h"

#include <QString>

// The tool's connection to one control board through the device library:
// open by address, ask whether it is still open, close, and store a
// parameter file on the board. The connection is closed when the object goes.
class BoardConnection
{
public:
    BoardConnection() = default;
    ~BoardConnection();
    BoardConnection(const BoardConnection &) = delete;
    BoardConnection &operator=(const BoardConnection &) = delete;

    // "0.0.0.0" for USB; the dotted address for Ethernet, blank fields read as 0.
    static QString address(bool ethernet, const QString &addressText);

    TLHANDLE handle() const { return m_hDevice; }
    // Asks the library whether the handle is an open connection.
    bool isOpen() const;
    // tlOpen; false (and handle 0) when the board did not open.
    bool open(const QString &address);
    // tlClose; false when the library refused.
    bool close();
    // tlBackupCfgPara with the path; the library's result, or TL_ERR_NOT_SUPPORTED
    // without an open connection or a path.
    int store(const QString &path);

private:
    TLHANDLE m_hDevice = 0;
};
