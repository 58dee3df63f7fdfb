/*
 * Runs the reads and stores of the library's configuration record under one process-wide lock, so
 * that a change made on one thread cannot overwrite a store made on another. apply reads the
 * record fresh, lets the caller's function change it, stores it and then informs the pages. Beside
 * the lock stands a remembered copy with a short lock of its own, from which the window's thread
 * can read while a board command holds the record. The remembered copy's lock is taken last and
 * held only for a copy, so the two cannot block each other.
 */
#include "ConfigRecordEdit.h"

#include "AppCenterConfig.h"
#include "BoardCopy.h"
#include "ConfigRecordNotice.h"
#include "DeviceCommand.h"
#include "QtGbk.h"
#include "XLogger.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

// Recursive, so that a caller already inside a Hold can use apply or read on the same thread;
// timed, because read waits only a limited time on the window's thread.
std::recursive_timed_mutex &recordLock()
{
    static std::recursive_timed_mutex lock;
    return lock;
}

// The record as last read or stored whole, for the window's thread while
// another thread holds it.
struct Known
{
    std::mutex lock;
    bool held = false;
    // There is one slot: remembering another handle's record replaces this one, and lastKnown then
    // refuses the former handle.
    TLHANDLE handle = 0;
    TL_PRINTER_CONFIG record;
};

Known &known()
{
    static Known k;
    return k;
}

void remember(TLHANDLE handle, const TL_PRINTER_CONFIG &record)
{
    Known &k = known();
    const std::lock_guard<std::mutex> guard(k.lock);
    k.held = true;
    k.handle = handle;
    std::memcpy(&k.record, &record, sizeof record);
}

bool lastKnown(TLHANDLE handle, TL_PRINTER_CONFIG *out)
{
    Known &k = known();
    const std::lock_guard<std::mutex> guard(k.lock);
    if (!k.held || k.handle != handle)
        return false;
    std::memcpy(out, &k.record, sizeof *out);
    return true;
}

// False as long as no application object exists; read then waits for the lock like any other
// thread.
bool onWindowThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

std::mutex &hookLock()
{
    static std::mutex lock;
    return lock;
}

// The slot may be touched only under hookLock.
std::shared_ptr<ConfigRecordEdit::StepHook> &hookSlot()
{
    static std::shared_ptr<ConfigRecordEdit::StepHook> hook;
    return hook;
}

std::unique_ptr<TL_PRINTER_CONFIG> zeroed()
{
    auto record = std::make_unique<TL_PRINTER_CONFIG>();
    std::memset(record.get(), 0, sizeof *record);
    return record;
}

} // namespace

// The first attempt does not block, so the Waiting step is reported only when the lock was not
// free at once. After that the wait has no limit, on the window's thread too.
ConfigRecordEdit::Hold::Hold()
{
    if (recordLock().try_lock())
        return;
    step(Step::Waiting);
    recordLock().lock();
}

ConfigRecordEdit::Hold::~Hold()
{
    recordLock().unlock();
}

void ConfigRecordEdit::setStepHook(StepHook hook)
{
    const std::lock_guard<std::mutex> guard(hookLock());
    hookSlot() = hook ? std::make_shared<StepHook>(std::move(hook)) : nullptr;
}

void ConfigRecordEdit::step(Step step)
{
    // The hook is copied under the lock and called outside it: it may then call setStepHook
    // itself, and one replaced meanwhile lives until its call ends.
    std::shared_ptr<StepHook> hook;
    {
        const std::lock_guard<std::mutex> guard(hookLock());
        hook = hookSlot();
    }
    if (hook)
        (*hook)(step);
}

// The change works on the record just read, not on windowCopy, so outdated values in a window do
// not undo other stores. windowCopy is written only after a successful store; on the three
// failures it stays as it was.
ConfigRecordEdit::Result ConfigRecordEdit::apply(TLHANDLE handle, TL_PRINTER_CONFIG *windowCopy, const Change &change,
                                                 const char *what, int mode, Marks marks)
{
    std::unique_ptr<TL_PRINTER_CONFIG> record = zeroed();
    bool kept = true;
    {
        // No other road's store comes between the read and the store, nor
        // between the store and its mark.
        const Hold hold;
        int result = tlReadCfgPara(handle, record.get());
        if (result != 0) {
            XLOG_ERROR(
                QStringLiteral("Failed to read config, %1 not stored: %2").arg(QLatin1String(what)).arg(result));
            return ReadFailed;
        }
        // Kept to tell whether the change altered anything. An unchanged record is still stored,
        // but the board's copy is then not marked.
        const auto before = std::make_unique<TL_PRINTER_CONFIG>(*record);
        if (!change(*record)) {
            XLOG_WARN(QStringLiteral("%1 refused, config not stored").arg(QLatin1String(what)));
            return Refused;
        }
        result = tlSaveCfgPara(handle, record.get(), mode, true);
        if (result != 0) {
            XLOG_ERROR(
                QStringLiteral("Failed to save config, %1 not stored: %2").arg(QLatin1String(what)).arg(result));
            return StoreFailed;
        }
        // Only after the store succeeded, so lastKnown cannot hand out a refused or unsaved
        // change.
        remember(handle, *record);
        const bool changed = std::memcmp(before.get(), record.get(), sizeof(TL_PRINTER_CONFIG)) != 0;
        // recordStored is reached only for a changed record whose marks are wanted; otherwise kept
        // is true without a call. A false result does not undo the store, it only turns Stored
        // into StoredNotKept.
        kept = !changed || marks == Marks::Nothing
               || BoardCopy::recordStored(AppCenterEnvConfig::instance()->config(), DeviceCommand::isValid(handle));
    }
    if (!kept)
        XLOG_ERROR(QStringLiteral("%1 stored, but the board's older copy could not be marked outdated: the next "
                                  "connection takes it back")
                       .arg(QLatin1String(what)));
    // The pages showing the record follow it before the caller goes on.
    ConfigRecordNotice::tell(handle, *record);
    if (windowCopy)
        std::memcpy(windowCopy, record.get(), sizeof(TL_PRINTER_CONFIG));
    return kept ? Stored : StoredNotKept;
}

// True can also mean the remembered record, which may be older than the one the board command is
// working on. On false, out is untouched.
bool ConfigRecordEdit::read(TLHANDLE handle, TL_PRINTER_CONFIG *out, const char *what)
{
    std::unique_ptr<TL_PRINTER_CONFIG> record = zeroed();
    int result = 0;
    {
        std::unique_lock<std::recursive_timed_mutex> lock(recordLock(), std::try_to_lock);
        if (!lock.owns_lock()) {
            step(Step::Waiting);
            // The window's thread does not wait out another thread's board
            // command: it reads the record as last known whole.
            if (onWindowThread() && !lock.try_lock_for(std::chrono::milliseconds(kWindowWaitMs))
                && lastKnown(handle, out)) {
                XLOG_INFO(QStringLiteral("The record is held by a board command: %1 reads it as last known")
                              .arg(QLatin1String(what)));
                return true;
            }
            // Reached with the lock already taken by the timed wait, by other threads, and by the
            // window's thread when nothing is remembered for this handle; the last two wait
            // without limit.
            if (!lock.owns_lock())
                lock.lock();
        }
        // Read and remembered under the same lock, so an older read cannot replace the copy of a
        // later store.
        result = tlReadCfgPara(handle, record.get());
        if (result == 0)
            remember(handle, *record);
    }
    if (result != 0) {
        XLOG_ERROR(QStringLiteral("Failed to read config for %1: %2").arg(QLatin1String(what)).arg(result));
        return false;
    }
    std::memcpy(out, record.get(), sizeof(TL_PRINTER_CONFIG));
    return true;
}

int ConfigRecordEdit::readBoardCopy(TLHANDLE handle, TL_PRINTER_CONFIG *out)
{
    // The library reads the board's copy only into its current record: it is
    // read there and the record put back as it was, all under the hold, so
    // that no other road reads or stores the record in between.
    std::unique_ptr<TL_PRINTER_CONFIG> current = zeroed();
    std::unique_ptr<TL_PRINTER_CONFIG> copy = zeroed();
    const Hold hold;
    if (const int result = tlReadCfgPara(handle, current.get()); result != 0)
        return result;
    if (const int result = tlRestoreCfgPara(handle, 0); result != 0)
        return result;
    // A failure here is not returned at once: the current record has to be put back first. If
    // putting it back fails too, that result is the one returned.
    const int read = tlReadCfgPara(handle, copy.get());
    if (const int result = tlSaveCfgPara(handle, current.get(), 0, true); result != 0) {
        XLOG_ERROR(QStringLiteral("The record was not put back after the board's copy was read: %1").arg(result));
        return result;
    }
    if (read == 0)
        std::memcpy(out, copy.get(), sizeof(TL_PRINTER_CONFIG));
    return read;
}

// Reads the record under the same hold as the backup, so *stored matches what the backup started
// from. If that read fails nothing goes to the board, and on any failure *stored stays unchanged.
int ConfigRecordEdit::storeOnBoard(TLHANDLE handle, TL_PRINTER_CONFIG *stored)
{
    std::unique_ptr<TL_PRINTER_CONFIG> record = zeroed();
    const Hold hold;
    if (const int result = tlReadCfgPara(handle, record.get()); result != 0)
        return result;
    const int result = tlBackupCfgPara(handle, nullptr);
    if (result == 0 && stored)
        std::memcpy(stored, record.get(), sizeof(TL_PRINTER_CONFIG));
    return result;
}

int ConfigRecordEdit::storeFileOnBoard(TLHANDLE handle, const QString &path)
{
    // A path that cannot be written in GBK is refused before the lock is taken and before the
    // board is touched.
    const std::optional<std::string> local = trelvo::text::toGbkChecked(path);
    if (!local)
        return TL_ERR_PARAMETER;
    const Hold hold;
    return tlBackupCfgPara(handle, local->c_str());
}

// The result is that of the restore alone. The read after it refreshes the remembered copy, which
// would otherwise still show the record from before.
int ConfigRecordEdit::takeBoardCopy(TLHANDLE handle)
{
    const Hold hold;
    const int result = tlRestoreCfgPara(handle, 0);
    auto record = zeroed();
    if (result == 0 && tlReadCfgPara(handle, record.get()) == 0)
        remember(handle, *record);
    return result;
}
