/*
 * Runs one rip job on its own thread while the GUI thread follows it by polling. start() copies
 * both blocks into members and launches run(), which turns a PDF source into a TIFF, calls the
 * engine and removes the job's temporary file. The two threads meet in m_threadDone: run() sets it
 * as its last step, and poll() tests it before it reads the result. m_state is written by the
 * calling thread alone and goes from 1 to 2 in poll(), so a job whose end has not been polled
 * still blocks the next start().
 */
#include "RipJobDriver.h"

#include "PDFViewManager.h"
#include "RipJobFill.h"
#include "ScratchFiles.h"
#include "XLogger.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <string>

RipJobDriver::RipJobDriver(IImageRipApi *engine, const QString &appDir, RipLastErrorFn lastError,
                           RipCancelFn cancel)
    : m_engine(engine)
    , m_appDir(appDir)
    , m_lastError(lastError)
    , m_cancel(cancel)
{
}

RipJobDriver::~RipJobDriver()
{
    // Destroying a std::thread that is still joinable terminates the program, so the join has to
    // come before the members go.
    wait();
}

void RipJobDriver::wait()
{
    // Not joinable before the first job and after a join, so repeated calls do nothing. m_state
    // stays as it is; poll() still has to report the end.
    if (m_thread.joinable())
        m_thread.join();
}

void RipJobDriver::callOff()
{
    // Does not join the thread: the job still ends through poll(), with whatever result Rip
    // returns.
    if (m_state == 1 && m_cancel && !m_threadDone.load(std::memory_order_acquire))
        m_cancel(m_engine);
}

QString RipJobDriver::dropPartialOutput()
{
    if (m_state != 1 || m_threadDone.load(std::memory_order_acquire))
        return {};
    // start() set this path before it launched the thread and run() leaves it alone, so it can be
    // read here without a lock.
    const QFileInfo partial(m_partialOutput);
    // isFile() follows links, hence the separate link test: a link of that name is left in place.
    if (!partial.isFile() || partial.isSymLink() || !QFile::remove(m_partialOutput))
        return {};
    return m_partialOutput;
}

bool RipJobDriver::canStart() const
{
    if (!m_engine || m_state == 1)
        return false;
    int state = 0, total = 0, done = 0;
    m_engine->GetProgress(&state, &total, &done);
    return ripEngineIdle(state, total, done);
}

void RipJobDriver::resetEngine()
{
    // While m_state is 1 the job's thread may be inside Rip on this same engine object.
    if (m_engine && m_state != 1)
        m_engine->Reset();
}

bool RipJobDriver::start(const __STRUCT_RIP_PATH_INFO &paths, const __STRUCT_RIP_PARAM &param,
                         const QString &removeAfter)
{
    if (!canStart())
        return false;
    wait(); // the last job's thread has returned; collect it
    m_paths = paths;
    m_param = param;
    m_removeAfter = removeAfter;
    // prnPath() reads m_paths, so the copy above has to come first.
    m_partialOutput = prnPath() + QLatin1String(kRipPartialSuffix);
    // Cleared before the thread exists; done later, it could wipe out the flag of a job that ended
    // at once, and poll() would wait for it forever.
    m_threadDone = false;
    m_result = true;
    m_failure.clear();
    m_progress = 0.0;
    m_thread = std::thread(&RipJobDriver::run, this);
    m_state = 1;
    return true;
}

RipJobDriver::Poll RipJobDriver::poll()
{
    Poll p;
    if (m_state != 1 || !m_engine)
        return p;
    int state = 0, total = 0, done = 0;
    m_engine->GetProgress(&state, &total, &done);
    // For example 30 of 120 gives 25. A total of 0 gives 0 instead of a division by zero.
    double percent = total > 0 ? double(float(double(done) * 100.0 / double(total))) : 0.0;
    if (percent < 0)
        percent = 0;
    m_progress = percent;
    // The thread's return decides the end, not the engine's counters. The join is short, since the
    // flag is the last thing run() sets, and with m_state at 2 the end is reported once per job.
    if (m_threadDone.load(std::memory_order_acquire)) {
        wait();
        m_state = 2;
        m_progress = 0.0;
        p.event = m_result.load() ? Event::Finished : Event::Failed;
        p.percent = p.event == Event::Finished ? 100.0 : 0.0;
        return p;
    }
    if (state == 1 && total == 0) {
        // At 120 of 120 with the thread still running neither branch applies: the event stays None
        // while progress() already gives 100.
        p.event = Event::WhitePretreatment;
    } else if (done > 0 && done < total) {
        p.event = Event::Progress;
        p.percent = percent;
    }
    return p;
}

QString RipJobDriver::imagePath() const
{
    return RipJobFill::fieldText(m_paths.strImagePath, kRipPathChars);
}

QString RipJobDriver::prnPath() const
{
    return RipJobFill::fieldText(m_paths.strPrnPath, kRipPathChars);
}

void RipJobDriver::run()
{
    const QString source = imagePath();
    bool ok = true;
    if (QFileInfo(source).suffix() == QLatin1String("pdf")) {
        XLOG_FOR(XLogger::Info, "run_rip_thread2", QStringLiteral("Riping pdf file"));
        PDFViewManager pdf(m_appDir, nullptr);
        // A new file of the program's own: no older page, nor a picture of
        // the same name that someone else put into "temp", is ripped or lost.
        const QString tiff = pdf.claimTiffCover(source);
        if (tiff.isEmpty()) {
            ok = false;
        } else if (!pdf.getTiffCover(source, tiff)) {
            XLOG_FOR(XLogger::Error, "run_rip_thread2", QStringLiteral("pdf file convert error :") + source);
            QFile::remove(tiff);
            ok = false;
        } else {
            // The cover stays for the PRN's preview; it goes when the program ends.
            ScratchFiles::instance().note(tiff);
        }
        // A TIFF path too long for the field fails the job before the engine is called, so
        // m_failure stays empty.
        if (ok && !RipJobFill::setField(m_paths.strImagePath, kRipPathChars, tiff))
            ok = false;
    }
    if (ok) {
        logJob();
        ok = m_engine->Rip(&m_paths, &m_param);
        XLOG_FOR(XLogger::Info, "run_rip_thread2", QStringLiteral("RIP result :%1").arg(ok ? 1 : 0));
        if (!ok && m_lastError) {
            // The first call, without a buffer, is taken as the length of the reason: 20 gives a
            // buffer of 21 with room for the terminator. The second fills it, and the min() keeps
            // the text inside the buffer should a larger length come back.
            std::string why(m_lastError(m_engine, nullptr, 0) + 1, '\0');
            why.resize(std::min(m_lastError(m_engine, why.data(), why.size()), why.size() - 1));
            m_failure = QString::fromStdString(why);
            if (!why.empty())
                XLOG_FOR(XLogger::Error, "run_rip_thread2", QStringLiteral("RIP error: ") + m_failure);
        }
    }
    // Reached after success and failure alike, once the engine no longer needs the file.
    if (!m_removeAfter.isEmpty() && QFileInfo::exists(m_removeAfter)) {
        // Windows refuses to delete a read-only file.
        QFile::setPermissions(m_removeAfter, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!QFile::remove(m_removeAfter))
            XLOG_FOR(XLogger::Error, "run_rip_thread2", QStringLiteral("file remove error:") + m_removeAfter);
    }
    m_result = ok;
    // The release store comes last so that a thread that sees the flag also sees m_result,
    // m_failure and the changed image path.
    m_threadDone.store(true, std::memory_order_release);
}

void RipJobDriver::logJob() const
{
    const __STRUCT_RIP_PARAM &p = m_param;
    QString text = QStringLiteral("RIP start:\n");
    // Six significant digits hide the float's rounding tail: 33.3f logs as 33.3.
    auto num = [](double v) { return QString::number(v, 'g', 6); };
    text += QStringLiteral("brightness:%1\n").arg(p.brightness);
    text += QStringLiteral("contrast:%1\n").arg(p.contrast);
    text += QStringLiteral("saturation:%1\n").arg(p.saturation);
    text += QStringLiteral("fLenX:%1\n").arg(num(p.fLenX));
    text += QStringLiteral("fLenY:%1\n").arg(num(p.fLenY));
    text += QStringLiteral("fZoomX:%1\n").arg(num(p.fZoomX));
    text += QStringLiteral("fZoomY:%1\n").arg(num(p.fZoomY));
    text += QStringLiteral("nDpiX:%1\n").arg(p.nDpiX);
    text += QStringLiteral("nDpiY:%1\n").arg(p.nDpiY);
    text += QStringLiteral("nBit:%1\n").arg(p.nBit);
    text += QStringLiteral("nPass:%1\n").arg(p.nPass);
    text += QStringLiteral("nLightCount:%1\n").arg(p.nLightCount);
    text += QStringLiteral("PRNGenTrans:%1\n").arg(p.PRNGenTrans);
    text += QStringLiteral("ripEngine:%1\n").arg(p.ripEngine);
    text += QStringLiteral("rtAngle:%1\n").arg(p.rtAngle);
    text += QStringLiteral("MirrorMode:%1\n").arg(p.MirrorMode);
    text += QStringLiteral("slantAngle:%1\n").arg(num(p.slantAngle));
    text += QStringLiteral("strPrnOrder:%1\n").arg(RipJobFill::fieldText(p.strPrnOrder, kRipOrderChars));
    for (int i = 0; i < 4; ++i) {
        const RipWhiteSpot &w = p.WhiteSpot[i];
        text += QStringLiteral("WhiteSpot[%1]: enable=%2, type=%3, density=%4, indent=%5\n")
                    .arg(i)
                    .arg(w.enable ? QStringLiteral("true") : QStringLiteral("false"))
                    .arg(w.type)
                    .arg(num(w.density))
                    .arg(w.indent);
    }
    text += QStringLiteral("\npathLog:\n");
    const struct
    {
        const char *name;
        const char16_t *field;
    } paths[] = {{"strImagePath", m_paths.strImagePath}, {"strPrnPath", m_paths.strPrnPath},
                 {"strIccPath", m_paths.strIccPath},     {"strCurvePath", m_paths.strCurvePath},
                 {"strInIccPath", m_paths.strInIccPath}, {"strOutIccPath", m_paths.strOutIccPath}};
    // Both texts go into one arg() call, so a "%1" or "%2" inside a file path is not taken for a
    // placeholder.
    for (const auto &line : paths)
        text += QStringLiteral("%1:%2\n").arg(QString::fromLatin1(line.name), RipJobFill::fieldText(line.field, kRipPathChars));
    XLOG_FOR(XLogger::Info, "run_rip_thread2", text);
}
