/*
 * Splits INI text into lines grouped by section, finds keys in them and replaces or inserts single
 * lines. setText() builds the blocks and the index from section name to block, value() and
 * setValue() search through that index, and text() joins the lines again. setValue() marks the
 * document as written; the next value() or setValue() starts with settle(), which parses the
 * joined text again when a reload from a file would give something different. Between two
 * setText() calls blocks are only appended, so the indexes in m_sections stay valid.
 */
#include "IniDocument.h"

#include "Gbk.h"

#include <fstream>
#include <sstream>
#include <string_view>

namespace trelvo::ini {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// ASCII letters fold; other bytes must match as they are.
char foldByte(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string fold(std::string_view s)
{
    std::string out(s);
    for (char &c : out)
        c = foldByte(c);
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldByte(a[i]) != foldByte(b[i]))
            return false;
    return true;
}

// Section name of a "[name]" line, or false when the line is none.
bool sectionOf(std::string_view line, std::string_view &name)
{
    const std::string_view t = trim(line);
    if (t.empty() || t.front() != '[')
        return false;
    const std::size_t close = t.find(']');
    // Without a ']' the rest of the line is the name, and text after the ']' is ignored: "[One"
    // and "[One] x" both name One.
    name = trim(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    return true;
}

bool isSectionLine(std::string_view line)
{
    std::string_view name;
    return sectionOf(line, name);
}

// Key and raw value of a "key=value" line; false for comments and other lines.
bool keyOf(std::string_view line, std::string_view &key, std::string_view &value)
{
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return false;
    key = trim(line.substr(0, eq));
    // A ';' makes a comment only in front of the key. In "k=1 ; x" it belongs to the value, which
    // is "1 ; x".
    if (key.empty() || key.front() == ';')
        return false;
    value = line.substr(eq + 1);
    return true;
}

std::string_view unquote(std::string_view v)
{
    v = trim(v);
    // Blanks inside the quotes survive because trimming came first. The size test keeps a lone
    // quote mark from being taken as both ends of a pair.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

bool hasLineBreak(const std::string &s)
{
    return s.find('\n') != std::string::npos || s.find('\r') != std::string::npos;
}


} // namespace

bool IniDocument::load(const std::string &fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        setText(std::string());
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    setText(ss.str());
    return true;
}

void IniDocument::setText(const std::string &data)
{
    // Block 0 takes the lines before the first section and exists even without any, so back() is
    // valid from the start and a section's index is at least 1.
    m_blocks.assign(1, Block());
    m_sections.clear();
    // One CRLF anywhere makes the whole document CRLF, so a file with mixed line ends is written
    // back with a single kind.
    m_eol = data.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    m_endsWithEol = data.empty() || data.back() == '\n';
    m_settled = false;
    m_written = false;
    m_reparse = false;
    std::size_t pos = 0;
    while (pos < data.size()) {
        const std::size_t nl = data.find('\n', pos);
        std::string line = data.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        // Takes off one '\r', also from a last line without a line end. A second '\r' stays in the
        // line, which rereadsTheSame() has to consider.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (isSectionLine(line)) {
            m_blocks.emplace_back();
            m_blocks.back().push_back(std::move(line));
            indexSection(m_blocks.size() - 1);
        } else {
            m_blocks.back().push_back(std::move(line));
        }
        if (nl == std::string::npos)
            break;
        pos = nl + 1;
    }
}

std::string IniDocument::text() const
{
    const std::size_t count = lineCount();
    std::string out;
    std::size_t i = 0;
    for (const Block &block : m_blocks) {
        for (const std::string &line : block) {
            out += line;
            if (++i < count || m_endsWithEol)
                out += m_eol;
        }
    }
    return out;
}

std::size_t IniDocument::lineCount() const
{
    std::size_t n = 0;
    for (const Block &block : m_blocks)
        n += block.size();
    return n;
}

void IniDocument::indexSection(std::size_t block)
{
    std::string_view name;
    if (sectionOf(m_blocks[block].front(), name))
        m_sections.emplace(fold(name), block); // only the first of a name counts
}

// The pointer leads into m_blocks, so appending a block or calling setText() invalidates it.
const IniDocument::Block *IniDocument::findSection(const std::string &section) const
{
    const auto it = m_sections.find(fold(section));
    return it == m_sections.end() ? nullptr : &m_blocks[it->second];
}

std::string IniDocument::value(const std::string &section, const std::string &key, std::size_t bufferSize)
{
    settle();
    const Block *block = findSection(section);
    if (bufferSize == 0 || !block)
        return {};
    for (std::size_t i = 1; i < block->size(); ++i) {
        std::string_view k, v;
        if (keyOf((*block)[i], k, v) && equalsNoCase(k, key)) {
            std::vector<char> buf(bufferSize);
            trelvo::text::copyToField(buf.data(), bufferSize, std::string(unquote(v)));
            return trelvo::text::fromField(buf.data(), bufferSize);
        }
    }
    return {};
}

bool IniDocument::acceptsEntry(const std::string &section, const std::string &key, const std::string &value)
{
    // keyOf() cuts at the first '=', so one in the key would move the split while one in the value
    // does no harm. A ']' would end the section name early, and a key with '[' in front would read
    // back as a section line.
    return !(section.empty() || key.empty() || hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value) ||
             key.find('=') != std::string::npos || section.find(']') != std::string::npos || trim(key).empty() ||
             key.front() == '[');
}

bool IniDocument::setValue(const std::string &section, const std::string &key, const std::string &value)
{
    if (!acceptsEntry(section, key, value))
        return false;
    // Has to come before findSection(), because it may rebuild m_blocks.
    settle();
    std::string newLine = key + "=" + value;
    const bool newSectionLine = isSectionLine(newLine); // a key like " [x" reads back as a section
    const Block *found = findSection(section);
    if (found) {
        Block &block = m_blocks[static_cast<std::size_t>(found - m_blocks.data())];
        // A new key goes right after this line, so blank lines that separate the section from the
        // next one stay below it. With 0 it lands directly under the section line.
        std::size_t lastEntry = 0; // last non-blank line of the section
        std::size_t i = 1;
        for (; i < block.size(); ++i) {
            if (!trim(block[i]).empty())
                lastEntry = i;
            std::string_view k, v;
            if (keyOf(block[i], k, v) && equalsNoCase(k, key))
                break;
        }
        // The whole line is replaced, so the key takes the caller's spelling and blanks around '='
        // go: "A = 1" set through key "a" becomes "a=10".
        if (i < block.size())
            block[i] = std::move(newLine);
        else
            block.insert(block.begin() + static_cast<std::ptrdiff_t>(lastEntry) + 1, std::move(newLine));
    } else {
        // Trailing blank lines shrink to a single one before the new section; an empty document
        // gets none. The reference must not be used after push_back(), which may move the blocks.
        Block &last = m_blocks.back();
        while (!last.empty() && trim(last.back()).empty())
            last.pop_back();
        if (lineCount() > 0)
            last.emplace_back();
        m_blocks.push_back(Block{"[" + section + "]", std::move(newLine)});
        indexSection(m_blocks.size() - 1);
        m_endsWithEol = true;
    }
    m_written = true;
    m_reparse = m_reparse || newSectionLine;
    return true;
}

void IniDocument::settle()
{
    if (!m_written)
        return;
    m_written = false;
    if (m_settled && !m_reparse)
        return; // what setValue() does to a settled document re-reads the same
    // One pass stands for one reload of the file. The result is checked again below, since a
    // single re-read need not be stable.
    if (m_reparse || !rereadsTheSame())
        setText(text());
    m_settled = rereadsTheSame();
}

// Whether setText(text()) would give this document back. Lines never hold
// '\n'; what can differ is the line end found, a '\r' left at a line's end
// and the last line of a file without a final line end.
bool IniDocument::rereadsTheSame() const
{
    const std::size_t count = lineCount();
    if (count == 0)
        return m_endsWithEol;
    const std::string &last = m_blocks.size() > 1 ? m_blocks.back().back() : m_blocks.front().back();
    // Without a line end after it, an empty last line would vanish on re-reading, and a '\r' at
    // its end would be stripped.
    if (!m_endsWithEol && (last.empty() || last.back() == '\r'))
        return false;
    // CRLF is recognised again only if at least one line end is written; a single unterminated
    // line would come back with "\n".
    if (m_eol == "\r\n")
        return count >= 2 || m_endsWithEol;
    // With "\n" as line end, a line holding "a\r" is written as "a\r\n", and the re-read document
    // would switch to CRLF.
    for (const Block &block : m_blocks)
        for (const std::string &line : block)
            if (!line.empty() && line.back() == '\r')
                return false;
    return true;
}

} // namespace trelvo::ini
