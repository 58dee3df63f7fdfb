/*
 * Keeps the state of a parameter file switch as one JSON object and, at a start, decides from it
 * whether the switch goes forward or back. recover() first leaves a note alone whose writer still
 * runs, then ties the noted paths to the switch and compares content digests. Going forward needs
 * both the applied flag and a file with the noted digest; otherwise the record, the board mark and
 * the settings go back. Both ways remove the note after their other changes, so a recovery that is
 * itself cut short runs again at the next start.
 */
#include "ParamSwitchNote.h"

#include "AtomicFile.h"
#include "BoardCopy.h"
#include "ConfigRecordEdit.h"
#include "IAppCenterConfig.h"
#include "StagedFile.h"
#include "Translator.h"
#include "XLogger.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// The hook lives in a function-local static, built at first use, and is returned by reference so
// that setStepHook() and reach() work on the same object.
std::function<void(ParamSwitchNote::Step)> &stepHook()
{
    static std::function<void(ParamSwitchNote::Step)> hook;
    return hook;
}

// The SHA-256 (hex) of what the file holds; empty when it cannot be read.
QByteArray contentDigest(const QString &path)
{
    // The whole file is read into memory. An unreadable file gives an empty digest, so a caller
    // must rule out an empty noted digest first, or a missing file would count as a match.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex()
                                          : QByteArray();
}

QString translated(const char *text)
{
    return Translator::instance()->translate(QStringLiteral("QObject"), QString::fromLatin1(text));
}

// QT_TRANSLATE_NOOP only marks the text for the translation files and leaves the literal as it is,
// so the log gets the English line and the caller the translated one.
const char kFinished[] =
    QT_TRANSLATE_NOOP("QObject", "A parameter file switch cut short was finished: the configuration is %1.");
const char kUndone[] = QT_TRANSLATE_NOOP(
    "QObject", "A parameter file switch to %1 cut short was undone: the configuration is %2 again.");

} // namespace

QString ParamSwitchNote::path(const QString &appDir)
{
    return appDir + QStringLiteral("/SoftConfig/switch.trelvo-note");
}

bool ParamSwitchNote::write(const QString &appDir, const Switch &s)
{
    // The keys must stay the same as those recover() looks up. The stamp goes with the process
    // number because the system can give that number to another program later, and the record goes
    // in as Base64 because JSON text cannot hold arbitrary bytes.
    const QJsonObject note{
        {QStringLiteral("writer"), static_cast<int>(::getpid())},
        {QStringLiteral("writerStamp"), QString::fromStdString(trelvo::paths::processStamp(::getpid()))},
        {QStringLiteral("from"), s.from},
        {QStringLiteral("fromMode"), s.fromMode},
        {QStringLiteral("to"), s.to},
        {QStringLiteral("mode"), s.mode},
        {QStringLiteral("staged"), s.staged},
        {QStringLiteral("target"), s.target},
        {QStringLiteral("sha256"), QString::fromLatin1(s.digest)},
        {QStringLiteral("recordBefore"), QString::fromLatin1(s.recordBefore.toBase64())},
        {QStringLiteral("boardThere"), s.boardThere},
        {QStringLiteral("waveDir"), s.waveDir},
        {QStringLiteral("hasWave"), s.hasWave},
        {QStringLiteral("clean"), s.clean},
        {QStringLiteral("hasClean"), s.hasClean},
        {QStringLiteral("applied"), s.applied},
    };
    const QByteArray bytes = QJsonDocument(note).toJson();
    return trelvo::paths::writeFileAtomically(QFile::encodeName(path(appDir)).toStdString(), bytes.constData(),
                                              static_cast<std::size_t>(bytes.size()));
}

void ParamSwitchNote::clear(const QString &appDir)
{
    // remove() also fails when there is no note, which is no error here; only a note that is still
    // there afterwards is logged.
    if (!QFile::remove(path(appDir)) && QFile::exists(path(appDir)))
        XLOG_ERROR(QStringLiteral("The note of the parameter file switch not removed: ") + path(appDir));
}

ParamSwitchNote::Recovery ParamSwitchNote::recover(IAppCenterConfig *center)
{
    const QString appDir = center->appDirPath();
    QFile file(path(appDir));
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        XLOG_ERROR(QStringLiteral("The note of a parameter file switch cannot be read: ") + file.fileName());
        return {};
    }
    const QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    const auto writer = static_cast<pid_t>(o.value(QStringLiteral("writer")).toInt());
    const std::string stamp = o.value(QStringLiteral("writerStamp")).toString().toStdString();
    // A note with this process's own number comes from an earlier process that had the same
    // number, so it is recovered. Another running process counts as the writer when its stamp
    // matches or none was noted: if 812 was noted and 812 now belongs to a different program, the
    // stamps differ and recovery goes on.
    if (writer != ::getpid() && trelvo::paths::processRuns(writer)
        && (stamp.empty() || stamp == trelvo::paths::processStamp(writer))) {
        XLOG_WARN(QStringLiteral("A parameter file switch of a program still running left to it (process %1)")
                      .arg(writer));
        return {Ended::UnderWay, QString()};
    }
    Switch s;
    s.from = o.value(QStringLiteral("from")).toString();
    s.fromMode = o.value(QStringLiteral("fromMode")).toInt();
    s.to = o.value(QStringLiteral("to")).toString();
    s.mode = o.value(QStringLiteral("mode")).toInt();
    s.staged = o.value(QStringLiteral("staged")).toString();
    s.target = o.value(QStringLiteral("target")).toString();
    s.digest = o.value(QStringLiteral("sha256")).toString().toLatin1();
    s.recordBefore = QByteArray::fromBase64(o.value(QStringLiteral("recordBefore")).toString().toLatin1());
    s.boardThere = o.value(QStringLiteral("boardThere")).toBool();
    s.waveDir = o.value(QStringLiteral("waveDir")).toString();
    s.hasWave = o.value(QStringLiteral("hasWave")).toBool();
    s.clean = o.value(QStringLiteral("clean")).toString();
    s.hasClean = o.value(QStringLiteral("hasClean")).toBool();
    s.applied = o.value(QStringLiteral("applied")).toBool();

    // Only the switch's own file in "SoftConfig" and a staged file of it are moved.
    const QString folder = appDir + QStringLiteral("/SoftConfig/");
    const bool ownTarget = !s.to.isEmpty() && s.target == folder + s.to;
    // The staged name must be the target's name, the temporary mark and a rest without a slash.
    // The search starts behind the target's length, so the slashes of the folder itself do not
    // count.
    const bool ownStaged = ownTarget && s.staged.startsWith(s.target + QLatin1String(trelvo::paths::StagedFile::kTemporaryMark))
                           && s.staged.indexOf(QLatin1Char('/'), s.target.size()) < 0;
    // True when the rename had already happened before the switch was cut short.
    const bool placed = ownTarget && !s.digest.isEmpty() && contentDigest(s.target) == s.digest;
    // Evaluating this can move the file: the rename is the last operand, reached only when the
    // switch was applied, the target is not yet in place and the staged content has the noted
    // digest. A failed rename makes the result false and leads to the undo below.
    const bool finish =
        s.applied
        && (placed
            || (ownStaged && !s.digest.isEmpty() && contentDigest(s.staged) == s.digest
                && std::rename(QFile::encodeName(s.staged).constData(), QFile::encodeName(s.target).constData()) == 0));
    if (finish) {
        // On failure the note stays. The file is in place by now, so the next start finds it by
        // its digest and only tries the settings again.
        if (!center->setPath(s.to) || (center->loadConfigSel() != s.mode && !center->setLoadConfigSel(s.mode))) {
            XLOG_ERROR(QStringLiteral("A parameter file switch to %1 cut short cannot be finished: the settings "
                                      "cannot be written")
                           .arg(s.to));
            return {};
        }
        // A failure of these two settings is logged but does not stop the switch from counting as
        // finished.
        if (s.hasWave && !center->setWaveDir(s.waveDir))
            XLOG_ERROR(QStringLiteral("The waveform folder of %1 not stored: ").arg(s.to) + s.waveDir);
        if (s.hasClean && !center->setClean(s.clean))
            XLOG_ERROR(QStringLiteral("The cleaning file of %1 not stored: ").arg(s.to) + s.clean);
        clear(appDir);
        XLOG_INFO(QString::fromLatin1(kFinished).arg(s.to));
        return {Ended::Finished, translated(kFinished).arg(s.to)};
    }

    // Undone: the record of before, which the board takes at the next
    // connection where the switch may have stored the file there.
    if (s.recordBefore.size() == int(sizeof(TL_PRINTER_CONFIG))) {
        // The size test above makes sure that the copy below reads exactly one record and never
        // past the end of the bytes.
        const QByteArray before = s.recordBefore;
        const auto back = [&before](TL_PRINTER_CONFIG &r) {
            std::memcpy(&r, before.constData(), sizeof r);
            return true;
        };
        if (!ConfigRecordEdit::tookRecord(ConfigRecordEdit::apply(0, nullptr, back, "parameter file switch undone")))
            XLOG_ERROR(QStringLiteral("The record of before a parameter file switch not taken back"));
    }
    if (s.boardThere && s.mode < BoardCopy::kConfigNotOnBoard && !BoardCopy::setOutdated(center, true))
        XLOG_ERROR(QStringLiteral("The board's copy of a parameter file switch undone not marked older"));
    // Each setting is written only where it differs from the one before the switch.
    if ((center->path() != s.from && !center->setPath(s.from))
        || (center->loadConfigSel() != s.fromMode && !center->setLoadConfigSel(s.fromMode)))
        XLOG_ERROR(QStringLiteral("The settings not named after %1 again").arg(s.from));
    // A staged path that failed the name check is left alone, so a note cannot cause some other
    // file to be deleted.
    if (ownStaged)
        QFile::remove(s.staged);
    clear(appDir);
    // Both names go in with one arg() call, which replaces the markers in a single pass; a file
    // name that contains "%2" is then not taken for a marker.
    XLOG_WARN(QString::fromLatin1(kUndone).arg(s.to, s.from));
    return {Ended::Undone, translated(kUndone).arg(s.to, s.from)};
}

void ParamSwitchNote::setStepHook(std::function<void(Step)> hook)
{
    stepHook() = std::move(hook);
}

void ParamSwitchNote::reach(Step step)
{
    // Calling an empty std::function throws, so the hook is tested first.
    if (stepHook())
        stepHook()(step);
}
