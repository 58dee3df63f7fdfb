#pragma once
// The device-control library: every call the program makes to the printer
// board, with the records they exchange. Plain C exports.
//
// Conventions:
// - The handle comes from tlOpenAll, tlOpen or tlGetDevice and is passed first
//   to every call that concerns a device. Handle 0 or an unknown handle fails
//   (TL_ERR_NOT_SUPPORTED; tlIsValid reports false) and leaves outputs as set.
// - tlReadCfgPara / tlSaveCfgPara work with handle 0 at any time (before
//   tlInit too) on the library's current configuration, which every handle shares.
// - Results: 0 for success (tlOpen returns the handle, tlGetDeviceCount the
//   count). A failed call leaves its outputs untouched; a successful one writes
//   exactly the documented width.
// - Long actions return at once; their end is polled with tlGetActionStop
//   (finished != 0 once ended, and for an action that never ran).
// - Every call is thread-safe.

#include <cstdint>

#include "EncodeInof.h"
#include "TlBoardRecords.h"
#include "TlPrinterConfig.h"
#include "TlPrintTask.h"
#include "TlPrnImageInfo.h"
#include "TlSystemTime.h"

#if defined(_WIN32)
#define TL_API __declspec(dllimport)
#else
#define TL_API __attribute__((visibility("default")))
#endif

extern "C" {

// ---- library, devices and connection ----
TL_API int tlInit(void);
TL_API int tlOpenAll(TLHANDLE* handle, int param, int mode);
TL_API TLHANDLE tlOpen(int reserved0, const char* address, int reserved1);
TL_API int tlClose(TLHANDLE h);
TL_API int tlCloseAll(void);
TL_API int tlIsValid(TLHANDLE h, bool* valid);
TL_API int tlGetDeviceCount(void);
TL_API int tlGetDevice(int index, TLHANDLE* handle, char* address, int addressSize);
TL_API int tlGetCommPort(TLHANDLE h, unsigned char* kind);

// ---- configuration record ----
TL_API int tlReadCfgPara(TLHANDLE h, TL_PRINTER_CONFIG* cfg);
TL_API int tlSaveCfgPara(TLHANDLE h, const TL_PRINTER_CONFIG* cfg, int mode, bool flag);
TL_API int tlBackupCfgPara(TLHANDLE h, const char* paramFilePath /* NULL = current configuration */);
TL_API int tlRestoreCfgPara(TLHANDLE h, int reserved);

// ---- flash transfers and action polling ----
TL_API int tlSpiFlash(TLHANDLE h, int region, int direction, unsigned char* buffer,
                      unsigned int address, unsigned int length);
TL_API int tlStopSpiFlash(void);
TL_API int tlGetActionStop(TLHANDLE h, int action, int* finished);
TL_API int tlGetActionStatus(TLHANDLE h, int id, double* value);
TL_API int tlGetFunctionStatus(TLHANDLE h, unsigned int* status);

// ---- board state, identity, sensors and IO ----
TL_API int tlGetBoardRunState(TLHANDLE h, unsigned int* state);
TL_API int tlGetLEDErrorNo(TLHANDLE h, unsigned short* led);
TL_API int tlGetFlashId(TLHANDLE h, unsigned int* high, unsigned int* low);
TL_API int tlGetMbInfor(TLHANDLE h, unsigned int* boardType, unsigned int* logicVersion,
                        unsigned int* boardId);
TL_API int tlGetHbInfor(TLHANDLE h, unsigned int* headType, unsigned int* logicVersion,
                        unsigned int* headId, unsigned int* headBoard);
TL_API int tlGetHeadBoard42V(TLHANDLE h, bool* ok);
TL_API int tlGetTemperature(TLHANDLE h, unsigned short head, unsigned short* raw);
TL_API int tlMBGetIOState(TLHANDLE h, unsigned char* states /* TL_IO_STATE_BYTES */);
TL_API int tlHBGetIOState(TLHANDLE h, unsigned char* states /* TL_IO_STATE_BYTES */);
TL_API int tlGetMB24vOut(TLHANDLE h, unsigned int* bits);
TL_API int tlMB24vOut(TLHANDLE h, int output /* 1..16 */, int on);
TL_API int tlSetBoardTestEn(TLHANDLE h, bool on);
TL_API int tlGetBoardTestState(TLHANDLE h, double* speedMBps, int* packets, int* boardErrors,
                               int* ddrErrors, int* fibreErrors);

// ---- board registers ----
TL_API int tlReadUint16(TLHANDLE h, unsigned int address, unsigned short* value);
TL_API int tlWriteUint16(TLHANDLE h, unsigned int address, const unsigned short* value);
TL_API int tlReadUint(TLHANDLE h, unsigned int address, unsigned int* value);
TL_API int tlWriteUint(TLHANDLE h, unsigned int address, const unsigned int* value);

// ---- positions (mm) ----
TL_API int tlGetXPos(TLHANDLE h, int* unused, double* xMm);
TL_API int tlGetYPos(TLHANDLE h, double* yMm);
TL_API int tlGetZPos(TLHANDLE h, double* zMm);
TL_API int tlGetUPos(TLHANDLE h, double* uMm);

// ---- motors ----
TL_API int tlMotorMove(TLHANDLE h, int motor, int direction, double speed, double acc, int pulses);
TL_API int tlMotorXMoveTest(TLHANDLE h, int motor, int direction, double speed, double acc, int pulses);
TL_API int tlMotorStop(TLHANDLE h, int motor);
TL_API int tlGetMotorState(TLHANDLE h, int motor, unsigned char* state /* TL_MOTOR_STATE_BYTES */);
TL_API int tlXMotorMove(TLHANDLE h, int mode, double value);
TL_API int tlYMotorMove(TLHANDLE h, int mode, double value);
TL_API int tlZMotorMove(TLHANDLE h, int mode, double value);
TL_API int tlUMotorMove(TLHANDLE h, int mode, double value);
TL_API int tlXMotorMoveToLeft(TLHANDLE h, bool start);
TL_API int tlXMotorMoveToRight(TLHANDLE h, bool start);
TL_API int tlYMotorMoveToHead(TLHANDLE h, bool start);
TL_API int tlYMotorMoveToBack(TLHANDLE h, bool start);
TL_API int tlZMotorMoveToUp(TLHANDLE h, bool start);
TL_API int tlZMotorMoveToDown(TLHANDLE h, bool start);
TL_API int tlMZMotorMoveToUp(TLHANDLE h, bool start);
TL_API int tlMZMotorMoveToDown(TLHANDLE h, bool start);
TL_API int tlXMotorReset(TLHANDLE h, bool start);
TL_API int tlYMotorReset(TLHANDLE h, bool start);
TL_API int tlZMotorReset(TLHANDLE h, bool start);
TL_API int tlXMotorGearRate(TLHANDLE h, double distance);
TL_API int tlSetXMotoCodeGear(TLHANDLE h, double rate);

// ---- maintenance ----
TL_API int tlCleanStart(TLHANDLE h, int heads /* 0..n-1 one head, n = all */);
TL_API int tlCleanStop(TLHANDLE h);
TL_API int tlFlash(TLHANDLE h, bool on, unsigned int freq);
TL_API int tlGetFlashEnable(TLHANDLE h, bool* on);
TL_API int tlAddInkStart(TLHANDLE h, int channel);
TL_API int tlAddInkStop(TLHANDLE h);
TL_API int tlZAltimetry(TLHANDLE h, bool start);
TL_API int tlCut(TLHANDLE h);
TL_API int TlXYMarginLocate(TLHANDLE h);

// ---- printing ----
TL_API int tlPrintSendTask(TLHANDLE h, const TL_PRINT_TASK* task, const TL_PRINT_TASK* second);
TL_API int tlPrintPause(TLHANDLE h);
TL_API int tlPrintContinue(TLHANDLE h);
TL_API int tlPrintStop(TLHANDLE h);
TL_API int tlGetPrintImageStatus(TLHANDLE h, int* unused, double* progress, int* pagesDone,
                                 float* yPagesDone, double* areaPerHour, double* lengthMm);
TL_API int tlSetPrnImageData(TLHANDLE h, const unsigned char* row, int rowIndex, int rowLength);

// ---- waveforms ----
TL_API int tlLoadWaveFromFile(TLHANDLE h, unsigned char* image, int size);
TL_API int tlLoadWaveParamToBuff(unsigned char* buffer, int size);
TL_API int tlSetWave(TLHANDLE h, float voltage);

// ---- error and message queues (no handle) ----
TL_API int tlGetErrorInfo(int* index, char* msg, int msgSize, char* btn1, int btn1Size,
                          char* btn2, int btn2Size, int* kind, int* code, int* flag);
TL_API int tlSetErrorInfoVaule(int index, int answer);
TL_API int tlGetTryInfo(int* index, char* event, int eventSize, char* msg, int msgSize,
                        int* kind, int* answerNeeded, SYSTEMTIME* time);
TL_API int tlSetTryInfoVaule(int index, int answer);

// ---- board serial line (no handle) ----
TL_API int tlBoardUartTxData(const unsigned char* data, int length);
TL_API int tlBoardUartRxData(unsigned char* buffer, int length);

} // extern "C"
