#pragma once
#include "TrelvoPrinter.h"

#include <QString>

#include <vector>

// One board the device library reports: its handle and address ("0.0.0.0"
// for USB and for no board at all).
struct EngineerDeviceEntry
{
    TLHANDLE handle = 0;
    QString address;
};

// The boards of the engineering page and what it shows about one of them.
class EngineerDeviceList
{
public:
    static constexpr const char *kNoDevice = "0.0.0.0";
    // More boards than the configuration record has room for are not asked.
    static constexpr int kMaxDevices = 32;

    // The boards the library can describe, in its order. None (also when it
    // counts boards but describes none) gives the one entry "0.0.0.0" with
    // handle 0, and found false.
    static std::vector<EngineerDeviceEntry> read(bool *found = nullptr);

    // The board information page's values of a connected board.
    struct BoardInfo
    {
        bool connected = false;
        QString mainBoardId;     // label_5
        QString mainBoardType;   // label_19
        QString mainLogic;       // label_7
        QString headId;          // label_9
        QString headType;        // label_25
        QString headBoard;       // label_23
        QString headLogic;       // label_11
        QString flashId;         // label_29
    };
    static BoardInfo boardInfo(TLHANDLE handle);

    // A logic version: its four bytes in memory order, each signed.
    static QString logicText(unsigned int version);
};
