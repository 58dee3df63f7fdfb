// A waveform set from damaged files: the node file image and the INI
// configuration file of the set.
#include "FuzzInput.h"
#include "HeadWaveParams.h"
#include "WaveConfigIni.h"
#include "WaveNodeFile.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    WaveformSet waves{};
    // The first 2048 bytes as the node file, the rest as the configuration.
    const QByteArray image(reinterpret_cast<const char *>(data), int(size < 2048 ? size : 2048));
    if (WaveNodeFile::isValidImage(image)) {
        WaveNodeFile::decode(image, waves);
        WaveNodeFile::encode(waves);
    }
    const std::size_t rest = size > 2048 ? size - 2048 : 0;
    auto table = std::make_unique<HeadTypeTable>();
    WaveConfigIni ini;
    ini.setPath(fuzzinput::writeTemp(data + (size - rest), rest, ".bat"));
    ini.read(*table);
    return 0;
}
