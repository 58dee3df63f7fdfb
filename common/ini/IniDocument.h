#pragma once
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace trelvo::ini {

// An INI file held in memory, with the line rules of the profile-string calls
// (see IniProfile.h). Both the single calls and the batches of CIniFile work
// on it, so reads and writes in memory behave exactly as the same calls one
// after the other through the file: text() is the file a write gives, and
// the next call first brings the document to what re-reading that file
// gives (line ends, stray '\r').
class IniDocument
{
public:
    // Replaces the contents with the file; false, and an empty document, when
    // it cannot be read (a missing file is an empty one).
    bool load(const std::string &fileName);
    // Replaces the contents with data as read from a file.
    void setText(const std::string &data);
    // The file contents: the lines with the document's line end.
    std::string text() const;

    // The value of key in section, cut as a buffer of bufferSize would hold it.
    std::string value(const std::string &section, const std::string &key, std::size_t bufferSize);
    // Sets key=value, creating the section or key when missing. False, and
    // nothing changed, when acceptsEntry() refuses it.
    bool setValue(const std::string &section, const std::string &key, const std::string &value);
    // False for names or values that would break the line format.
    static bool acceptsEntry(const std::string &section, const std::string &key, const std::string &value);

private:
    // The lines before the first section, then one block per section line
    // with the lines up to the next one.
    using Block = std::vector<std::string>;

    std::size_t lineCount() const;
    const Block *findSection(const std::string &section) const;
    void indexSection(std::size_t block);
    // After a write: brings the document to what a re-read of text() gives.
    void settle();
    bool rereadsTheSame() const;

    std::vector<Block> m_blocks{Block()};
    // Block index of the first section of each name, by name in lower case.
    std::unordered_map<std::string, std::size_t> m_sections;
    std::string m_eol = "\n";
    bool m_endsWithEol = true;
    // Known to re-read as it is; setValue() keeps that unless m_reparse.
    bool m_settled = false;
    // setValue() since the last settle(); m_reparse: it wrote a line that
    // reads back as a section line.
    bool m_written = false;
    bool m_reparse = false;
};

} // namespace trelvo::ini
