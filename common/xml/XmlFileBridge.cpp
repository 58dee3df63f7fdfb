#include "XmlFileBridge.h"

#include "AtomicFile.h"
#include "Gbk.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

// Reads the whole file when it is a regular file within the size limit.
bool readBounded(const std::string &path, std::string &bytes)
{
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    struct stat st;
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > xmlfile::kMaxFileBytes) {
        std::fclose(f);
        return false;
    }
    bytes.clear();
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        bytes.append(buf, n);
        if (static_cast<long long>(bytes.size()) > xmlfile::kMaxFileBytes) {
            std::fclose(f);
            return false;
        }
    }
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

std::size_t skipPast(const std::string &s, std::size_t from, const char *end)
{
    std::size_t p = s.find(end, from);
    return p == std::string::npos ? s.size() : p + std::strlen(end);
}

// The parser recurses once per nesting level; refuse documents nested
// deeper than any action or parameter file so a crafted file cannot
// exhaust the stack. Approximate scan: comments, CDATA, declarations and
// quoted attribute values are skipped.
bool nestingWithinLimit(const std::string &s)
{
    int depth = 0;
    std::size_t i = 0;
    while ((i = s.find('<', i)) != std::string::npos) {
        if (s.compare(i, 4, "<!--") == 0) {
            i = skipPast(s, i + 4, "-->");
        } else if (s.compare(i, 9, "<![CDATA[") == 0) {
            i = skipPast(s, i + 9, "]]>");
        } else if (i + 1 < s.size() && (s[i + 1] == '?' || s[i + 1] == '!')) {
            i = skipPast(s, i + 2, ">");
        } else if (i + 1 < s.size() && s[i + 1] == '/') {
            --depth;
            i = skipPast(s, i + 2, ">");
        } else {
            std::size_t j = i + 1;
            char quote = 0;
            for (; j < s.size(); ++j) {
                char c = s[j];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            if (j >= s.size())
                return true; // unterminated: the parser reports it
            if (s[j - 1] != '/' && ++depth > xmlfile::kMaxDepth)
                return false;
            i = j + 1;
        }
    }
    return true;
}

// A name or value of the file as the tree holds it (GBK). False for a text
// GBK cannot hold: it would come back with '?' in its place, and a save would
// write that over the file.
bool toTreeText(const char *utf8, std::string &out)
{
    std::optional<std::string> gbk = trelvo::text::utf8ToGbkChecked(utf8);
    if (!gbk)
        return false;
    out = std::move(*gbk);
    return true;
}

bool readElement(const TiXmlElement *element, XmlNode &node)
{
    if (!element)
        return false;
    for (const TiXmlAttribute *a = element->FirstAttribute(); a; a = a->Next()) {
        XmlNode::Attribute attribute;
        if (!toTreeText(a->Name(), attribute.first) || !toTreeText(a->Value(), attribute.second))
            return false;
        node.attributes.push_back(std::move(attribute));
    }
    for (const TiXmlElement *c = element->FirstChildElement(); c; c = c->NextSiblingElement()) {
        XmlNode child;
        if (!toTreeText(c->Value(), child.name) || !readElement(c, child))
            return false;
        if (!child.attributes.empty() || !child.children.empty())
            node.children.push_back(std::move(child));
    }
    return true;
}

void setAttributes(TiXmlElement &element, const XmlNode &node)
{
    for (const auto &a : node.attributes)
        element.SetAttribute(AnsiToUtf8(a.first), AnsiToUtf8(a.second));
}

void writeElement(const XmlNode &node, TiXmlNode &parent)
{
    if (node.name.empty())
        return;
    auto *element = new TiXmlElement(AnsiToUtf8(node.name));
    setAttributes(*element, node);
    for (const auto &child : node.children)
        writeElement(child, *element);
    parent.LinkEndChild(element);
}

std::string upToNul(const std::string &text)
{
    std::size_t nul = text.find('\0');
    return nul == std::string::npos ? text : text.substr(0, nul);
}

} // namespace

bool LoadXmlFile(const std::string &path, XmlNode &node)
{
    std::string bytes;
    return readBounded(path, bytes) && ParseXmlText(bytes, node);
}

bool ParseXmlText(const std::string &bytes, XmlNode &node)
{
    return xmlfile::parseBytes(bytes.data(), bytes.size(), node);
}

bool xmlfile::parseBytes(const char *data, std::size_t size, XmlNode &node)
{
    if (static_cast<long long>(size) > kMaxFileBytes)
        return false;
    // TinyXML steps over a UTF-8 character by the length its lead byte gives,
    // past the terminating zero when the text ends on a lead byte, and reads
    // on from there. Zero bytes behind a copy keep every such step inside it.
    constexpr std::size_t kZeroTail = 8;
    std::string text(data, size);
    if (!nestingWithinLimit(text))
        return false;
    text.append(kZeroTail, '\0');
    TiXmlDocument doc;
    doc.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    if (doc.Error())
        return false;
    const TiXmlElement *root = doc.RootElement();
    if (!root)
        return false;
    XmlNode loaded;
    if (!toTreeText(root->Value(), loaded.name) || !readElement(root, loaded))
        return false;
    node.name = std::move(loaded.name);
    node.attributes.insert(node.attributes.end(), loaded.attributes.begin(), loaded.attributes.end());
    node.children.insert(node.children.end(), loaded.children.begin(), loaded.children.end());
    return true;
}

bool SaveXmlFile(const std::string &path, const XmlNode &node)
{
    TiXmlDocument doc;
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", "yes"));
    auto *root = new TiXmlElement(AnsiToUtf8(node.name));
    setAttributes(*root, node);
    doc.LinkEndChild(root);
    for (const auto &child : node.children)
        writeElement(child, *root);

    TiXmlPrinter printer;
    doc.Accept(&printer);
    const std::string text = printer.Str();

    return trelvo::paths::writeFileAtomically(path, text);
}

std::string AnsiToUtf8(const std::string &text)
{
    std::string t = upToNul(text);
    return t.empty() ? t : trelvo::text::gbkToUtf8(t);
}

std::string Utf8ToAnsi(const std::string &text)
{
    std::string t = upToNul(text);
    return t.empty() ? t : trelvo::text::utf8ToGbk(t);
}
