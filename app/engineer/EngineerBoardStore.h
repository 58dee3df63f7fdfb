#pragma once
#include "DeviceWait.h"
#include "TrelvoPrinter.h"

#include <QString>

#include <memory>

class CBoardParam;

// The engineering page's stores on the board that are more than one call:
// the configuration stored after a save (on a pool thread), a parameter
// file of "SoftConfig" stored on the board ("Save bord"), and the board
// parameter block written to a ".bin" file. Each logs what it wrote, to
// which board, and how it ended.
class EngineerBoardStore
{
public:
    // Stores the library's current configuration on the board, closes the
    // wait box (mode 9000) and, on failure, asks for the error box. Takes
    // everything by value and touches no page, so the page may be gone by
    // then; the page runs it kStoreDelayMs after its Save. Any thread.
    static bool storeConfigOnBoard(TLHANDLE handle, const QString &address);
    static constexpr int kStoreDelayMs = 2000;

    enum class FileResult { Stored, BadName, OpenFailed, ParseFailed, WriteFailed, StoreFailed };
    // Stores "SoftConfig/<fileName>" on the board, after the stores of the
    // record still on their way; its "szName" first becomes the file's name
    // when it names another. (In the "Board" load mode the file is switched
    // to instead: ParamFileSwitch.)
    static FileResult storeParamFile(TLHANDLE handle, const QString &address, const QString &appDir,
                                     const QString &fileName);

    enum class ExportResult { Exported, ReadFailed, WriteFailed };
    // Reads the block from the board into a block of its own (the page's
    // block stays as it is) and writes it to path through a temporary file.
    static ExportResult exportBlock(TLHANDLE handle, const QString &path, const DeviceWait::Sleep &sleep);
    // Writes a held block to path through a temporary file.
    static ExportResult writeBlock(const CBoardParam &block, const QString &path);
    // A block of its own with the bytes of block (none when it holds none).
    static std::unique_ptr<CBoardParam> copyOf(const CBoardParam &block);
};
