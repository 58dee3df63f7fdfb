// The property grid of the dialog: rows built from the shown tree, English
// names from the English tree, values read back into the tree on save.
#include "CParamTunerDlg.h"

#include "PropertyGrid.h"
#include "QtGbk.h"
#include "WideToAnsi.h"

#include <QComboBox>

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace {

using Kind = PropertyGridProperty::Kind;

// The three path rows that choose a folder rather than a file.
bool isFolderAlias(const std::string &alias)
{
    // Item aliases are held as GBK bytes and these literals are UTF-8, so each literal is
    // converted before the byte-wise comparison. The test is on the whole alias: renaming one of
    // these parameters in the tree would turn its row into a file row.
    return alias == trelvo::text::utf8ToGbk("文件预览路径") || alias == trelvo::text::utf8ToGbk("波形配置文件") || alias == trelvo::text::utf8ToGbk("自动RIP图片所在路径");
}

// strtoul with base 16 as a 32-bit unsigned long reads it: blanks, sign,
// optional 0x, hexadecimal digits; beyond the range the largest value.
uint32_t hexValue(const std::string &text)
{
    std::size_t i = 0;
    // The cast matters for GBK text: isspace is undefined for a negative char, and bytes from 0x80
    // up are negative where char is signed.
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    // The sign is taken off here and applied at the end, so that the range check below sees the
    // magnitude alone.
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::string rest = text.substr(i);
    // strtoull would itself accept more blanks and a second sign, so "+-5" or "- 5" would still
    // give a number. Such text is turned into 0 here.
    if (rest.empty() || rest[0] == '+' || rest[0] == '-' || std::isspace(static_cast<unsigned char>(rest[0])))
        return 0;
    // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise look like an overflow of this text.
    errno = 0;
    const unsigned long long magnitude = std::strtoull(rest.c_str(), nullptr, 16);
    // The parse is 64 bits wide, so the 32-bit limit needs its own test: "1FFFFFFFF" fits the wide
    // type but gives 0xFFFFFFFF here. A minus sign makes no difference to an out-of-range value.
    if (errno == ERANGE || magnitude > 0xFFFFFFFFull)
        return 0xFFFFFFFFu;
    // Negation wraps modulo 2 to the 32nd, so "-1" gives 0xFFFFFFFF and "-10" gives 0xFFFFFFF0.
    // Text without a hexadecimal digit has a magnitude of 0.
    return negative ? uint32_t(0u - uint32_t(magnitude)) : uint32_t(magnitude);
}

// The value row of an item (kind, value and options from the item, texts given).
PropertyGridProperty *makeRow(const ParamItem &item, const QString &name, const QString &desc)
{
    const std::string &t = item.type;
    PropertyGridProperty *row = nullptr;
    if (t == "int") {
        row = new PropertyGridProperty(Kind::Int, name, QVariant::fromValue<qint32>(item.intValue), desc);
        // The options are added as text, in the order of the item's own list; allowEdit(false)
        // near the end then limits the row to them.
        if (item.isArray)
            for (int32_t v : item.intOptions)
                row->addOption(QString::asprintf("%d", v));
    } else if (t == "uint") {
        row = new PropertyGridProperty(Kind::UInt, name, QVariant::fromValue<quint32>(item.uintValue), desc);
        if (item.isArray)
            for (uint32_t v : item.uintOptions)
                row->addOption(QString::asprintf("%u", v));
    } else if (t == "hex") {
        // A hex item keeps its number in uintValue but is shown as text, for instance 255 as
        // "0xFF". StoreItemValue reads that text back through hexValue, which accepts the prefix.
        row = new PropertyGridProperty(Kind::Text, name, QString::asprintf("0x%X", item.uintValue), desc);
        if (item.isArray)
            for (uint32_t v : item.uintOptions)
                row->addOption(QString::asprintf("0x%X", v));
    } else if (t == "bool") {
        // The texts "1" and "0" are a contract with StoreItemValue, which takes exactly "1" as
        // true.
        row = new PropertyGridProperty(Kind::Text, name, item.boolValue ? "1" : "0", desc);
        row->addOption("0");
        row->addOption("1");
        row->allowEdit(false);
        // The row is already closed to typing, whether or not the item is an array, so the shared
        // ending is skipped.
        return row;
    } else if (t == "float") {
        row = new PropertyGridProperty(Kind::Float, name, QVariant::fromValue<float>(item.floatValue), desc);
        if (item.isArray)
            for (float v : item.floatOptions)
                row->addOption(QString::asprintf("%f", double(v)));
    } else if (t == "double") {
        row = new PropertyGridProperty(Kind::Double, name, QVariant::fromValue<double>(item.doubleValue), desc);
        if (item.isArray)
            for (double v : item.doubleOptions)
                row->addOption(QString::asprintf("%f", v));
    } else if (t == "string") {
        row = new PropertyGridProperty(Kind::Text, name, trelvo::text::fromGbk(item.textValue), desc);
        if (item.isArray)
            for (const std::string &v : item.textOptions)
                row->addOption(trelvo::text::fromGbk(v));
    } else if (t == "filepath") {
        // The shown item's own alias decides, also while English names are shown.
        return new PropertyGridProperty(isFolderAlias(item.alias) ? Kind::Folder : Kind::File, name,
                                        trelvo::text::fromGbk(item.textValue), desc);
    } else {
        // An unknown type gives no row. The fill loops ignore that result and go on, and the
        // read-back finds no row for the item and leaves its value as it was.
        return nullptr;
    }
    if (item.isArray)
        row->allowEdit(false);
    return row;
}

// Returns the first group of that name among direct siblings, or null. The pointer leads into the
// vector and is good only while the vector is not changed.
const ParamGroup *findGroup(const std::vector<ParamGroup> &groups, const std::string &name)
{
    for (const ParamGroup &g : groups)
        if (g.name == name)
            return &g;
    return nullptr;
}

} // namespace

// Rebuilds the whole grid from m_paramTree. Each value row remembers the address of its item, so
// the vectors of the tree must not grow, shrink or be replaced between this call and the
// read-back; after such a change the grid has to be filled again.
bool CParamTunerDlg::FillPropertyGrid()
{
    m_wndPropList->removeAll();
    m_wndPropList->expandAll(false);
    const bool english = m_cbLanguage->currentIndex() == 1;
    for (ParamGroup &group : m_paramTree.groups) {
        // Groups are paired by name, which does not depend on the language. A group that the
        // English tree lacks falls back to its own alias and the untranslated path.
        const ParamGroup *twin = english ? findGroup(m_englishTree.groups, group.name) : nullptr;
        auto *row = new PropertyGridProperty(trelvo::text::fromGbk(twin ? twin->alias : group.alias));
        if (twin)
            AddGroupPropertiesTranslated(row, group, *twin);
        else
            AddGroupProperties(row, group);
        // The row enters the grid only after its whole subtree has been attached.
        m_wndPropList->addProperty(row);
    }
    m_wndPropList->expandAll(false);
    return true;
}

// Adds the items of a level before its child groups and recurses with a heading row for each
// child. Heading rows carry no row data here, so the read-back never meets them.
bool CParamTunerDlg::AddGroupProperties(PropertyGridProperty *groupRow, ParamGroup &group)
{
    for (ParamItem &item : group.items)
        AddItemProperty(groupRow, item);
    for (ParamGroup &child : group.groups) {
        auto *row = new PropertyGridProperty(trelvo::text::fromGbk(child.alias));
        AddGroupProperties(row, child);
        groupRow->addSubItem(row);
    }
    return true;
}

// Walks the shown tree and uses the English one only for texts, so an extra English entry adds no
// row and a missing one costs only the translation.
bool CParamTunerDlg::AddGroupPropertiesTranslated(PropertyGridProperty *groupRow, ParamGroup &group,
                                                  const ParamGroup &english)
{
    for (ParamItem &item : group.items) {
        // The search restarts for each item, so the two trees may list their items in different
        // orders. With duplicate names the first English item wins.
        const ParamItem *twin = nullptr;
        for (const ParamItem &e : english.items) {
            if (e.name == item.name) {
                twin = &e;
                break;
            }
        }
        if (twin)
            AddItemPropertyTranslated(groupRow, item, *twin);
        else
            AddItemProperty(groupRow, item);
    }
    for (ParamGroup &child : group.groups) {
        // The search stays below the matching English parent, so equal child names under different
        // parents are not mixed up.
        const ParamGroup *twin = findGroup(english.groups, child.name);
        auto *row = new PropertyGridProperty(trelvo::text::fromGbk(twin ? twin->alias : child.alias));
        if (twin)
            AddGroupPropertiesTranslated(row, child, *twin);
        else
            AddGroupProperties(row, child);
        groupRow->addSubItem(row);
    }
    return true;
}

// The item serves as its own translation, so both languages share one way of building a row.
bool CParamTunerDlg::AddItemProperty(PropertyGridProperty *groupRow, ParamItem &item)
{
    return AddItemPropertyTranslated(groupRow, item, item);
}

// Type, value and options come from the shown item; only alias and description come from the other
// one. An edit therefore lands in the shown tree in either language.
bool CParamTunerDlg::AddItemPropertyTranslated(PropertyGridProperty *groupRow, ParamItem &item,
                                               const ParamItem &english)
{
    PropertyGridProperty *row = makeRow(item, trelvo::text::fromGbk(english.alias), trelvo::text::fromGbk(english.desc));
    if (!row)
        return false;
    // The item's address is the key by which readBackGroup finds this row again.
    row->setRowData(reinterpret_cast<quintptr>(&item));
    groupRow->addSubItem(row);
    return true;
}

// Writes the grid's values into the tree and gives false as soon as one cannot be stored.
bool CParamTunerDlg::ReadBackGroup(ParamGroup &group)
{
    // One index of the rows serves the whole tree.
    const QHash<quintptr, PropertyGridProperty *> rows = m_wndPropList->rowsByData();
    return readBackGroup(group, rows);
}

bool CParamTunerDlg::readBackGroup(ParamGroup &group, const QHash<quintptr, PropertyGridProperty *> &rows)
{
    for (ParamItem &item : group.items) {
        // QHash::value gives a null pointer for an unknown key, which is the case for items that
        // got no row.
        PropertyGridProperty *row = rows.value(reinterpret_cast<quintptr>(&item));
        if (!row)
            continue;
        // The walk stops at the first failure, but items stored before it keep their new values;
        // nothing is rolled back.
        if (!StoreItemValue(row->value(), item))
            return false;
    }
    for (ParamGroup &child : group.groups) {
        if (!readBackGroup(child, rows))
            return false;
    }
    return true;
}

// Reverses makeRow type by type and knows the same eight types, so a type added to one function
// must be added to the other. False means the item was left untouched.
bool CParamTunerDlg::StoreItemValue(const QVariant &value, ParamItem &item)
{
    const std::string &t = item.type;
    std::string text;
    if (t == "int") {
        // QVariant gives 0 when its content cannot be converted to the requested number, so such
        // content is stored as 0 and not reported.
        item.intValue = value.value<qint32>();
    } else if (t == "uint") {
        item.uintValue = value.value<quint32>();
    } else if (t == "bool") {
        WideToAnsi(value.toString(), text);
        item.boolValue = text == "1";
    } else if (t == "float") {
        item.floatValue = value.value<float>();
    } else if (t == "double") {
        item.doubleValue = value.value<double>();
    } else if (t == "hex") {
        WideToAnsi(value.toString(), text);
        item.uintValue = hexValue(text);
    } else if (t == "string" || t == "filepath") {
        WideToAnsi(value.toString(), text);
        item.textValue = text;
    } else {
        return false;
    }
    return true;
}
