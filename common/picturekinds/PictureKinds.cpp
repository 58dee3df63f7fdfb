/*
 * Tells a picture's kind from its first bytes and answers questions about that kind. tell() tries
 * the fixed signatures one after another, then the looser netpbm and SVG tests, and the first
 * match decides. The Kind it returns serves as the index into kKinds, from which taken() and
 * name() read. refusal() words the message for a kind that is not taken.
 */
#include "PictureKinds.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

using Kind = PictureKinds::Kind;

struct KindRow
{
    Kind kind;
    const char *name;
    bool taken;
};

// Every kind, with the name Qt's readers give it.
constexpr KindRow kKinds[] = {
    {Kind::Unknown, "", false}, {Kind::Png, "png", true},   {Kind::Jpeg, "jpeg", true},   {Kind::Bmp, "bmp", true},
    {Kind::Tiff, "tiff", true}, {Kind::Gif, "gif", false},  {Kind::Ico, "ico", false},    {Kind::Cur, "cur", false},
    {Kind::Svg, "svg", false},  {Kind::WebP, "webp", false}, {Kind::Pbm, "pbm", false},   {Kind::Pgm, "pgm", false},
    {Kind::Ppm, "ppm", false},  {Kind::Pam, "pam", false},  {Kind::Jpeg2000, "jp2", false}, {Kind::Mng, "mng", false},
    {Kind::Icns, "icns", false}, {Kind::Xpm, "xpm", false},
};
// The assertion compares counts alone: the rows must be kept in enum order by hand, since the kind
// is the index, and Xpm has to stay the last kind.
static_assert(sizeof kKinds / sizeof kKinds[0] == std::size_t(Kind::Xpm) + 1, "a row for every kind, in order");

bool startsWith(const std::uint8_t *head, std::size_t n, std::string_view magic)
{
    return n >= magic.size() && std::memcmp(head, magic.data(), magic.size()) == 0;
}

bool isSpace(std::uint8_t c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A netpbm header: "P", its digit, white space.
Kind netpbm(const std::uint8_t *head, std::size_t n)
{
    // With fewer than three bytes head[2] is not there to read. "P5" and a line feed give Pgm,
    // while "P5x" stays unknown.
    if (n < 3 || head[0] != 'P' || !isSpace(head[2]))
        return Kind::Unknown;
    switch (head[1]) {
    case '1':
    case '4': return Kind::Pbm;
    case '2':
    case '5': return Kind::Pgm;
    case '3':
    case '6': return Kind::Ppm;
    case '7': return Kind::Pam;
    default: return Kind::Unknown;
    }
}

// An SVG document: text whose first element, after any declaration,
// comments or doctype, is "<svg" (Qt's reader looks for it there too).
bool isSvg(const std::uint8_t *head, std::size_t n)
{
    const std::string_view text(reinterpret_cast<const char *>(head), n);
    std::size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (at < n) {
        if (isSpace(head[at])) {
            ++at;
        } else if (text.compare(at, 4, "<svg") == 0) {
            return true;
        } else if (text.compare(at, 2, "<?") == 0 || text.compare(at, 2, "<!") == 0) {
            // Skips to just after the '>': "<?xml?>" at 0 closes at 6, so the scan goes on at 7. A
            // tag that does not close within the given bytes ends the search.
            const std::size_t end = text.find('>', at);
            if (end == std::string_view::npos)
                return false;
            at = end + 1;
        } else {
            return false;
        }
    }
    return false;
}

} // namespace

Kind PictureKinds::tell(const std::uint8_t *head, std::size_t n)
{
    if (startsWith(head, n, "\x89PNG\r\n\x1a\n"))
        return Kind::Png;
    if (n >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF)
        return Kind::Jpeg;
    if (startsWith(head, n, "BM"))
        return Kind::Bmp;
    // The explicit length keeps the NUL in the magic; without it the view would end there. II
    // marks little-endian and MM big-endian files, '*' (42) classic TIFF and '+' (43) BigTIFF.
    if (startsWith(head, n, std::string_view("II*\0", 4)) || startsWith(head, n, std::string_view("MM\0*", 4))
        || startsWith(head, n, std::string_view("II+\0", 4)) || startsWith(head, n, std::string_view("MM\0+", 4)))
        return Kind::Tiff;
    if (startsWith(head, n, "GIF87a") || startsWith(head, n, "GIF89a"))
        return Kind::Gif;
    if (startsWith(head, n, std::string_view("\0\0\1\0", 4)))
        return Kind::Ico;
    if (startsWith(head, n, std::string_view("\0\0\2\0", 4)))
        return Kind::Cur;
    // RIFF opens other containers too, such as WAV, so the form name at offset 8 decides; the size
    // in bytes 4 to 7 is not looked at.
    if (n >= 12 && startsWith(head, n, "RIFF") && std::memcmp(head + 8, "WEBP", 4) == 0)
        return Kind::WebP;
    if (startsWith(head, n, std::string_view("\0\0\0\x0CjP  \r\n\x87\n", 12))
        || startsWith(head, n, std::string_view("\xFF\x4F\xFF\x51", 4)))
        return Kind::Jpeg2000;
    if (startsWith(head, n, "\x8AMNG\r\n\x1a\n"))
        return Kind::Mng;
    if (startsWith(head, n, "icns"))
        return Kind::Icns;
    if (startsWith(head, n, "/* XPM */"))
        return Kind::Xpm;
    const Kind pnm = netpbm(head, n);
    if (pnm != Kind::Unknown)
        return pnm;
    return isSvg(head, n) ? Kind::Svg : Kind::Unknown;
}

bool PictureKinds::taken(Kind kind)
{
    return kKinds[std::size_t(kind)].taken;
}

const char *PictureKinds::name(Kind kind)
{
    return kKinds[std::size_t(kind)].name;
}

std::string PictureKinds::refusal(Kind kind)
{
    if (kind == Kind::Unknown)
        return "no picture of a kind the RIP takes (PNG, JPEG, BMP or TIFF)";
    // taken() is not asked here, so a kind that is taken would be worded as refused too.
    return std::string("a picture of the kind \"") + name(kind) + "\", which the RIP does not take";
}
