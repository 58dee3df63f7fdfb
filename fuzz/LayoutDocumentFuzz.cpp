// The layout document reader on any bytes; what it accepts is built into a
// canvas, as opening the file would.
#include "CanvasDoc.h"
#include "LayoutDocumentJson.h"
#include "RipCanvas.h"

#include <QApplication>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

int count(const QVector<DocItem> &items)
{
    int n = 0;
    for (const DocItem &item : items)
        n += 1 + count(item.children);
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_layout_document";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    static RipCanvas *canvas = new RipCanvas;
    Q_UNUSED(app)
    const QByteArray json(reinterpret_cast<const char *>(data), int(size));
    LayoutDocument doc;
    if (LayoutDocumentJson::read(json, &doc) != LayoutDocumentJson::ReadResult::Ok)
        return 0;
    // Building is slow for thousands of items; the reader has seen them.
    if (count(doc.items) > 200)
        return 0;
    const std::string path = "/tmp/trelvo-fuzz-" + std::to_string(::getpid()) + ".rpldoc";
    if (std::FILE *f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    QString error;
    if (!canvas->loadDocument(QString::fromStdString(path), &error))
        __builtin_trap(); // the reader accepted it
    canvas->missingImagePaths();
    return 0;
}
