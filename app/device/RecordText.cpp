/*
 * Converts record fields between GBK bytes and QString, going through a UTF-8 std::string in both
 * directions.
 */
#include "RecordText.h"

#include "Gbk.h"

QString RecordText::read(const char *field, std::size_t size)
{
    return QString::fromStdString(trelvo::text::gbkToUtf8(trelvo::text::fromField(field, size)));
}

void RecordText::write(char *field, std::size_t size, const QString &text)
{
    trelvo::text::copyToField(field, size, trelvo::text::utf8ToGbk(text.toStdString()));
}
