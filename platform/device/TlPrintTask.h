/*
 * Fixes the byte layout of a print job, from its image, region and repeat counts to its margins,
 * inks and progress, as plain data with no methods. The inner record is the job itself; the outer
 * one wraps it with an id in front and the way it ended behind, so a job field in a saved record
 * lies 24 bytes further on than in the job alone. Gaps are spelled out as reserved members, and
 * the assertions at the end stop the build when a size or a checked offset moves. A new field
 * therefore has to take its room from reserved bytes.
 */
#pragma once
#include <cstddef>
#include <cstdint>

#include "EncodeInof.h"
#include "TlPrnImageInfo.h"
#include "TlSystemTime.h"

// The print task. TL_PRINT_TASK (2048 bytes) is what tlPrintSendTask receives;
// TL_PRINT_TASK_EA (2096 bytes) is the record the program keeps in its task
// and history files. Both are stored raw, so every offset is binding. The
// margin, feathering and colour-bar blocks are laid out like TL_MARGIN_CONFIG,
// TL_ECLOSION_CONFIG and TL_COLOR_BAR_CONFIG (same sizes, so a block can be
// copied with memcpy from the configuration), with the task's own field names.

#pragma pack(push, 8)

typedef struct _TL_PRINT_ROI
{
    // Four 4-byte words leave no padding, so the region fills 560..575 of the task and
    // ptdPrintType follows at 576.
    uint32_t x;
    uint32_t y;
    uint32_t w;
    uint32_t h;
} TL_PRINT_ROI;

// Packing to 8 leaves every member at its natural alignment, the strictest here being the 8 bytes
// of a double. The total must also stay a multiple of 8, or the compiler would add bytes at the
// end.
typedef struct _TL_PRINT_TASK
{
    char cImageFileName[260];        // 0: "PRINT:MEM" for memory tasks
    char cImageFilePath[260];        // 260: full path; "RIP - Image" for memory tasks
    int32_t ePass;                   // 520
    TL_PRN_IMAGE_INFO stPrnInfo;     // 524
    TL_PRINT_ROI Roi;                // 560
    uint32_t ptdPrintType;           // 576: 0 normal, else a test chart
    uint32_t nPage;                  // 580
    float nXPage;                    // 584
    // nXPage ends at 588 and the next multiple of 8 is 592. Naming the gap keeps fXSpace there
    // even where the ABI aligns a double in a struct to 4, as on 32-bit x86 Linux.
    uint8_t reserved588[4];
    double fXSpace;                  // 592
    float nYPage;                    // 600
    uint8_t reserved604[4];
    double fYSpace;                  // 608
    bool bRegionalPrint;             // 616
    bool bTaskMarginEnable;          // 617
    // Not just alignment: without these six bytes nPrintStation would move up to 620, and the
    // margin block would no longer match its configuration twin byte for byte.
    uint8_t reserved618[6];
    // margin block, 624..743 (TL_MARGIN_CONFIG layout)
    uint32_t nPrintStation;          // 624
    uint32_t nXMarginMode;           // 628
    double fXMargin;                 // 632
    double fX2Margin;                // 640
    double fXSpaceMargin;            // 648
    double fXMarginOffset;           // 656
    double fX2MarginOffset;          // 664
    uint32_t nYMarginMode;           // 672
    uint8_t reserved676[4];
    double fYMargin;                 // 680
    double fY2Margin;                // 688
    bool nYMarginEn;                 // 696
    bool nAStationEn;                // 697
    uint8_t reserved698[6];
    double fYSpaceMargin;            // 704
    double fYMarginOffset;           // 712
    double fYBackMarginOffset;       // 720
    double fZMargin;                 // 728
    double fZMarginOffset;           // 736
    bool bTaskOtherParaEnable;       // 744
    // A bool can start at any byte, so without this gap the feathering block would begin at 745
    // instead of 752.
    uint8_t reserved745[7];
    // feathering block, 752..783 (TL_ECLOSION_CONFIG layout)
    bool bPasssEclosionEn;           // 752
    uint8_t reserved753[3];
    uint32_t nEclosionMode;          // 756
    double fEclosionPercent;         // 760
    bool bBetweenHeadEclosion;       // 768
    uint8_t reserved769[3];
    uint32_t nBetweenHeadEclosionRange; // 772
    bool bFirstPassEclosionIndent;   // 776
    bool bEclosionBold;              // 777
    uint8_t reserved778[2];
    uint32_t nVerageEclosionWidth;   // 780
    uint32_t nXPrintSpeedMode;       // 784
    uint32_t nXPrintDirMode;         // 788
    // colour-bar block, 792..823 (TL_COLOR_BAR_CONFIG layout)
    uint32_t nColorBarMode;          // 792
    uint32_t nColorBarDeep;          // 796
    uint32_t nColorBarLengthEn;      // 800
    uint8_t reserved804[4];
    double fColorBarWidth;           // 808
    double fColorBarSpace;           // 816
    int32_t nSpecialPrintMode;       // 824
    // Eight one-byte flags in a row fill 828..835, which leaves nMultyColorInk aligned at 836 with
    // no gap. Adding or dropping one shifts what follows.
    bool isReverse;                  // 828
    bool isHorizontalMirror;         // 829
    bool isVerticalMirror;           // 830
    bool bChannelInTask;             // 831
    bool bColorInk;                  // 832
    bool bWhiteInk;                  // 833
    bool bOilInk;                    // 834
    bool bSpotInk;                   // 835
    int32_t nMultyColorInk;          // 836
    int32_t nMultyWhiteInk;          // 840
    int32_t nMultyOil;               // 844
    int32_t nMultySpot;              // 848
    int32_t nPrintStartAciontMode;   // 852
    int32_t nPrintEndActionMode;     // 856
    int32_t nPrintColorOrder;        // 860
    // Takes 1120 bytes, 864..1983. An address stored raw means something only in the process that
    // wrote it, hence the rule about the image.
    EncodeInof stEncodeInof;         // 864: the task's QR block; its image address is never followed
    float fPrintDoneNum;             // 1984
    int32_t nYPrintDoneNum;          // 1988
    // The compiler would not leave this gap by itself: an int32_t fits at 1992, so nResumePassNum
    // would slide there. The gaps at 2000 and 2024 likewise hold stPrintStartTime and
    // nSectionWidth in place.
    uint8_t reserved1992[4];
    int32_t nResumePassNum;          // 1996
    uint8_t reserved2000[8];
    SYSTEMTIME stPrintStartTime;     // 2008
    uint8_t reserved2024[16];
    int32_t nSectionWidth;           // 2040
    int32_t isTestFileType;          // 2044
} TL_PRINT_TASK;

typedef struct _TL_PRINT_TASK_EA
{
    // The 17 characters and their terminator take 18 of the 20 bytes.
    char szTaskId[20];               // 0: "yyyyMMddHHmmsszzz"
    bool isMemoryTask;               // 20
    uint8_t reserved21[3];
    TL_PRINT_TASK stTask;            // 24
    // Set it together with isMemoryTask: a change to the flag at 20 alone does not reach those who
    // read this one.
    bool isMemoryTaskTail;           // 2072: the copy readers test
    uint8_t reserved2073[3];
    // Takes the TL_TASK_END_ values declared below.
    int32_t nEndState;               // 2076: 4 finished, 5 cancelled
    double fEndProgress;             // 2080
    uint8_t reserved2088[8];
} TL_PRINT_TASK_EA;

#pragma pack(pop)

// Task end states written into nEndState.
enum { TL_TASK_END_FINISHED = 4, TL_TASK_END_CANCELED = 5 };
// Size of the older history records (the layout up to the QR block).
enum { TL_PRINT_TASK_EA_OLD_SIZE = 976 };

static_assert(sizeof(TL_PRINT_ROI) == 16, "TL_PRINT_ROI");
static_assert(sizeof(TL_PRINT_TASK) == 2048, "TL_PRINT_TASK is 2048 bytes");
static_assert(sizeof(TL_PRINT_TASK_EA) == 2096, "TL_PRINT_TASK_EA is 2096 bytes");

// The member may be a nested one, since offsetof accepts a path such as stPrnInfo.nHeight; its
// text becomes the start of the error message.
#define TL_TASK_OFFSET_CHECK(member, off) \
    static_assert(offsetof(TL_PRINT_TASK, member) == (off), #member " offset")
TL_TASK_OFFSET_CHECK(cImageFilePath, 260);
TL_TASK_OFFSET_CHECK(ePass, 520);
TL_TASK_OFFSET_CHECK(stPrnInfo, 524);
// 524 + 16: this also pins the layout of the included image record, so a field moved inside it
// fails here.
TL_TASK_OFFSET_CHECK(stPrnInfo.nHeight, 540);
TL_TASK_OFFSET_CHECK(stPrnInfo.nPassNum, 556);
TL_TASK_OFFSET_CHECK(Roi, 560);
TL_TASK_OFFSET_CHECK(ptdPrintType, 576);
TL_TASK_OFFSET_CHECK(nPage, 580);
TL_TASK_OFFSET_CHECK(nXPage, 584);
TL_TASK_OFFSET_CHECK(fXSpace, 592);
TL_TASK_OFFSET_CHECK(nYPage, 600);
TL_TASK_OFFSET_CHECK(fYSpace, 608);
TL_TASK_OFFSET_CHECK(bRegionalPrint, 616);
TL_TASK_OFFSET_CHECK(bTaskMarginEnable, 617);
TL_TASK_OFFSET_CHECK(nPrintStation, 624);
TL_TASK_OFFSET_CHECK(fXMargin, 632);
TL_TASK_OFFSET_CHECK(nYMarginMode, 672);
TL_TASK_OFFSET_CHECK(fYMargin, 680);
TL_TASK_OFFSET_CHECK(nYMarginEn, 696);
TL_TASK_OFFSET_CHECK(nAStationEn, 697);
TL_TASK_OFFSET_CHECK(fYSpaceMargin, 704);
TL_TASK_OFFSET_CHECK(fZMargin, 728);
TL_TASK_OFFSET_CHECK(fZMarginOffset, 736);
TL_TASK_OFFSET_CHECK(bTaskOtherParaEnable, 744);
TL_TASK_OFFSET_CHECK(bPasssEclosionEn, 752);
TL_TASK_OFFSET_CHECK(fEclosionPercent, 760);
TL_TASK_OFFSET_CHECK(nVerageEclosionWidth, 780);
TL_TASK_OFFSET_CHECK(nXPrintSpeedMode, 784);
TL_TASK_OFFSET_CHECK(nXPrintDirMode, 788);
TL_TASK_OFFSET_CHECK(nColorBarMode, 792);
TL_TASK_OFFSET_CHECK(fColorBarWidth, 808);
TL_TASK_OFFSET_CHECK(fColorBarSpace, 816);
TL_TASK_OFFSET_CHECK(nSpecialPrintMode, 824);
TL_TASK_OFFSET_CHECK(isReverse, 828);
TL_TASK_OFFSET_CHECK(bSpotInk, 835);
TL_TASK_OFFSET_CHECK(nMultyColorInk, 836);
TL_TASK_OFFSET_CHECK(nMultySpot, 848);
TL_TASK_OFFSET_CHECK(nPrintStartAciontMode, 852);
TL_TASK_OFFSET_CHECK(nPrintColorOrder, 860);
TL_TASK_OFFSET_CHECK(stEncodeInof, 864);
// 864 + 48, the same kind of check inside the QR block.
TL_TASK_OFFSET_CHECK(stEncodeInof.isFlg, 912);
TL_TASK_OFFSET_CHECK(fPrintDoneNum, 1984);
TL_TASK_OFFSET_CHECK(nYPrintDoneNum, 1988);
TL_TASK_OFFSET_CHECK(nResumePassNum, 1996);
TL_TASK_OFFSET_CHECK(stPrintStartTime, 2008);
TL_TASK_OFFSET_CHECK(nSectionWidth, 2040);
TL_TASK_OFFSET_CHECK(isTestFileType, 2044);
#undef TL_TASK_OFFSET_CHECK

// 736 + 8 - 624 = 120. The size is a literal, so a change to TL_MARGIN_CONFIG must be carried over
// here by hand.
static_assert(offsetof(TL_PRINT_TASK, fZMarginOffset) + sizeof(double)
                  - offsetof(TL_PRINT_TASK, nPrintStation) == 120,
              "the task's margin block has the size of TL_MARGIN_CONFIG");
static_assert(offsetof(TL_PRINT_TASK_EA, isMemoryTask) == 20, "isMemoryTask offset");
static_assert(offsetof(TL_PRINT_TASK_EA, stTask) == 24, "stTask offset");
// 24 + 2048 = 2072: the tail starts right where the task ends.
static_assert(offsetof(TL_PRINT_TASK_EA, isMemoryTaskTail) == 2072, "isMemoryTaskTail offset");
static_assert(offsetof(TL_PRINT_TASK_EA, nEndState) == 2076, "nEndState offset");
static_assert(offsetof(TL_PRINT_TASK_EA, fEndProgress) == 2080, "fEndProgress offset");
