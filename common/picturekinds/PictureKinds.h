#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The kinds of picture the program takes, told from a file's content, never
// from its name: one list for every road that reads a picture (the RIP
// engine, the RIP dialog's preview, the file list, the picture download and
// the layout canvas), so that what one takes the others take too, and all
// say the same of the others. Those are the kinds the RIP engine rips and
// every reader can bound by what their files hold: PNG, JPEG, BMP and TIFF.
// Other kinds are named only to say what a refused file is.
class PictureKinds
{
public:
    enum class Kind {
        Unknown,
        Png,
        Jpeg,
        Bmp,
        Tiff,
        // Named, never taken.
        Gif,
        Ico,
        Cur,
        Svg,
        WebP,
        Pbm,
        Pgm,
        Ppm,
        Pam,
        Jpeg2000,
        Mng,
        Icns,
        Xpm,
    };

    // The bytes a file's kind is told from, at most.
    static constexpr std::size_t kHeadBytes = 512;

    // The kind of a file starting with these bytes (its first kHeadBytes,
    // or all it has).
    static Kind tell(const std::uint8_t *head, std::size_t n);
    // Whether the program takes pictures of this kind.
    static bool taken(Kind kind);
    // The kind's name as Qt's image readers name it ("png", "jpeg", "gif",
    // …); empty for an unknown kind.
    static const char *name(Kind kind);
    // What is said of a file of a kind the program does not take.
    static std::string refusal(Kind kind);
};
