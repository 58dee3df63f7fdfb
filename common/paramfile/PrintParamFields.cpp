/*
 * Converts between raw record fields and ParamItem or ParamGroup objects, guided by rows that give
 * name, type text, offset and size. Writing loads each field into an item and adds display texts,
 * turned from UTF-8 to GBK, and options; reading finds the row by name and stores the value if the
 * types agree. The type text alone picks the kind of copy, so it must fit the field it describes.
 * Array builders step through memory by element width and reuse the same loading code.
 */
#include "PrintParamFields.h"

#include "Gbk.h"
#include "ParamValueText.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace printparam {

namespace {

// Keeps empty parts and returns at least one: "a,,b" gives three parts, and an empty text gives
// one empty part.
std::vector<std::string> split(const std::string &text, char sep)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        std::size_t p = text.find(sep, start);
        out.push_back(text.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos)
            return out;
        start = p + 1;
    }
}

void addOptions(ParamItem &item, const char *options)
{
    if (!options || !*options)
        return;
    item.isArray = true;
    for (const std::string &part : split(options, ',')) {
        if (item.type == "string" || item.type == "filepath") {
            item.textOptions.push_back(part);
            continue;
        }
        // The search starts at the second character so that a leading minus counts as a sign:
        // "-2-2" runs from -2 to 2. A part without a dash is a range of one number, and "0-16"
        // gives 17 options.
        std::size_t dash = part.find('-', 1);
        // std::stol throws on text that is not a number, so options of non-text types must be
        // numeric.
        long first = std::stol(part.substr(0, dash));
        long last = dash == std::string::npos ? first : std::stol(part.substr(dash + 1));
        for (long v = first; v <= last; ++v) {
            if (item.type == "int")
                item.intOptions.push_back(int32_t(v));
            else
                item.uintOptions.push_back(uint32_t(v));
        }
    }
}

std::string elementAlias(const ArraySpec &spec, int index)
{
    std::string format = spec.elemAlias;
    if (format.find("%d") != std::string::npos)
        return formatIndex(spec.elemAlias, index + spec.aliasBase);
    std::vector<std::string> names = split(format, '|');
    // Names beyond the end of the list come back empty.
    return index < int(names.size()) ? names[std::size_t(index)] : std::string();
}

} // namespace

std::string formatIndex(const char *format, int value)
{
    // The format must hold exactly one %d and no other conversion. Results longer than 127
    // characters are cut.
    char buf[128];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

void loadValue(ParamItem &item, const unsigned char *at, std::size_t size)
{
    const std::string &t = item.type;
    if (t == "int") {
        std::memcpy(&item.intValue, at, 4);
    } else if (t == "uint" || t == "hex") {
        // Unsigned fields may be 2 or 4 bytes wide; the short ones are widened through a temporary
        // so that no neighbouring bytes are read.
        if (size == 2) {
            uint16_t v;
            std::memcpy(&v, at, 2);
            item.uintValue = v;
        } else {
            std::memcpy(&item.uintValue, at, 4);
        }
    } else if (t == "bool") {
        item.boolValue = *at != 0;
    } else if (t == "float") {
        std::memcpy(&item.floatValue, at, 4);
    } else if (t == "double") {
        std::memcpy(&item.doubleValue, at, 8);
    } else if (t == "string" || t == "filepath") {
        // A text that fills its array without a terminator is taken at full length, so the read
        // never leaves the field.
        const void *nul = std::memchr(at, 0, size);
        std::size_t len = nul ? std::size_t(static_cast<const unsigned char *>(nul) - at) : size;
        item.textValue.assign(reinterpret_cast<const char *>(at), len);
    }
}

bool storeValue(unsigned char *at, std::size_t size, const ParamItem &item)
{
    const std::string &t = item.type;
    if (t == "int") {
        std::memcpy(at, &item.intValue, 4);
    } else if (t == "uint" || t == "hex") {
        if (size == 2) {
            // Only the low 16 bits fit a short field: 65537 is stored as 1.
            uint16_t v = uint16_t(item.uintValue & 0xFFFF);
            std::memcpy(at, &v, 2);
        } else {
            std::memcpy(at, &item.uintValue, 4);
        }
    } else if (t == "bool") {
        *at = item.boolValue ? 1 : 0;
    } else if (t == "float") {
        std::memcpy(at, &item.floatValue, 4);
    } else if (t == "double") {
        std::memcpy(at, &item.doubleValue, 8);
    } else if (t == "string" || t == "filepath") {
        // A text that does not fit is refused whole: a cut name, address or
        // path would name something else.
        if (item.textValue.size() >= size)
            return false;
        // Zeroing first provides the terminator and leaves no remains of an older, longer text.
        std::memset(at, 0, size);
        std::memcpy(at, item.textValue.data(), item.textValue.size());
    } else {
        return false;
    }
    return true;
}

ParamItem makeItem(const FieldRow &row, const void *part)
{
    ParamItem item;
    item.alias = trelvo::text::utf8ToGbk(row.alias);
    item.name = row.name;
    // Must be set before loadValue and addOptions, which both choose their branch by the item's
    // type.
    item.type = row.type;
    item.desc = trelvo::text::utf8ToGbk(row.desc);
    loadValue(item, static_cast<const unsigned char *>(part) + row.offset, row.size);
    addOptions(item, row.options);
    return item;
}

ParamGroup makeGroup(const char *name, const char *alias, const FieldRow *rows, std::size_t n, const void *part)
{
    ParamGroup group;
    group.alias = trelvo::text::utf8ToGbk(alias);
    group.name = name;
    for (std::size_t i = 0; i < n; ++i)
        group.items.push_back(makeItem(rows[i], part));
    return group;
}

const FieldRow *applyItem(void *part, const FieldRow *rows, std::size_t n, const ParamItem &item)
{
    for (std::size_t i = 0; i < n; ++i) {
        if (item.name != rows[i].name)
            continue;
        // The row is returned whether or not the value was stored, so a caller's correction may
        // run on the field's old value.
        if (item.type == rows[i].type)
            storeValue(static_cast<unsigned char *>(part) + rows[i].offset, rows[i].size, item);
        return &rows[i];
    }
    return nullptr;
}

bool isRow(const FieldRow *row, const char *name)
{
    return row && std::strcmp(row->name, name) == 0;
}

void applyItems(void *part, const FieldRow *rows, std::size_t n, const ParamGroup &group)
{
    // With duplicate names the last item that can be stored wins.
    for (const auto &item : group.items)
        applyItem(part, rows, n, item);
}

ParamGroup makeArrayGroup(const ArraySpec &spec, const void *first, int count)
{
    ParamGroup group;
    group.alias = trelvo::text::utf8ToGbk(spec.alias);
    group.name = spec.name;
    const std::string desc = trelvo::text::utf8ToGbk(spec.desc);
    const std::string format = std::string(spec.name) + "_%d";
    for (int i = 0; i < count; ++i) {
        ParamItem item;
        item.alias = trelvo::text::utf8ToGbk(elementAlias(spec, i).c_str());
        item.name = formatIndex(format.c_str(), i);
        item.type = spec.type;
        item.desc = desc;
        // Element i lies i times the width from the start: with 8-byte elements, index 2 is at
        // byte 16.
        loadValue(item, static_cast<const unsigned char *>(first) + std::size_t(i) * spec.width, spec.width);
        addOptions(item, spec.options);
        group.items.push_back(std::move(item));
    }
    return group;
}

ParamGroup makeArray2DGroup(const ArraySpec &spec, const char *rowAlias, int rowAliasBase, const void *first,
                            int rows, int rowLength)
{
    ParamGroup group;
    group.alias = trelvo::text::utf8ToGbk(spec.alias);
    group.name = spec.name;
    for (int r = 0; r < rows; ++r) {
        ArraySpec row = spec;
        std::string rowName = formatIndex((std::string(spec.name) + "_%d").c_str(), r);
        // These pointers borrow from strings local to this pass of the loop, so row must not
        // outlive it.
        row.name = rowName.c_str();
        std::string alias = formatIndex(rowAlias, r + rowAliasBase);
        row.alias = alias.c_str();
        // Rows lie one after another in memory: with 8 elements of 4 bytes, row 3 starts at byte
        // 96.
        group.groups.push_back(makeArrayGroup(
            row, static_cast<const unsigned char *>(first) + std::size_t(r) * std::size_t(rowLength) * spec.width,
            rowLength));
    }
    return group;
}

} // namespace printparam
