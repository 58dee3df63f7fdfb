#pragma once
#include "XmlNode.h"

#include <cstddef>
#include <string>

// Loads XmlNode trees from UTF-8 XML files and writes them back. Only
// elements and attributes travel: text, comments and the declaration are
// dropped on loading; elements without attributes and children are dropped
// too. Names and values are converted between GBK (in the tree) and UTF-8
// (in the file). Paths are file-system paths, passed unchanged.

// Fills the empty node with the file's root element. False, and the node
// untouched, when the file is missing, unreadable, malformed, has no root
// element, holds a name or value that GBK cannot hold (the tree would keep
// '?' in its place), or is beyond the size and nesting the action files ever
// need.
bool LoadXmlFile(const std::string &path, XmlNode &node);

// The same for a whole document held in memory (the bytes of a file).
bool ParseXmlText(const std::string &bytes, XmlNode &node);

// Writes the node as the root of a new document (declaration 1.0, UTF-8,
// standalone). The text goes to a temporary file beside the target that
// then replaces it, so a failed write leaves the old file whole. False when
// the folder does not exist or the file cannot be written.
bool SaveXmlFile(const std::string &path, const XmlNode &node);

std::string AnsiToUtf8(const std::string &text);
std::string Utf8ToAnsi(const std::string &text);

namespace xmlfile {
// Limits of what LoadXmlFile accepts.
constexpr long long kMaxFileBytes = 64LL * 1024 * 1024;
constexpr int kMaxDepth = 256;

// What ParseXmlText does, for size bytes at data that need not be followed by
// anything: the parser is handed a copy, never the caller's bytes.
bool parseBytes(const char *data, std::size_t size, XmlNode &node);
} // namespace xmlfile
