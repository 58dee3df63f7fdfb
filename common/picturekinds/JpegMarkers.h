#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// What a JPEG's segments say, read without decoding it: its JFIF density and
// how its picture is coded; and, walked to its end, its scans and the bytes
// of picture data they hold.
struct JpegMarkers
{
    // Up to n bytes of the file at offset into `to`; fewer at its end.
    using ReadAt = std::function<std::size_t(void *to, std::size_t n, std::uint64_t offset)>;

    enum class Walk {
        ToFirstScan, // the segments before the picture data
        Whole,       // every scan up to the end of the picture, or of the file
    };
    // Reads from offset 0 of `read`; what cannot be read stays unknown.
    static JpegMarkers read(const ReadAt &read, Walk walk = Walk::ToFirstScan);

    // The most scans one coefficient of one component may be coded in: a
    // progressive picture codes each first with its low bits left out, then
    // adds them one at a time, at most 13 of them (8-bit samples); a
    // sequential one codes each component in one scan.
    static constexpr int kMostProgressiveScans = 14;
    static constexpr int kMostSequentialScans = 1;
    // The most passes over blocks a decode may make beyond the one a
    // picture in one scan takes, all scans told. A decode passes over all
    // the blocks of a scan's components once a scan, whatever few
    // coefficients it codes: libjpeg's own progressive scripts code a
    // component in 6 scans at the most, so that a picture whose
    // coefficients take 384 MiB takes some 20 million; one
    // coefficient a scan, its bits one at a time, takes 704 scans, 253
    // million passes beyond one at 4800 x 4800 grey (5.5 s). Some 1.5 s.
    static constexpr std::uint64_t kMostExtraBlockPasses = std::uint64_t(1) << 26;

    // The last JFIF segment's unit (1 inch, 2 centimetre, 0 none stated or
    // an aspect ratio only) and densities across and down.
    int jfifUnit = 0;
    int jfifX = 0, jfifY = 0;
    // The frame: its marker (0xC0 baseline, 0xC2 progressive …; 0 none
    // found), its size and component count; and how many components the
    // first scan holds.
    int frameMarker = 0;
    int width = 0, height = 0;
    int frameComponents = 0;
    int firstScanComponents = 0;
    // Each component's id and sampling factors across and down, as the
    // frame states them; empty where the frame does not hold them all.
    struct Sampling
    {
        int across = 0, down = 0;
        int id = -1;
    };
    std::vector<Sampling> sampling;

    // Walked whole: the scans found, the bytes of picture data they hold,
    // and the most scans one coefficient of one component is coded in (a
    // scan naming a component the frame does not have counts as beyond
    // any). The walk ends at a count beyond what the coding allows.
    int scans = 0;
    std::uint64_t codedBytes = 0;
    int mostScansOfACoefficient = 0;
    // The passes over blocks the scans make, and how many of them are
    // beyond the one a picture in one scan takes.
    std::uint64_t blockPasses = 0;
    std::uint64_t extraBlockPasses() const;

    // Whether the frame codes Huffman tables, sequentially or progressively
    // (0xC0 to 0xC2): the codings whose picture data has a least size.
    bool huffmanCoded() const;
    // Whether it codes them arithmetically, sequentially or progressively
    // (0xC9, 0xCA): libjpeg decodes those too, but their picture data has no
    // least size.
    bool arithmeticCoded() const { return frameMarker == 0xC9 || frameMarker == 0xCA; }
    bool progressive() const { return frameMarker == 0xC2 || frameMarker == 0xC6 || frameMarker == 0xCA || frameMarker == 0xCE; }
    // Whether its picture comes in one scan of every component, which
    // libjpeg decodes a few rows at a time. Progressive pictures, and ones
    // whose components come in scans of their own, are held whole while
    // they are decoded, 2 bytes a sample, whatever size they are decoded at.
    bool decodesInOneScan() const;
    // What libjpeg holds to decode a picture that does not come in one
    // scan, whatever size it is decoded at: every component's coefficients
    // whole, 2 bytes each, 64 a block, its blocks rounded up to its
    // sampling. -1 where the frame's components are not known.
    std::int64_t coefficientBytes() const;
    // The fewest bytes of picture data that can code the frame's blocks
    // with Huffman tables: every code is a bit at the least, and each block
    // of each component takes two (its DC difference and the end of its
    // block) when coded sequentially, one (its DC difference) when coded
    // progressively. -1 where the frame's components are not known.
    std::int64_t fewestCodedBytes() const;
    // Whether more scans code one coefficient than the coding allows.
    bool tooManyScans() const;
    // Whether its scans pass over its blocks more often beyond once than
    // kMostExtraBlockPasses.
    bool tooManyBlockPasses() const { return extraBlockPasses() > kMostExtraBlockPasses; }
    // A component's own blocks, as a scan of it alone codes them: its
    // samples across and down rounded up to whole blocks; 0 where the
    // frame's components are not known.
    std::uint64_t componentBlocks(std::size_t component) const;
};
