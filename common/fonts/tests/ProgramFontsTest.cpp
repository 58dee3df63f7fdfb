#include "ProgramFonts.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

namespace {

struct Match
{
    std::string family;
    bool hasHan = false; // a glyph for U+6CE2, the first character of "波形配置文件"
};

Match match(const std::string &family)
{
    Match m;
    FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>(family.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *font = FcFontMatch(nullptr, pattern, &result);
    if (font) {
        FcChar8 *name = nullptr;
        if (FcPatternGetString(font, FC_FAMILY, 0, &name) == FcResultMatch)
            m.family = reinterpret_cast<const char *>(name);
        FcCharSet *chars = nullptr;
        m.hasHan = FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) == FcResultMatch && FcCharSetHasChar(chars, 0x6CE2);
        FcPatternDestroy(font);
    }
    FcPatternDestroy(pattern);
    return m;
}

// The style sheets name "SimSun", which Debian does not have: with the
// program folder's configuration it is taken by a font with Chinese glyphs.
TEST(ProgramFonts, WindowsFamiliesOfTheSheetsGetChineseGlyphs)
{
    ASSERT_TRUE(trelvo::fonts::loadProgramFontConfig(trelvo::test::binDir()));
    for (const char *family : {"SimSun", "NSimSun", "宋体"}) {
        SCOPED_TRACE(family);
        const Match m = match(family);
        EXPECT_EQ(m.family, "WenQuanYi Micro Hei") << "installed by scripts/install-deps.sh";
        EXPECT_TRUE(m.hasHan);
    }
    EXPECT_FALSE(trelvo::fonts::loadProgramFontConfig("/no/such/folder"));
}

} // namespace
