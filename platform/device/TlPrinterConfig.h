/*
 * Describes all settings of one machine as plain data without methods: small structs nest by value
 * into eleven groups, and the groups nest into TL_PRINTER_CONFIG. No member is a pointer, so the
 * whole record can be copied as one block of bytes. Numbers behind the members count from the
 * start of the whole record, except those with a plus sign, which count from the start of their
 * own struct. Compile-time checks at the end compare sizes and offsets with fixed numbers, so a
 * new field has to take over reserved bytes instead of pushing its neighbours along.
 */
#pragma once
#include <cstddef>
#include <cstdint>

// The printer configuration record TL_PRINTER_CONFIG (16048 bytes): the device
// library's configuration of the whole machine, also the in-memory form of a
// parameter file. Its layout is a wire format: every offset below is checked.
// Every gap is an explicit reserved field, so the layout does not depend on the
// compiler's alignment rules (the 32-bit builds see the same bytes).
// Member names of sub-records are "st" + the group name without "TL_" in camel
// case (TL_COMMON_CONFIG -> stCommonConfig, TL_MARGIN_CONFIG -> stMarginConfig).

#pragma pack(push, 8)

// ---- 1. user interface, 0..783 ------------------------------------------------
typedef struct _TL_UI_CONFIG
{
    // With its terminating zero this slot holds at most 49 characters, and the 10-byte slot after
    // it at most 9. Nothing here shortens or terminates text, so the code that fills the slots has
    // to. Together they take 60 bytes, which puts the next 4-byte field on its boundary without a
    // gap.
    char szName[50];                 // 0: parameter file name
    char szLanguageID[10];           // 50
    uint32_t nXMarginShowMode;       // 60
    uint32_t nYMarginShowMode;       // 64
    uint32_t nZMarginShowMode;       // 68
    uint32_t nWhiteInkShowMode;      // 72
    uint32_t nInkCheckShowMode;      // 76
    uint32_t nArrayPrintShowMode;    // 80
    uint32_t nZMotorMode;            // 84
    uint32_t nMeasureHeight;         // 88
    uint32_t nStoreBoardShow;        // 92
    uint32_t nJetFlashEn;            // 96
    uint32_t nAutoRedHeightShowMode; // 100
    uint32_t nQrCodeShowMode;        // 104
    uint32_t nCyclePrintShowMode;    // 108
    uint32_t nMtRipShowMode;         // 112
    uint32_t nMtRipPrintMode;        // 116
    uint32_t nThumbShowMode;         // 120
    uint32_t nHotKeyMode;            // 124
    uint32_t nColorShowPrn[16];      // 128
    uint32_t nInkCheckColor[8];      // 192
    // Stored row by row: row r, column c lies at 224 + (4r + c) * 8, so the price (column 3) of
    // row 2 is at 224 + 11 * 8 = 312. The 15 rows take 480 bytes and end at 704.
    double dbInkCount[15][4];        // 224: small, medium, large drop volume, price
    uint32_t nInkCountColor[15];     // 704
    uint32_t nHeadParamShowMode;     // 764
    uint32_t nCutShowMode;           // 768
    uint32_t nMarginLocateShowMode;  // 772
    uint32_t nPrnDivideShowMode;     // 776
    // The number in a reserved name counts from the start of the struct that holds it, not of the
    // whole record. Here the two are the same. The doubles above give this struct 8-byte
    // alignment, so its size must be a multiple of 8: 780 + 4 = 784.
    uint8_t reserved780[4];          // 780
} TL_UI_CONFIG;

// ---- 2. board base, 784..2583 -------------------------------------------------
typedef struct _TL_BOARD_BASE_CFG
{
    // The tables below have 32 places whatever this count says, so a loop bounded by it must also
    // stop at 32. Entry 32 of nBoardItem would already be nBoardHeadItem[0][0], as 792 + 32 * 4 =
    // 920.
    uint32_t nBoardCnt;             // 784
    uint32_t nMainBoardItem;        // 788
    int32_t nBoardItem[32];         // 792
    // The first index selects a block of eight values, 32 bytes long. For example, [2][3] lies at
    // 920 + (2 * 8 + 3) * 4 = 996.
    int32_t nBoardHeadItem[32][8];  // 920
    // Each entry is text in a fixed 20-byte slot. The longest dotted IPv4 address has 15
    // characters and needs 16 bytes with its terminating zero, so it fits. Entry 3 starts at 1944
    // + 3 * 20 = 2004.
    char BoardIp[32][20];           // 1944: "0.0.0.0" = USB, else IPv4 (BoardIp_0 is the instance key)
} TL_BOARD_BASE_CFG;

// ---- 3. common, 2584..6263 ----------------------------------------------------
typedef struct _TL_MARGIN_CONFIG
{
    // This struct starts at 3400 in the whole record. To turn a plus offset into an absolute one,
    // add that base: fY1Margin is at 3400 + 56 = 3456.
    uint32_t nPrintStation;      // +0
    uint32_t nXMarginMode;       // +4
    double fX1Margin;            // +8
    double fX2Margin;            // +16
    double fXSpaceMargin;        // +24
    double fXMarginOffset;       // +32
    double fX2MarginOffset;      // +40
    uint32_t nYMarginMode;       // +48
    // The doubles need a multiple of 8, so the gap from 52 to 56 would exist anyway. As a named
    // member it is zeroed by initialisation and copied by assignment, whereas the content of
    // compiler padding is unspecified.
    uint8_t reserved52[4];       // +52
    double fY1Margin;            // +56
    double fY2Margin;            // +64
    // This and the next field are one-byte flags in spite of their n prefix. Reading four bytes
    // here as an integer would mix them: with both set, the two low bytes alone give 0x0101, or
    // 257, on a little-endian machine.
    bool nYMarginEn;             // +72
    bool nAStationEn;            // +73
    uint8_t reserved74[6];       // +74
    double fYSpaceMargin;        // +80
    double fYMarginOffset;       // +88
    double fYBackMarginOffset;   // +96
    double fZMargin;             // +104
    double fZMarginOffset;       // +112
} TL_MARGIN_CONFIG;

// One-byte flags alternate with wider values, and every 4-byte value must start on a multiple of
// 4. That is why three reserved bytes follow a single flag, but only two follow the pair at +24
// and +25. The last field then ends at 28 + 4 = 32, a multiple of 8 as the double requires.
typedef struct _TL_ECLOSION_CONFIG
{
    bool bPasssEclosionEn;              // +0
    uint8_t reserved1[3];
    uint32_t nEclosionMode;             // +4
    double fEclosionPercent;            // +8
    bool bBetweenHeadEclosion;          // +16
    uint8_t reserved17[3];
    uint32_t nBetweenHeadEclosionRange; // +20
    bool bFirstPassEclosionIndent;      // +24
    bool bEclosionBold;                 // +25
    uint8_t reserved26[2];
    uint32_t nVerageEclosionWidth;      // +28
} TL_ECLOSION_CONFIG;

typedef struct _TL_COLOR_BAR_CONFIG
{
    uint32_t nColorBarMode;     // +0
    uint32_t nColorBarDeep;     // +4
    uint32_t nColorBarLengthEn; // +8
    // Three 4-byte values end at 12 and the double needs 16. With the struct at 3552,
    // fColorBarWidth therefore lands at 3568.
    uint8_t reserved12[4];
    double fColorBarWidth;      // +16
    double fColorBarSpace;      // +24
} TL_COLOR_BAR_CONFIG;

// Fourteen 4-byte values take 56 bytes and the two per-head tables 1024 bytes each, which gives
// 2104. Nothing in it needs more than 4-byte alignment, so it has no reserved fields.
typedef struct _TL_SPECAIL_PRINT_CONFIG
{
    int32_t nSpecialPrintMode;        // 3584
    int32_t nColorOrderMultPrint;     // 3588
    int32_t nPrintColorOrder;         // 3592
    int32_t nSectionWidth;            // 3596
    int32_t nSectionCnt;              // 3600
    int32_t nMultyWhiteInk;           // 3604
    int32_t nMultyOil;                // 3608
    int32_t nMultySpot;               // 3612
    int32_t nIsAccPrintEn;            // 3616
    int32_t nInkAdd;                  // 3620
    int32_t nInkIndent;               // 3624
    int32_t n7610Mode;                // 3628
    int32_t nTwoCar;                  // 3632
    // The one float among the signed integers of this struct. Code that walks the block as int32
    // values would see 1.0 as 1065353216, its bit pattern.
    float fTwoCarRasterGear;          // 3636
    // The start and end tables have the same shape, so the same index pair finds both ends of a
    // range, 1024 bytes apart. For [1][2] the start is at 3640 + 10 * 4 = 3680 and the end at
    // 4704.
    int32_t nStartPosPerHead[32][8];  // 3640
    int32_t nEndPosPerHead[32][8];    // 4664
} TL_SPECAIL_PRINT_CONFIG;

typedef struct _TL_FLASH_CONFIG
{
    bool bFlashEn;          // 5688
    uint8_t reserved1[3];
    uint32_t nStandbyFreq;  // 5692
} TL_FLASH_CONFIG;

typedef struct _TL_CUT_INK_CONFIG
{
    // The index chooses the ink group: 0 colour, 1 white, 2 varnish, 3 glue. The varnish entry is
    // thus at 5696 + 2 * 4 = 5704. These are 4-byte integers, unlike the one-byte bEn that
    // follows.
    int32_t nChlIsOpen[4];       // 5696: colour, white, varnish, glue
    bool bEn;                    // 5712
    uint8_t reserved17[7];       // 5713
    // Sixteen entries against the four of nChlIsOpen, so an index that is valid here can be out of
    // range there. The table takes 128 bytes, from 5720 up to 5848.
    double fCutInkPercent[16];   // 5720
    int32_t nAutoCutMode;        // 5848
    uint8_t reserved156[4];      // 5852
} TL_CUT_INK_CONFIG;

typedef struct _TL_CORRECT_PRINT_CONFIG
{
    uint32_t nMaterialSel;               // 5856
    int32_t nStepPassMicorCorrect;       // 5860
    int32_t nDbDirMicorCorrect;          // 5864
    int32_t nDbDirMicorAdj;              // 5868
    double fMaterialGear[3];             // 5872
    int32_t nDuplesMicorAdjustReal;      // 5896
    int32_t nDuplesHorMicorAdjustReal;   // 5900
    // Three rows of twelve, 96 bytes a row, so [1][2] is at 5904 + 14 * 8 = 6016. Exchanging the
    // two dimensions would keep the size at 288 bytes and still compile, yet move [1][2] to 5904 +
    // 5 * 8 = 5944.
    double fStepPassCorrect[3][12];      // 5904
    double fDbDirCorrect[3][3];          // 6192
} TL_CORRECT_PRINT_CONFIG;

typedef struct _TL_COMMON_CONFIG
{
    // Not to be confused with TL_3D_PRINT.nPrintMode, a separate signed field at 15216. The value
    // 3 documented here says nothing about that one.
    uint32_t nPrintMode;              // 2584: 3 = OnePass
    // Each of the three path slots holds at most 259 characters and a terminating zero. They
    // follow one another without a gap, so text written past the end of one runs into the next,
    // and past the third into nXPrintSpeedMode.
    char sImagePreviewPath[260];      // 2588
    char sWaveCfgPathName[260];       // 2848: "wave\<set>"
    char sCleanCfgPathName[260];      // 3108
    uint32_t nXPrintSpeedMode;        // 3368
    uint32_t nYPrintSpeedMode;        // 3372
    uint32_t nXPrintDirMode;          // 3376
    uint32_t nArrayPrintMode;         // 3380
    uint32_t nSpacePrintMode;         // 3384
    uint32_t nReadFileMode;           // 3388
    uint32_t nOnePassMode;            // 3392
    // Fills 3396 to 3399, since the margin struct contains doubles and has to start on a multiple
    // of 8, here 3400 = 425 * 8.
    uint8_t reserved812[4];           // 3396
    TL_MARGIN_CONFIG stMarginConfig;                // 3400
    TL_ECLOSION_CONFIG stEclosionConfig;            // 3520
    TL_COLOR_BAR_CONFIG stColorBarConfig;           // 3552
    TL_SPECAIL_PRINT_CONFIG stSpecailPrintConfig;   // 3584
    TL_FLASH_CONFIG stFlashConfig;                  // 5688
    TL_CUT_INK_CONFIG stCutInkConfig;               // 5696
    TL_CORRECT_PRINT_CONFIG stCorrectPrintConfig;   // 5856
} TL_COMMON_CONFIG;

// ---- 4. heads, 6264..13575 ----------------------------------------------------
typedef struct _TL_HEAD_CONFIG
{
    // Only two bytes wide here, while TL_TEST_CFG_PRN_PARA.nHeadType is a 4-byte integer.
    // Assigning one to the other converts the value, but copying raw bytes between them has to
    // respect the different widths.
    uint16_t nHeadType;                 // 6264: head model code
    uint8_t reserved2[2];               // 6266
    int32_t nWaveSel[2];                // 6268
    // An array with a single element, so 0 is its one valid index. A second float would end at
    // 6284 and push fPrintDPI from 6280 to 6288, together with everything behind it.
    float fWaveVoltage[1];              // 6276: fWaveVoltage_0
    double fPrintDPI;                   // 6280
    double fHeadLineDPI;                // 6288
    int32_t nBitPerNozzle;              // 6296
    int32_t nHeadsVerGroup;             // 6300
    int32_t nNozzolePerLine;            // 6304
    int32_t nPixsHeightPerHead;         // 6308
    int32_t nLinePerHead;               // 6312
    int32_t nDevideLinePerHead;         // 6316
    int32_t nHeadsPerDriveBoard;        // 6320
    int32_t nBoardsPerSend;             // 6324
    double fDistancePerLine[8];         // 6328
    // The per-head tables below are 32 entries long however many heads are set, so code that loops
    // up to this count must not pass 32. Entry 32 of nHeadAVolt would already be nHeadBVolt[0], at
    // 6404 + 128 = 6532.
    int32_t nHeadCount;                 // 6392
    int32_t nColorCount;                // 6396
    int32_t nHeadLinkMode;              // 6400
    int32_t nHeadAVolt[32];             // 6404 "voltA:"
    int32_t nHeadBVolt[32];             // 6532 "voltB:"
    // Only the low 16 bits are the set code, so mask with 0xFFFF before using it as a number:
    // 0x00030123 yields 0x0123. To change the code and keep the upper half, replace just the low
    // bits.
    int32_t nHeadTemperature[32];       // 6660 "temp:" set code, low 16 bits
    int32_t nHeadInstallDir[32];        // 6788 "hid:"
    // Eight values per row of 32 bytes: [2][5] is at 6916 + 21 * 4 = 7000. The other [32][8]
    // tables in this struct use the same step, so an index pair carries over from one to another.
    int32_t nColorPerHeadLine[32][8];   // 6916 "cphl_%d:"
    int32_t nHeadsItem[32];             // 7940 "hi:"
    int32_t nHeadLinesVerGroup[32][8];  // 8068 "hlvg_%d:"
    int32_t nHeadsItemOpen[32];         // 9092 "hio:"
    int32_t nBoardWaveSel[32];          // 9220 "jws:"
    // First of nine tables of 128 bytes that follow each other without a gap: XL, XR and Y
    // positions, each in three variants. The same index serves all nine, and 9348 + 9 * 128 =
    // 10500 is where the per-line offsets begin.
    int32_t nHeadsXLPos[32];            // 9348
    int32_t nHeadsXLPos1[32];           // 9476
    int32_t nHeadsXLPos2[32];           // 9604
    int32_t nHeadsXRPos[32];            // 9732
    int32_t nHeadsXRPos1[32];           // 9860
    int32_t nHeadsXRPos2[32];           // 9988
    int32_t nHeadsYPos[32];             // 10116
    int32_t nHeadsYPos1[32];            // 10244
    int32_t nHeadsYPos2[32];            // 10372
    int32_t nHeadLinesXLOffset[32][8];  // 10500
    int32_t nHeadLinesXROffset[32][8];  // 11524
    // Holds floats despite the n prefix, unlike the two integer X tables before it. Fractions are
    // therefore kept here, and code that reads this range by offset must treat it as float.
    float nHeadLinesYOffset[32][8];     // 12548
    uint8_t reserved7308[4];            // 13572
} TL_HEAD_CONFIG;

// ---- 5. board, 13576..13759 ---------------------------------------------------
typedef struct _TL_MAIN_BOARD_INFO
{
    uint32_t nId;          // 13612
    // Major is nVer >> 16 and minor is nVer & 0xFFFF, so 0x00020005 stands for major 2, minor 5.
    // Comparing two values as plain integers orders them by major first and then by minor.
    uint32_t nVer;         // 13616: high 16 bits major, low 16 bits minor
    uint32_t nType;        // 13620
    uint8_t reserved12[4]; // 13624
} TL_MAIN_BOARD_INFO;

// Has no 8-byte member, so it may start at 13628, which is not a multiple of 8. Adding a double
// would raise its alignment to 8 and move it to 13632, taking the sub-records after it along.
typedef struct _TL_HEAD_BOARD_INFO
{
    uint32_t nId;              // 13628
    uint32_t nVer;             // 13632
    // Room for 31 characters and a terminating zero. Text that fills all 32 bytes has no
    // terminator, and a string function would read on into reserved40.
    char szNozzleModle[32];    // 13636
    uint8_t reserved40[4];     // 13668
} TL_HEAD_BOARD_INFO;

// Units change in the middle: the X, Y and Z limits are in millimetres, the last two in motor
// pulses. Values from the two halves cannot be compared or added without a conversion.
typedef struct _TL_STROKE_INFO
{
    uint32_t nMaxTripX;          // 13672: mm
    bool bMaxTripYIsEnded;       // 13676
    uint8_t reserved5[3];
    uint32_t nMaxTripY;          // 13680: mm
    uint32_t nMaxTripZ;          // 13684: mm
    uint32_t nMaxTripInkstack;   // 13688: pulses
    uint32_t nMaxTripScrapink;   // 13692: pulses
} TL_STROKE_INFO;

typedef struct _TL_MOTOR_CFG_INFO
{
    uint32_t nXMotorMode;        // 13696
    uint32_t nYMotorMode;        // 13700
    // TL_UI_CONFIG has a field of the same name at offset 84. The two are separate storage, so
    // setting one leaves the other unchanged.
    uint32_t nZMotorMode;        // 13704
    uint32_t nICMotorMode;       // 13708
    uint32_t nSIMotorMode;       // 13712
    uint32_t nIcMotoCheckHeight; // 13716
    uint32_t nZMotoCheckHeight;  // 13720
    uint8_t reserved28[4];       // 13724
} TL_MOTOR_CFG_INFO;

// The X half and the Y half are 16 bytes each, with the precision 8 bytes into its half. A Y field
// therefore lies 16 bytes after its X counterpart, as 13736 and 13752 show, and reserved20 takes
// the place that nXPrintContinue has in the X half.
typedef struct _TL_RASTER_CFG_INFO
{
    uint32_t nXRasterPos;        // 13728: 0 pulses, 1 encoder
    uint32_t nXPrintContinue;    // 13732
    double fXRasterPrecision;    // 13736
    uint32_t nYRasterPos;        // 13744
    uint8_t reserved20[4];       // 13748
    double fYRasterPrecision;    // 13752
} TL_RASTER_CFG_INFO;

// Starts with 36 bytes of its own fields, followed by five sub-records of 16, 44, 24, 32 and 32
// bytes, 184 in all. The sub-records lie end to end, so growing one shifts those after it.
typedef struct _TL_BOARD_CONFIG
{
    bool bHeadCarOrigin;               // 13576
    uint8_t reserved1[3];              // 13577
    uint32_t nBoardMemory;             // 13580
    uint32_t nSoftMemory;              // 13584
    uint32_t nBoardTxImageMode;        // 13588
    uint32_t nBoardSupportHeadType;    // 13592
    uint32_t nBoardSupportHeadCnt;     // 13596
    uint32_t nBoardFibreCnt;           // 13600
    uint32_t nHeadDataSpecialDeal;     // 13604
    uint32_t nBoardOption;             // 13608
    TL_MAIN_BOARD_INFO stMainBoardInfo;   // 13612
    TL_HEAD_BOARD_INFO stHeadBoardInfo;   // 13628
    TL_STROKE_INFO stStrokeInfo;          // 13672
    TL_MOTOR_CFG_INFO stMotorCfgInfo;     // 13696
    TL_RASTER_CFG_INFO stRasterCfgInfo;   // 13728
} TL_BOARD_CONFIG;

// ---- 6. motor speeds, 13760..13983 --------------------------------------------
typedef struct _TL_X_MOTOR_SPEED_CONFIG
{
    double fGear;           // 13760
    double fCodeGear;       // 13768
    double fAccDistance;    // 13776
    // Index 0 is low, 1 medium and 2 high, which puts the high speed at 13784 + 16 = 13800. An
    // index of 3 would fall on fMoveSpeed, so a mode number must be checked before it is used as
    // the index.
    double fPrintSpeed[3];  // 13784: low, medium, high
    double fMoveSpeed;      // 13808
    double fResetSpeed;     // 13816
    double fReturnSpeed;    // 13824
    double fTestPrnSpeed;   // 13832
    // A 4-byte float that shares one 8-byte step with nAccMode. Widening it to double would push
    // nAccMode and fAccGear out of their places.
    float fWaveMaxSpeed;    // 13840
    uint32_t nAccMode;      // 13844
    double fAccGear;        // 13848
} TL_X_MOTOR_SPEED_CONFIG;

// Similar to the X struct but not interchangeable with it: fAccDistance is 16 bytes from the start
// there and 24 bytes here. Code for both axes has to use the member names instead of casting one
// struct to the other.
typedef struct _TL_Y_MOTOR_SPEED_CONFIG
{
    double fGear;           // 13856
    double fRasterGear;     // 13864
    double f2Gear;          // 13872: Y2
    double fAccDistance;    // 13880
    double fPrintSpeed[3];  // 13888
    double fMoveSpeed;      // 13912
} TL_Y_MOTOR_SPEED_CONFIG;

typedef struct _TL_Z_MOTOR_SPEED_CONFIG
{
    double fGear;           // 13920
    double fAccDistance;    // 13928
    double fSpeed;          // 13936
} TL_Z_MOTOR_SPEED_CONFIG;

// Same three doubles in the same order as the Z struct, but a distinct type with storage of its
// own 24 bytes later, so Z settings do not carry over to U.
typedef struct _TL_U_MOTOR_SPEED_CONFIG
{
    double fGear;           // 13944
    double fAccDistance;    // 13952
    double fSpeed;          // 13960
} TL_U_MOTOR_SPEED_CONFIG;

// Unlike the X, Y, Z and U axes, this one stores its distance and speed as unsigned integers. A
// fractional value assigned here loses its fraction, and a negative one cannot be represented.
typedef struct _TL_IC_MOTOR_SPEED_CONFIG
{
    uint32_t nAccDistance;  // 13968
    uint32_t nSpeed;        // 13972
} TL_IC_MOTOR_SPEED_CONFIG;

typedef struct _TL_SI_MOTOR_SPEED_CONFIG
{
    uint32_t nAccDistance;  // 13976
    uint32_t nSpeed;        // 13980
} TL_SI_MOTOR_SPEED_CONFIG;

typedef struct _TL_MOTOR_SPEED_CONFIG
{
    TL_X_MOTOR_SPEED_CONFIG stXMotorSpeedConfig;    // 13760
    TL_Y_MOTOR_SPEED_CONFIG stYMotorSpeedConfig;    // 13856
    TL_Z_MOTOR_SPEED_CONFIG stZMotorSpeedConfig;    // 13920
    TL_U_MOTOR_SPEED_CONFIG stUMotorSpeedConfig;    // 13944
    TL_IC_MOTOR_SPEED_CONFIG stIcMotorSpeedConfig;  // 13968
    TL_SI_MOTOR_SPEED_CONFIG stSiMotorSpeedConfig;  // 13976
} TL_MOTOR_SPEED_CONFIG;

// ---- 7. functions, 13984..15287 -----------------------------------------------
typedef struct _TL_HEIGHT_MEASURE
{
    uint32_t nMeasureHeightMode;     // 14008
    // The X, Y and Z switches follow one pattern of 8 bytes: a one-byte flag, three reserved bytes
    // and a float position. The flags are therefore at 14012, 14020 and 14028, each with its
    // position 4 bytes later.
    bool bMeasureHeightXEn;          // 14012
    uint8_t reserved5[3];
    float fMeasureHeightXPos;        // 14016
    bool bMeasureHeightYEn;          // 14020
    uint8_t reserved13[3];
    float fMeasureHeightYPos;        // 14024
    bool bMeasureHeightZEn;          // 14028
    uint8_t reserved21[3];
    float fMeasureHeightZPos;        // 14032
    float fMeasureHeightZMove;       // 14036
    // Keep this field four bytes wide. As a bool it would leave nMeasureHeightPort at 14044,
    // because the compiler would pad the difference, so the checks would still pass while three
    // bytes of the stored number were lost.
    uint32_t bAdjHeightPrintEn;      // 14040: a number despite the prefix
    uint32_t nMeasureHeightPort;     // 14044
    double dbZMoveSpeed;             // 14048
    double dbZMoveUnit;              // 14056
    uint32_t nMeasurePort;           // 14064
    float fZMoveDistanceAfterMH;     // 14068
} TL_HEIGHT_MEASURE;

typedef struct _TL_UV_CONFIG
{
    bool bEn;                        // 14072
    uint8_t reserved1[3];
    // In binary, 10 is 1010 and 5 is 0101, so the two sides share no bit and both together give
    // 15. Test a side with & and its mask; comparing for equality fails as soon as the other side
    // has bits set.
    uint32_t nDirectionUVEn;         // 14076: bit mask (left 10, right 5)
    double fUVRightDistance;         // 14080
    double fUVLeftDistance;          // 14088
    double fIamgeAddDistance;        // 14096
    float fBeforeOpenUVDistance;     // 14104
    uint8_t reserved36[4];           // 14108
} TL_UV_CONFIG;

typedef struct _TL_POWER_OFF_CONTINUE_PRINT
{
    uint32_t nContinuePrintMode;     // 14112
    // Takes up the rest of this 560-byte sub-record and so holds stAutoPrint at 14672. Copying the
    // whole struct carries these bytes along, whereas copying only the mode does not.
    uint8_t reserved4[556];          // 14116
} TL_POWER_OFF_CONTINUE_PRINT;

// TL_AUTO_PRINT and TL_AUTO_RIP are two parameter groups over this one sub-record.
typedef struct _TL_AUTO_PRINT
{
    uint32_t nAutoPrintMode;         // 14672
    uint32_t nAutoPreViewMode;       // 14676
    double dbXPrintDpi;              // 14680
    char cImageFilePath[260];        // 14688
    // Since two parameter groups share this struct, a write meant for one of them has to start
    // from the current contents. Filling a fresh struct and storing it whole would reset the other
    // group's fields.
    uint32_t nAutoRipMode;           // 14948
    char cAutoRipInFilePath[260];    // 14952
    uint8_t reserved540[4];          // 15212
} TL_AUTO_PRINT;

typedef struct _TL_3D_PRINT
{
    int32_t nPrintMode;              // 15216
    int32_t nPrintDir;               // 15220
    float fPrintHeightPass;          // 15224
} TL_3D_PRINT;

// Made of 4-byte values only, so it can start at 15228, which is not a multiple of 8. A double in
// here would demand 8-byte alignment and move the start to 15232.
typedef struct _TL_CUT
{
    uint32_t nMode;                  // 15228
    uint32_t nPort;                  // 15232
    uint32_t nSpeedMode;             // 15236
    float fStartPos;                 // 15240
    float fMidPos;                   // 15244
    float fEndPos;                   // 15248
} TL_CUT;

// Resembles TL_CUT but has no fMidPos, so fEndPos is 16 bytes from the start here and 20 bytes
// there. The two structs must not be cast to each other.
typedef struct _TL_PRINT_YACTION
{
    uint32_t nMode;                  // 15252
    uint32_t nPort;                  // 15256
    uint32_t nSpeedMode;             // 15260
    float fStartPos;                 // 15264
    float fEndPos;                   // 15268
} TL_PRINT_YACTION;

typedef struct _TL_XY_MARGIN_LOCATE
{
    uint32_t nMode;                  // 15272
    float fXOffsetPos;               // 15276
    float fYOffsetPos;               // 15280
    // Without it this struct would be 12 bytes and the function group would end at 1300. The
    // doubles in that group force a multiple of 8, so the compiler would add four unnamed bytes to
    // reach 1304.
    uint8_t reserved12[4];           // 15284
} TL_XY_MARGIN_LOCATE;

// Its own fields take 24 bytes: three flags and a reserved byte, then five 4-byte values. The
// eight sub-records follow in the order of their declarations, so the first starts at 13984 + 24 =
// 14008.
typedef struct _TL_FUNCTION_CONFIG
{
    bool bCheckPaper;                    // 13984
    bool bTaskListDeleteAfterPrint;      // 13985
    bool bIsAutoPaper;                   // 13986
    uint8_t reserved3[1];                // 13987
    uint32_t nYPassMoveMode;             // 13988
    uint32_t nYLocationMode;             // 13992
    uint32_t nYPassResidualMode;         // 13996
    uint32_t nXPrintStartMoveMode;       // 14000
    uint32_t nPrintEnoughTrigError;      // 14004
    TL_HEIGHT_MEASURE stHeightMeasure;                   // 14008
    TL_UV_CONFIG stUvConfig;                             // 14072
    TL_POWER_OFF_CONTINUE_PRINT stPowerOffContinuePrint; // 14112
    TL_AUTO_PRINT stAutoPrint;                           // 14672
    TL_3D_PRINT st3dPrint;                               // 15216
    TL_CUT stCut;                                        // 15228
    TL_PRINT_YACTION stPrintYaction;                     // 15252
    TL_XY_MARGIN_LOCATE stXyMarginLocate;                // 15272
} TL_FUNCTION_CONFIG;

// ---- 8. actions, 15288..15455 -------------------------------------------------
typedef struct _TL_WHITE_CTR_CONFIG
{
    // Nine 4-byte values make 36 bytes, so the fields that follow in TL_ACTION_CONFIG continue at
    // 15288 + 36 = 15324.
    uint32_t nWhiteInkMixPort;   // 15288
    uint32_t nWhiteInkMixTime;   // 15292
    uint32_t nWhiteInkMixSpace;  // 15296
    uint32_t nWhiteInkLoopPort;  // 15300
    uint32_t nWhiteInkLoopTime;  // 15304
    uint32_t nWhiteInkLoopSpace; // 15308
    uint32_t nHotPort;           // 15312
    float fHotTemp;              // 15316
    uint32_t nHotVoltage;        // 15320: heater code
} TL_WHITE_CTR_CONFIG;

typedef struct _TL_ACTION_CONFIG
{
    TL_WHITE_CTR_CONFIG stWhiteCtrConfig;  // 15288
    uint32_t nWaitSigInputStartPrint;      // 15324
    uint32_t nWaitSigInputStartPrintB;     // 15328
    uint32_t nHeatPrint;                   // 15332
    uint32_t nWaitSigInputPol;             // 15336
    uint32_t nSigOutHoldPrinting;          // 15340
    uint32_t nSigOutPrinting;              // 15344
    uint32_t nTimeSigOutPrinting;          // 15348
    uint32_t nSigOutBeforePrint;           // 15352
    uint32_t nTimeSigOutBeforePrint;       // 15356
    uint32_t nSigOutAfterPrint;            // 15360
    uint32_t nSigOutAfterPrintB;           // 15364
    uint32_t nSigOutContinuePrint;         // 15368
    uint32_t nTimeSigOutAfterPrint;        // 15372
    uint32_t nSigOutUMove;                 // 15376
    uint32_t nZDownActionPrint;            // 15380
    uint32_t nSpecActionPrint;             // 15384
    bool bIsXResetMultiCopy;               // 15388
    uint8_t reserved101[3];                // 15389
    uint32_t nXResetModeMultiCopy;         // 15392
    uint32_t nXPrintDirMultiCopy;          // 15396
    int32_t nSoftOpenYMove;                // 15400
    // Two flags sit side by side, so two reserved bytes are enough to reach 15408, the multiple of
    // 8 that the doubles need. A further one-byte flag could take over part of reserved118 without
    // moving anything.
    bool bIsYMoveDistanceCancelPrint;      // 15404
    bool bIsYPrintEndPrint;                // 15405
    uint8_t reserved118[2];                // 15406
    // The four distances from here on are doubles although their names begin with n. Reading them
    // by offset as 4-byte integers would return half of a double each time.
    double nYMoveDistanceStartPrint;       // 15408
    double nYMoveDistanceEndPrint;         // 15416
    double nYPrintDistanceEndPrint;        // 15424
    double nUMoveDistanceEndPrint;         // 15432
    uint32_t nCheckPaperPort;              // 15440
    uint32_t nPassWaitTime;                // 15444
    uint32_t nOnepassTrigger;              // 15448
    uint32_t nCleanTrigger;                // 15452
} TL_ACTION_CONFIG;

// ---- 9. cleaning, 15456..15719 ------------------------------------------------
typedef struct _TL_PRINT_CLEAN_CONFIG
{
    uint32_t nDeepMode;   // 15532
    uint32_t nTimeMode;   // 15536
    uint32_t nSpaceTime;  // 15540
    uint32_t nFlashTime;  // 15544
} TL_PRINT_CLEAN_CONFIG;

// Not a shortened copy of TL_PRINT_CLEAN_CONFIG: there is no nTimeMode, so nSpaceTime is 4 bytes
// from the start here and 8 bytes there. Copy between the two field by field.
typedef struct _TL_STANDBY_CLEAN_CONFIG
{
    uint32_t nDeepMode;   // 15548
    uint32_t nSpaceTime;  // 15552: seconds
    // The unit differs from that of the field above: 50 here means 500 ms, while 50 in nSpaceTime
    // means 50 seconds.
    uint32_t nFlashTime;  // 15556: units of 10 ms
} TL_STANDBY_CLEAN_CONFIG;

typedef struct _TL_PROTECT_HEAD_CONFIG
{
    bool bAutoProtectHead;  // 15560
    uint8_t reserved1[3];
    uint32_t nWaitTime;     // 15564
} TL_PROTECT_HEAD_CONFIG;

typedef struct _TL_CLEAN_PARA
{
    uint32_t nOtherFlashFreq;          // 15456
    uint32_t nOtherFlashCount;         // 15460
    uint32_t nOtherFlashTime;          // 15464
    uint32_t nOtherFlashSpace;         // 15468
    uint32_t nPumpWastInkTimeFlash;    // 15472
    // Five 4-byte values end at 15476, and the two double positions that follow need a multiple of
    // 8, so four bytes bring them to 15480.
    uint8_t reserved20[4];             // 15476
    double dbProtectHeadXPos;          // 15480
    double dbFlashXPos;                // 15488: flash station X, the parking position
    uint32_t nPumpPort[8];             // 15496
    bool bBeforePrintFlashEn;          // 15528
    uint8_t reserved73[3];             // 15529
    TL_PRINT_CLEAN_CONFIG stPrintCleanConfig;      // 15532
    TL_STANDBY_CLEAN_CONFIG stStandbyCleanConfig;  // 15548
    TL_PROTECT_HEAD_CONFIG stProtectHeadConfig;    // 15560
    uint32_t nOpenSoftCleanMode;       // 15568
    uint32_t nPumppWateInkTime;        // 15572
    uint32_t nPumpWateInkSpace;        // 15576
    uint32_t nPumpInkTime;             // 15580
    uint32_t nPumpInkWaitTime;         // 15584
    uint32_t nPumpInkCnt;              // 15588
    uint32_t nCleanFlashTime;          // 15592
    uint32_t nCleanFlashFreq;          // 15596
    uint32_t nCleanFlashSpace;         // 15600
    // Five 4-byte entries from 15604 end at 15624, already a multiple of 8, so the double table
    // behind needs no gap. Changing the number of entries would break both that fit and the
    // offsets after it.
    uint32_t nSIMotoPos[5];            // 15604
    double dbXMotoPos[5];              // 15624
    // Five integer heights from here, then four double heights from dbZFlashHeight on. The second
    // set has no entry for printing, so the sets do not line up by position: flash is second here
    // but first there.
    uint32_t nICPrintHeight;           // 15664
    uint32_t nICFlashHeight;           // 15668
    uint32_t nICPumpHeight;            // 15672
    uint32_t nICScrapHeight;           // 15676
    uint32_t nICProtectHeight;         // 15680
    uint8_t reserved228[4];            // 15684
    double dbZFlashHeight;             // 15688
    double dbZPumpHeight;              // 15696
    double dbZScrapHeight;             // 15704
    double dbZProtectHeight;           // 15712
} TL_CLEAN_PARA;

// ---- 10. test charts, 15720..15895 --------------------------------------------
typedef struct _TL_TEST_CFG_PRN_PARA
{
    int32_t nHeadType;                   // 15720
    int32_t nPrnType;                    // 15724
    // One entry for each of 32 heads, the same length as the per-head tables in TL_HEAD_CONFIG. It
    // ends at 15728 + 128 = 15856, where the single values continue.
    int32_t nHeadsPos[32];               // 15728
    int32_t nColorHeadPos;               // 15856
    int32_t nInkChlEn;                   // 15860
    int32_t nVerDistanceTestFileType;    // 15864
    int32_t nLeftDistanceTestFileType;   // 15868
    int32_t nRightDistanceTestFileType;  // 15872
    int32_t nLeftTabTestFileType;        // 15876
    int32_t nRightTabTestFileType;       // 15880
    int32_t nStepPassTestFileType;       // 15884
    int32_t nDoubleTestFileType;         // 15888
    // This struct holds 4-byte integers only and would be complete at 172 bytes. The extra four
    // bring the next group, which contains a double, to 15896 = 1987 * 8.
    uint8_t reserved172[4];              // 15892
} TL_TEST_CFG_PRN_PARA;

// ---- 11. cylinder printing, 15896..16047 --------------------------------------
typedef struct _TL_HIGHT_CYCLE_UV_CFG
{
    // Declared ahead of the struct that embeds it because a member held by value needs a complete
    // type. In memory it comes after that struct's own fields, hence the higher offsets here.
    int32_t nCircleUVMode;         // 15980
    int32_t nUvLedFactory;         // 15984
    int32_t nUvPower;              // 15988
    int32_t nUvLedNum;             // 15992
    int32_t nWhiteUvPeriod;        // 15996
    int32_t nWhiteUvOnTime;        // 16000
    int32_t nOilUvPeriod;          // 16004
    int32_t nOilUvOnTime;          // 16008
    float fUvLedGap;               // 16012
    float fUvLedColorOffsetPos;    // 16016
    float fUvLedWhiteOffsetPos;    // 16020
    float fUvLedOilOffsetPos;      // 16024
    float fUvLedRange;             // 16028
} TL_HIGHT_CYCLE_UV_CFG;

typedef struct _TL_HIGHT_CYCLE_LINE_OFFSET
{
    int32_t nWhiteOffsetPulse;     // 16032
    int32_t nColorOffsetPulse;     // 16036
    int32_t nOilOffsetPulse;       // 16040
    // Its four bytes end at 16044 + 4 = 16048, the end of the whole record. A field added behind
    // it would make the record longer, and there are no reserved bytes here to absorb it.
    int32_t nColorOffsetPulse1;    // 16044
} TL_HIGHT_CYCLE_LINE_OFFSET;

typedef struct _TL_HIGHT_CYCLE_PRINT_CFG
{
    float fCircleRaster;                 // 15896
    float fCircleXGearRepair;            // 15900
    int32_t nCirclePrintMode;            // 15904
    // Needed because two floats and an integer end at 12, while the double after them must start
    // at 16 within this struct.
    uint8_t reserved12[4];               // 15908
    double dbCircleDiameter;             // 15912
    int32_t nCircleHeadLines;            // 15920
    int32_t nCircumference;              // 15924
    int32_t nCirclePrintPeriodMode;      // 15928
    int32_t nCirclePrintPeriod;          // 15932
    int32_t nCircumTrigSel;              // 15936
    int32_t nCirclePeriodWaitTime;       // 15940
    int32_t nCircleConnectEclosionMode;  // 15944
    int32_t nCirclePosMode;              // 15948
    float fSensorDegree;                 // 15952
    int32_t nUvLedMode;                  // 15956
    int32_t nUvLedReturnSpeed;           // 15960
    int32_t nUvLedPort;                  // 15964
    int32_t nUvLedDelayTime;             // 15968
    int32_t nOneHeadPrintCircle;         // 15972
    int32_t nCircleRstSpeed;             // 15976
    TL_HIGHT_CYCLE_UV_CFG stHightCycleUvCfg;            // 15980
    TL_HIGHT_CYCLE_LINE_OFFSET stHightCycleLineOffset;  // 16032
} TL_HIGHT_CYCLE_PRINT_CFG;

// ---- the whole record ---------------------------------------------------------
typedef struct _TL_PRINTER_CONFIG
{
    // None of the groups has default values, so a local variable of this type starts out with
    // indeterminate contents. Initialise it with empty braces before filling in single fields;
    // that also zeroes the reserved bytes, because they are ordinary members.
    TL_UI_CONFIG stUiConfig;                         // 0
    TL_BOARD_BASE_CFG stBoardBaseCfg;                // 784
    TL_COMMON_CONFIG stCommonConfig;                 // 2584
    TL_HEAD_CONFIG stHeadConfig;                     // 6264
    TL_BOARD_CONFIG stBoardConfig;                   // 13576
    TL_MOTOR_SPEED_CONFIG stMotorSpeedConfig;        // 13760
    TL_FUNCTION_CONFIG stFunctionConfig;             // 13984
    TL_ACTION_CONFIG stActionConfig;                 // 15288
    TL_CLEAN_PARA stCleanPara;                       // 15456
    TL_TEST_CFG_PRN_PARA stTestCfgPrnPara;           // 15720
    TL_HIGHT_CYCLE_PRINT_CFG stHightCyclePrintCfg;   // 15896
} TL_PRINTER_CONFIG;

#pragma pack(pop)

// Sizes of every group.
static_assert(sizeof(TL_UI_CONFIG) == 784, "TL_UI_CONFIG");
// A size check fails the build when a member is added, removed or resized without compensation.
// Two members of equal size can trade places without changing any sizeof, so order has to be
// watched separately.
static_assert(sizeof(TL_BOARD_BASE_CFG) == 1800, "TL_BOARD_BASE_CFG");
static_assert(sizeof(TL_MARGIN_CONFIG) == 120, "TL_MARGIN_CONFIG");
static_assert(sizeof(TL_ECLOSION_CONFIG) == 32, "TL_ECLOSION_CONFIG");
static_assert(sizeof(TL_COLOR_BAR_CONFIG) == 32, "TL_COLOR_BAR_CONFIG");
static_assert(sizeof(TL_SPECAIL_PRINT_CONFIG) == 2104, "TL_SPECAIL_PRINT_CONFIG");
static_assert(sizeof(TL_FLASH_CONFIG) == 8, "TL_FLASH_CONFIG");
static_assert(sizeof(TL_CUT_INK_CONFIG) == 160, "TL_CUT_INK_CONFIG");
static_assert(sizeof(TL_CORRECT_PRINT_CONFIG) == 408, "TL_CORRECT_PRINT_CONFIG");
// The sum behind the number: 816 bytes of own fields, then 120 + 32 + 32 + 2104 + 8 + 160 + 408,
// which gives 3680.
static_assert(sizeof(TL_COMMON_CONFIG) == 3680, "TL_COMMON_CONFIG");
static_assert(sizeof(TL_HEAD_CONFIG) == 7312, "TL_HEAD_CONFIG");
static_assert(sizeof(TL_MAIN_BOARD_INFO) == 16, "TL_MAIN_BOARD_INFO");
// A size of 44 is possible only while the struct has 4-byte alignment, since 44 is not a multiple
// of 8.
static_assert(sizeof(TL_HEAD_BOARD_INFO) == 44, "TL_HEAD_BOARD_INFO");
static_assert(sizeof(TL_STROKE_INFO) == 24, "TL_STROKE_INFO");
static_assert(sizeof(TL_MOTOR_CFG_INFO) == 32, "TL_MOTOR_CFG_INFO");
static_assert(sizeof(TL_RASTER_CFG_INFO) == 32, "TL_RASTER_CFG_INFO");
static_assert(sizeof(TL_BOARD_CONFIG) == 184, "TL_BOARD_CONFIG");
static_assert(sizeof(TL_X_MOTOR_SPEED_CONFIG) == 96, "TL_X_MOTOR_SPEED_CONFIG");
static_assert(sizeof(TL_Y_MOTOR_SPEED_CONFIG) == 64, "TL_Y_MOTOR_SPEED_CONFIG");
static_assert(sizeof(TL_Z_MOTOR_SPEED_CONFIG) == 24, "TL_Z_MOTOR_SPEED_CONFIG");
static_assert(sizeof(TL_U_MOTOR_SPEED_CONFIG) == 24, "TL_U_MOTOR_SPEED_CONFIG");
static_assert(sizeof(TL_IC_MOTOR_SPEED_CONFIG) == 8, "TL_IC_MOTOR_SPEED_CONFIG");
static_assert(sizeof(TL_SI_MOTOR_SPEED_CONFIG) == 8, "TL_SI_MOTOR_SPEED_CONFIG");
// Six axis structs and nothing else: 96 + 64 + 24 + 24 + 8 + 8 = 224.
static_assert(sizeof(TL_MOTOR_SPEED_CONFIG) == 224, "TL_MOTOR_SPEED_CONFIG");
static_assert(sizeof(TL_HEIGHT_MEASURE) == 64, "TL_HEIGHT_MEASURE");
static_assert(sizeof(TL_UV_CONFIG) == 40, "TL_UV_CONFIG");
static_assert(sizeof(TL_POWER_OFF_CONTINUE_PRINT) == 560, "TL_POWER_OFF_CONTINUE_PRINT");
static_assert(sizeof(TL_AUTO_PRINT) == 544, "TL_AUTO_PRINT");
static_assert(sizeof(TL_3D_PRINT) == 12, "TL_3D_PRINT");
static_assert(sizeof(TL_CUT) == 24, "TL_CUT");
static_assert(sizeof(TL_PRINT_YACTION) == 20, "TL_PRINT_YACTION");
static_assert(sizeof(TL_XY_MARGIN_LOCATE) == 16, "TL_XY_MARGIN_LOCATE");
static_assert(sizeof(TL_FUNCTION_CONFIG) == 1304, "TL_FUNCTION_CONFIG");
static_assert(sizeof(TL_WHITE_CTR_CONFIG) == 36, "TL_WHITE_CTR_CONFIG");
static_assert(sizeof(TL_ACTION_CONFIG) == 168, "TL_ACTION_CONFIG");
static_assert(sizeof(TL_PRINT_CLEAN_CONFIG) == 16, "TL_PRINT_CLEAN_CONFIG");
static_assert(sizeof(TL_STANDBY_CLEAN_CONFIG) == 12, "TL_STANDBY_CLEAN_CONFIG");
static_assert(sizeof(TL_PROTECT_HEAD_CONFIG) == 8, "TL_PROTECT_HEAD_CONFIG");
// Made up of 76 bytes before the nested structs, 16 + 12 + 8 bytes for those structs, and 152
// bytes after them.
static_assert(sizeof(TL_CLEAN_PARA) == 264, "TL_CLEAN_PARA");
static_assert(sizeof(TL_TEST_CFG_PRN_PARA) == 176, "TL_TEST_CFG_PRN_PARA");
static_assert(sizeof(TL_HIGHT_CYCLE_UV_CFG) == 52, "TL_HIGHT_CYCLE_UV_CFG");
static_assert(sizeof(TL_HIGHT_CYCLE_LINE_OFFSET) == 16, "TL_HIGHT_CYCLE_LINE_OFFSET");
static_assert(sizeof(TL_HIGHT_CYCLE_PRINT_CFG) == 152, "TL_HIGHT_CYCLE_PRINT_CFG");
// The eleven group sizes add up to this total with no padding between groups, because each group
// starts on a multiple of 8. If this check fails along with a group check, correct the group
// first.
static_assert(sizeof(TL_PRINTER_CONFIG) == 16048, "TL_PRINTER_CONFIG is 16048 bytes");

// Absolute offsets of the groups and of the fields other code reads by offset.
#define TL_CFG_OFFSET_CHECK(member, off) \
    static_assert(offsetof(TL_PRINTER_CONFIG, member) == (off), #member " offset")
// The macro turns the member path into the text of the error, so a failure here reads
// "stUiConfig.szName offset". Code that reads a further field by a fixed number should get a line
// of its own in this list.
TL_CFG_OFFSET_CHECK(stUiConfig.szName, 0);
TL_CFG_OFFSET_CHECK(stUiConfig.nXMarginShowMode, 60);
TL_CFG_OFFSET_CHECK(stUiConfig.nHotKeyMode, 124);
TL_CFG_OFFSET_CHECK(stUiConfig.nInkCheckColor, 192);
TL_CFG_OFFSET_CHECK(stUiConfig.dbInkCount, 224);
TL_CFG_OFFSET_CHECK(stUiConfig.nInkCountColor, 704);
TL_CFG_OFFSET_CHECK(stUiConfig.nHeadParamShowMode, 764);
TL_CFG_OFFSET_CHECK(stUiConfig.nMarginLocateShowMode, 772);
TL_CFG_OFFSET_CHECK(stUiConfig.nPrnDivideShowMode, 776);
TL_CFG_OFFSET_CHECK(stBoardBaseCfg, 784);
TL_CFG_OFFSET_CHECK(stBoardBaseCfg.nMainBoardItem, 788);
TL_CFG_OFFSET_CHECK(stBoardBaseCfg.nBoardItem, 792);
TL_CFG_OFFSET_CHECK(stBoardBaseCfg.nBoardHeadItem, 920);
TL_CFG_OFFSET_CHECK(stBoardBaseCfg.BoardIp, 1944);
TL_CFG_OFFSET_CHECK(stCommonConfig, 2584);
TL_CFG_OFFSET_CHECK(stCommonConfig.sImagePreviewPath, 2588);
TL_CFG_OFFSET_CHECK(stCommonConfig.sWaveCfgPathName, 2848);
TL_CFG_OFFSET_CHECK(stCommonConfig.sCleanCfgPathName, 3108);
TL_CFG_OFFSET_CHECK(stCommonConfig.nXPrintSpeedMode, 3368);
TL_CFG_OFFSET_CHECK(stCommonConfig.nOnePassMode, 3392);
TL_CFG_OFFSET_CHECK(stCommonConfig.stMarginConfig, 3400);
// Offsets add up along the path: 2584 for the common group, 816 for the margin struct within it
// and 48 for the field give 3448. A change at any of these levels shows up here.
TL_CFG_OFFSET_CHECK(stCommonConfig.stMarginConfig.nYMarginMode, 3448);
TL_CFG_OFFSET_CHECK(stCommonConfig.stMarginConfig.fY1Margin, 3456);
TL_CFG_OFFSET_CHECK(stCommonConfig.stMarginConfig.nYMarginEn, 3472);
TL_CFG_OFFSET_CHECK(stCommonConfig.stMarginConfig.nAStationEn, 3473);
TL_CFG_OFFSET_CHECK(stCommonConfig.stMarginConfig.fYSpaceMargin, 3480);
TL_CFG_OFFSET_CHECK(stCommonConfig.stMarginConfig.fZMarginOffset, 3512);
TL_CFG_OFFSET_CHECK(stCommonConfig.stEclosionConfig, 3520);
TL_CFG_OFFSET_CHECK(stCommonConfig.stEclosionConfig.nVerageEclosionWidth, 3548);
TL_CFG_OFFSET_CHECK(stCommonConfig.stColorBarConfig, 3552);
TL_CFG_OFFSET_CHECK(stCommonConfig.stColorBarConfig.fColorBarWidth, 3568);
TL_CFG_OFFSET_CHECK(stCommonConfig.stSpecailPrintConfig, 3584);
TL_CFG_OFFSET_CHECK(stCommonConfig.stSpecailPrintConfig.fTwoCarRasterGear, 3636);
TL_CFG_OFFSET_CHECK(stCommonConfig.stSpecailPrintConfig.nStartPosPerHead, 3640);
TL_CFG_OFFSET_CHECK(stCommonConfig.stSpecailPrintConfig.nEndPosPerHead, 4664);
TL_CFG_OFFSET_CHECK(stCommonConfig.stFlashConfig.bFlashEn, 5688);
TL_CFG_OFFSET_CHECK(stCommonConfig.stFlashConfig.nStandbyFreq, 5692);
TL_CFG_OFFSET_CHECK(stCommonConfig.stCutInkConfig, 5696);
TL_CFG_OFFSET_CHECK(stCommonConfig.stCutInkConfig.bEn, 5712);
TL_CFG_OFFSET_CHECK(stCommonConfig.stCutInkConfig.fCutInkPercent, 5720);
TL_CFG_OFFSET_CHECK(stCommonConfig.stCutInkConfig.nAutoCutMode, 5848);
TL_CFG_OFFSET_CHECK(stCommonConfig.stCorrectPrintConfig, 5856);
TL_CFG_OFFSET_CHECK(stCommonConfig.stCorrectPrintConfig.fMaterialGear, 5872);
TL_CFG_OFFSET_CHECK(stCommonConfig.stCorrectPrintConfig.nDuplesMicorAdjustReal, 5896);
TL_CFG_OFFSET_CHECK(stCommonConfig.stCorrectPrintConfig.fStepPassCorrect, 5904);
TL_CFG_OFFSET_CHECK(stCommonConfig.stCorrectPrintConfig.fDbDirCorrect, 6192);
TL_CFG_OFFSET_CHECK(stHeadConfig, 6264);
TL_CFG_OFFSET_CHECK(stHeadConfig.nWaveSel, 6268);
TL_CFG_OFFSET_CHECK(stHeadConfig.fWaveVoltage, 6276);
TL_CFG_OFFSET_CHECK(stHeadConfig.fPrintDPI, 6280);
TL_CFG_OFFSET_CHECK(stHeadConfig.nBitPerNozzle, 6296);
TL_CFG_OFFSET_CHECK(stHeadConfig.nBoardsPerSend, 6324);
TL_CFG_OFFSET_CHECK(stHeadConfig.fDistancePerLine, 6328);
TL_CFG_OFFSET_CHECK(stHeadConfig.nHeadCount, 6392);
TL_CFG_OFFSET_CHECK(stHeadConfig.nHeadAVolt, 6404);
TL_CFG_OFFSET_CHECK(stHeadConfig.nHeadBVolt, 6532);
TL_CFG_OFFSET_CHECK(stHeadConfig.nHeadTemperature, 6660);
TL_CFG_OFFSET_CHECK(stHeadConfig.nColorPerHeadLine, 6916);
TL_CFG_OFFSET_CHECK(stHeadConfig.nHeadsItem, 7940);
TL_CFG_OFFSET_CHECK(stHeadConfig.nHeadsItemOpen, 9092);
TL_CFG_OFFSET_CHECK(stHeadConfig.nBoardWaveSel, 9220);
TL_CFG_OFFSET_CHECK(stHeadConfig.nHeadsXLPos, 9348);
TL_CFG_OFFSET_CHECK(stHeadConfig.nHeadsYPos2, 10372);
TL_CFG_OFFSET_CHECK(stHeadConfig.nHeadLinesXLOffset, 10500);
TL_CFG_OFFSET_CHECK(stHeadConfig.nHeadLinesXROffset, 11524);
// The table takes 1024 bytes and ends at 13572. Four reserved bytes then close the head group just
// before the board group at 13576.
TL_CFG_OFFSET_CHECK(stHeadConfig.nHeadLinesYOffset, 12548);
TL_CFG_OFFSET_CHECK(stBoardConfig, 13576);
TL_CFG_OFFSET_CHECK(stBoardConfig.nBoardMemory, 13580);
TL_CFG_OFFSET_CHECK(stBoardConfig.nBoardOption, 13608);
TL_CFG_OFFSET_CHECK(stBoardConfig.stMainBoardInfo, 13612);
TL_CFG_OFFSET_CHECK(stBoardConfig.stMainBoardInfo.nType, 13620);
TL_CFG_OFFSET_CHECK(stBoardConfig.stHeadBoardInfo, 13628);
TL_CFG_OFFSET_CHECK(stBoardConfig.stHeadBoardInfo.szNozzleModle, 13636);
TL_CFG_OFFSET_CHECK(stBoardConfig.stStrokeInfo, 13672);
TL_CFG_OFFSET_CHECK(stBoardConfig.stStrokeInfo.nMaxTripY, 13680);
TL_CFG_OFFSET_CHECK(stBoardConfig.stStrokeInfo.nMaxTripScrapink, 13692);
TL_CFG_OFFSET_CHECK(stBoardConfig.stMotorCfgInfo, 13696);
TL_CFG_OFFSET_CHECK(stBoardConfig.stMotorCfgInfo.nZMotorMode, 13704);
TL_CFG_OFFSET_CHECK(stBoardConfig.stMotorCfgInfo.nZMotoCheckHeight, 13720);
TL_CFG_OFFSET_CHECK(stBoardConfig.stRasterCfgInfo, 13728);
TL_CFG_OFFSET_CHECK(stBoardConfig.stRasterCfgInfo.fXRasterPrecision, 13736);
TL_CFG_OFFSET_CHECK(stBoardConfig.stRasterCfgInfo.fYRasterPrecision, 13752);
TL_CFG_OFFSET_CHECK(stMotorSpeedConfig, 13760);
TL_CFG_OFFSET_CHECK(stMotorSpeedConfig.stXMotorSpeedConfig.fAccDistance, 13776);
TL_CFG_OFFSET_CHECK(stMotorSpeedConfig.stXMotorSpeedConfig.fPrintSpeed, 13784);
TL_CFG_OFFSET_CHECK(stMotorSpeedConfig.stXMotorSpeedConfig.fMoveSpeed, 13808);
TL_CFG_OFFSET_CHECK(stMotorSpeedConfig.stXMotorSpeedConfig.fResetSpeed, 13816);
TL_CFG_OFFSET_CHECK(stMotorSpeedConfig.stXMotorSpeedConfig.fWaveMaxSpeed, 13840);
TL_CFG_OFFSET_CHECK(stMotorSpeedConfig.stXMotorSpeedConfig.fAccGear, 13848);
TL_CFG_OFFSET_CHECK(stMotorSpeedConfig.stYMotorSpeedConfig.fGear, 13856);
TL_CFG_OFFSET_CHECK(stMotorSpeedConfig.stYMotorSpeedConfig.f2Gear, 13872);
TL_CFG_OFFSET_CHECK(stMotorSpeedConfig.stYMotorSpeedConfig.fAccDistance, 13880);
TL_CFG_OFFSET_CHECK(stMotorSpeedConfig.stYMotorSpeedConfig.fMoveSpeed, 13912);
TL_CFG_OFFSET_CHECK(stMotorSpeedConfig.stZMotorSpeedConfig.fGear, 13920);
TL_CFG_OFFSET_CHECK(stMotorSpeedConfig.stZMotorSpeedConfig.fSpeed, 13936);
TL_CFG_OFFSET_CHECK(stMotorSpeedConfig.stUMotorSpeedConfig.fGear, 13944);
// Tests the four axis structs in front of it as well: 13760 + 96 + 64 + 24 + 24 = 13968.
TL_CFG_OFFSET_CHECK(stMotorSpeedConfig.stIcMotorSpeedConfig.nAccDistance, 13968);
TL_CFG_OFFSET_CHECK(stMotorSpeedConfig.stSiMotorSpeedConfig.nSpeed, 13980);
TL_CFG_OFFSET_CHECK(stFunctionConfig, 13984);
TL_CFG_OFFSET_CHECK(stFunctionConfig.nYPassMoveMode, 13988);
TL_CFG_OFFSET_CHECK(stFunctionConfig.nPrintEnoughTrigError, 14004);
TL_CFG_OFFSET_CHECK(stFunctionConfig.stHeightMeasure, 14008);
TL_CFG_OFFSET_CHECK(stFunctionConfig.stHeightMeasure.dbZMoveSpeed, 14048);
TL_CFG_OFFSET_CHECK(stFunctionConfig.stHeightMeasure.fZMoveDistanceAfterMH, 14068);
TL_CFG_OFFSET_CHECK(stFunctionConfig.stUvConfig, 14072);
TL_CFG_OFFSET_CHECK(stFunctionConfig.stUvConfig.fUVRightDistance, 14080);
TL_CFG_OFFSET_CHECK(stFunctionConfig.stUvConfig.fBeforeOpenUVDistance, 14104);
TL_CFG_OFFSET_CHECK(stFunctionConfig.stPowerOffContinuePrint, 14112);
TL_CFG_OFFSET_CHECK(stFunctionConfig.stAutoPrint, 14672);
TL_CFG_OFFSET_CHECK(stFunctionConfig.stAutoPrint.cImageFilePath, 14688);
TL_CFG_OFFSET_CHECK(stFunctionConfig.stAutoPrint.nAutoRipMode, 14948);
TL_CFG_OFFSET_CHECK(stFunctionConfig.stAutoPrint.cAutoRipInFilePath, 14952);
TL_CFG_OFFSET_CHECK(stFunctionConfig.st3dPrint, 15216);
TL_CFG_OFFSET_CHECK(stFunctionConfig.stCut, 15228);
TL_CFG_OFFSET_CHECK(stFunctionConfig.stCut.fStartPos, 15240);
TL_CFG_OFFSET_CHECK(stFunctionConfig.stCut.fEndPos, 15248);
TL_CFG_OFFSET_CHECK(stFunctionConfig.stPrintYaction, 15252);
TL_CFG_OFFSET_CHECK(stFunctionConfig.stXyMarginLocate, 15272);
TL_CFG_OFFSET_CHECK(stFunctionConfig.stXyMarginLocate.fXOffsetPos, 15276);
TL_CFG_OFFSET_CHECK(stFunctionConfig.stXyMarginLocate.fYOffsetPos, 15280);
TL_CFG_OFFSET_CHECK(stActionConfig, 15288);
TL_CFG_OFFSET_CHECK(stActionConfig.stWhiteCtrConfig.nHotPort, 15312);
TL_CFG_OFFSET_CHECK(stActionConfig.stWhiteCtrConfig.fHotTemp, 15316);
TL_CFG_OFFSET_CHECK(stActionConfig.stWhiteCtrConfig.nHotVoltage, 15320);
TL_CFG_OFFSET_CHECK(stActionConfig.nWaitSigInputStartPrint, 15324);
TL_CFG_OFFSET_CHECK(stActionConfig.nHeatPrint, 15332);
TL_CFG_OFFSET_CHECK(stActionConfig.bIsXResetMultiCopy, 15388);
TL_CFG_OFFSET_CHECK(stActionConfig.nXResetModeMultiCopy, 15392);
TL_CFG_OFFSET_CHECK(stActionConfig.nSoftOpenYMove, 15400);
// An odd offset, valid only because the field is a one-byte bool directly behind another one.
// Widening either flag breaks this check.
TL_CFG_OFFSET_CHECK(stActionConfig.bIsYPrintEndPrint, 15405);
TL_CFG_OFFSET_CHECK(stActionConfig.nYMoveDistanceStartPrint, 15408);
TL_CFG_OFFSET_CHECK(stActionConfig.nYMoveDistanceEndPrint, 15416);
TL_CFG_OFFSET_CHECK(stActionConfig.nUMoveDistanceEndPrint, 15432);
TL_CFG_OFFSET_CHECK(stActionConfig.nCleanTrigger, 15452);
TL_CFG_OFFSET_CHECK(stCleanPara, 15456);
TL_CFG_OFFSET_CHECK(stCleanPara.dbProtectHeadXPos, 15480);
TL_CFG_OFFSET_CHECK(stCleanPara.dbFlashXPos, 15488);
TL_CFG_OFFSET_CHECK(stCleanPara.nPumpPort, 15496);
TL_CFG_OFFSET_CHECK(stCleanPara.bBeforePrintFlashEn, 15528);
TL_CFG_OFFSET_CHECK(stCleanPara.stPrintCleanConfig, 15532);
TL_CFG_OFFSET_CHECK(stCleanPara.stStandbyCleanConfig.nDeepMode, 15548);
TL_CFG_OFFSET_CHECK(stCleanPara.stStandbyCleanConfig.nSpaceTime, 15552);
TL_CFG_OFFSET_CHECK(stCleanPara.stStandbyCleanConfig.nFlashTime, 15556);
TL_CFG_OFFSET_CHECK(stCleanPara.stProtectHeadConfig.nWaitTime, 15564);
TL_CFG_OFFSET_CHECK(stCleanPara.nOpenSoftCleanMode, 15568);
TL_CFG_OFFSET_CHECK(stCleanPara.nSIMotoPos, 15604);
TL_CFG_OFFSET_CHECK(stCleanPara.dbXMotoPos, 15624);
TL_CFG_OFFSET_CHECK(stCleanPara.nICPrintHeight, 15664);
TL_CFG_OFFSET_CHECK(stCleanPara.nICProtectHeight, 15680);
TL_CFG_OFFSET_CHECK(stCleanPara.dbZFlashHeight, 15688);
TL_CFG_OFFSET_CHECK(stCleanPara.dbZProtectHeight, 15712);
TL_CFG_OFFSET_CHECK(stTestCfgPrnPara, 15720);
TL_CFG_OFFSET_CHECK(stTestCfgPrnPara.nHeadsPos, 15728);
TL_CFG_OFFSET_CHECK(stTestCfgPrnPara.nColorHeadPos, 15856);
TL_CFG_OFFSET_CHECK(stTestCfgPrnPara.nVerDistanceTestFileType, 15864);
TL_CFG_OFFSET_CHECK(stTestCfgPrnPara.nRightTabTestFileType, 15880);
TL_CFG_OFFSET_CHECK(stTestCfgPrnPara.nDoubleTestFileType, 15888);
TL_CFG_OFFSET_CHECK(stHightCyclePrintCfg, 15896);
TL_CFG_OFFSET_CHECK(stHightCyclePrintCfg.dbCircleDiameter, 15912);
TL_CFG_OFFSET_CHECK(stHightCyclePrintCfg.nUvLedMode, 15956);
TL_CFG_OFFSET_CHECK(stHightCyclePrintCfg.nCircleRstSpeed, 15976);
TL_CFG_OFFSET_CHECK(stHightCyclePrintCfg.stHightCycleUvCfg, 15980);
TL_CFG_OFFSET_CHECK(stHightCyclePrintCfg.stHightCycleUvCfg.fUvLedRange, 16028);
TL_CFG_OFFSET_CHECK(stHightCyclePrintCfg.stHightCycleLineOffset, 16032);
// Covers the last four bytes of the record, so growth in the cylinder group ahead of this field is
// caught here.
TL_CFG_OFFSET_CHECK(stHightCyclePrintCfg.stHightCycleLineOffset.nColorOffsetPulse1, 16044);
#undef TL_CFG_OFFSET_CHECK
