// The INI layer on any text: the document in memory, its writes and re-read,
// and the typed readers of CIniFile through a file (no writes to the file:
// each would be synced to the disk, which slows the run a hundredfold).
#include "CIniFile.h"
#include "FuzzInput.h"
#include "IniDocument.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    trelvo::ini::IniDocument doc;
    doc.setText(text);
    // Section and key names taken from the input, so they meet its lines.
    const std::string section = size > 2 ? text.substr(1, std::min<size_t>(8, size - 1)) : "config";
    const std::string key = size > 4 ? text.substr(3, std::min<size_t>(5, size - 3)) : "key";
    (void)doc.value(section, key, 260);
    (void)doc.value("config", "font", 128);
    doc.setValue(section, key, "1.50000000");
    doc.setValue("New", "k", text.substr(0, 64));
    trelvo::ini::IniDocument again;
    again.setText(doc.text());
    (void)again.value(section, key, 260);

    CIniFile ini;
    ini.setFileName(fuzzinput::writeTemp(data, size, ".ini"));
    int i = 0;
    double d = 0;
    long long l = 0;
    std::string s;
    ini.readInt(section, key, i);
    ini.readDouble(section, key, d);
    ini.readInt64(section, key, l);
    ini.readString(section, key, s);
    ini.readStringByNumber(section, 7, s);
    return 0;
}
