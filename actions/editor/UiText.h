#pragma once
#include <QString>
#include <string>

// The records hold GBK texts; the widgets show Unicode.
QString uiText(const std::string &gbk);
std::string gbkText(const QString &text);
