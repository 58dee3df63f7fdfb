// Placeholders: where the main window creates, wires and ends its
// remote-control workers (command tables, serial line, RIP TCP and UDP
// servers, WebSocket client and server with their report timers), and the
// received-file operation the event dispatch calls. Nothing is created here
// until the window's side of remote control (its commands) is built; this
// file then goes.
#include "TrelvoPrinterClassic.h"

void TrelvoPrinterClassic::initCommandHandlers() {}
void TrelvoPrinterClassic::initSerialWorker() {}
void TrelvoPrinterClassic::initRemoteServers() {}
void TrelvoPrinterClassic::stopSerialWorker() {}
void TrelvoPrinterClassic::onNetworkFileReceived(const QString &path) { Q_UNUSED(path) }
void TrelvoPrinterClassic::onSerialPortImageDownloaderSaved(const QString &path) { Q_UNUSED(path) }
void TrelvoPrinterClassic::onSerialPortImageDownloaderErrorMessage(const QString &message) { Q_UNUSED(message) }
