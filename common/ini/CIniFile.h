#pragma once
#include "IniDocument.h"
#include "IniProfile.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Typed reader and writer of an INI file with the behaviour of the Windows
// profile-string calls (see IniProfile.h). Every call opens, reads or writes
// and closes the file; outside a batch the object keeps nothing but the file
// name. Texts are 8-bit (GBK) bytes, passed through unchanged.
class CIniFile
{
public:
    // Default file: "System/DeviceConfig.ini" in the executable's folder.
    CIniFile();

    void setFileName(const std::string &fileName);
    const std::string &fileName() const { return m_fileName; }

    // A missing key gives an empty string and true.
    bool readString(const std::string &section, const std::string &key, std::string &value) const;
    // As readString with a numeric key; returns the value's character data.
    const char *readStringByNumber(const std::string &section, int key, std::string &value) const;

    // Numeric readers: false, value untouched, when the text is missing or
    // empty; otherwise the standard decimal conversion (12abc -> 12, abc -> 0).
    bool readInt(const std::string &section, const std::string &key, int &value) const;
    bool readChar(const std::string &section, const std::string &key, unsigned char &value) const;
    bool readShort(const std::string &section, const std::string &key, short &value) const;
    bool readBool(const std::string &section, const std::string &key, bool &value) const;
    bool readInt64(const std::string &section, const std::string &key, long long &value) const;
    bool readFloat(const std::string &section, const std::string &key, float &value) const;
    bool readDouble(const std::string &section, const std::string &key, double &value) const;

    bool writeString(const std::string &section, const std::string &key, const std::string &value);
    bool writeInt(const std::string &section, const std::string &key, int value);
    bool writeChar(const std::string &section, const std::string &key, unsigned char value);
    bool writeShort(const std::string &section, const std::string &key, unsigned short value);
    bool writeBool(const std::string &section, const std::string &key, bool value);
    bool writeInt64(const std::string &section, const std::string &key, long long value);
    bool writeFloat(const std::string &section, const std::string &key, float value);
    bool writeDouble(const std::string &section, const std::string &key, double value);

    // Batched writes, for saving many keys with one replacement of the file
    // instead of one per key. Between beginBatch() and commitBatch() the
    // write calls check and collect their entries and leave the file alone
    // (a refused one still returns false); the read calls see the file as at
    // the batch's first read, with the collected writes applied. The batch
    // writes to the file named at commitBatch().
    //
    // False when a batch is already open; that batch goes on.
    bool beginBatch();
    // Ends the batch: reads the file once, applies the writes in their order
    // with the result the single calls would have had, and replaces the file
    // once (temporary file, fsync, rename). False, the file as it was, when a
    // write of the batch was refused, the file cannot be written or no batch
    // is open. A batch without writes leaves the file untouched.
    bool commitBatch();
    // Ends the batch as commitBatch() does, but stages the file beside it
    // instead of replacing it (see trelvo::ini::stagePrivateProfileStrings),
    // for a file replaced together with others. A batch without writes
    // stages nothing.
    bool stageBatch(trelvo::paths::StagedFile &file);
    bool inBatch() const { return m_batch.has_value(); }

private:
    struct Batch
    {
        std::vector<trelvo::ini::ProfileEntry> entries;
        bool refused = false;
        // The file with the entries applied, loaded at the first read.
        std::optional<trelvo::ini::IniDocument> doc;
    };

    bool endBatch(const std::function<bool(const std::vector<trelvo::ini::ProfileEntry> &)> &write);
    std::string profileString(const std::string &section, const std::string &key, std::size_t bufferSize) const;
    bool readNumberText(const std::string &section, const std::string &key, std::string &text) const;

    std::string m_fileName;
    mutable std::optional<Batch> m_batch;
};
