/*
 * Keeps one XML action program per machine mode: reads them, creates missing ones, checks them and
 * saves them. A fixed table ties each mode number to a file name and default group names, and
 * reading, saving and resetting all look modes up there. A read walks the table, loads each file
 * or falls back to the defaults, and gathers the works in a module-wide list; a save turns each
 * work into an XML tree and writes it. Reader and writer must agree on the element names config,
 * param, mode and items.
 */
#include "StepRunner.h"

#include "ActionBlocksBase.h"
#include "FileKeeper.h"
#include "ModulePaths.h"
#include "XmlFileBridge.h"

#include "Gbk.h"

using namespace steprunner;

namespace {

struct ModeEntry
{
    int32_t mode;
    const char *file;
    std::vector<const char *> groups; // UTF-8 here, GBK in the records
};

// Row order matters: PrintWorkModes copies it and AE_PrintWorkRead numbers the works by it. Mode
// 36 stands in the fourth row, so its work gets item 3; moving a row renumbers the works after it.
const std::vector<ModeEntry> &modeTable()
{
    static const char *const kDefault = "默认";
    static const std::vector<const char *> kPrint = {"打印前", "打印中", "暂停前", "暂停后", "打印完成"};
    static const std::vector<ModeEntry> table = {
        {1, "OpenInit.xml", {kDefault}},
        {2, "CloseReset.xml", {kDefault}},
        {4, "Print.xml", kPrint},
        {36, "PrintTest.xml", kPrint},
        {9, "default.xml", {kDefault}},
        {10, "XMotor.xml", {"左运动前", "左运动后", "右运动前", "右运动后"}},
        {14, "YMotor.xml", {"进料前", "进料后", "退料前", "退料后"}},
        {18, "ZMotor.xml", {"升高前", "升高后", "下降前", "下降后"}},
        {28, "ZAltimetry.xml", {kDefault}},
        {30, "Flash.xml", {"闪喷前", "闪喷后"}},
        {32, "XReset.xml", {"复位前", "复位后"}},
        {33, "AddInk.xml", {"注墨前", "注墨后"}},
    };
    return table;
}

// Null for a mode outside the table, which callers must test. A found entry belongs to the static
// table and is never freed by the caller.
const ModeEntry *findMode(int32_t mode)
{
    for (const auto &e : modeTable()) {
        if (e.mode == mode)
            return &e;
    }
    return nullptr;
}

// Backs the pointer AE_PrintWorkRead returns, so an earlier caller's pointer shows the new works
// after the next read.
std::vector<tagTL_JOB_PLANNER> g_readResult;
std::vector<tagTL_JOB_PLANNER> g_saveCopy;
// Gathers one line per file set aside; AE_PrintWorkRead empties it before its loop, so it covers
// one read.
std::string g_readNotice;

// Resets item before testing the element name, so nothing from an earlier element survives, even
// on false. Unknown attributes are ignored and missing ones keep the struct's defaults.
bool readItemsElement(const XmlNode &node, TL_JOB_PLANNER_ITEMS &item)
{
    item = TL_JOB_PLANNER_ITEMS();
    if (node.name != "items")
        return false;
    for (const auto &[n, v] : node.attributes) {
        if (n == "name")
            item.name = v;
        else if (n == "item")
            item.item = xmlvalue::toInt32(v);
    }
    item.groups = *ActionBlocks_XmlNodeToParam(node.children);
    return true;
}

// Overwrites the whole record, mode included, which is why readPrintWorkFile reads into a
// temporary and still has the wanted mode to compare with.
bool readModeElement(const XmlNode &node, tagTL_JOB_PLANNER &work)
{
    work = tagTL_JOB_PLANNER();
    if (node.name != "mode")
        return false;
    for (const auto &[n, v] : node.attributes) {
        if (n == "name")
            work.name = v;
        else if (n == "type")
            work.mode = xmlvalue::toInt32(v);
        else if (n == "item")
            work.item = xmlvalue::toInt32(v);
    }
    // Children with another name are skipped without failing the work, so a mode element with no
    // items is still accepted.
    for (const XmlNode &child : node.children) {
        TL_JOB_PLANNER_ITEMS item;
        if (readItemsElement(child, item))
            work.items.push_back(std::move(item));
    }
    return true;
}

void writeItemsElement(XmlNode &node, const TL_JOB_PLANNER_ITEMS &item)
{
    node.clear();
    node.name = "items";
    AddAttribute(node.attributes, "name", item.name);
    // The cast wraps negative numbers: an item of -1 is passed on as 4294967295.
    AddNumberAttribute(node.attributes, "item", static_cast<uint32_t>(item.item));
    node.children = *ActionBlocks_ParamToXmlNode(item.groups);
}

void writeModeElement(XmlNode &node, const tagTL_JOB_PLANNER &work)
{
    node.clear();
    node.name = "mode";
    AddAttribute(node.attributes, "name", work.name);
    AddNumberAttribute(node.attributes, "type", static_cast<uint32_t>(work.mode));
    AddNumberAttribute(node.attributes, "item", static_cast<uint32_t>(work.item));
    for (const auto &item : work.items) {
        XmlNode child;
        writeItemsElement(child, item);
        node.children.push_back(std::move(child));
    }
}

// The file name is settled before any XML is built, so a refused mode touches nothing on disk.
bool writePrintWorkFile(const std::string &folder, const tagTL_JOB_PLANNER &work)
{
    std::string path = folder;
    if (!AppendModeFileName(path, work.mode))
        return false; // no folder, or a mode without a file of its own
    XmlNode mode;
    writeModeElement(mode, work);
    XmlNode param;
    param.name = "param";
    param.children.push_back(std::move(mode));
    XmlNode config;
    config.name = "config";
    config.children.push_back(std::move(param));
    return SaveXmlFile(path, config);
}

// The caller sets work.mode, which selects the file. True means the work came from the file, false
// that it holds the defaults.
bool readPrintWorkFile(const std::string &folder, tagTL_JOB_PLANNER &work)
{
    ensureFolder(folder);
    std::string path = folder;
    AppendModeFileName(path, work.mode);

    XmlNode root;
    if (!pathExists(path)) {
        AE_PrintWorkInit(work);
        // The result is ignored on purpose of the fallback: if the folder cannot be written, the
        // defaults in memory still serve.
        writePrintWorkFile(folder, work);
        return false;
    }
    if (LoadXmlFile(path, root) && root.name == "config") {
        for (const XmlNode &param : root.children) {
            if (param.name != "param")
                continue;
            for (const XmlNode &child : param.children) {
                tagTL_JOB_PLANNER found;
                // The type in the file must match: a Print.xml whose only work has type 5 is not
                // taken for mode 4. The first match wins.
                if (readModeElement(child, found) && found.mode == work.mode) {
                    work = std::move(found);
                    return true;
                }
            }
        }
    }
    // Unusable: malformed, another root, or no work of this mode. The next
    // save writes this mode's file, so the old one is kept under a new name
    // rather than overwritten, and the mode gets its defaults to edit.
    g_readNotice += setAsideBadFile(path) + "\n";
    // Once the bad file has moved away, a later read finds none and writes the defaults, unless a
    // save came first.
    AE_PrintWorkInit(work);
    return false;
}

} // namespace

namespace steprunner {

const std::vector<int32_t> &PrintWorkModes()
{
    static const std::vector<int32_t> modes = [] {
        std::vector<int32_t> m;
        for (const auto &e : modeTable())
            m.push_back(e.mode);
        return m;
    }();
    return modes;
}

std::string ModeFileName(int32_t mode)
{
    const ModeEntry *e = findMode(mode);
    return e ? e->file : std::string();
}

bool AppendModeFileName(std::string &path, int32_t mode)
{
    // Looked up before path is changed, so a failure leaves path as it was.
    const std::string file = ModeFileName(mode);
    if (path.empty() || file.empty())
        return false;
    if (path.back() != '/')
        path += '/';
    path += file;
    return true;
}

} // namespace steprunner

const std::vector<tagTL_JOB_PLANNER> *AE_PrintWorkRead(const std::string &folder)
{
    const std::string dir = folder.empty()
                                ? trelvo::paths::join(trelvo::paths::executableDir(), "Action/JobPlanner")
                                : folder;
    g_readResult.clear();
    g_readNotice.clear();
    for (int32_t mode : PrintWorkModes()) {
        tagTL_JOB_PLANNER work;
        work.mode = mode;
        readPrintWorkFile(dir, work);
        // The position replaces whatever item the file held; the size before the push is the
        // zero-based index, so the third work gets 2.
        work.item = static_cast<int32_t>(g_readResult.size());
        g_readResult.push_back(std::move(work));
    }
    return &g_readResult;
}

const std::string *AE_PrintWorkReadNotice()
{
    return &g_readNotice;
}

// A failed work does not stop the others, and an empty list counts as success. Unlike the read, an
// empty folder has no fallback here: each write is refused.
bool AE_PrintWorkSave(const std::string &folder, const std::vector<tagTL_JOB_PLANNER> &works)
{
    if (&works != &g_saveCopy)
        g_saveCopy = works;
    ensureFolder(folder);
    bool all = true;
    for (const auto &work : g_saveCopy) {
        if (!writePrintWorkFile(folder, work))
            all = false;
    }
    return all;
}

void AE_PrintWorkInit(tagTL_JOB_PLANNER &work)
{
    const ModeEntry *e = findMode(work.mode);
    // Returns before anything is changed, so an unknown mode keeps its items.
    if (!e)
        return;
    work.item = 0;
    work.items.clear();
    TL_JOB_PLANNER_ITEMS item;
    item.name = trelvo::text::utf8ToGbk("默认");
    item.item = 0;
    int32_t number = 0;
    for (const char *name : e->groups) {
        tagTL_ACTIONBLOCKS_GROUP group;
        group.item = number++;
        group.name = trelvo::text::utf8ToGbk(name);
        item.groups.push_back(std::move(group));
    }
    work.items.push_back(std::move(item));
}

bool AE_PrintWorkCheckWorkItem(const std::vector<TL_JOB_PLANNER_ITEMS> *items, char *msg, uint32_t size)
{
    if (!items)
        return false;
    // The checks nest, works over items over groups, and so the message gets its path of names.
    // The lambda's parameter called work is the message buffer, not a print work.
    return actionblocks::CheckEachNamed(
        *items,
        [](const TL_JOB_PLANNER_ITEMS &item, char *work, uint32_t n) {
            return ActionBlocks_CheckWorkItemGroup(&item.groups, work, n);
        },
        msg, size);
}

bool AE_PrintWorkCheckWork(const std::vector<tagTL_JOB_PLANNER> *works, char *msg, uint32_t size)
{
    if (!works)
        return false;
    return actionblocks::CheckEachNamed(
        *works,
        [](const tagTL_JOB_PLANNER &work, char *buffer, uint32_t n) {
            return AE_PrintWorkCheckWorkItem(&work.items, buffer, n);
        },
        msg, size);
}
