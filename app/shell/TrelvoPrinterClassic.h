#pragma once
#include "LanguageList.h"
#include "TrelvoPrinter.h"

#include <QMainWindow>

// The operator's main window. One class that the subsystems extend: members
// and slots stay grouped by subsystem here, and the implementation is split
// into one source file per concern in the folder of its subsystem.
class TrelvoPrinterClassic : public QMainWindow
{
    Q_OBJECT
public:
    // config: the device configuration record, copied; handle: the device
    // handle (0 until the device-open worker delivers one); translucent: gives
    // the window a translucent background.
    TrelvoPrinterClassic(TL_PRINTER_CONFIG config, qint64 handle, bool translucent, QWidget *parent = nullptr);
    ~TrelvoPrinterClassic() override;

    // The one instance, for worker code that must reach the window.
    static TrelvoPrinterClassic *instance();

    // Application-wide filter: the TLEvent types the window handles.
    bool eventFilter(QObject *watched, QEvent *event) override;

    // --- Application foundation ---
    // The text of a device message in a language, from the language list.
    QString GetLanguageString(const QString &key, const QString &languageId);

    qint64 deviceHandle() const { return m_deviceHandle; }
    const TL_PRINTER_CONFIG &config() const { return m_config; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    static TrelvoPrinterClassic *s_instance;

    // --- Device control ---
    qint64 m_deviceHandle = 0;
    TL_PRINTER_CONFIG m_config;

    // --- Application foundation ---
    LanguageList m_languageList;
    QString m_waveName;
};
