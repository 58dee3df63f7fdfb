#pragma once
#include "RipEngineApi.h"

#include <atomic>
#include <functional>
#include <string>

namespace ripcore {

// Progress of one engine, read from any thread (the readings of
// IImageRipApi::GetProgress).
struct RipProgress
{
    enum State { Idle = 0, WhitePretreatment = 1, Ripping = 2, Finished = 3, Failed = 4 };
    std::atomic<int> state{Idle};
    std::atomic<int> total{0};
    std::atomic<int> done{-1};
    // Called on the job's thread after each row is written (may be empty).
    std::function<void(int32_t row)> onRow;
    void reset()
    {
        state = Idle;
        total = 0;
        done = -1;
    }
};

// One job as the core takes it: UTF-8 paths (empty = none) and the block.
struct RipJob
{
    std::string image;
    std::string prn;
    std::string icc;    // CMYK output profile
    std::string curve;  // ink-curve file
    std::string inIcc;  // profile of the source picture
    std::string outIcc; // CMYK output profile used when icc is empty
    __STRUCT_RIP_PARAM param = defaultRipParam();
    // Worker threads for the per-pixel work; 0 = one per core.
    int threads = 0;
};

RipJob jobFromBlocks(const __STRUCT_RIP_PATH_INFO &paths, const __STRUCT_RIP_PARAM &param);

// The ripping core shared by Rip and mtrip: reads the image, converts it to
// the inks (through Little CMS when profiles are given), scales, rotates and
// mirrors it, applies curves and ink limits, adds white layers, screens to
// nBit bits and writes a "qmrx" PRN file (under a temporary name, renamed
// when complete). Progress: total = output rows, done = rows written.
class RipCore
{
public:
    enum class Result { Ok, Failed, Cancelled };
    // What a failure was about.
    enum class Failure { None, Parameter, Input, Memory, CreateOutput, WriteOutput, Colour };
    static Result run(const RipJob &job, RipProgress &progress, const std::atomic<bool> *cancel,
                      std::string *error, Failure *failure = nullptr);
};

} // namespace ripcore
