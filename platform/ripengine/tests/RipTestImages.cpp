#include "RipTestImages.h"

#include "TiffWriter.h"

#include <opencv2/imgcodecs.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace riptest {

bool writeSolidImage(const std::string &path, int w, int h, uint8_t r, uint8_t g, uint8_t b)
{
    cv::Mat m(h, w, CV_8UC3, cv::Scalar(b, g, r));
    return cv::imwrite(path, m);
}

bool writeCmykTiff(const std::string &path, int w, int h, const uint8_t cmyk[4], int extra, uint8_t spot)
{
    ripcore::ImageInfo info;
    info.width = w;
    info.height = h;
    info.model = ripcore::ColorModel::Cmyk;
    info.channels = 4 + extra;
    info.extraChannels = extra;
    std::vector<uint8_t> rows(info.rowBytes() * std::size_t(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x) {
            uint8_t *p = rows.data() + (std::size_t(y) * w + x) * std::size_t(info.channels);
            for (int k = 0; k < 4; ++k)
                p[k] = cmyk[k];
            for (int e = 0; e < extra; ++e)
                p[4 + e] = spot;
        }
    ripcore::TiffWriter wr;
    return wr.open(path, info) && wr.writeRows(rows.data(), h, info.rowBytes()) && wr.finish();
}

bool writePdf(const std::string &path, int sizePt, double c, double m, double y, double k)
{
    std::ostringstream content;
    content << c << ' ' << m << ' ' << y << ' ' << k << " k 0 0 " << sizePt << ' ' << sizePt << " re f\n";
    const std::string stream = content.str();
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(sizePt) + " " + std::to_string(sizePt)
            + "] /Contents 4 0 R >>",
        "<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "endstream"};
    std::string out = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t off : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", off);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + std::to_string(xref) + "\n%%EOF\n";
    std::ofstream f(path, std::ios::binary);
    f << out;
    return bool(f);
}

PrnContent readPrn(const std::string &path)
{
    PrnContent c;
    std::size_t headerBytes = 0;
    if (prn::readHeader(path, &c.info, nullptr, &headerBytes) != prn::ReadStatus::Ok)
        return c;
    std::ifstream f(path, std::ios::binary);
    f.seekg(std::streamoff(headerBytes));
    const uint32_t planes = c.info.nColorChannelNum, w = c.info.nWidth, h = c.info.nHeight;
    const uint32_t bpl = c.info.nBytesPerLine, bits = c.info.nDotBit;
    const double maxLevel = double((1u << bits) - 1);
    c.levels.assign(planes, std::vector<uint8_t>(std::size_t(w) * h));
    c.coverage.assign(planes, 0.0);
    std::vector<uint8_t> line(bpl);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t p = 0; p < planes; ++p) {
            if (!f.read(reinterpret_cast<char *>(line.data()), bpl))
                return c;
            for (uint32_t x = 0; x < w; ++x) {
                uint32_t v = prn::pixelAt(line.data(), x, bits);
                c.levels[p][std::size_t(y) * w + x] = uint8_t(v);
                c.coverage[p] += v / maxLevel;
            }
        }
    for (double &v : c.coverage)
        v /= double(w) * h;
    c.ok = f.peek() == EOF;
    return c;
}

} // namespace riptest
