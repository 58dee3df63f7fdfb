#pragma once
#include <cstddef>
#include <cstdint>

#include "TlSystemTime.h"

// Numbers, bits and small records exchanged with the device library.

// Device handle: 64-bit, signed; 0 = no device.
typedef long long TLHANDLE;

// Result codes of the library. 0 is success; the failures are only those the
// program shows to the operator.
enum TlResult
{
    TL_OK = 0,
    TL_ERR_NOT_SUPPORTED = 1,  // "This feature is not supported" (also: no such device/handle)
    TL_ERR_CONNECTION = 11,    // "Device connection failed"
    TL_ERR_PARAMETER = 14,     // "Parameter error" (a protected wave set for tlLoadWaveFromFile)
    TL_ERR_OUT_OF_BOUNDS = 15, // "Parameter out of bounds"
    TL_ERR_BUSY = 16,          // "Working, please try again later."
    TL_ERR_NO_MEMORY = 17      // "Insufficient memory resources, please add physical memory."
};

// Action numbers for tlGetActionStop.
enum TlAction
{
    TL_ACTION_X_MOVE = 0,        // X motion and X reset
    TL_ACTION_Y_RESET = 1,
    TL_ACTION_Z_RESET = 2,
    TL_ACTION_X_LEFT = 3,
    TL_ACTION_X_RIGHT = 4,
    TL_ACTION_Y_TO_HEAD = 5,
    TL_ACTION_Y_BACK = 6,
    TL_ACTION_Z_UP = 7,
    TL_ACTION_Z_DOWN = 8,
    TL_ACTION_X_GEAR_RATE = 9,   // finished is exactly 1
    TL_ACTION_SPI_FLASH = 17,
    TL_ACTION_ALTIMETRY = 18,
    TL_ACTION_PRINT_STOP = 19,
    TL_ACTION_CLEAN = 20,
    TL_ACTION_MZ_UP = 22,        // U ("UFront")
    TL_ACTION_MZ_DOWN = 23       // U ("UBack")
};

// Ids for tlGetActionStatus.
enum TlActionStatusId
{
    TL_STATUS_ID_GEAR_RATE = 9,       // measured X gear rate
    TL_STATUS_ID_PRINT_END = 19,      // how the last print ended (TlPrintEnd)
    TL_STATUS_ID_CLEAN_STEP = 20,     // 0 pumping ink .. 4 X reset
    TL_STATUS_ID_FLASH_PROGRESS = 21  // percent of the last flash transfer
};

// How the board's last print ended (status id 19): kept from its end until
// the next task is sent, whatever the status word says meanwhile.
enum TlPrintEnd
{
    TL_PRINT_END_NONE = 0,      // a print runs, or none has ended since the board started
    TL_PRINT_END_COMPLETE = 1,  // it printed its last row
    TL_PRINT_END_STOPPED = 2    // a stop ended it before its last row
};

// Bits of the function-status word (tlGetFunctionStatus). 0 = idle.
enum TlFunctionStatus : uint32_t
{
    TL_FS_INIT_MASK = 0x3,          // the board is still initialising
    TL_FS_DAMPNESS = 0x4,
    TL_FS_CLEANING = 0x8,
    TL_FS_FLASHING = 0x10,          // flash spraying
    TL_FS_X_RIGHT = 0x20,           // carriage toward the origin
    TL_FS_X_LEFT = 0x40,            // carriage toward the end
    TL_FS_Y_FEED = 0x80,
    TL_FS_Y_BACK = 0x100,
    TL_FS_Z_UP = 0x200,
    TL_FS_Z_DOWN = 0x400,
    TL_FS_X_RESET = 0x800,
    TL_FS_Y_RESET = 0x1000,
    TL_FS_Z_RESET = 0x2000,
    TL_FS_ALTIMETRY = 0x4000,
    TL_FS_ADD_INK = 0x40000,
    TL_FS_PRINTING = 0x80000,       // also kept while paused
    TL_FS_PRINT_WINDUP = 0x100000,  // winding up after the end or a stop
    TL_FS_PAUSED = 0x200000,        // set together with TL_FS_PRINTING
    TL_FS_CUTTING = 0x1000000,
    TL_FS_LOCATING = 0x2000000,
    TL_FS_PRINT_FAMILY = 0x380000
};

// Motor numbers (tlMotorMove, tlMotorStop, tlGetMotorState).
enum TlMotor
{
    TL_MOTOR_X = 0,  // carriage
    TL_MOTOR_Y = 1,  // feed
    TL_MOTOR_IC = 2, // capping station lift
    TL_MOTOR_SI = 3, // wiper
    TL_MOTOR_Z = 4,  // height
    TL_MOTOR_Y2 = 6  // second feed motor; the remote "U" axis (MZ) is the same motor
};
enum { TL_MOTOR_COUNT = 7 };

// Move directions of tlMotorMove / tlMotorXMoveTest.
enum TlDirection { TL_DIR_TO_END = 0, TL_DIR_TO_ORIGIN = 1 };
// Pulse counts meaning "no distance limit".
enum : int32_t { TL_PULSES_UNLIMITED = 0x7FFFFFFF };

// Modes of tlXMotorMove, tlYMotorMove, tlZMotorMove, tlUMotorMove.
enum TlAxisMoveMode
{
    TL_AXIS_MOVE_RELATIVE = 0,   // value = distance in mm, signed
    TL_AXIS_MOVE_ABSOLUTE = 1,   // value = position in mm
    TL_AXIS_MOVE_TO_ORIGIN = 2,  // value ignored
    TL_AXIS_MOVE_TO_END = 3      // value ignored
};

// Link kinds of tlGetCommPort.
enum TlCommPort { TL_PORT_GIGE = 0, TL_PORT_USB2 = 1, TL_PORT_USB3 = 2 };

// Flash regions and the areas of region 0 (tlSpiFlash).
enum TlFlashRegion { TL_FLASH_REGION_PARAM = 0, TL_FLASH_REGION_MAIN_LOGIC = 1, TL_FLASH_REGION_HEAD_LOGIC = 2 };
enum TlFlashDirection { TL_FLASH_WRITE = 0, TL_FLASH_READ = 1 };
enum : uint32_t
{
    TL_FLASH_PARAM_ADDR = 0x0000,      TL_FLASH_PARAM_SIZE = 4096,      // board parameter block
    TL_FLASH_PARAM_BACKUP_ADDR = 0x4000,                                 // its backup, same size
    TL_FLASH_WAVE_ADDR = 0x6000,       TL_FLASH_WAVE_SIZE = 16384,      // waveform image
    TL_FLASH_WAVE_PARAM_SIZE = 1024,                                     // wave parameters at 0
    TL_FLASH_FILES_ADDR = 0xA000,      TL_FLASH_FILES_SIZE = 16384,     // cleaning and wave files
    TL_FLASH_SUBCFG_ADDR = 0xE000,     TL_FLASH_SUBCFG_SIZE = 40960,    // sub-configuration image
    TL_FLASH_SERVICE_ADDR = 0x20000,   TL_FLASH_SERVICE_SIZE = 65536,   // service-code area
    TL_FLASH_REGION0_SIZE = 0x30000,                                     // whole region 0
    TL_FLASH_LOGIC_MAX_SIZE = 16u * 1024u * 1024u                        // regions 1 and 2
};

// Board registers with a meaning the program relies on.
enum : uint32_t
{
    TL_REG_ADD_INK = 0x10,
    TL_REG_5V_OUT = 0x101,
    TL_REG_SCAN_START = 0x103,
    TL_REG_UART_DIVISOR = 0x113,        // 50 MHz / baud: 5208 = 9600, 434 = 115200
    TL_REG_UV_LEFT_A = 0x120, TL_REG_UV_LEFT_B = 0x122,
    TL_REG_UV_RIGHT_A = 0x124, TL_REG_UV_RIGHT_B = 0x126,
    TL_REG_FLASH_CTRL = 0x1006,         // bit 0 set while flash spraying runs
    TL_REG_FLASH_ON_TIME = 0x100E,
    TL_REG_FLASH_OFF_TIME = 0x1010,
    TL_REG_FLASH_SPRAY_VALUE = 0x1015,
    TL_REG_HEATING = 0x118A,
    TL_REG_INK_LEVEL = 0x1190,          // bit i = channel i lacks ink; 0 = none lacking
    TL_REG_HEAD_LEVELS = 0x1192
};

// Sizes of the fixed output buffers.
enum
{
    TL_IO_STATE_BYTES = 32,     // tlMBGetIOState / tlHBGetIOState write exactly this many
    TL_MOTOR_STATE_BYTES = 7,
    TL_DEVICE_ADDRESS_SIZE = 20,
    TL_ERROR_TEXT_SIZE = 256,
    TL_ERROR_BUTTON_SIZE = 32,
    TL_TRY_TEXT_SIZE = 260,
    TL_UART_RX_MAX = 256,
    TL_MB_INPUT_COUNT = 13      // XO, XE, YO, YE, ZO, ZE, M, P, IC, SI, Ip, -, detect
};

// Answers of the queues.
enum { TL_ERROR_ANSWER_CANCEL = 1, TL_ERROR_ANSWER_CONTINUE = 2 };
enum { TL_TRY_ANSWER_YES = 1, TL_TRY_ANSWER_NO = 2 };
// Message kinds of tlGetTryInfo.
enum { TL_TRY_KIND_INFO = 0, TL_TRY_KIND_WARNING = 1, TL_TRY_KIND_ERROR = 2, TL_TRY_KIND_QUESTION = 3 };

#pragma pack(push, 1)
// Motor state, 7 bytes, filled by tlGetMotorState. Callers zero it first.
typedef struct _TL_MOTOR_STATE
{
    uint8_t bMoving;     // non-zero while the motor moves
    uint8_t bArrived;    // non-zero once the last move has ended
    uint8_t bPulseEnd;   // the last move ended after all its pulses
    uint8_t bLimitStop;  // the last move ended at a limit switch
    uint8_t reserved[3];
} TL_MOTOR_STATE;
#pragma pack(pop)
static_assert(sizeof(TL_MOTOR_STATE) == TL_MOTOR_STATE_BYTES, "TL_MOTOR_STATE is 7 bytes");

#pragma pack(push, 4)
// Main-board information as tlGetMbInfor reports it.
typedef struct _TL_MB_INFOR
{
    uint32_t nBoardType;
    uint8_t logicVersion[4]; // shown in memory order as signed bytes "%d.%d.%d.%d"
    uint32_t nBoardId;
} TL_MB_INFOR;

// Head-board information as tlGetHbInfor reports it.
typedef struct _TL_HB_INFOR
{
    uint32_t nHeadType;
    uint8_t logicVersion[4];
    uint32_t nHeadId;
    uint32_t nHeadBoard;
} TL_HB_INFOR;

// One entry of the device error queue (tlGetErrorInfo). Texts are UTF-8.
typedef struct _TL_ERROR_INFO
{
    int32_t nIndex;                       // key of the answer
    char szMsg[TL_ERROR_TEXT_SIZE];
    char szBtn1[TL_ERROR_BUTTON_SIZE];    // empty: the box has no Cancel button
    char szBtn2[TL_ERROR_BUTTON_SIZE];
    int32_t nKind;
    int32_t nCode;
    int32_t nFlag;
} TL_ERROR_INFO;

// One entry of the message queue (tlGetTryInfo). Texts are UTF-8.
typedef struct _TL_TRY_INFO
{
    int32_t nIndex;
    char szEvent[TL_TRY_TEXT_SIZE];       // empty events are dropped by the program
    char szMsg[TL_TRY_TEXT_SIZE];
    int32_t nKind;                        // TL_TRY_KIND_INFO .. TL_TRY_KIND_QUESTION
    int32_t nAnswerNeeded;                // 1: a Yes/No answer is expected
    SYSTEMTIME stTime;                    // local time of the message
} TL_TRY_INFO;
#pragma pack(pop)

static_assert(sizeof(TL_MB_INFOR) == 12, "TL_MB_INFOR");
static_assert(sizeof(TL_HB_INFOR) == 16, "TL_HB_INFOR");
static_assert(sizeof(TL_ERROR_INFO) == 4 + 256 + 32 + 32 + 12, "TL_ERROR_INFO");
static_assert(offsetof(TL_TRY_INFO, stTime) == 4 + 260 + 260 + 8, "TL_TRY_INFO");

// The 4096-byte board parameter block of flash region 0 (live at 0x0000,
// backup at 0x4000). The library only moves its bytes; the program stamps the
// marker and the checksum. 16-bit little-endian words, word i at byte 2i.
typedef union _TL_BOARD_PARAM_BLOCK
{
    uint8_t bytes[TL_FLASH_PARAM_SIZE];
    uint16_t words[TL_FLASH_PARAM_SIZE / 2];
} TL_BOARD_PARAM_BLOCK;
static_assert(sizeof(TL_BOARD_PARAM_BLOCK) == 4096, "TL_BOARD_PARAM_BLOCK is 4096 bytes");

enum
{
    TL_PARAM_MARKER_OFFSET = 0,       // ".ini": 2E 69 6E 69
    TL_PARAM_CHECKSUM_OFFSET = 382,   // u16 byte sum of 0..511 without 382/383
    TL_PARAM_CHECKSUM_SPAN = 512,
    TL_PARAM_CLEARED_OFFSET = 128,    // bytes 128..135 zeroed after the checksum
    TL_PARAM_CLEARED_SIZE = 8
};
