#pragma once
#include <QByteArray>
#include <QString>

class QDomDocument;

// Rewrites Qt translation source (.ts) files: drops the form contexts that
// duplicate a class context ("XClass" beside "X"), and can empty every
// translation or turn a translation into a template for a new language.
// Each reports a failure through its error text (cleared first) and false.
bool cleanTs(QString &error, const QByteArray &source, const QString &outputPath);
bool clearTsTranslations(QString &error, const QByteArray &source, const QString &outputPath);
// As cleanTs, dropping vanished messages and emptying every other translation.
bool exportOriginTs(QString &error, const QByteArray &source, const QString &outputPath);
bool cleanTsFile(QString &error, const QString &inputPath, const QString &outputPath);

void removeFormContexts(QDomDocument &doc);
void clearTranslations(QDomDocument &doc);
void prepareOriginTranslations(QDomDocument &doc);
// Writes the document indented by 4 spaces, UTF-8, through a temporary file.
bool writeTsDocument(QString &error, const QDomDocument &doc, const QString &outputPath);
