/*
 * Converts GBK record text to QString and back, through UTF-8 both ways.
 */
#include "UiText.h"

#include "Gbk.h"

QString uiText(const std::string &gbk)
{
    return QString::fromStdString(trelvo::text::gbkToUtf8(gbk));
}

std::string gbkText(const QString &text)
{
    return trelvo::text::utf8ToGbk(text.toStdString());
}
