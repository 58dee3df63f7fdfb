#include "WaveSetWriter.h"

#include "WaveConfigIni.h"
#include "WaveNodeFile.h"

#include <AtomicFile.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {

std::function<void(WaveSetWriter::Step)> &stepHook()
{
    static std::function<void(WaveSetWriter::Step)> hook;
    return hook;
}

void reach(WaveSetWriter::Step step)
{
    if (stepHook())
        stepHook()(step);
}

QString fromNative(const std::string &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// The digest of a file's content; none when it cannot be read.
std::optional<QByteArray> digestOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return std::nullopt;
    return hash.result().toHex();
}

enum class Cut { Finished, Broken, Running };

// A staged file of target as StagedFile names it: "<target><mark><pid>.<n>".
bool isStagedFileOf(const QString &staged, const QString &target)
{
    static const QRegularExpression kCounters(QStringLiteral("^[0-9]+\\.[0-9]+$"));
    const QString prefix = target + QLatin1String(trelvo::paths::StagedFile::kTemporaryMark);
    return staged.startsWith(prefix) && kCounters.match(staged.mid(prefix.size())).hasMatch();
}

// Puts in place what the note of a cut save names, in the order the save
// would have, stopping at the first file that is neither in place nor staged
// whole: the set is then of two saves. A note names nothing but the set's
// own two files and their staged files: whatever else one says, nothing is
// moved.
Cut finishCutSave(const QString &notePath, const QString &configPath)
{
    QFile note(notePath);
    if (!note.open(QIODevice::ReadOnly))
        return Cut::Broken;
    const QJsonObject saved = QJsonDocument::fromJson(note.readAll()).object();
    note.close();
    const auto writer = static_cast<pid_t>(saved.value(QStringLiteral("writer")).toInt());
    // Its number alone may name another process by now (after a reboot
    // above all): the writer is the one of that boot and start time.
    const std::string stamp = saved.value(QStringLiteral("writerStamp")).toString().toStdString();
    if (writer != ::getpid() && trelvo::paths::processRuns(writer)
        && (stamp.empty() || stamp == trelvo::paths::processStamp(writer)))
        return Cut::Running;
    const QJsonArray files = saved.value(QStringLiteral("files")).toArray();
    const QString setFiles[] = {configPath, WaveNodeFile::nodeFilePath(configPath)};
    if (files.size() != 2)
        return Cut::Broken;
    for (int i = 0; i < 2; ++i) {
        const QJsonObject file = files.at(i).toObject();
        const QString staged = file.value(QStringLiteral("staged")).toString();
        const QString target = file.value(QStringLiteral("target")).toString();
        const QByteArray digest = file.value(QStringLiteral("sha256")).toString().toLatin1();
        const QString own = QFileInfo(setFiles[i]).canonicalFilePath();
        if (own.isEmpty() || QFileInfo(target).canonicalFilePath() != own || digest.isEmpty())
            return Cut::Broken;
        if (digestOf(target) == digest)
            continue;
        if (!isStagedFileOf(staged, target) || digestOf(staged) != digest
            || std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(target).constData()) != 0)
            return Cut::Broken;
    }
    return QFile::remove(notePath) ? Cut::Finished : Cut::Broken;
}

} // namespace

void WaveSetWriter::setStepHook(std::function<void(Step)> hook)
{
    stepHook() = std::move(hook);
}

WaveSetWriter::Result WaveSetWriter::save(WaveConfigIni &ini, HeadTypeTable &table, const QString &nodePath,
                                          WaveformSet &waves)
{
    return stage(ini, table, nodePath, waves) ? commit() : m_result;
}

bool WaveSetWriter::stage(WaveConfigIni &ini, HeadTypeTable &table, const QString &nodePath, WaveformSet &waves)
{
    m_config.discard();
    m_node.discard();
    // Beside the file the operator opened, where tidying that set's folder finds it.
    m_notePath = ini.path() + kNoteSuffix;
    if (!ini.stage(table, waves, m_config)) {
        m_config.discard();
        m_result = Result::ConfigNotWritten;
        return false;
    }
    if (WaveNodeFile::stage(nodePath, waves, m_node) != WaveNodeFile::SaveResult::Saved) {
        m_config.discard();
        m_result = Result::NodeNotWritten;
        return false;
    }
    return true;
}

bool WaveSetWriter::writeNote() const
{
    QJsonArray files;
    for (const trelvo::paths::StagedFile *file : {&m_config, &m_node}) {
        const std::optional<QByteArray> digest = digestOf(fromNative(file->temporaryPath()));
        if (!digest)
            return false;
        files.append(QJsonObject{{QStringLiteral("staged"), fromNative(file->temporaryPath())},
                                 {QStringLiteral("target"), fromNative(file->targetPath())},
                                 {QStringLiteral("sha256"), QString::fromLatin1(*digest)}});
    }
    const QString stamp = QString::fromStdString(trelvo::paths::processStamp(::getpid()));
    const QJsonObject note{{QStringLiteral("writer"), static_cast<int>(::getpid())},
                           {QStringLiteral("writerStamp"), stamp},
                           {QStringLiteral("files"), files}};
    return trelvo::paths::writeFileAtomically(m_notePath, QJsonDocument(note).toJson().toStdString());
}

WaveSetWriter::Result WaveSetWriter::commit()
{
    reach(Step::Staged);
    const bool withConfig = m_config.isStaged();
    if (withConfig) {
        if (!m_node.isStaged() || !writeNote()) {
            m_config.discard();
            m_node.discard();
            return m_result = Result::ConfigNotWritten;
        }
        reach(Step::Noted);
        m_config.commit();
        if (!m_config.replaced()) {
            m_node.discard();
            ::unlink(m_notePath.c_str());
            return m_result = Result::ConfigNotWritten;
        }
        reach(Step::ConfigReplaced);
    }
    m_node.commit();
    if (!m_node.replaced())
        return m_result = withConfig ? Result::OnlyConfigWritten : Result::NodeNotWritten;
    reach(Step::NodeReplaced);
    // Also the note of an earlier save that left the set apart: it is one save now.
    ::unlink(m_notePath.c_str());
    return m_result = Result::Saved;
}

WaveSetWriter::Tidied WaveSetWriter::tidyFolder(const QString &folder)
{
    Tidied tidied;
    const QString suffix = QString::fromLatin1(kNoteSuffix);
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QLatin1Char('*') + suffix}, QDir::Files | QDir::Hidden, QDir::Name)) {
        const QString config = dir.filePath(name.left(name.size() - suffix.size()));
        switch (finishCutSave(dir.filePath(name), config)) {
        case Cut::Finished:
            tidied.finished << config;
            break;
        case Cut::Broken:
            tidied.broken << config;
            break;
        case Cut::Running:
            tidied.underWay << config;
            break;
        }
    }
    const QStringList ownFiles{QStringLiteral("*.bat"), QStringLiteral("*.bat") + suffix};
    for (const std::string &path : trelvo::paths::removeStaleTemporaryFiles(
             QFile::encodeName(folder).toStdString(),
             [&ownFiles](const std::string &file) { return QDir::match(ownFiles, fromNative(file)); }))
        tidied.removed << fromNative(path);
    return tidied;
}
