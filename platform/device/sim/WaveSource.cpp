/*
 * Turns the wave set named in the configuration into a flash image, and the head settings into a
 * small parameter block. Both fill a buffer of the caller, which must hold kImageSize or
 * kParamSize bytes. Numbers are copied in the machine's own byte order.
 */
#include "WaveSource.h"

#include "Gbk.h"
#include "ModulePaths.h"
#include "StateFiles.h"
#include "TlBoardRecords.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace tlsim {

int WaveSource::buildImage(const std::string &programDir, const TL_PRINTER_CONFIG &cfg, unsigned char *image)
{
    const std::string setPath = trelvo::text::gbkToUtf8(trelvo::text::fromField(
        cfg.stCommonConfig.sWaveCfgPathName, sizeof cfg.stCommonConfig.sWaveCfgPathName));
    std::string folder = trelvo::paths::resolveCaseless(programDir, setPath);
    // The setting may name a file inside the set or the folder itself; for a file, its folder is
    // used.
    std::error_code ec;
    if (!folder.empty() && fs::is_regular_file(folder, ec))
        folder = fs::path(folder).parent_path().string();
    if (folder.empty())
        return TL_ERR_NOT_SUPPORTED;
    const std::string pwPath = trelvo::paths::resolveCaseless(folder, "PW.bat");
    const std::string pwvPath = trelvo::paths::resolveCaseless(folder, "PWV.bat");
    std::vector<unsigned char> pw, pwv;
    if (pwPath.empty() || pwvPath.empty() || !files::readAll(pwPath, pw) || !files::readAll(pwvPath, pwv))
        return TL_ERR_NOT_SUPPORTED;

    // The image is touched only after both files were read, so a failure leaves it unchanged. The
    // zeros also pad short data.
    std::memset(image, 0, kImageSize);
    std::memcpy(image, "WAVE", 4);
    const uint32_t pwSize = uint32_t(pw.size());
    const uint32_t pwvSize = uint32_t(pwv.size());
    // Covers the complete files, even bytes that do not fit into the image, and wraps at 32 bits.
    uint32_t sum = 0;
    for (unsigned char c : pw)
        sum += c;
    for (unsigned char c : pwv)
        sum += c;
    std::memcpy(image + 4, &pwSize, 4);
    std::memcpy(image + 8, &pwvSize, 4);
    std::memcpy(image + 12, &sum, 4);
    const std::string setName = fs::path(folder).filename().string();
    // The name field runs from 16 to 63; copying at most 47 bytes keeps a closing zero. The 2048
    // bytes from 64 end at 2112, where the second block starts.
    std::memcpy(image + 16, setName.data(), std::min<std::size_t>(setName.size(), 47));
    std::memcpy(image + 64, pwv.data(), std::min<std::size_t>(pwv.size(), 2048));
    std::memcpy(image + 2112, pw.data(), std::min<std::size_t>(pw.size(), kImageSize - 2112));
    return TL_OK;
}

void WaveSource::writeParams(const TL_PRINTER_CONFIG &cfg, unsigned char *buffer)
{
    unsigned char *p = buffer + kParamOffset;
    std::memset(p, 0, kParamSize - kParamOffset);
    std::memcpy(p, "WVPR", 4);
    const TL_HEAD_CONFIG &head = cfg.stHeadConfig;
    const uint16_t sel0 = uint16_t(head.nWaveSel[0]);
    const uint16_t sel1 = uint16_t(head.nWaveSel[1]);
    // NaN would pass through clamp, so values that are not finite become 0 first. The limits keep
    // the result within 16 bits: 6.4 gives 640, -3.25 gives -325.
    const float volts = std::isfinite(head.fWaveVoltage[0]) ? std::clamp(head.fWaveVoltage[0], -6.4f, 6.4f) : 0.0f;
    const int16_t centi = int16_t(std::lround(volts * 100.0f));
    const uint16_t type = head.nHeadType;
    std::memcpy(p + 4, &sel0, 2);
    std::memcpy(p + 6, &sel1, 2);
    std::memcpy(p + 8, &centi, 2);
    std::memcpy(p + 10, &type, 2);
}

} // namespace tlsim
