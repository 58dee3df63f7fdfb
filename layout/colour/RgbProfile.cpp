/*
 * Holds the process-wide input and output profiles in two slots that behave alike: a custom
 * profile loaded from a file takes precedence over the built-in bytes. A successful set or a reset
 * raises the slot's change count, and the input slot's count is the one other code can read.
 * profileBytes turns a handle back into ICC bytes, so a profile can be passed on without sharing
 * its handle.
 */
#include "RgbProfile.h"

#include "BuiltinProfiles.h"
#include "ColourProfiles.h"

#include <QFile>

#include <climits>

namespace {

// One profile slot: built in (opened lazily, never closed) or a custom file.
struct ProfileSlot
{
    const unsigned char *builtinBytes;
    std::size_t builtinSize;
    cmsHPROFILE custom = nullptr;
    bool hasCustom = false;
    cmsHPROFILE builtin = nullptr;
    bool builtinTried = false;
    quint64 changes = 0;

    cmsHPROFILE current()
    {
        if (hasCustom && custom)
            return custom;
        if (!builtinTried) {
            // Set before the outcome is known, so bytes that cannot be opened are tried once and
            // give null from then on.
            builtinTried = true;
            builtin = cmsOpenProfileFromMem(builtinBytes, cmsUInt32Number(builtinSize));
        }
        return builtin;
    }

    void reset()
    {
        if (custom)
            cmsCloseProfile(custom);
        custom = nullptr;
        hasCustom = false;
        // The count rises even when no custom profile was set, so a reset always makes dependants
        // rebuild.
        ++changes;
    }

    bool set(const QString &path)
    {
        if (path.isEmpty()) {
            reset();
            return true;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = file.readAll();
        if (bytes.isEmpty())
            return false;
        // The new profile is opened before the old one is closed, so a bad file leaves the slot
        // and its count as they were. Little CMS copies a block it opens for reading, so bytes
        // need not outlive this call.
        cmsHPROFILE h = cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size()));
        if (!h)
            return false;
        if (custom)
            cmsCloseProfile(custom);
        custom = h;
        hasCustom = true;
        ++changes;
        return true;
    }
};

ProfileSlot &inputSlot()
{
    static ProfileSlot slot{kBuiltinInputRgbIcc, kBuiltinInputRgbIccSize};
    return slot;
}

ProfileSlot &outputSlot()
{
    static ProfileSlot slot{kBuiltinOutputCmykIcc, kBuiltinOutputCmykIccSize};
    return slot;
}

} // namespace

bool RgbProfile::setInputProfile(const QString &iccPath)
{
    return inputSlot().set(iccPath);
}

void RgbProfile::resetInputProfile()
{
    inputSlot().reset();
}

quint64 RgbProfile::inputChangeCount()
{
    return inputSlot().changes;
}

bool setOutputCmykProfile(const QString &iccPath)
{
    return outputSlot().set(iccPath);
}

void resetOutputCmykProfile()
{
    outputSlot().reset();
}

cmsHPROFILE currentInputProfile()
{
    return inputSlot().current();
}

cmsHPROFILE currentOutputCmykProfile()
{
    return outputSlot().current();
}

QByteArray profileBytes(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    // The call with a null buffer only asks for the size, which must fit the int that QByteArray
    // is given.
    if (!profile || !cmsSaveProfileToMem(profile, nullptr, &size) || size == 0 || size > INT_MAX)
        return QByteArray();
    QByteArray bytes(int(size), Qt::Uninitialized);
    if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
        return QByteArray();
    bytes.truncate(int(size));
    return bytes;
}
