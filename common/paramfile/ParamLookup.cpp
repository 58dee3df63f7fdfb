/*
 * Copies numbered parameters of a tree into plain arrays of a record. The two-dimensional reader
 * finds the array group and hands each row to the one-dimensional reader, which checks names and
 * types, turns the name suffix into an index and stores the value through a byte pointer. Neither
 * clears the destination, so elements the tree does not mention keep their old values, and a
 * failure leaves a partial result.
 */
#include "ParamLookup.h"

#include "ParamValueText.h"

#include <cstdint>
#include <cstring>

namespace {

// Bytes per element of a known array type, 0 for any other.
std::size_t elementSize(const std::string &type)
{
    if (type == "int" || type == "uint" || type == "hex" || type == "float")
        return 4;
    if (type == "double")
        return 8;
    if (type == "bool")
        return 1;
    return 0;
}

// The target is a raw byte address inside the caller's array, hence memcpy. The width written in
// each branch must agree with elementSize, or neighbouring elements are overwritten.
void storeElement(unsigned char *at, const ParamItem &item)
{
    const std::string &t = item.type;
    if (t == "int")
        std::memcpy(at, &item.intValue, 4);
    else if (t == "uint" || t == "hex")
        std::memcpy(at, &item.uintValue, 4);
    else if (t == "float")
        std::memcpy(at, &item.floatValue, 4);
    else if (t == "double")
        std::memcpy(at, &item.doubleValue, 8);
    else if (t == "bool")
        *at = item.boolValue ? 1 : 0;
}

} // namespace

bool ReadParamArray(const ParamGroup &group, std::string name, void *dest, int count, std::string type)
{
    if (!dest)
        return false;
    auto *out = static_cast<unsigned char *>(dest);
    const std::size_t width = elementSize(type);
    const std::string prefix = name + "_";
    for (const auto &child : group.groups) {
        if (child.name != name)
            continue;
        for (const auto &item : child.items) {
            if (item.type != type || item.name.compare(0, prefix.size(), prefix) != 0)
                return false;
            int32_t index = paramtext::toInt32(item.name.substr(prefix.size()));
            // "nPumpPort_3" of type uint goes to bytes 12 to 15. A type without a width, such as
            // "string", has its names checked but stores nothing.
            if (width == 0 || index < 0 || index >= count)
                continue;
            storeElement(out + std::size_t(index) * width, item);
        }
    }
    return true;
}

bool ReadParamArray2D(const ParamGroup &group, std::string name, void *dest, int rows, int rowLength,
                      std::string type)
{
    if (!dest)
        return false;
    auto *out = static_cast<unsigned char *>(dest);
    const std::size_t width = elementSize(type);
    for (const auto &array : group.groups) {
        if (array.name != name)
            continue;
        for (const auto &row : array.groups) {
            if (row.name.compare(0, name.size(), name) != 0)
                return false;
            // The row comes from the row group's own number, so rows may stand in any order.
            int32_t r = row.name.size() > name.size() ? paramtext::toInt32(row.name.substr(name.size() + 1)) : 0;
            if (width == 0 || r < 0 || r >= rows)
                continue;
            // Row 2 of eight ints starts at byte 64; its parameters are named like
            // "nBoardHeadItem_2_5", so the row name becomes the prefix.
            ReadParamArray(array, name + "_" + std::to_string(r), out + std::size_t(r) * std::size_t(rowLength) * width,
                           rowLength, type);
        }
        break;
    }
    return true;
}
