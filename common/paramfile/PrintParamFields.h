#pragma once
#include "ParamGroup.h"

#include <cstddef>
#include <string>

// The table machinery behind the group readers and writers of CPrintParam:
// each group's parameters are rows naming the record field they map.
namespace printparam {

struct FieldRow
{
    const char *name;
    const char *type;     // type text; decides the field's kind
    std::size_t offset;   // from the start of the group's sub-record
    std::size_t size;     // bytes of the field (text fields: the array)
    const char *alias;
    const char *desc;
    const char *options;  // "" none; "0,4,6,8", "0-16" or "cn,en"
};

// A row whose name is the struct member's name.
#define PP_ROW(S, field, type, alias, desc, options) \
    printparam::FieldRow { #field, type, offsetof(S, field), sizeof(S::field), alias, desc, options }

// A group without presets, corrections or tables: the reader checks the name
// and takes every parameter by name and type; the writer lists the rows.
#define PP_PLAIN_GROUP(Reader, Writer, Struct, Name, Alias, Rows)                                      \
    bool CPrintParam::Reader(Struct &part, const ParamGroup &group)                                     \
    {                                                                                                  \
        if (group.name != Name)                                                                        \
            return false;                                                                              \
        printparam::applyItems(&part, Rows, printparam::rowCount(Rows), group);                        \
        return true;                                                                                   \
    }                                                                                                  \
    void CPrintParam::Writer(ParamGroup &parent, const Struct &part)                                   \
    {                                                                                                  \
        parent.groups.push_back(printparam::makeGroup(Name, Alias, Rows, printparam::rowCount(Rows), &part)); \
    }

template <std::size_t N>
constexpr std::size_t rowCount(const FieldRow (&)[N]) { return N; }

// The parameter of a row with the field's value, display texts and options.
ParamItem makeItem(const FieldRow &row, const void *part);
// A new group with the rows' parameters in row order.
ParamGroup makeGroup(const char *name, const char *alias, const FieldRow *rows, std::size_t n, const void *part);

// Stores the item when its name is a row's name and its type the row's type.
// Returns the row of that name (also when the type differs), or null.
const FieldRow *applyItem(void *part, const FieldRow *rows, std::size_t n, const ParamItem &item);
// Whether row is the row of that name.
bool isRow(const FieldRow *row, const char *name);
// applyItem for each of the group's parameters in order.
void applyItems(void *part, const FieldRow *rows, std::size_t n, const ParamGroup &group);

// Value of a parameter of type `type` from the field at `at` (size bytes).
void loadValue(ParamItem &item, const unsigned char *at, std::size_t size);
// Stores the item's value of its type into the field; false (field unchanged)
// for a text that does not fit or a type outside the eight.
bool storeValue(unsigned char *at, std::size_t size, const ParamItem &item);

// Array groups. The element alias is a format with one %d (the index plus
// aliasBase) or a list of aliases separated by '|'.
struct ArraySpec
{
    const char *name;
    const char *alias;
    const char *type;
    std::size_t width;       // bytes per element
    const char *elemAlias;
    int aliasBase;
    const char *desc;
    const char *options;
};
ParamGroup makeArrayGroup(const ArraySpec &spec, const void *first, int count);
// Rows "<name>_<r>" with the alias rowAlias (%d: r + rowAliasBase), each an
// array group of rowLength elements "<name>_<r>_<c>".
ParamGroup makeArray2DGroup(const ArraySpec &spec, const char *rowAlias, int rowAliasBase, const void *first,
                            int rows, int rowLength);

std::string formatIndex(const char *format, int value);

} // namespace printparam
