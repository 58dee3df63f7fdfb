#pragma once
// A program folder of its own (a copy of the build's bin folder, without its
// logs and board state) and the program started from it, for the start-up tests.
#include "TestSupport.h"

#include <QProcess>
#include <QTest>

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

class ProgramFolder
{
public:
    // tmpDir: the folder below which the single-instance segment is named
    // (TMPDIR); empty for one of this folder's own. Folders that share it
    // share the segments.
    explicit ProgramFolder(const std::string &tmpDir = std::string())
    {
        namespace fs = std::filesystem;
        fs::create_directories(m_app);
        const fs::path from = trelvo::test::binDir();
        for (const auto &entry : fs::directory_iterator(from)) {
            const std::string name = entry.path().filename().string();
            if (name == "log" || name == "BoardSim" || name.rfind("Dump-", 0) == 0)
                continue;
            fs::copy(entry.path(), fs::path(m_app) / name,
                     fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        }
        m_tmp = tmpDir.empty() ? m_dir.path() + "/tmp" : tmpDir;
        fs::create_directories(m_tmp);
    }

    std::string path(const std::string &relative) const { return m_app + "/" + relative; }
    std::string restartRecord() const { return m_dir.path() + "/restart.txt"; }

    // extra: environment variables set for this start.
    std::unique_ptr<QProcess> start(const QStringList &args = {}, const QMap<QString, QString> &extra = {})
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TRELVO_UNATTENDED", "1");
        env.insert("TMPDIR", QString::fromStdString(m_tmp));
        env.insert("TRELVO_RESTART_RECORD", QString::fromStdString(restartRecord()));
        // The board state and library folder of this program folder, not the test's.
        env.remove("TRELVO_BOARD_DIR");
        env.remove("TRELVO_PROGRAM_DIR");
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            env.insert(it.key(), it.value());
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(QString::fromStdString(m_dir.path()));
        p->start(QString::fromStdString(path("TrelvoPrinterApp")), args);
        p->waitForStarted();
        return p;
    }

    // Runs to the end; returns the exit code (as the shell sees it).
    int run(const QStringList &args, QString *errors = nullptr)
    {
        auto p = start(args);
        EXPECT_TRUE(p->waitForFinished(20000));
        if (errors)
            *errors = QString::fromUtf8(p->readAllStandardError());
        return p->exitCode();
    }

    QString trace() const
    {
        return QString::fromStdString(trelvo::test::readFile(path("log/xlogs/trace.log")));
    }

    // Waits until the trace holds the text (at least count times).
    bool waitForTrace(const QString &text, int count = 1, int timeoutMs = 15000) const
    {
        for (int waited = 0; waited < timeoutMs; waited += 20) {
            if (trace().count(text) >= count)
                return true;
            QTest::qWait(20);
        }
        return false;
    }

    // Ends a running instance the way a session end does (SIGTERM).
    static void stop(QProcess &p)
    {
        p.terminate();
        p.waitForFinished(10000);
    }

private:
    trelvo::test::TempDir m_dir{"startup"};
    std::string m_app = m_dir.path() + "/app";
    std::string m_tmp;
};
