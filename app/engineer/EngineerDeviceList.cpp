/*
 * Asks the device library for its boards and formats what it reports about one of them as text.
 * read() gives the list to choose from, and a handle from it goes to boardInfo(), which uses
 * logicText() for both logic versions.
 */
#include "EngineerDeviceList.h"

#include "DeviceCommand.h"
#include "RecordText.h"

#include <cstring>

std::vector<EngineerDeviceEntry> EngineerDeviceList::read(bool *found)
{
    std::vector<EngineerDeviceEntry> list;
    // The cap limits how many indexes are asked, not how many entries result: boards that fail to
    // answer still use up an index.
    const int count = std::min(tlGetDeviceCount(), kMaxDevices);
    for (int i = 0; i < count; ++i) {
        TLHANDLE handle = 0;
        // One byte longer than the size told to the library and filled with zeros, so an address
        // that fills the whole size is still terminated.
        char address[TL_DEVICE_ADDRESS_SIZE + 1] = {};
        if (tlGetDevice(i, &handle, address, TL_DEVICE_ADDRESS_SIZE) != 0)
            continue;
        list.push_back({handle, RecordText::read(address, TL_DEVICE_ADDRESS_SIZE)});
    }
    // Has to be set before the placeholder is added, after which the list is no longer empty.
    if (found)
        *found = !list.empty();
    if (list.empty())
        list.push_back({0, QString::fromLatin1(kNoDevice)});
    return list;
}

QString EngineerDeviceList::logicText(unsigned int version)
{
    signed char bytes[4];
    std::memcpy(bytes, &version, sizeof bytes);
    return QString::asprintf("%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
}

EngineerDeviceList::BoardInfo EngineerDeviceList::boardInfo(TLHANDLE handle)
{
    BoardInfo info;
    // Without a valid handle the library is not asked; connected stays false and the texts stay
    // empty.
    if (!DeviceCommand::isValid(handle))
        return info;
    info.connected = true;
    unsigned int type = 0, logic = 0, id = 0;
    tlGetMbInfor(handle, &type, &logic, &id);
    info.mainBoardId = QString::asprintf("%04X", id);
    info.mainBoardType = QString::asprintf("%04X", type);
    info.mainLogic = logicText(logic);
    unsigned int headType = 0, headLogic = 0, headId = 0, headBoard = 0;
    tlGetHbInfor(handle, &headType, &headLogic, &headId, &headBoard);
    info.headId = QString::asprintf("%04X", headId);
    info.headType = QString::asprintf("%04X", headType);
    info.headBoard = QString::asprintf("%04X", headBoard);
    info.headLogic = logicText(headLogic);
    unsigned int high = 0, low = 0;
    // Asked twice; the second answer is the one shown.
    tlGetFlashId(handle, &high, &low);
    // Cleared so that nothing of the first answer can show up as part of the second.
    high = low = 0;
    tlGetFlashId(handle, &high, &low);
    info.flashId = QString::asprintf("%08X%08X", high, low);
    return info;
}
