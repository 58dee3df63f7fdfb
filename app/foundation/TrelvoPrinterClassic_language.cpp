// The main window's language list lookup for device messages.
#include "TrelvoPrinterClassic.h"

QString TrelvoPrinterClassic::GetLanguageString(const QString &key, const QString &languageId)
{
    return m_languageList.text(key, languageId);
}
