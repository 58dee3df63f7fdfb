/*
 * Keeps the cleaning parameters in one process-wide g_current and moves them to and from an XML
 * file. AE_CleanRead() refills it and returns its address, so a later read or save changes what
 * earlier callers point at; no lock guards it. A missing file is created with defaults. An
 * unusable one is set aside, and the defaults then stay in memory until something is saved.
 */
#include "StepRunner.h"

#include "ActionBlocksBase.h"
#include "FileKeeper.h"
#include "XmlFileBridge.h"

#include "Gbk.h"

#include <cstdio>
#include <ctime>

using namespace steprunner;

namespace {

TL_CLEAN_PARAM g_current;
TL_CLEAN_VER g_version;
// Empty unless the latest read met an unusable file.
std::string g_readNotice;

void fillDefaultCleanGroups(std::vector<tagTL_ACTIONBLOCKS_GROUP> &groups)
{
    // Groups that came from a file are kept; only an empty list is filled.
    if (!groups.empty())
        return;
    // The position gives the group number, 0 to 4. "抽废墨" stands at both 1 and 4, so a name does
    // not identify a group.
    static const char *const names[] = {"抽墨", "抽废墨", "刮墨", "闪喷", "抽废墨"};
    int32_t number = 0;
    for (const char *name : names) {
        tagTL_ACTIONBLOCKS_GROUP group;
        group.item = number++;
        group.name = trelvo::text::utf8ToGbk(name);
        groups.push_back(std::move(group));
    }
}

std::string localDateTime()
{
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

// The defaults, in memory only.
void makeDefaultCleanParam(TL_CLEAN_PARAM &param)
{
    // The reset comes first because the lists below are only appended to.
    AE_CleanInitParam(param);
    param.date = localDateTime();
    TL_CLEAN_DEVICE device;
    device.type = 1;
    device.name = 1;
    device.id = 1;
    param.devices.push_back(device);
    param.nozzle = 8;
    std::vector<tagTL_ACTIONBLOCKS_GROUP> groups;
    fillDefaultCleanGroups(groups);
    for (int32_t item = 0; item < 15; ++item) {
        TL_CLEAN_NOZZLE entry;
        entry.item = item;
        // Items 0 to 7 get 0, and the rest count up from 2: item 8 gives 2 and item 14 gives 8.
        entry.num = item < 8 ? 0 : item - 6;
        entry.groups = groups;
        param.nozzles.push_back(std::move(entry));
    }
}

void readInfoElement(const XmlNode &node, TL_CLEAN_PARAM &param)
{
    for (const auto &[n, v] : node.attributes) {
        if (n == "date")
            param.date = v;
        else if (n == "ver")
            param.ver = v;
    }
}

void readDeviceList(const XmlNode &node, std::vector<TL_CLEAN_DEVICE> &devices)
{
    // If the element occurs twice, the later list replaces the earlier one.
    devices.clear();
    for (const XmlNode &child : node.children) {
        if (child.name != "items")
            continue;
        TL_CLEAN_DEVICE device;
        // Older files carry the second field under "ver"; "name" wins.
        if (const std::string *old = child.attribute("ver"))
            device.name = xmlvalue::toInt32(*old);
        for (const auto &[n, v] : child.attributes) {
            if (n == "type")
                device.type = xmlvalue::toInt32(v);
            else if (n == "name")
                device.name = xmlvalue::toInt32(v);
            else if (n == "id")
                device.id = xmlvalue::toInt32(v);
        }
        devices.push_back(device);
    }
}

// Returns false for any other element, which the caller then skips.
bool readNozzleElement(const XmlNode &node, TL_CLEAN_NOZZLE &entry)
{
    entry = TL_CLEAN_NOZZLE();
    if (node.name != "nozzle")
        return false;
    for (const auto &[n, v] : node.attributes) {
        if (n == "item")
            entry.item = xmlvalue::toInt32(v);
        else if (n == "num")
            entry.num = xmlvalue::toInt32(v);
    }
    entry.groups = *ActionBlocks_XmlNodeToParam(node.children);
    // A nozzle stored without groups gets the five default ones.
    fillDefaultCleanGroups(entry.groups);
    return true;
}

// Writes g_current, so callers must have filled it before.
bool writeCleanFile(const std::string &path)
{
    XmlNode config;
    config.name = "config";

    XmlNode info;
    info.name = "info";
    AddAttribute(info.attributes, "date", g_current.date);
    AddAttribute(info.attributes, "ver", g_current.ver);
    config.children.push_back(std::move(info));

    XmlNode devices;
    // readCleanFile() looks for this exact spelling; changing it on one side only would lose the
    // device list.
    devices.name = "decive";
    for (const auto &d : g_current.devices) {
        XmlNode items;
        items.name = "items";
        AddNumberAttribute(items.attributes, "type", static_cast<uint32_t>(d.type));
        AddNumberAttribute(items.attributes, "name", static_cast<uint32_t>(d.name));
        AddNumberAttribute(items.attributes, "id", static_cast<uint32_t>(d.id));
        devices.children.push_back(std::move(items));
    }
    config.children.push_back(std::move(devices));

    XmlNode param;
    param.name = "param";
    AddAttribute(param.attributes, "nozzle", std::to_string(g_current.nozzle));
    for (const auto &entry : g_current.nozzles) {
        XmlNode nozzle;
        nozzle.name = "nozzle";
        AddNumberAttribute(nozzle.attributes, "item", static_cast<uint32_t>(entry.item));
        AddNumberAttribute(nozzle.attributes, "num", static_cast<uint32_t>(entry.num));
        nozzle.children = *ActionBlocks_ParamToXmlNode(entry.groups);
        param.children.push_back(std::move(nozzle));
    }
    config.children.push_back(std::move(param));
    return SaveXmlFile(path, config);
}

// Returns true only when the values come from the file, false when the defaults were loaded.
bool readCleanFile(const std::string &path)
{
    // Clears what an earlier read left, since nozzles are appended and absent elements change
    // nothing.
    AE_CleanInitParam(g_current);
    if (!pathExists(path)) {
        makeDefaultCleanParam(g_current);
        writeCleanFile(path);
        return false;
    }
    XmlNode root;
    // Well-formed XML with another root element is treated like a file that cannot be parsed.
    if (!LoadXmlFile(path, root) || root.name != "config") {
        g_readNotice = setAsideBadFile(path);
        // The defaults are not written here. If the rename worked, the next read finds no file and
        // creates it.
        makeDefaultCleanParam(g_current);
        return false;
    }
    // Elements may come in any order, and unknown ones are ignored.
    for (const XmlNode &child : root.children) {
        if (child.name == "info") {
            readInfoElement(child, g_current);
        } else if (child.name == "decive") {
            readDeviceList(child, g_current.devices);
        } else if (child.name == "param") {
            if (const std::string *n = child.attribute("nozzle"))
                g_current.nozzle = xmlvalue::toInt32(*n);
            for (const XmlNode &entryNode : child.children) {
                TL_CLEAN_NOZZLE entry;
                if (readNozzleElement(entryNode, entry))
                    g_current.nozzles.push_back(std::move(entry));
            }
        }
    }
    return true;
}

} // namespace

const TL_CLEAN_PARAM *AE_CleanRead(const std::string &path)
{
    g_readNotice.clear();
    // The result is not needed: g_current holds usable values either way, so the returned pointer
    // is never null.
    readCleanFile(path);
    return &g_current;
}

const std::string *AE_CleanReadNotice()
{
    return &g_readNotice;
}

bool AE_CleanSave(const std::string &path, TL_CLEAN_PARAM &param)
{
    // The copy is skipped when the caller passes g_current itself. Otherwise g_current takes the
    // new values even if writing then fails.
    if (&param != &g_current)
        g_current = param;
    return writeCleanFile(path);
}

void AE_CleanClear(TL_CLEAN_PARAM &param)
{
    // Only the nozzle list is emptied; devices, date and the other fields stay.
    param.nozzles.clear();
}

void AE_CleanInitParam(TL_CLEAN_PARAM &param)
{
    param = TL_CLEAN_PARAM();
}

void AE_CleanInitVer(TL_CLEAN_VER &ver)
{
    ver = TL_CLEAN_VER();
    g_version = TL_CLEAN_VER();
}
