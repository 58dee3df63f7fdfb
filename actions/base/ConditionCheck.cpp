#include "ActionBlocksBase.h"

#include "Gbk.h"

#include <cstring>

namespace actionblocks {

namespace {

std::string rowMessage(const char *utf8Format, int32_t item)
{
    // Row counted from 1; computed wide so the largest item cannot overflow.
    const std::string row = std::to_string(static_cast<int64_t>(item) + 1);
    std::string text(utf8Format);
    text.replace(text.find("%d"), 2, row);
    return trelvo::text::utf8ToGbk(text);
}

std::string notClosedMessage(int32_t item)
{
    return rowMessage("第 %d 行没有配套的‘结束条件执行’", item);
}

std::string notOpenedMessage(int32_t item)
{
    return rowMessage("第 %d 行前没有‘条件满足执行’", item);
}

// Checks the list; the first problem met decides. A nested block whose
// closing step is found is balanced by construction and so always passes a
// check of its own: it is stepped over, not checked again. That keeps the
// scan linear and free of recursion however deep a file nests its blocks.
bool checkList(const std::vector<tagTL_ACTIONBLOCKS_NODE> &steps, char *msg, uint32_t size)
{
    bool open = false;
    std::size_t openAt = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const int32_t kind = steps[i].kind;
        if (kind == TL_AB_IF) {
            if (!open) {
                open = true;
                openAt = i;
                continue;
            }
            // A nested block: find its closing step; the outer block stays open.
            std::size_t depth = 1;
            std::size_t j = i + 1;
            for (; j < steps.size(); ++j) {
                if (steps[j].kind == TL_AB_IF)
                    ++depth;
                else if (steps[j].kind == TL_AB_ENDIF && --depth == 0)
                    break;
            }
            if (depth != 0) {
                WriteMessage(msg, size, notClosedMessage(steps[i].item));
                return false;
            }
            i = j;
        } else if (kind == TL_AB_ENDIF) {
            if (!open) {
                WriteMessage(msg, size, notOpenedMessage(steps[i].item));
                return false;
            }
            open = false;
            openAt = 0;
        }
    }
    if (open) {
        WriteMessage(msg, size, notClosedMessage(steps[openAt].item));
        return false;
    }
    return true;
}

} // namespace

void WriteMessage(char *msg, uint32_t size, const std::string &text)
{
    if (!msg || size == 0)
        return;
    if (text.size() + 1 > size) {
        msg[0] = '\0';
        return;
    }
    std::memcpy(msg, text.c_str(), text.size() + 1);
}

std::string PrefixMessage(const std::string &prefix, const std::string &text)
{
    return prefix + " - " + text;
}

} // namespace actionblocks

bool ActionBlocks_CheckWorkItemGroupNode(const std::vector<tagTL_ACTIONBLOCKS_NODE> *steps, char *msg, uint32_t size)
{
    if (!steps)
        return false;
    if (msg && size)
        msg[0] = '\0';
    return actionblocks::checkList(*steps, msg, size);
}

bool ActionBlocks_CheckWorkItemGroup(const std::vector<tagTL_ACTIONBLOCKS_GROUP> *groups, char *msg, uint32_t size)
{
    if (!groups)
        return false;
    return actionblocks::CheckEachNamed(
        *groups,
        [](const tagTL_ACTIONBLOCKS_GROUP &g, char *work, uint32_t n) {
            return ActionBlocks_CheckWorkItemGroupNode(&g.nodes, work, n);
        },
        msg, size);
}
