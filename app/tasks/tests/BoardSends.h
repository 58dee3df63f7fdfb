#pragma once
// What the simulated board was given to print, as its command record has it.
#include "TrelvoPrinterSim.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The names of the files the board was sent to print, oldest first.
inline QStringList boardSentNames()
{
    QStringList names;
    char text[1024];
    for (int i = 0; i < tlsimCommandCount(); ++i)
        if (tlsimCommandAt(i, text, sizeof text) == 0 && QByteArray(text).startsWith("tlPrintSendTask file="))
            names << QString::fromLatin1(text).section(' ', 1, 1).mid(5);
    return names;
}
