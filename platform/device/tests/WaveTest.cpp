// Waveform image and wave parameters.
#include "SimFixture.h"

namespace {

class Wave : public SimFixture
{
protected:
    // Selects a wave set the way the library finds it, through the saved configuration. The
    // voltage and selection of entry 0 are set too, as known input for the parameter test.
    void useSet(const char *set)
    {
        TL_PRINTER_CONFIG cfg = readConfig();
        // Clears the whole field, so no tail of a longer earlier name stays in the record behind
        // the new terminator.
        std::memset(cfg.stCommonConfig.sWaveCfgPathName, 0, sizeof cfg.stCommonConfig.sWaveCfgPathName);
        std::strcpy(cfg.stCommonConfig.sWaveCfgPathName, set);
        cfg.stHeadConfig.fWaveVoltage[0] = -1.5f;
        cfg.stHeadConfig.nWaveSel[0] = 3;
        ASSERT_EQ(tlSaveCfgPara(0, &cfg, 0, true), 0);
    }
};

TEST_F(Wave, ImageComesFromTheCurrentSetWhateverTheLetterCase)
{
    ASSERT_TRUE(trelvo::test::writeFile(dir() + "/Wave/XP600/pw.BAT", "[Wave]\nVoltage=1\n"));
    ASSERT_TRUE(trelvo::test::writeFile(dir() + "/Wave/XP600/PWV.bat", std::string(2048, '\x11')));
    // Differs from the folder on disk in letter case and uses a backslash, so the lookup has to
    // cope with both.
    useSet("wave\\xp600");
    TLHANDLE h = openReady();
    // The two buffers start with different bytes, so they can only compare equal if each load
    // writes all 16384 bytes.
    std::vector<unsigned char> image(16384, 0xEE), again(16384, 0);
    ASSERT_EQ(tlLoadWaveFromFile(h, image.data(), 16384), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(image.data()), 4), "WAVE");
    // The 2048 bytes of PWV.bat start at 64, so the text of pw.BAT follows at 64 + 2048 = 2112,
    // and the unused end of the image is zero.
    EXPECT_EQ(image[64], 0x11);
    EXPECT_EQ(image[2112], '[');
    EXPECT_EQ(image[16383], 0);
    ASSERT_EQ(tlLoadWaveFromFile(h, again.data(), 16384), 0);
    EXPECT_EQ(image, again) << "deterministic";
}

TEST_F(Wave, MissingOrEscapingSetsAreRefused)
{
    TLHANDLE h = openReady();
    std::vector<unsigned char> image(16384, 0xEE);
    const char *sets[] = {"wave\\none", "..\\outside", "/etc", "C:\\wave\\x"};
    // This file really exists, so a missing file cannot explain why the set outside the folder is
    // refused.
    ASSERT_TRUE(trelvo::test::writeFile(dir() + "/../outside/PW.bat", "x"));
    for (const char *set : sets) {
        useSet(set);
        EXPECT_EQ(tlLoadWaveFromFile(h, image.data(), 16384), TL_ERR_NOT_SUPPORTED) << set;
    }
    EXPECT_EQ(image[0], 0xEE) << "the buffer is left alone";
    EXPECT_EQ(tlLoadWaveFromFile(h, image.data(), 1024), TL_ERR_OUT_OF_BOUNDS);
    // The last set chosen would give TL_ERR_NOT_SUPPORTED, so the different code below shows that
    // the injected failure was the one returned.
    tlsimFailNext("tlLoadWaveFromFile", TL_ERR_PARAMETER);
    EXPECT_EQ(tlLoadWaveFromFile(h, image.data(), 16384), TL_ERR_PARAMETER) << "a protected set";
}

TEST_F(Wave, ParametersLeaveTheBlockWordsAlone)
{
    useSet("wave");
    std::vector<unsigned char> block(1024);
    // A counting pattern, compared with the copy taken below, reveals writes into the first 960
    // bytes.
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<unsigned char>(i);
    const std::vector<unsigned char> before = block;
    ASSERT_EQ(tlLoadWaveParamToBuff(block.data(), 1024), 0);
    EXPECT_TRUE(std::equal(block.begin(), block.begin() + 960, before.begin())) << "marker, words, checksum";
    EXPECT_EQ(std::string(reinterpret_cast<char *>(block.data()) + 960, 4), "WVPR");
    // The voltage is stored as a signed 16-bit count of hundredths: -1.5 from useSet becomes -150.
    int16_t centi = 0;
    std::memcpy(&centi, block.data() + 968, 2);
    EXPECT_EQ(centi, -150);
    EXPECT_EQ(tlLoadWaveParamToBuff(block.data(), 512), TL_ERR_OUT_OF_BOUNDS);
}

TEST_F(Wave, VoltageIsKeptWithinItsRange)
{
    TLHANDLE h = openReady();
    ASSERT_EQ(tlSetWave(h, -6.4f), 0);
    double v = 0;
    ASSERT_EQ(tlsimGetValue(nullptr, "wave_voltage", &v), 0);
    EXPECT_NEAR(v, -6.4, 1e-6);
    // The refusal is for size, not sign: -6.4 was accepted just above.
    EXPECT_EQ(tlSetWave(h, 6.5f), TL_ERR_OUT_OF_BOUNDS);
}

} // namespace
