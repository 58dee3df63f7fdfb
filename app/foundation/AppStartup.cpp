/*
 * Does the start-up and shut-down work around the settings files, the hand-over between two
 * instances, the remains of interrupted writes and the signals that end the process. For a
 * restart, startReplacement() gives the new process this one's id in an environment variable and
 * "#2" as argument; the new process evaluates them with waitForReplacedProgram() and
 * waitSeconds(). A termination signal only puts a byte into a socket pair, and
 * serveTerminationSignals() takes it out on the normal program path, called by the event loop or
 * by a wait. quitOnTerminationSignals() needs the application object, which becomes the parent of
 * the notifier.
 */
#include "AppStartup.h"

#include "AppCenterConfig.h"
#include "AppUiConfig.h"
#include "AtomicFile.h"
#include "ConfigFileBackup.h"
#include "IAppCenterConfig.h"
#include "NoticeBox.h"
#include "Translator.h"
#include "WaveSetWriter.h"
#include "XLogger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdio>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

const char *const AppStartup::kDefaultResource = ":/common/Resources/common/trelvo_default.xml";
const char *const AppStartup::kDefaultFileName = "trelvo_default.xml";
const char *const AppStartup::kReplacedVariable = "TRELVO_REPLACES_PID";

int AppStartup::waitSeconds(const QStringList &arguments)
{
    // Element 0 is the program itself, so the first real argument is element 1. "#2" gives 2 and
    // "#1#2" gives 12, since every '#' is dropped; "#", "#-3" and a number too large for an int
    // give 0.
    if (arguments.size() < 2 || !arguments.at(1).startsWith(QLatin1Char('#')))
        return 0;
    QString rest = arguments.at(1);
    rest.remove(QLatin1Char('#'));
    bool ok = false;
    const int n = rest.toInt(&ok, 10);
    return ok && n > 0 ? n : 0;
}

// Defined here and not in the header, because destroying the unique_ptr members needs the complete
// store types, which the header only declares by name.
SettingsStores::SettingsStores() = default;
SettingsStores::SettingsStores(SettingsStores &&) noexcept = default;
SettingsStores::~SettingsStores() = default;

namespace {

// The box of a store that cannot be used, texts in the store's context.
void showStoreError(const QString &context, const QString &message)
{
    // The message arrives untranslated and serves as the lookup key, which is why callers log it
    // as it is and pass the class name as context.
    Translator *tr = Translator::instance();
    NoticeBox::critical(tr->translate(context, QStringLiteral("error")), tr->translate(context, message));
}

} // namespace

SettingsStores AppStartup::openSettingsStores(const QString &appDir)
{
    SettingsStores stores;
    stores.ui = std::make_unique<AppUiConfig>(appDir);
    if (stores.ui->status() != AppUiConfig::Status::Ok) {
        const QString message = AppUiConfig::statusMessage(stores.ui->status());
        XLOG_ERROR(message);
        showStoreError(QStringLiteral("AppUiConfig"), message);
    }
    stores.center = std::make_unique<AppCenterConfig>(appDir);
    if (stores.center->status() != AppCenterConfig::Status::Ok) {
        const QString message = AppCenterConfig::statusMessage(stores.center->status());
        XLOG_CRITICAL(message);
        showStoreError(QStringLiteral("AppCenterConfig"), message);
        // Both pointers are set on this way out too; only usable, still false, tells the caller to
        // stop.
        return stores;
    }
    stores.usable = true;
    return stores;
}

bool AppStartup::installDefaultConfiguration(IAppCenterConfig *config)
{
    QFile resource(QString::fromLatin1(kDefaultResource));
    if (!resource.open(QIODevice::ReadOnly)) {
        XLOG_CRITICAL(QStringLiteral("Built-in default configuration missing: ") + resource.fileName());
        return false;
    }
    const QByteArray bytes = resource.readAll();
    const QString folder = config->appDirPath() + QStringLiteral("/SoftConfig");
    const QString target = folder + QLatin1Char('/') + QString::fromLatin1(kDefaultFileName);
    // QSaveFile writes beside the target and puts the file in its place at commit(), so a failure
    // before that leaves an earlier default file as it was.
    QSaveFile out(target);
    // The order counts: the folder must exist before the file can be opened in it, and a short
    // write stops the chain before commit().
    if (!QDir().mkpath(folder) || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() ||
        !out.commit()) {
        XLOG_CRITICAL(QStringLiteral("Failed to write the default configuration: ") + target);
        return false;
    }
    if (!ConfigFileBackup(nullptr, config).checkCongfigFile(target))
        return false;
    // Done last, so that the settings never name a file that was not written and checked. Only the
    // bare name is stored; the store puts its folder and "/SoftConfig/" in front.
    config->setPath(QString::fromLatin1(kDefaultFileName));
    return true;
}

bool AppStartup::startReplacement()
{
    const QString program = QCoreApplication::applicationFilePath();
    const QStringList arguments{QStringLiteral("#2")};
    const QByteArray record = qgetenv("TRELVO_RESTART_RECORD");
    // In this branch no process is started, and true means only that the record file could be
    // opened.
    if (!record.isEmpty()) {
        QFile file(QFile::decodeName(record));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            return false;
        file.write((program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QLatin1Char('\n')).toUtf8());
        return true;
    }
    // The new instance waits for this one to let go of the board.
    QProcess replacement;
    // Starts from the full environment of this process, since a set environment replaces the
    // inherited one; with the id alone the new program would lose variables such as its display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kReplacedVariable), QString::number(QCoreApplication::applicationPid()));
    replacement.setProcessEnvironment(environment);
    replacement.setProgram(program);
    replacement.setArguments(arguments);
    replacement.setWorkingDirectory(QDir::currentPath());
    return replacement.startDetached();
}

namespace {

// Whether the process runs (a zombie, which holds nothing, does not).
bool processRuns(qint64 pid)
{
    // Signal 0 is not delivered, it only tests for the process. EPERM means that it exists but
    // belongs to another user, so it counts as running.
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    // "pid (name) S ...": the state follows the name's closing parenthesis.
    const QByteArray line = stat.readAll();
    // The last parenthesis is searched because the name may contain some itself. In "77 (x) Z 1"
    // it is at 5 and the state at 7, so the line needs at least 8 characters. A line that does not
    // fit this form counts as running.
    const int close = line.lastIndexOf(')');
    return close < 0 || line.size() < close + 3 || line.at(close + 2) != 'Z';
}

// Whether the process runs this program's file: a number handed down may
// name another program by now (its own ended and the number was reused).
bool runsThisProgram(qint64 pid)
{
    const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    // An unreadable link gives an empty target. Without the test for it, two unreadable links
    // would compare as equal.
    return !exe.isEmpty() && exe == QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

} // namespace

qint64 AppStartup::waitForReplacedProgram(const std::function<void(int)> &sleep)
{
    const QByteArray value = qgetenv(kReplacedVariable);
    if (value.isEmpty())
        return 0;
    // Not handed on to a program this one starts.
    qunsetenv(kReplacedVariable);
    bool ok = false;
    const qint64 pid = value.toLongLong(&ok);
    // The own id is turned down as well: a program waiting for itself would never get past the
    // loop below.
    if (!ok || pid <= 0 || pid == QCoreApplication::applicationPid())
        return 0;
    XLOG_INFO(QStringLiteral("Replacing the program of process %1").arg(pid));
    // The id is returned here too, so a result other than 0 says that a replaced program was
    // named, not that there was any waiting.
    if (!processRuns(pid))
        return pid;
    if (!runsThisProgram(pid)) {
        XLOG_WARN(QStringLiteral("Process %1 does not run this program: not waited for").arg(pid));
        return pid;
    }
    XLOG_INFO(QStringLiteral("Waiting for the program this one replaces (process %1) to end").arg(pid));
    // Both tests are repeated at every poll, because the number can pass to another program
    // between two of them. There is no time limit: the loop lasts as long as the old program does.
    while (processRuns(pid) && runsThisProgram(pid))
        sleep(kReplacedPollMs);
    XLOG_INFO(QStringLiteral("The program this one replaces has ended"));
    return pid;
}

namespace {

// The folders of the program's own stores and the names of their files, and
// the pictures peers have downloaded (checked in a copy beside them).
struct StoreFolder
{
    const char *folder;
    const char *names; // wildcards, blank-separated, any letter case
};
constexpr StoreFolder kStoreFolders[] = {
    {"TrelvoPrinter", "historyTask.dat TaskList.dat HotFolderPrintJobs.txt HotFolderImageJobs.txt"},
    {"System", "*.ini *.xml"},
    {"SoftConfig", "*.xml switch.trelvo-note"},
    {"Back", "*.xml"},
    {"Action", "*.xml"},
    {"RIP/Config", "CurveData.bin"},
    {"temp", "?????????.jpg ?????????_*.jpg"},
};

} // namespace

QStringList AppStartup::removeStaleStoreFiles(const QString &appDir)
{
    QStringList removed;
    for (const StoreFolder &store : kStoreFolders) {
        const QStringList names = QString::fromLatin1(store.names).split(QLatin1Char(' '));
        // The helper works on std::string paths, so names are turned into the file system's
        // encoding on the way in and decoded again on the way out.
        const std::string folder = QFile::encodeName(appDir + QLatin1Char('/') + QLatin1String(store.folder)).toStdString();
        const std::vector<std::string> gone =
            trelvo::paths::removeStaleTemporaryFiles(folder, [&names](const std::string &file) {
                return QDir::match(names, QFile::decodeName(QByteArray::fromStdString(file)));
            });
        for (const std::string &path : gone)
            removed << QFile::decodeName(QByteArray::fromStdString(path));
    }
    // The waveform sets: "wave" and a folder in it for each set.
    const QDir waves(appDir + QStringLiteral("/wave"));
    // The "wave" folder itself comes first, then its subfolders, hidden ones included. Without a
    // "wave" folder the listing is empty and only that one path is tried.
    QStringList waveFolders{waves.path()};
    for (const QString &set : waves.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        waveFolders << waves.filePath(set);
    for (const QString &folder : qAsConst(waveFolders)) {
        const WaveSetWriter::Tidied tidied = WaveSetWriter::tidyFolder(folder);
        for (const QString &set : tidied.finished)
            XLOG_INFO(QStringLiteral("Finished a waveform set save that was cut between its two files: ") + set);
        for (const QString &set : tidied.broken)
            XLOG_ERROR(QStringLiteral("Waveform set left of two saves by a cut save: ") + set);
        for (const QString &set : tidied.underWay)
            XLOG_WARN(QStringLiteral("Waveform set save of a program still running left to it: ") + set);
        removed << tidied.removed;
    }
    for (const QString &path : qAsConst(removed))
        XLOG_INFO(QStringLiteral("Removed what an interrupted write left: ") + path);
    return removed;
}

QString AppStartup::boardKey(const char *field, int size)
{
    // The length is bounded by size because a full field has no closing zero byte: "ab" and a zero
    // in a field of 4 gives 2 characters, four letters give all 4.
    const int length = static_cast<int>(qstrnlen(field, static_cast<uint>(size)));
    return QString::fromLatin1(field, length);
}

namespace {
// Element 0 is the reading end, element 1 the one the signal handler writes to; -1 means not set
// up yet.
int g_signalPipe[2] = {-1, -1};

// A static inside a function exists from its first use on, so the handler can be set or asked for
// at any time, whatever the order in which other static objects are created.
std::function<void(int)> &terminationHandler()
{
    static std::function<void(int)> handler;
    return handler;
}

std::function<void()> &displayLostHandler()
{
    static std::function<void()> handler;
    return handler;
}

QtMessageHandler g_qtMessages = nullptr;

// Qt's X11 platform says this once its display has gone, and then ends the
// process with exit(1), which would leave nothing of the end undone but
// the objects the end uses destroyed first.
const char kDisplayGone[] = "The X11 connection broke";

void onQtMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_qtMessages)
        g_qtMessages(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    // Set before the handler runs: the handler may cause the same message again and would
    // otherwise be entered a second time.
    static bool ending = false;
    if (type != QtWarningMsg || !message.startsWith(QLatin1String(kDisplayGone)) || !displayLostHandler() || ending)
        return;
    ending = true;
    displayLostHandler()();
    // _exit() runs no exit handlers and destroys no static objects, so what the log still holds
    // must be written out before it.
    XLogger::instance()->flush();
    ::_exit(1);
}

// Runs in signal context, where locks, memory allocation and nearly all of Qt are forbidden.
// write() is among the few calls allowed there, so everything else is left to
// serveTerminationSignals().
void onTerminationSignal(int sig)
{
    // The signal's number: each of them fits a byte.
    const char c = char(sig);
    if (::write(g_signalPipe[1], &c, 1) < 0) {
        // the loop is told already or cannot be told
    }
}
} // namespace

void AppStartup::quitOnTerminationSignals()
{
    // A second call returns here and adds no second notifier. The pair exists before the handlers
    // are installed, so the first signal already finds an end to write to. SOCK_CLOEXEC keeps both
    // ends from programs started later.
    if (g_signalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { serveTerminationSignals(); });
    struct sigaction sa{};
    sa.sa_handler = onTerminationSignal;
    sigemptyset(&sa.sa_mask);
    // Lets system calls such as a blocking read go on after the signal instead of failing with
    // EINTR.
    sa.sa_flags = SA_RESTART;
    // A desktop's shut-down sends SIGHUP after SIGTERM; SIGQUIT ends as they do.
    for (const int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT})
        ::sigaction(sig, &sa, nullptr);
}

void AppStartup::serveTerminationSignals()
{
    if (g_signalPipe[0] < 0)
        return;
    // Never waits: a wait that serves them may have taken them already.
    char sig = 0;
    // One byte stands for one signal, and the loop runs until none is left. The handler is looked
    // up for each byte, so one that was set while an earlier signal was served gets the next.
    while (::recv(g_signalPipe[0], &sig, 1, MSG_DONTWAIT) == 1) {
        if (terminationHandler())
            terminationHandler()(int(sig));
        else
            QCoreApplication::quit();
    }
}

void AppStartup::setTerminationHandler(std::function<void(int)> handler)
{
    terminationHandler() = std::move(handler);
}

void AppStartup::setDisplayLostHandler(std::function<void()> handler)
{
    // The initialiser runs once, so later calls only exchange the handler. Installing onQtMessage
    // twice would store it as its own predecessor, and every message would then call itself
    // without end.
    static const bool listening = [] {
        g_qtMessages = qInstallMessageHandler(onQtMessage);
        return true;
    }();
    (void)listening;
    displayLostHandler() = std::move(handler);
}

void initFoundationResources()
{
    // Q_INIT_RESOURCE must stand in a function outside any namespace. It has to run before the
    // default parameter file is opened from its ":/" path.
    Q_INIT_RESOURCE(foundation);
    Q_INIT_RESOURCE(foundation_default);
    Q_INIT_RESOURCE(foundation_translations);
}
