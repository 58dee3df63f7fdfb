/*
 * Joins one fixed lead and the given reason with a space, the lead translated for the operator but
 * not for a peer; the reason passes unchanged.
 */
#include "PictureRefusal.h"

#include "Translator.h"

namespace {

const char kLead[] = "The picture is refused:";

} // namespace

QString PictureRefusal::forOperator(const QString &why)
{
    return Translator::instance()->translate(QStringLiteral("PictureRefusal"), QString::fromLatin1(kLead))
           + QLatin1Char(' ') + why;
}

QString PictureRefusal::forPeer(const QString &why)
{
    return QString::fromLatin1(kLead) + QLatin1Char(' ') + why;
}
