#pragma once
// A program folder and a fresh simulated board with a frozen clock for the
// plain classes of the engineering page, with what the board received.
#include "DeviceFixture.h"

#include <QString>
#include <QStringList>

class EngineerBoardFixture : public DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        h = openReady();
        tlsimClearCommands();
    }

    // The commands the board received that begin with prefix, oldest first,
    // without their result.
    static QStringList commands(const char *prefix)
    {
        QStringList found;
        char line[512];
        for (int i = 0; i < tlsimCommandCount(); ++i) {
            if (tlsimCommandAt(i, line, sizeof line) != 0)
                continue;
            const QString text = QString::fromUtf8(line);
            if (text.startsWith(QLatin1String(prefix)))
                found << text.section(QStringLiteral(" -> "), 0, 0);
        }
        return found;
    }

    static unsigned reg32(TLHANDLE handle, unsigned address)
    {
        unsigned v = 0;
        EXPECT_EQ(tlReadUint(handle, address, &v), 0);
        return v;
    }

    TLHANDLE h = 0;
};
