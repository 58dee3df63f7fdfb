/*
 * Converts between parameter trees and XML, and between typed values and their text. Loading
 * parses the XML into nodes and walks them recursively, turning "group" elements into groups and
 * other elements into items; saving walks the tree the other way. An item's type string decides
 * which value field and which option list are used, so it has to be known before a text is
 * converted.
 */
#include "ParamFile.h"

#include "ParamValueText.h"
#include "XmlFileBridge.h"

#include <cstdio>

namespace {

// None stands for a type string that is not recognised; such an item keeps its type text, but its
// value and options are neither parsed nor written.
enum class Kind { None, Int, Uint, Hex, Bool, Float, Double, Text };

// The comparison is exact and case-sensitive, so "Int" gives None. A "filepath" is stored and
// converted just like a "string".
Kind kindOf(const std::string &type)
{
    if (type == "int")
        return Kind::Int;
    if (type == "uint")
        return Kind::Uint;
    if (type == "hex")
        return Kind::Hex;
    if (type == "bool")
        return Kind::Bool;
    if (type == "float")
        return Kind::Float;
    if (type == "double")
        return Kind::Double;
    if (type == "string" || type == "filepath")
        return Kind::Text;
    return Kind::None;
}

std::string hexText(uint32_t v)
{
    // The longest result, 0xFFFFFFFF, takes 10 characters plus the terminator. There is no zero
    // padding: 261 becomes 0x105.
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%X", v);
    return buf;
}

// Decimal and hex options share uintOptions, and only the type tells how their text is read.
// Options of a bool or unrecognised item are dropped.
void appendOption(ParamItem &item, const std::string &text)
{
    switch (kindOf(item.type)) {
    case Kind::Int: item.intOptions.push_back(paramtext::toInt32(text)); break;
    case Kind::Uint: item.uintOptions.push_back(paramtext::toUint32(text)); break;
    case Kind::Hex: item.uintOptions.push_back(paramtext::toHex32(text)); break;
    case Kind::Float: item.floatOptions.push_back(paramtext::toFloat(text)); break;
    case Kind::Double: item.doubleOptions.push_back(paramtext::toDouble(text)); break;
    case Kind::Text: item.textOptions.push_back(text); break;
    case Kind::Bool:
    case Kind::None: break;
    }
}

// The counterpart of appendOption: it must pick the same list for each type, or options would
// vanish on saving.
std::vector<std::string> optionTexts(const ParamItem &item)
{
    std::vector<std::string> out;
    switch (kindOf(item.type)) {
    case Kind::Int:
        for (int32_t v : item.intOptions)
            out.push_back(std::to_string(v));
        break;
    case Kind::Uint:
        for (uint32_t v : item.uintOptions)
            out.push_back(std::to_string(v));
        break;
    case Kind::Hex:
        for (uint32_t v : item.uintOptions)
            out.push_back(hexText(v));
        break;
    case Kind::Float:
        for (float v : item.floatOptions)
            out.push_back(paramtext::fromFloat(v));
        break;
    case Kind::Double:
        for (double v : item.doubleOptions)
            out.push_back(paramtext::fromDouble(v));
        break;
    case Kind::Text: out = item.textOptions; break;
    case Kind::Bool:
    case Kind::None: break;
    }
    return out;
}

} // namespace

// An unrecognised type gives an empty text, which XmlNodeToParamItem later treats as no value.
std::string ParamValueText(const ParamItem &item)
{
    switch (kindOf(item.type)) {
    case Kind::Int: return std::to_string(item.intValue);
    case Kind::Uint: return std::to_string(item.uintValue);
    case Kind::Hex: return hexText(item.uintValue);
    case Kind::Bool: return item.boolValue ? "true" : "false";
    case Kind::Float: return paramtext::fromFloat(item.floatValue);
    case Kind::Double: return paramtext::fromDouble(item.doubleValue);
    case Kind::Text: return item.textValue;
    case Kind::None: break;
    }
    return std::string();
}

// item.type must be set beforehand; with an empty or unknown type the call changes nothing.
void SetParamValueFromText(ParamItem &item, const std::string &text)
{
    switch (kindOf(item.type)) {
    case Kind::Int: item.intValue = paramtext::toInt32(text); break;
    case Kind::Uint: item.uintValue = paramtext::toUint32(text); break;
    case Kind::Hex: item.uintValue = paramtext::toHex32(text); break;
    case Kind::Bool: item.boolValue = paramtext::toBool(text); break;
    case Kind::Float: item.floatValue = paramtext::toFloat(text); break;
    case Kind::Double: item.doubleValue = paramtext::toDouble(text); break;
    case Kind::Text: item.textValue = text; break;
    case Kind::None: break;
    }
}

bool XmlNodeToParamItem(const XmlAttributes &attributes, ParamItem &item)
{
    // The value text is held back until the loop ends because XML attributes may come in any
    // order, and "value" can precede the "type" needed to convert it.
    item = ParamItem();
    std::string value;
    for (const auto &a : attributes) {
        if (a.first == "name")
            item.name = a.second;
        else if (a.first == "alias")
            item.alias = a.second;
        else if (a.first == "type")
            item.type = a.second;
        else if (a.first == "desc")
            item.desc = a.second;
        else if (a.first == "array")
            item.isArray = a.second == "true";
        else if (a.first == "value")
            value = a.second;
    }
    // With an empty or absent value the item keeps the value it was constructed with.
    if (!value.empty())
        SetParamValueFromText(item, value);
    return true;
}

// What happens to `group` depends on the node: a "group" element fills it with its own name, alias
// and children, while any other element is added to it as one item.
bool XmlNodeToParamGroup(const XmlNode &node, ParamGroup &group)
{
    if (node.name == "group") {
        for (const auto &a : node.attributes) {
            if (a.first == "name")
                group.name = a.second;
            else if (a.first == "alias")
                group.alias = a.second;
        }
        for (const auto &child : node.children) {
            if (child.name == "group") {
                ParamGroup sub;
                XmlNodeToParamGroup(child, sub);
                group.groups.push_back(std::move(sub));
            } else {
                // Passes the enclosing group itself, so the item lands directly in it instead of
                // in a new sub-group.
                XmlNodeToParamGroup(child, group);
            }
        }
        return true;
    }

    ParamItem item;
    XmlNodeToParamItem(node.attributes, item);
    if (item.isArray) {
        // The children's element names are not checked; each non-empty "value" attribute adds one
        // option. The type is already set, as appendOption requires.
        for (const auto &option : node.children) {
            for (const auto &a : option.attributes) {
                if (a.first == "value" && !a.second.empty())
                    appendOption(item, a.second);
            }
        }
    }
    group.items.push_back(std::move(item));
    // Groups nested inside a parameter become sub-groups of the enclosing group, since an item has
    // no place for them; saving then writes them beside the parameter.
    for (const auto &child : node.children) {
        if (child.name == "group") {
            ParamGroup sub;
            XmlNodeToParamGroup(child, sub);
            group.groups.push_back(std::move(sub));
        }
    }
    return true;
}

// Expects an empty node, because children are appended. Items are written before sub-groups, so a
// file that mixed the two comes back in that order.
bool ParamGroupToXmlNode(const ParamGroup &group, XmlNode &node)
{
    node.name = "group";
    AddAttribute(node.attributes, "name", group.name);
    AddAttribute(node.attributes, "alias", group.alias);
    for (const auto &item : group.items) {
        XmlNode param;
        param.name = "param";
        AddAttribute(param.attributes, "name", item.name);
        AddAttribute(param.attributes, "alias", item.alias);
        AddAttribute(param.attributes, "type", item.type);
        AddAttribute(param.attributes, "array", item.isArray ? "true" : "false");
        AddAttribute(param.attributes, "desc", item.desc);
        // Written for arrays too: the current value sits in this attribute and the choices in the
        // child elements.
        AddAttribute(param.attributes, "value", ParamValueText(item));
        if (item.isArray) {
            for (const auto &text : optionTexts(item)) {
                XmlNode option;
                option.name = "item";
                AddAttribute(option.attributes, "value", text);
                param.children.push_back(std::move(option));
            }
        }
        node.children.push_back(std::move(param));
    }
    for (const auto &sub : group.groups) {
        XmlNode child;
        ParamGroupToXmlNode(sub, child);
        node.children.push_back(std::move(child));
    }
    return true;
}

// `out` is not cleared first, so items and groups are added to what it already holds; pass a fresh
// group.
bool LoadParamFile(const char *text, ParamGroup &out)
{
    if (!text)
        return false;
    XmlNode root;
    if (!ParseXmlText(text, root))
        return false;
    return XmlNodeToParamGroup(root, out);
}

bool OpenParamFile(const char *path, ParamGroup &out)
{
    if (!path)
        return false;
    XmlNode root;
    // A root element without attributes is refused here, while LoadParamFile accepts one.
    if (!LoadXmlFile(path, root) || root.attributes.empty())
        return false;
    return XmlNodeToParamGroup(root, out);
}

// Takes the tree by value, so a temporary such as the result of printerTree is moved in rather
// than copied. A null path gives false before any conversion.
bool SaveParamFile(const char *path, ParamGroup root)
{
    if (!path)
        return false;
    XmlNode node;
    ParamGroupToXmlNode(root, node);
    return SaveXmlFile(path, node);
}
