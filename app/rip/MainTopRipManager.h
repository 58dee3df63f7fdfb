#pragma once
#include <QFutureSynchronizer>
#include <QJsonDocument>
#include <QObject>
#include <QStringList>

#include <atomic>
#include <cstdint>

// The MainTop engine ("MT/bin/libmtrip.so" of the program folder, loaded by
// its absolute path at the first start): the head family and its mode list,
// the engine's JSON job, run on the global thread pool, and one translated
// message per outcome through sigMainTopRipMessage.
class MainTopRipManager : public QObject
{
    Q_OBJECT
public:
    explicit MainTopRipManager(QObject *parent = nullptr);
    // The same over another program folder (tests).
    MainTopRipManager(const QString &appDir, QObject *parent);
    // Waits for running jobs, then unloads the engine.
    ~MainTopRipManager() override;

    void setHeadType(int headType);
    QString headName() const { return m_headName; }
    QString prsPath() const { return m_prsPath; }
    QStringList dpiList() const { return m_dpiList; }
    QStringList inkList() const { return m_inkList; }
    QStringList paperList() const { return m_paperList; }
    QString modeDpi(int position) const;
    QString modeInk(int position) const;
    QString modePaper(int position) const;

    void setImagePath(const QString &path) { m_imagePath = path; }
    void setOutputPath(const QString &path) { m_outputPath = path; }
    void setDpi(const QString &dpi) { m_dpi = dpi; }
    void setInk(const QString &ink) { m_ink = ink; }
    void setPaper(const QString &paper) { m_paper = paper; }

    // Checks and starts one job; true when it went to the thread pool.
    bool SetMainTopRipStart();
    bool findModeId(const QString &dpi, const QString &ink, const QString &paper, int *id) const;
    // The job as the engine takes it (UTF-8 JSON).
    QByteArray request(int modeId) const;
    void ansyRunMainTop(const QByteArray &request, quint64 count);
    void sendRipMessage(int code);

    // The result code of a reply: the first run of digits among the (at most)
    // three characters after the first ':', which may not be the first
    // character. -1: no usable ':'; -2: no digits (text holds those characters).
    static int replyCode(const QString &reply, QString *text);
    // The message of a result code (untranslated source text).
    static QString resultText(int code);
    // Waits for the running jobs (tests).
    void waitForJobs() { m_jobs.waitForFinished(); }
    // Whether a job is queued or runs.
    bool isRunning() const;
    // Calls the running job off: the engine ends it at its next row and
    // removes its partial print file. Again for a job not yet started.
    void cancelJobs();

    // Largest mode list read.
    static constexpr qint64 kMaxModeListBytes = 1 << 20;

signals:
    void sigMainTopRipMessage(const QString &message);

private:
    QString translated(const char *source) const;
    QString modeField(int position, const char *key) const;
    void load();

    QString m_appDir;
    bool m_loadAttempted = false;
    void *m_library = nullptr;
    bool m_ready = false;
    using RipFn = char *(*)(const char *, uint64_t *);
    using CancelFn = void (*)();
    using ReleaseFn = void (*)(char *);
    RipFn m_rip = nullptr;
    CancelFn m_cancel = nullptr;
    ReleaseFn m_release = nullptr;
    QString m_headName;
    QString m_dpi, m_ink, m_paper;
    QString m_imagePath, m_outputPath, m_prsPath;
    QJsonDocument m_modes;
    QStringList m_dpiList, m_inkList, m_paperList;
    QFutureSynchronizer<void> m_jobs;
    // A job called off before the engine took it does not start.
    std::atomic<bool> m_calledOff{false};
};
