/*
 * Drives a RIP engine that is loaded at run time. setHeadType picks the print description and
 * reads the modes it offers; the image, output and mode setters fill in the rest, and
 * SetMainTopRipStart checks it all, turns it into JSON and queues ansyRunMainTop on a pool thread.
 * That thread blocks in the engine, reads a code from its reply and reports through the signal.
 * The caller's thread and the job share the engine's function pointers and the m_calledOff flag,
 * so the library must stay loaded until every job has returned.
 */
#include "MainTopRipManager.h"

#include "AppCenterConfig.h"
#include "AppUiConfig.h"
#include "QtGbk.h"
#include "Translator.h"
#include "XLogger.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtConcurrent>

#include <dlfcn.h>

namespace {

struct HeadFamily
{
    const char *name, *prs, *modes;
};

// A head type outside the list and other than 513 falls to the I3200 family, so an unknown number
// still yields usable file names and no caller has to handle a missing family.
HeadFamily familyOf(int headType)
{
    static const int xp600[] = {257, 258, 259, 261, 262, 265, 266};
    for (int t : xp600)
        if (t == headType)
            return {"XP600", "qvxp6.prs", "qvxp6.txt"};
    if (headType == 513)
        return {"G5I", "qvg5i.prs", "qvg5i.txt"};
    return {"I3200", "qv3200.prs", "qv3200.txt"};
}

// Has to stay equal to the "User cancel" code in kResults: a job called off before it starts is
// reported with it, just as if the engine had answered so.
constexpr int kUserCancel = 1;

// QT_TRANSLATE_NOOP only marks the text for the translation tools and leaves the literal as it is.
// Its context must match the one translated() looks up, or the message comes out untranslated. The
// codes have gaps, so the table is searched by code and not indexed.
const struct
{
    int code;
    const char *text;
} kResults[] = {
    {0, QT_TRANSLATE_NOOP("MainTopRipManager", "RIP successful")},
    {1, QT_TRANSLATE_NOOP("MainTopRipManager", "User cancel")},
    {2, QT_TRANSLATE_NOOP("MainTopRipManager", "Input parameter error")},
    {3, QT_TRANSLATE_NOOP("MainTopRipManager", "No corresponding PRS found")},
    {4, QT_TRANSLATE_NOOP("MainTopRipManager", "Bad PRS file")},
    {5, QT_TRANSLATE_NOOP("MainTopRipManager", "Unsupported input file format")},
    {6, QT_TRANSLATE_NOOP("MainTopRipManager", "Failed to open input file")},
    {7, QT_TRANSLATE_NOOP("MainTopRipManager", "Parsing input file failed: input file error")},
    {8, QT_TRANSLATE_NOOP("MainTopRipManager", "Module busy")},
    {9, QT_TRANSLATE_NOOP("MainTopRipManager", "Unsupported command")},
    {10, QT_TRANSLATE_NOOP("MainTopRipManager", "Out of memory")},
    {11, QT_TRANSLATE_NOOP("MainTopRipManager", "Image driver loading failed")},
    {12, QT_TRANSLATE_NOOP("MainTopRipManager", "Failed to create output object")},
    {13, QT_TRANSLATE_NOOP("MainTopRipManager", "Failed to load output driver")},
    {14, QT_TRANSLATE_NOOP("MainTopRipManager", "The required components failed to load")},
    {15, QT_TRANSLATE_NOOP("MainTopRipManager", "Image data reading error")},
    {20, QT_TRANSLATE_NOOP("MainTopRipManager", "Color module failed. The ICC required may not be found")},
    {21, QT_TRANSLATE_NOOP("MainTopRipManager",
                           "When accessing through HTTP, the job was started successfully, but it is in process")},
    {22, QT_TRANSLATE_NOOP("MainTopRipManager", "Output failed")},
};

} // namespace

MainTopRipManager::MainTopRipManager(QObject *parent)
    : MainTopRipManager(AppCenterEnvConfig::instance()->config()->appDirPath(), parent)
{
}

MainTopRipManager::MainTopRipManager(const QString &appDir, QObject *parent)
    : QObject(parent)
    , m_appDir(appDir)
{
}

MainTopRipManager::~MainTopRipManager()
{
    // The wait has to come before dlclose: unloading while a job is inside m_rip would unmap the
    // code it runs. It also keeps the members alive that the job reads through its captured this.
    m_jobs.waitForFinished(); // a job uses the engine until it returns
    if (m_library)
        dlclose(m_library);
}

QString MainTopRipManager::translated(const char *source) const
{
    return Translator::instance()->translate(QStringLiteral("MainTopRipManager"), QString::fromUtf8(source));
}

void MainTopRipManager::setHeadType(int headType)
{
    // The head name and PRS path change even when the mode file cannot be read; the modes and the
    // three choice lists are replaced only once the file has parsed.
    const HeadFamily f = familyOf(headType);
    m_headName = QString::fromLatin1(f.name);
    const QString folder = QFileInfo(m_appDir).absoluteFilePath() + QStringLiteral("/MT/bin/");
    m_prsPath = folder + QString::fromLatin1(f.prs);
    QFile file(folder + QString::fromLatin1(f.modes));
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Tested before readAll, so an oversized file is never brought into memory.
    if (file.size() > kMaxModeListBytes) {
        XLOG_ERROR(QStringLiteral("Mode list too large: ") + file.fileName());
        return;
    }
    // The file is GBK while QJsonDocument::fromJson takes UTF-8, so the bytes are converted before
    // parsing.
    const QByteArray utf8 = trelvo::text::fromGbkBytes(file.readAll()).toUtf8();
    const QJsonDocument doc = QJsonDocument::fromJson(utf8);
    if (doc.isNull()) {
        XLOG_INFO(QStringLiteral("Data parse failed!"));
        return;
    }
    m_modes = doc;
    QStringList dpi, ink, paper;
    for (const QJsonValue &v : doc.object().value(QStringLiteral("modes")).toArray()) {
        const QJsonObject mode = v.toObject();
        // Each distinct value is kept once, in order of first appearance: modes with dpi "720",
        // "720", "360" give two entries. An index into these lists is therefore not a mode's
        // position, which is what modeField takes.
        const auto add = [&mode](QStringList &list, const char *key) {
            const QString text = mode.value(QLatin1String(key)).toString();
            if (!list.contains(text))
                list << text;
        };
        add(dpi, "dpi");
        add(ink, "ink");
        add(paper, "paper");
    }
    m_dpiList = dpi;
    m_inkList = ink;
    m_paperList = paper;
}

QString MainTopRipManager::modeField(int position, const char *key) const
{
    // The position counts entries of the "modes" array. With no list loaded the array is empty, so
    // every position is out of range and gives an empty string.
    const QJsonArray modes = m_modes.object().value(QStringLiteral("modes")).toArray();
    if (position < 0 || position >= modes.size())
        return QString();
    return modes.at(position).toObject().value(QLatin1String(key)).toString();
}

QString MainTopRipManager::modeDpi(int position) const { return modeField(position, "dpi"); }
QString MainTopRipManager::modeInk(int position) const { return modeField(position, "ink"); }
QString MainTopRipManager::modePaper(int position) const { return modeField(position, "paper"); }

bool MainTopRipManager::findModeId(const QString &dpi, const QString &ink, const QString &paper, int *id) const
{
    // The first mode that matches all three texts exactly wins; *id is left untouched when none
    // does.
    for (const QJsonValue &v : m_modes.object().value(QStringLiteral("modes")).toArray()) {
        const QJsonObject mode = v.toObject();
        if (mode.value(QStringLiteral("dpi")).toString() == dpi && mode.value(QStringLiteral("ink")).toString() == ink
            && mode.value(QStringLiteral("paper")).toString() == paper) {
            const QJsonValue value = mode.value(QStringLiteral("id"));
            *id = value.isDouble() && value.toDouble() == double(value.toInt()) ? value.toInt() : 0;
            return true;
        }
    }
    return false;
}

void MainTopRipManager::load()
{
    // Set before the attempt, so a load that fails is not tried again on later starts.
    m_loadAttempted = true;
    // By its absolute path: the search path stays as it is.
    const QByteArray path = QFile::encodeName(m_appDir + QStringLiteral("/MT/bin/libmtrip.so"));
    // RTLD_NOW resolves the engine's symbols here, so an unresolved one fails the load and not a
    // later call. RTLD_LOCAL keeps its symbols from being used to resolve those of libraries
    // loaded afterwards.
    m_library = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_library) {
        const char *why = dlerror();
        XLOG_ERROR(QStringLiteral("MainTop engine not loaded: ") + QString::fromLocal8Bit(why ? why : ""));
        return;
    }
    m_rip = reinterpret_cast<RipFn>(dlsym(m_library, "MainTopRip"));
    m_cancel = reinterpret_cast<CancelFn>(dlsym(m_library, "MainTopRipCancel"));
    m_release = reinterpret_cast<ReleaseFn>(dlsym(m_library, "MainTopRipReleaseBuffer"));
    // All three are needed: without the release function, for one, a reply could not be given
    // back. The handle is kept even when one is missing, and the destructor closes it.
    m_ready = m_rip && m_cancel && m_release;
}

// Takes the paths from the members as they stand at the call, but the mode as an argument, since
// its id is looked up from the chosen texts first.
QByteArray MainTopRipManager::request(int modeId) const
{
    QJsonObject white{{"mode", "none"}, {"spotName", "W1"}, {"density", "normal"}, {"densityValue", "10"}};
    QJsonObject job{
        {"command", "rip"},
        {"doc", QJsonObject{{"name", m_imagePath}}},
        {"prs", m_prsPath},
        {"modeId", modeId},
        {"range", QJsonArray{QJsonArray{1, 1}}},
        {"whiteInk", QJsonArray{white}},
        {"output", QJsonObject{{"file", QJsonObject{{"name", m_outputPath}}}, {"mode", 438}}},
        {"scale", 100},
        {"margin", QJsonArray{0, 0, 0, 0}},
    };
    return QJsonDocument(job).toJson(QJsonDocument::Indented);
}

bool MainTopRipManager::SetMainTopRipStart()
{
    // Loading waits for the first start, so a program that never rips never loads the engine. The
    // checks below go from the engine to the input files, and the first that fails sends its
    // message and ends the start.
    if (!m_loadAttempted)
        load();
    if (!m_ready) {
        emit sigMainTopRipMessage(translated("RIP state error!"));
        XLOG_ERROR(QStringLiteral("Illegal RIP state"));
        return false;
    }
    if (m_imagePath.isEmpty() || !QFileInfo(m_imagePath).isFile()) {
        emit sigMainTopRipMessage(translated("Input path error!"));
        XLOG_ERROR(QStringLiteral("Image path does not exist!") + m_imagePath);
        return false;
    }
    if (m_prsPath.isEmpty() || !QFileInfo(m_prsPath).isFile()) {
        emit sigMainTopRipMessage(translated("Prs path error!"));
        XLOG_ERROR(QStringLiteral("Driver path does not exist!") + m_prsPath);
        return false;
    }
    // An unmatched choice does not stop the start: it is logged, and the job goes out with mode id
    // 0.
    int id = 0;
    if (!findModeId(m_dpi, m_ink, m_paper, &id)) {
        XLOG_ERROR(QStringLiteral("RIP mode not found"));
        id = 0;
    }
    AppUiEnvConfig::instance()->config()->setMtMode(id);
    // Built here on the caller's thread and captured by value, so setters called after the start
    // cannot alter a job already queued.
    const QByteArray job = request(id);
    XLOG_INFO(QString::fromUtf8(job));
    emit sigMainTopRipMessage(translated("RIP is working"));
    XLOG_INFO(QStringLiteral("RIP working!"));
    // Cleared before the job is queued; cleared afterwards, it could wipe out a cancel that had
    // just arrived for this job.
    m_calledOff = false;
    // The count is one more than the JSON's bytes, as it takes in the terminating zero that
    // QByteArray keeps after its data.
    m_jobs.addFuture(QtConcurrent::run([this, job] { ansyRunMainTop(job, quint64(job.size()) + 1); }));
    return true;
}

bool MainTopRipManager::isRunning() const
{
    for (const QFuture<void> &job : m_jobs.futures())
        if (!job.isFinished())
            return true;
    return false;
}

void MainTopRipManager::cancelJobs()
{
    if (!m_cancel || !isRunning())
        return;
    // The flag goes up before the engine is told: a job still queued sees the flag when it begins,
    // while one already inside m_rip can only be reached through m_cancel.
    m_calledOff = true;
    m_cancel();
}

void MainTopRipManager::ansyRunMainTop(const QByteArray &request, quint64 count)
{
    if (m_calledOff) {
        sendRipMessage(kUserCancel);
        return;
    }
    // The engine wants the address of a uint64_t, which on 64-bit Linux is a different type from
    // quint64, so the count is copied into a variable of the right one.
    uint64_t n = count;
    char *reply = m_rip(request.constData(), &n);
    if (!reply) {
        XLOG_INFO(QStringLiteral("Return data error!"));
        emit sigMainTopRipMessage(translated("RIP result error!"));
        return;
    }
    // Copied and converted before m_release, because the reply belongs to the engine and must not
    // be read after it is given back.
    const QString text = trelvo::text::fromGbkBytes(QByteArray(reply));
    m_release(reply);
    XLOG_INFO(text);
    QString raw;
    const int code = replyCode(text, &raw);
    if (code >= 0) {
        sendRipMessage(code);
    } else if (code == -2) {
        emit sigMainTopRipMessage(raw);
        XLOG_INFO(QStringLiteral("resultnum : ") + raw);
    }
}

int MainTopRipManager::replyCode(const QString &reply, QString *text)
{
    // "RIP:12 done" leaves "12 " and gives 12; "RIP: 1234" leaves " 12" and also gives 12, since
    // only three characters are looked at. "RIP:" leaves nothing and gives -2, and ":5" gives -1.
    const int colon = reply.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return -1;
    const QString after = reply.mid(colon + 1, 3);
    if (text)
        *text = after;
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    const QRegularExpressionMatch m = digits.match(after);
    return m.hasMatch() ? m.captured(0).toInt() : -2;
}

// A code the table does not list, such as 16, gives "error".
QString MainTopRipManager::resultText(int code)
{
    for (const auto &r : kResults)
        if (r.code == code)
            return QString::fromLatin1(r.text);
    return QStringLiteral("error");
}

// Called from ansyRunMainTop it runs on a pool thread, so the signal is emitted there; a receiver
// living in another thread gets it queued under Qt's default connection.
void MainTopRipManager::sendRipMessage(int code)
{
    const QString message = translated(resultText(code).toLatin1().constData());
    XLOG_INFO(message);
    emit sigMainTopRipMessage(message);
}
