/*
 * Converts between UTF-8 and GBK through iconv and moves GBK texts in and out of fixed char
 * fields. Both directions run through convert, each with a descriptor its thread opens at first
 * use and keeps. utf8ToGbkChecked detects loss by converting back and comparing, so a real '?'
 * passes.
 */
#include "Gbk.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace trelvo::text {

namespace {

bool isAscii(const std::string &text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// One descriptor per direction and thread: opening one costs far more than
// converting a file name (a table of 10,000 records converts 20,000).
class Converter
{
public:
    Converter(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (valid())
            iconv_close(m_cd);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;
    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return m_cd; }

private:
    iconv_t m_cd;
};

std::string convert(const std::string &in, const Converter &converter)
{
    // ASCII is the same in GBK and UTF-8.
    if (isAscii(in))
        return in;
    if (!converter.valid())
        return in;
    iconv_t cd = converter.get();
    // The descriptor is reused, so this puts it back in its initial state after whatever the last
    // text left.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    out.resize(in.size() * 2 + 8);
    char *src = const_cast<char *>(in.data());
    size_t srcLeft = in.size();
    size_t written = 0;
    while (srcLeft > 0) {
        char *dst = out.data() + written;
        size_t dstLeft = out.size() - written;
        // iconv advances src and dst and lowers what is left, even when it stops early, so the
        // next turn goes on from there.
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        written = out.size() - dstLeft;
        if (r != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
        } else {
            // An invalid or cut sequence: skip one byte, write '?'.
            ++src;
            --srcLeft;
            if (written >= out.size())
                out.resize(out.size() * 2);
            out[written++] = '?';
        }
    }
    out.resize(written);
    return out;
}

} // namespace

std::string utf8ToGbk(const std::string &utf8)
{
    // thread_local because a descriptor carries conversion state and must not serve two threads at
    // once.
    thread_local const Converter toGbk("CP936", "UTF-8");
    return convert(utf8, toGbk);
}

std::string gbkToUtf8(const std::string &gbk)
{
    thread_local const Converter toUtf8("UTF-8", "CP936");
    return convert(gbk, toUtf8);
}

std::optional<std::string> utf8ToGbkChecked(const std::string &utf8)
{
    std::string gbk = utf8ToGbk(utf8);
    if (gbkToUtf8(gbk) != utf8)
        return std::nullopt;
    return gbk;
}

void copyToField(char *field, std::size_t n, const std::string &text)
{
    if (!field || n == 0)
        return;
    std::memset(field, 0, n);
    std::size_t len = text.size() < n - 1 ? text.size() : n - 1;
    // Do not leave half of a GBK double-byte character at the end.
    std::size_t i = 0;
    // Walks from the start, because a second byte can look like a first one. Two double-byte
    // characters in a field of 4: len is 3, the first moves i to 2, the second would end at 4, so
    // 2 bytes are copied.
    while (i < len) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t step = (c >= 0x81 && c <= 0xFE) ? 2 : 1;
        if (i + step > len)
            break;
        i += step;
    }
    std::memcpy(field, text.data(), i);
}

std::string fromField(const char *field, std::size_t n)
{
    if (!field)
        return std::string();
    const void *end = std::memchr(field, 0, n);
    // A field filled to its end has no NUL; its length is then n.
    std::size_t len = end ? static_cast<std::size_t>(static_cast<const char *>(end) - field) : n;
    return std::string(field, len);
}

} // namespace trelvo::text
