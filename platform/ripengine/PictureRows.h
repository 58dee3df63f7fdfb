#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class GuardedFile;

namespace ripcore {

// A PNG or a JPEG read a row at a time, in order, as the engine takes its
// pixels: 8 bits a sample; grey in one channel; colour in three (red, green,
// blue), four with alpha. What the read holds beside the caller's row is a
// row or a few (a PNG stored row by row, a JPEG coded in one scan), or what
// the coding makes the decoder hold whole (an interlaced PNG's picture,
// widened; a JPEG's coefficients when it comes in several scans), which the
// caller has judged first (PictureCheck) and reserved; the libraries are
// held to it by their own limits (libjpeg's memory limit, libpng's largest
// chunk and picture). The pixels are those OpenCV's whole
// decode gives (a palette, a see-through colour and grey with alpha widened
// alike, 16-bit samples rounded to 8, CMYK turned to colour as OpenCV turns
// it).
class PictureRows
{
public:
    virtual ~PictureRows() = default;

    // Opens a PNG (png true) or a JPEG from the file, which outlives the
    // object; null where its header cannot be read (error says why).
    // maxHeldBytes: the most the decoder may hold; callOff, when given and
    // set, ends the read at its next row or piece of the file. A PNG whose
    // header states a picture larger than judgedWidth x judgedHeight (where
    // given) is not read.
    static std::unique_ptr<PictureRows> open(const GuardedFile &file, bool png, std::uint64_t maxHeldBytes,
                                             const std::atomic<bool> *callOff, std::string *error, int judgedWidth = 0,
                                             int judgedHeight = 0);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int channels() const { return m_channels; }

    // The next row into `to` (width() x channels() bytes); false at a
    // decode error, the end of the file before the picture's, or a call-off
    // (error() says why).
    virtual bool next(std::uint8_t *to) = 0;
    const std::string &error() const { return m_error; }

protected:
    int m_width = 0;
    int m_height = 0;
    int m_channels = 0;
    std::string m_error;
};

} // namespace ripcore
