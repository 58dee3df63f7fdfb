#pragma once
#include "ActionBlocksTypes.h"
#include "XmlNode.h"

#include <cstdint>
#include <string>
#include <vector>

// Exports of ActionBlocksBase. Functions returning a pointer return a
// module-wide object that the next call of the same export replaces: callers
// copy it at once. Not for concurrent use.

// The default step: an X motor move to preset 1 at the configured speed,
// flash times and frequencies from the configuration, everything else 0.
const tagTL_ACTIONBLOCKS_NODE *ActionBlocks_GetInitParam();

// "group" elements to groups; other elements are skipped. Never fails.
const std::vector<tagTL_ACTIONBLOCKS_GROUP> *ActionBlocks_XmlNodeToParam(const std::vector<XmlNode> &nodes);
// Groups to "group" elements. Never fails.
const std::vector<XmlNode> *ActionBlocks_ParamToXmlNode(const std::vector<tagTL_ACTIONBLOCKS_GROUP> &groups);

// Checks that every "if" step has its "endif". On failure one GBK message
// goes into msg (at most size bytes with the terminating zero; a message
// that does not fit leaves an empty text). Null steps/groups give false and
// write nothing; on success msg is left as it was (the step-list form
// empties it first).
bool ActionBlocks_CheckWorkItemGroupNode(const std::vector<tagTL_ACTIONBLOCKS_NODE> *steps, char *msg, uint32_t size);
bool ActionBlocks_CheckWorkItemGroup(const std::vector<tagTL_ACTIONBLOCKS_GROUP> *groups, char *msg, uint32_t size);

namespace actionblocks {

// Sets every field but remarks to the default step.
void ResetToDefaultStep(tagTL_ACTIONBLOCKS_NODE &step);

// XML element name of a kind; empty outside 0 to 12.
std::string KindElementName(int32_t kind);

// One group or step at a time.
bool ReadStepGroup(const XmlNode &element, tagTL_ACTIONBLOCKS_GROUP &group);
bool WriteStepGroup(const tagTL_ACTIONBLOCKS_GROUP &group, XmlNode &element);
bool ReadStep(const XmlNode &element, tagTL_ACTIONBLOCKS_NODE &step);
bool WriteStep(const tagTL_ACTIONBLOCKS_NODE &step, XmlNode &element);

// Writes text into a caller's buffer of size bytes with its terminating
// zero; a text that does not fit leaves an empty text. No buffer: nothing.
void WriteMessage(char *msg, uint32_t size, const std::string &text);
// "%s - %s": the prefix, " - ", then the text.
std::string PrefixMessage(const std::string &prefix, const std::string &text);

// Runs check(entry, buffer, size) on each named entry with a zeroed 512-byte
// buffer; the first failure writes "<entry name> - <buffer>" into msg.
template <class Range, class Check>
bool CheckEachNamed(const Range &entries, Check check, char *msg, uint32_t size)
{
    for (const auto &entry : entries) {
        char work[512] = {};
        if (!check(entry, work, static_cast<uint32_t>(sizeof work))) {
            WriteMessage(msg, size, PrefixMessage(entry.name, work));
            return false;
        }
    }
    return true;
}

} // namespace actionblocks
