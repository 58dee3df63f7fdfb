#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One XML element: name, attributes in document order, child elements in
// document order. No text content, comments or namespaces. Texts are GBK;
// the file bridge (XmlFileBridge.h) converts them to and from UTF-8.
// Readers look names up exactly; when a name occurs twice the later one wins.
struct XmlNode
{
    using Attribute = std::pair<std::string, std::string>;

    std::string name;
    std::vector<Attribute> attributes;
    std::vector<XmlNode> children;

    // The value of the last attribute with this name, or null.
    const std::string *attribute(const std::string &attrName) const;
    void clear();

    bool operator==(const XmlNode &other) const;
    bool operator!=(const XmlNode &other) const { return !(*this == other); }
};

using XmlAttributes = std::vector<XmlNode::Attribute>;

// Append (name, value); attributes are never replaced.
void AddAttribute(XmlAttributes &attributes, const std::string &name, const std::string &value);
// Append the value as unsigned decimal text ("%u": -1 becomes 4294967295).
void AddNumberAttribute(XmlAttributes &attributes, const std::string &name, uint32_t value);

// Value forms of the action files.
namespace xmlvalue {

// Leading white space, optional sign, decimal digits; the rest is ignored;
// no digits read as 0. Texts up to 4294967295 keep the 32-bit pattern the
// writer's unsigned form gives them (so "4294967295" reads as -1); beyond
// the 32-bit range the nearest limit.
int32_t toInt32(const std::string &text);
// An integer, non-zero reads as true.
bool toFlag(const std::string &text);
// Decimal floating-point text with '.' whatever the locale; no number gives 0.0.
double toDouble(const std::string &text);
// Fixed point with six decimals ("%f"), '.' whatever the locale.
std::string fromDouble(double value);

} // namespace xmlvalue
