#pragma once
#include "TlPrnImageInfo.h"

#include <QList>
#include <QString>
#include <QVariant>

// Every TLEvent type the program posts, each with its payload: the values in
// the event's data list, in their positions. Senders post a payload
// (TLEvent::post(payload)), receivers read it back (TLEvent::payload<T>()),
// so a type's number and the order of its values are written here only.
// Reading never fails: a value missing from a shorter list reads as empty,
// zero or false. kValues names, one letter per value in its position, what
// a receiver reads: 'b' a bool, 'i' a whole number, 's' a text; a receiver
// checks a list against it before it acts on the values.
namespace tlevent {

// The ranges the application-wide filters look at.
constexpr int kWindowRangeFirst = 1021;
constexpr int kDialogRangeFirst = 1022;
constexpr int kRangeLast = 1121;

// The device-open controller, on every change of the connection state.
struct ConnectStatus
{
    static constexpr int kType = 1021;
    static constexpr const char *kValues = "ib";
    qint64 handle = 0; // posted as qulonglong, read back as qint64
    bool connected = false;
    QList<QVariant> toData() const;
    static ConnectStatus fromData(const QList<QVariant> &data);
};

// The device error worker, once per device error: six values, so that a
// "#" inside a text cannot shift the fields.
struct DeviceError
{
    static constexpr int kType = 1022;
    static constexpr const char *kValues = "ssssii";
    QString title;
    QString message;
    QString button1;
    QString button2;
    int index = 0;
    int code = 0;
    QList<QVariant> toData() const;
    static DeviceError fromData(const QList<QVariant> &data);
};

// The engineering page, after the user-interface mode changed there; the
// combo box index is not read.
struct UiModeChanged
{
    static constexpr int kType = 1023;
    static constexpr const char *kValues = "";
    uint mode = 0;
    QList<QVariant> toData() const;
    static UiModeChanged fromData(const QList<QVariant> &data);
};

// Remote control: start printing, as if the print button were pressed.
struct PrintStart
{
    static constexpr int kType = 1024;
    static constexpr const char *kValues = "";
    QList<QVariant> toData() const;
    static PrintStart fromData(const QList<QVariant> &data);
};

// Remote control: "PAUSE" a running print or "CONTINUE" a paused one.
struct PrintPause
{
    static constexpr int kType = 1025;
    static constexpr const char *kValues = "s";
    QString command;
    QList<QVariant> toData() const;
    static PrintPause fromData(const QList<QVariant> &data);
};

// Remote control: stop the print ("STOP", not read).
struct PrintStop
{
    static constexpr int kType = 1026;
    static constexpr const char *kValues = "";
    QString command;
    QList<QVariant> toData() const;
    static PrintStop fromData(const QList<QVariant> &data);
};

// A file to add by the common road: a remote command, a dropped file, each
// half of a PRN cut.
struct AddFile
{
    static constexpr int kType = 1027;
    static constexpr const char *kValues = "s";
    QString path;
    QList<QVariant> toData() const;
    static AddFile fromData(const QList<QVariant> &data);
};

// The TCP raster stream: a received ".prn" or ".prt" file is complete; it is
// added as an automatic task with the remote print parameters.
struct AddReceivedPrintFile
{
    static constexpr int kType = 1028;
    static constexpr const char *kValues = "s";
    QString path;
    QList<QVariant> toData() const;
    static AddReceivedPrintFile fromData(const QList<QVariant> &data);
};

// Remote control: the UDP "Set" command naming a task and a file to rip.
struct RipStart
{
    static constexpr int kType = 1029;
    static constexpr const char *kValues = "s";
    QString path;
    QList<QVariant> toData() const;
    static RipStart fromData(const QList<QVariant> &data);
};

// The TCP raster stream: a received file is complete.
struct NetworkFileReceived
{
    static constexpr int kType = 1031;
    static constexpr const char *kValues = "s";
    QString path;
    QList<QVariant> toData() const;
    static NetworkFileReceived fromData(const QList<QVariant> &data);
};

// The RIP dialog, when a run starts in its remote mode. No filter acts on it.
struct RipRemoteStarted
{
    static constexpr int kType = 1032;
    static constexpr const char *kValues = "s";
    QString source;
    QList<QVariant> toData() const;
    static RipRemoteStarted fromData(const QList<QVariant> &data);
};

// Remote control: print a raster received over TCP. The image values travel
// as nine unsigned values in the order nBytesPerLine, nColorChannelNum,
// nDotBit, nHeight, nPassNum, nSignature, nWidth, nXDPI, nYDPI; then the id.
struct RipPrintStart
{
    static constexpr int kType = 1033;
    static constexpr const char *kValues = "iiiiiiiiis";
    TL_PRN_IMAGE_INFO info{};
    QString taskId;
    QList<QVariant> toData() const;
    static RipPrintStart fromData(const QList<QVariant> &data);
};

// The TCP raster stream: print-head data for a received job (its name).
struct RipHeadData
{
    static constexpr int kType = 1034;
    static constexpr const char *kValues = "s";
    QString name;
    QList<QVariant> toData() const;
    static RipHeadData fromData(const QList<QVariant> &data);
};

// Remote control: the UDP "Set" command "CleanAllTask"; only that exact
// text deletes the tasks.
struct CleanAllTask
{
    static constexpr int kType = 1035;
    static constexpr const char *kValues = "s";
    QString command;
    bool isCleanAll() const { return command == QLatin1String("CleanAllTask"); }
    QList<QVariant> toData() const;
    static CleanAllTask fromData(const QList<QVariant> &data);
};

// Closes the open message box as if OK (true) or Cancel (false) were pressed.
struct CloseBox
{
    static constexpr int kType = 1036;
    static constexpr const char *kValues = "b";
    bool accept = false;
    QList<QVariant> toData() const;
    static CloseBox fromData(const QList<QVariant> &data);
};

// The engineering page's UV test-file button: the test chart's number.
struct PrintTestFile
{
    static constexpr int kType = 1037;
    static constexpr const char *kValues = "i";
    uint number = 0;
    QList<QVariant> toData() const;
    static PrintTestFile fromData(const QList<QVariant> &data);
};

// The engineering page's motor tests: refresh the control states a second
// later.
struct RefreshControls
{
    static constexpr int kType = 1038;
    static constexpr const char *kValues = "";
    QList<QVariant> toData() const;
    static RefreshControls fromData(const QList<QVariant> &data);
};

// The message box's Up (true) and Down (false) buttons: one Z step.
struct ZMotorStep
{
    static constexpr int kType = 1040;
    static constexpr const char *kValues = "b";
    bool up = false;
    QList<QVariant> toData() const;
    static ZMotorStep fromData(const QList<QVariant> &data);
};

// A new text for the open message box; showButtons (a second value in the
// list) also brings back its hidden close and OK buttons.
struct SetBoxText
{
    static constexpr int kType = 1041;
    static constexpr const char *kValues = "s";
    QString text;
    bool showButtons = false;
    QList<QVariant> toData() const;
    static SetBoxText fromData(const QList<QVariant> &data);
};

// A message box asked for off the GUI thread: TLDialog::showMessage's seven
// values in their order.
struct ShowMessage
{
    static constexpr int kType = 1042;
    static constexpr const char *kValues = "sssbsbi";
    QString title;
    QString message;
    QString okText;
    bool showCancel = false;
    QString cancelText;
    bool modal = false;
    int mode = 0;
    QList<QVariant> toData() const;
    static ShowMessage fromData(const QList<QVariant> &data);
};

// A file to add as a memory task: removed from the task list (and the file
// deleted) once printed.
struct AddMemoryFile
{
    static constexpr int kType = 1043;
    static constexpr const char *kValues = "s";
    QString path;
    QList<QVariant> toData() const;
    static AddMemoryFile fromData(const QList<QVariant> &data);
};

// The message box's OK in the add-ink mode: stop adding ink ("stop", not read).
struct AddInkStop
{
    static constexpr int kType = 1044;
    static constexpr const char *kValues = "";
    QString command = QStringLiteral("stop");
    QList<QVariant> toData() const;
    static AddInkStop fromData(const QList<QVariant> &data);
};

// An application code for the serial line.
struct AppCode
{
    static constexpr int kType = 1045;
    static constexpr const char *kValues = "i";
    uint code = 0;
    QList<QVariant> toData() const;
    static AppCode fromData(const QList<QVariant> &data);
};

} // namespace tlevent
