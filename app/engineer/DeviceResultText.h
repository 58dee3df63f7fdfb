#pragma once
#include <QString>

// The warning the engineering page shows for a non-zero result of the device
// library: the known codes by name, every other code by its number, so that
// the operator always learns why a command did not start.
class DeviceResultText
{
public:
    // The English key of a known code, or null.
    static const char *key(int code);
    // The translated text for the operator.
    static QString text(int code);
};
