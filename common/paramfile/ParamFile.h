#pragma once
#include "ParamGroup.h"
#include "XmlNode.h"

// The parameter file: nested "group" elements (attributes "name", "alias")
// holding "param" elements (attributes "name", "alias", "type", "array",
// "desc", "value"; the option list as "item" children with one "value"),
// UTF-8 on disk, GBK in the tree.

// Reads a whole document held in memory into the caller's empty group.
// False, with the group untouched, for a null text, a document that is not
// well-formed or has no root element.
bool LoadParamFile(const char *text, ParamGroup &out);
// The same for the file at path; a root element without attributes is
// refused too.
bool OpenParamFile(const char *path, ParamGroup &out);
// Writes the tree (through a temporary file and a rename). False for a null
// path, a missing folder or a failed write.
bool SaveParamFile(const char *path, ParamGroup root);

bool XmlNodeToParamGroup(const XmlNode &node, ParamGroup &group);
bool XmlNodeToParamItem(const XmlAttributes &attributes, ParamItem &item);
bool ParamGroupToXmlNode(const ParamGroup &group, XmlNode &node);

// The value text of the item's type ("" for a type outside the eight).
std::string ParamValueText(const ParamItem &item);
// Stores a value text into the value field of the item's type.
void SetParamValueFromText(ParamItem &item, const std::string &text);
