#pragma once
// A program folder for the RIP windows: the engine stand-in linked in as
// "RIP/Rip.so", the profile and scheme folders, the default curve file and a
// settings store of its own; and an operator who answers the message boxes.
#include "LogCapture.h"
#include "OwnUiStore.h"
#include "RipMessage.h"
#include "RipParamStore.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

struct BoxSeen
{
    QString title, text;
    bool modal = false;
};

class RipWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LogCapture::instance();
        useOwnUiStore();
        for (const char *f : {"RIP/ICC Profile/RGB", "RIP/ICC Profile/CMYK", "RIP/Scheme", "RIP/Config", "temp", "System"})
            QDir(app).mkpath(f);
        QFile::copy(QString::fromStdString(trelvo::test::binDir()) + "/RIP/Config/CurveData.bin",
                    app + "/RIP/Config/CurveData.bin");
        store = std::make_unique<RipParamStore>(app + "/System/RipSavePara.xml");
    }

    // A copy, not a link: the engine finds the program folder from its own file.
    void linkEngine()
    {
        QFile::copy(QString::fromStdString(trelvo::test::binDir()) + "/RIP/Rip.so", app + "/RIP/Rip.so");
    }

    // What the operator saw; modal boxes get the answer set in `answer`.
    RipMessageFn messenger()
    {
        return [this](const QString &title, const QString &text, const QString &, bool, const QString &, bool modal) {
            boxes.push_back({title, text, modal});
            return modal ? answer : 0;
        };
    }
    QStringList texts() const
    {
        QStringList t;
        for (const BoxSeen &b : boxes)
            t << b.text;
        return t;
    }

    trelvo::test::TempDir dir{"ripwindow"};
    QString app = QString::fromStdString(dir.path());
    std::unique_ptr<RipParamStore> store;
    std::vector<BoxSeen> boxes;
    int answer = 1;
};
