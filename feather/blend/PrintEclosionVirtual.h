#pragma once
// Feathering masks for the overlap of print passes: one object behind a
// twelve-slot interface, created and deleted through the two exports.
#if defined(__GNUC__)
#define PASSBLEND_API extern "C" __attribute__((visibility("default")))
#define PASSBLEND_CLASS __attribute__((visibility("default")))
#else
#define PASSBLEND_API extern "C"
#define PASSBLEND_CLASS
#endif

class PASSBLEND_CLASS CPrintEclosionVirtual
{
public:
    virtual ~CPrintEclosionVirtual() = default;
    virtual bool GetPassEclosionMasks(unsigned count, const unsigned *heights, int bitCount,
                                      unsigned char **heads, unsigned char **tails) = 0;
    virtual bool GetEclosionMask(int bitCount, unsigned char *head, unsigned char *tail,
                                 unsigned rows, bool doubleWidth) = 0;
    virtual bool GetEclosionMaskAuto(int bitCount, unsigned char *head, unsigned char *tail,
                                     unsigned rows, bool doubleWidth) = 0;
    virtual bool GetEclosionMaskPercent(int bitCount, unsigned char *head, unsigned char *tail,
                                        unsigned rows, unsigned percent) = 0;
    virtual bool GetHalftoneMaskInfo(int &v1, int &v2, int &v3, int &v4, int &v5, int &v6) = 0;
    virtual bool GetHalftoneMask(unsigned char *head, unsigned char *tail, int unused1,
                                 int lineBytes, int blockCount, int unused2, int unused3,
                                 int blockRows, int start) = 0;
    virtual bool SetHalftoneMaskParam(int unused, int type, int param9, int level, int param1,
                                      int kind, int param4) = 0;
    virtual bool MakeTestPattern(int bitCount, unsigned char *unused1, unsigned char *unused2,
                                 unsigned rows) = 0;
    virtual bool LoadSpecialPrnFile(int which, unsigned char *buffer) = 0;
    virtual int GetMaskWidth() = 0;
    virtual int GetMaskBytesPerRow() = 0;
};

// Creates a new object, makes it the library's current one and stores it in *object.
PASSBLEND_API bool CreateObject_PRINTECLOSIONVIRTUAL(CPrintEclosionVirtual **object);
// Destroys the current object, if any.
PASSBLEND_API bool DeleteObject_PRINTECLOSIONVIRTUAL();

// Diagnostic BMP images of the masks go to this folder; null or empty (the
// default) writes none. A folder that does not exist writes none either.
PASSBLEND_API void SetEclosionDiagnosticFolder(const char *folder);
