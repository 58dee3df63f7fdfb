/*
 * Loads a parameter record in two attempts, first through the XML mapping and then as a raw memory
 * image. Both entry points only prepare the path and the name; readRecord does the work for them
 * and writes to out only on success.
 */
#include "ParamFileSource.h"

#include "CPrintParam.h"
#include "Gbk.h"
#include "StateFiles.h"
#include "TlBoardRecords.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace tlsim {

namespace {

// path: file system path; name: the file's name as the record keeps it.
bool readRecord(const std::string &path, const std::string &name, TL_PRINTER_CONFIG &out)
{
    auto loaded = std::make_unique<TL_PRINTER_CONFIG>();
    CPrintParam mapping;
    if (!mapping.loadConfigFile(path.c_str(), *loaded)) {
        // The raw form is recognised by its exact size alone; its content is not checked.
        std::vector<unsigned char> bytes;
        if (!files::readAll(path, bytes) || bytes.size() != sizeof out)
            return false;
        std::memcpy(loaded.get(), bytes.data(), sizeof out);
    }
    char *recordName = loaded->stUiConfig.szName;
    const std::size_t size = sizeof loaded->stUiConfig.szName;
    if (recordName[0] == '\0')
        trelvo::text::copyToField(recordName, size, name);
    // A raw record may fill the whole name field, so the terminator is forced.
    recordName[size - 1] = '\0';
    std::memcpy(&out, loaded.get(), sizeof out);
    return true;
}

} // namespace

int ParamFileSource::load(const std::string &localPath, TL_PRINTER_CONFIG &out)
{
    const std::string path = trelvo::text::gbkToUtf8(localPath);
    if (path.empty())
        return TL_ERR_PARAMETER;
    const std::string name = std::filesystem::path(localPath).filename().string();
    return readRecord(path, name, out) ? TL_OK : TL_ERR_PARAMETER;
}

bool ParamFileSource::loadDefault(const std::string &path, TL_PRINTER_CONFIG &out)
{
    // The record keeps its name in GBK, while this path is UTF-8; load gets its name in GBK
    // already.
    const std::string name = trelvo::text::utf8ToGbk(std::filesystem::path(path).filename().string());
    return readRecord(path, name, out);
}

} // namespace tlsim
