#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// What a JPEG's segments before its first scan say, read without decoding
// it: its JFIF density and how its picture is coded.
struct JpegMarkers
{
    // Up to n bytes of the file at offset into `to`; fewer at its end.
    using ReadAt = std::function<std::size_t(void *to, std::size_t n, std::uint64_t offset)>;

    // Reads from offset 0 of `read`; what cannot be read stays unknown.
    static JpegMarkers read(const ReadAt &read);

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
    // Each component's sampling factors across and down, as the frame
    // states them; empty where the frame does not hold them all.
    struct Sampling
    {
        int across = 0, down = 0;
    };
    std::vector<Sampling> sampling;
};
