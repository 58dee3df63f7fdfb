#include "CanvasDoc.h"

#include "AtomicFile.h"
#include "BarcodeItem.h"
#include "CanvasItemFactory.h"
#include "GroupItem.h"
#include "ImageItem.h"
#include "LayoutDocumentJson.h"
#include "RipCanvas.h"
#include "TextItem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QPointer>
#include <QUndoStack>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <vector>

namespace CanvasDoc {

namespace {

void fail(QString *error, const char *text)
{
    if (error)
        *error = QCoreApplication::translate("CanvasDoc", text);
}

// Saving: the items as the document stores them.

DocItem describe(QGraphicsItem *item)
{
    DocItem d;
    d.pos = item->pos();
    d.z = item->zValue();
    if (auto *image = dynamic_cast<ImageItem *>(item)) {
        d.type = QStringLiteral("image");
        d.rotation = image->rotationAngle();
        d.mirrorH = image->mirrorHorizontal();
        d.mirrorV = image->mirrorVertical();
        d.image.widthMM = image->localWidthMM();
        d.image.heightMM = image->localHeightMM();
        d.image.crop = image->cropRectInOriginal();
        d.image.path = image->sourcePath();
        d.image.dpiX = image->originalDpiX();
        d.image.dpiY = image->originalDpiY();
    } else if (auto *text = dynamic_cast<TextItem *>(item)) {
        d.type = QStringLiteral("text");
        d.rotation = text->rotationAngle();
        d.mirrorH = text->mirrorHorizontal();
        d.mirrorV = text->mirrorVertical();
        d.text = {text->text(), text->fontFamily(), text->fontSizePt(), text->color(), text->bold(), text->italic()};
    } else if (auto *code = dynamic_cast<BarcodeItem *>(item)) {
        d.type = QStringLiteral("barcode");
        d.rotation = code->rotationAngle();
        d.mirrorH = code->mirrorHorizontal();
        d.mirrorV = code->mirrorVertical();
        d.barcode.capture(code);
    } else if (auto *group = dynamic_cast<GroupItem *>(item)) {
        d.type = QStringLiteral("group");
        d.groupWidthMM = group->physicalWidthMM();
        d.groupHeightMM = group->physicalHeightMM();
        for (QGraphicsItem *child : group->children())
            d.children.append(describe(child));
    }
    return d;
}

// Loading: the page built as the canvas's add operations would have left it
// (each item made alike, joined to the page, connected and selected in
// turn), but straight at its stored place: no free spot is looked for, no
// undo step is made and nothing is repainted per item, so that a document
// of many items opens in time. Pictures are read off the window's thread:
// each image is built as a placeholder that keeps its place, size and crop,
// and takes its picture once it is read; one whose picture is missing or
// cannot be read stays a placeholder, and the document keeps naming it.

class Builder
{
public:
    Builder(RipCanvas *canvas, const QDir &folder) : m_canvas(canvas), m_folder(folder) {}

    void build(const QVector<DocItem> &items, GroupItem *parent)
    {
        for (const DocItem &item : items)
            buildItem(item, parent);
    }

    // The pictures of the images built, read off the window's thread: each
    // file once, with the screen copy of each image of it made there; its
    // last image taking the picture's separations, the others copies. Each
    // image keeps what it was given meanwhile: its place, size and crop.
    void readPictures()
    {
        if (m_waiting.empty())
            return;
        QVector<CanvasPictureReads::Wanted> wanted;
        for (const auto &file : m_waiting) {
            CanvasPictureReads::Wanted one{file.first, {}};
            for (const Waiting &w : file.second)
                one.views.append(w.view);
            wanted.append(one);
        }
        auto waiting = std::make_shared<std::map<QString, std::vector<Waiting>>>(std::move(m_waiting));
        RipCanvas *canvas = m_canvas;
        canvas->readPictures(wanted, [canvas, waiting](std::vector<CanvasPictureReads::Read> &reads) {
            for (CanvasPictureReads::Read &read : reads) {
                if (!read.ok)
                    continue; // a placeholder it stays
                std::vector<Waiting> &images = (*waiting)[read.path];
                CanvasItemFactory::Picture picture = CanvasItemFactory::picture(std::move(read));
                for (std::size_t k = 0; k < images.size(); ++k) {
                    const Waiting &w = images[k];
                    if (!w.image)
                        continue;
                    // Cropped meanwhile, the image makes its own copy.
                    const int view = w.image->cropRectInOriginal() == w.view.cropMM ? int(k) : -1;
                    CanvasItemFactory::Picture one =
                        k + 1 == images.size() ? std::move(picture) : CanvasItemFactory::copy(picture);
                    CanvasItemFactory::fill(w.image, one, view);
                }
            }
            canvas->updateSceneRect();
        });
    }

    // Each add selected its item alone, and joining a group deselects: the
    // last item added is the selection when it stayed on the page itself.
    void selectLastAdded()
    {
        m_canvas->scene()->clearSelection();
        if (m_lastAdded && !m_lastAddedJoined)
            m_lastAdded->setSelected(true);
    }

private:
    void buildItem(const DocItem &d, GroupItem *parent)
    {
        if (d.type == "group") {
            buildGroup(d, parent);
        } else if (d.type == "image") {
            buildImage(d, parent);
        } else if (d.type == "text") {
            const DocText &t = d.text;
            added(turned(new TextItem(t.content, t.font, t.fontSizePt, t.color, t.bold, t.italic), d), d, parent);
        } else if (d.type == "barcode") {
            buildBarcode(d, parent);
        }
    }

    void buildImage(const DocItem &d, GroupItem *parent)
    {
        const DocImage &i = d.image;
        const QString path = resolved(i.path);
        // A placeholder keeps the picture's place, size and crop.
        auto *image = new ImageItem(QPixmap(), i.dpiX, i.dpiY, i.widthMM, i.heightMM);
        image->setSourcePath(path);
        image->setCropResult(i.crop, i.widthMM, i.heightMM);
        turned(image, d);
        if (!QFileInfo::exists(path)) {
            placed(image, d, parent);
            return;
        }
        added(image, d, parent);
        CanvasPictureReads::View view;
        view.newItem = false;
        view.cropMM = image->cropRectInOriginal();
        view.widthMM = image->localWidthMM();
        view.heightMM = image->localHeightMM();
        m_waiting[path].push_back({image, view});
    }

    // A relative path names a file beside the document, not one in
    // whatever folder the program happens to run in.
    QString resolved(const QString &path) const
    {
        return QDir::isRelativePath(path) ? QDir::cleanPath(m_folder.filePath(path)) : path;
    }

    void buildBarcode(const DocItem &d, GroupItem *parent)
    {
        const BarcodeState &b = d.barcode;
        // Start rows count from 1: the item's row offset becomes the stored one.
        const int startRow = b.rowOffset >= 0 ? int(std::min<qint64>(qint64(b.rowOffset) + 1, INT_MAX)) : 0;
        BarcodeItem *code = CanvasItemFactory::barcode(b.codeType, b.symbology, b.mode, b.rowData, b.data, b.filePath,
                                                       b.widthMM, b.heightMM, b.fgColor, b.bgColor, b.fontFamily,
                                                       b.fontSizePt, b.bold, b.italic, startRow, b.showHumanReadable);
        added(turned(code, d), d, parent);
        if (b.widthMM > 0 && b.heightMM > 0)
            code->setPhysicalSize(b.widthMM, b.heightMM);
        code->setCurrentRow(b.currentRow);
    }

    void buildGroup(const DocItem &d, GroupItem *parent)
    {
        auto *group = new GroupItem;
        // On the page first, so that no member is ever outside the scene.
        if (parent)
            GroupItem::adopt(parent, group);
        else
            m_canvas->addCanvasItem(group);
        build(d.children, group);
        group->recalcBounds();
        group->setBaseSize();
        group->captureReference();
        if (d.groupWidthMM > 0 && d.groupHeightMM > 0)
            group->setFootprintSize(d.groupWidthMM, d.groupHeightMM);
        group->setPos(d.pos);
        group->setZValue(d.z);
        group->connectCanvasSignals(m_canvas, m_canvas->undoStack());
    }

    template<typename T>
    static T *turned(T *item, const DocItem &d)
    {
        item->setRotationAngle(d.rotation);
        item->setMirrorHorizontal(d.mirrorH);
        item->setMirrorVertical(d.mirrorV);
        return item;
    }

    // An item that an add operation made: on the page it is connected to
    // the canvas; in a group it is a member, not selectable, no buttons, its
    // moves the group's.
    template<typename T>
    void added(T *item, const DocItem &d, GroupItem *parent)
    {
        m_lastAdded = item;
        m_lastAddedJoined = parent != nullptr;
        placed(item, d, parent);
    }

    template<typename T>
    void placed(T *item, const DocItem &d, GroupItem *parent)
    {
        if (parent) {
            GroupItem::adopt(parent, item);
        } else {
            m_canvas->addCanvasItem(item);
            item->connectCanvasSignals(m_canvas, m_canvas->undoStack());
        }
        item->setPos(d.pos);
        item->setZValue(d.z);
    }

    // An image waiting for its picture, and how it shows it as built.
    struct Waiting
    {
        QPointer<ImageItem> image;
        CanvasPictureReads::View view;
    };

    RipCanvas *m_canvas;
    QDir m_folder;
    std::map<QString, std::vector<Waiting>> m_waiting; // by picture file
    QGraphicsItem *m_lastAdded = nullptr;
    bool m_lastAddedJoined = false;
};

void collectMissing(const QList<QGraphicsItem *> &items, QStringList &out)
{
    for (QGraphicsItem *item : items) {
        if (auto *image = dynamic_cast<ImageItem *>(item)) {
            const QString path = image->sourcePath();
            if (!path.isEmpty() && !QFileInfo::exists(path) && !out.contains(path))
                out.append(path);
        } else if (auto *group = dynamic_cast<GroupItem *>(item)) {
            collectMissing(group->children(), out);
        }
    }
}

} // namespace

bool saveDocument(RipCanvas *canvas, const QString &path, QString *error)
{
    if (!canvas || path.isEmpty()) {
        fail(error, QT_TRANSLATE_NOOP("CanvasDoc", "No canvas to save."));
        return false;
    }
    LayoutDocument doc;
    doc.widthMM = canvas->canvasWidthMM();
    doc.heightMM = canvas->canvasHeightMM();
    QList<QGraphicsItem *> items = canvas->canvasChildItems();
    std::stable_sort(items.begin(), items.end(),
                     [](const QGraphicsItem *a, const QGraphicsItem *b) { return a->zValue() < b->zValue(); });
    for (QGraphicsItem *item : qAsConst(items))
        doc.items.append(describe(item));
    const QByteArray json = LayoutDocumentJson::write(doc);
    if (!trelvo::paths::writeFileAtomically(QFile::encodeName(path).toStdString(), json.constData(),
                                            std::size_t(json.size()))) {
        fail(error, QT_TRANSLATE_NOOP("CanvasDoc", "Cannot open the file for writing."));
        return false;
    }
    return true;
}

bool loadDocument(RipCanvas *canvas, const QString &path, QString *error)
{
    if (!canvas || path.isEmpty()) {
        fail(error, QT_TRANSLATE_NOOP("CanvasDoc", "No canvas to load into."));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, QT_TRANSLATE_NOOP("CanvasDoc", "Cannot open the file for reading."));
        return false;
    }
    if (file.size() > LayoutDocumentJson::kMaxDocumentBytes) {
        fail(error, QT_TRANSLATE_NOOP("CanvasDoc", "The file is not a valid layout document."));
        return false;
    }
    const QByteArray json = file.readAll();
    file.close();
    LayoutDocument doc;
    switch (LayoutDocumentJson::read(json, &doc)) {
    case LayoutDocumentJson::ReadResult::NotADocument:
        fail(error, QT_TRANSLATE_NOOP("CanvasDoc", "The file is not a valid layout document."));
        return false;
    case LayoutDocumentJson::ReadResult::Newer:
        fail(error, QT_TRANSLATE_NOOP("CanvasDoc", "The document was written by a newer version."));
        return false;
    case LayoutDocumentJson::ReadResult::TooManyItems:
        if (error)
            *error = QCoreApplication::translate("CanvasDoc", "The document holds more than %1 items.")
                         .arg(LayoutDocumentJson::kMaxItems);
        return false;
    case LayoutDocumentJson::ReadResult::Ok: break;
    }

    canvas->clearScene();
    canvas->setCanvasSize(doc.widthMM, doc.heightMM);
    Builder builder(canvas, QFileInfo(path).absoluteDir());
    builder.build(doc.items, nullptr);
    builder.selectLastAdded();
    canvas->undoStack()->clear();
    canvas->updateSceneRect();
    canvas->updateRulers();
    canvas->updateSelectionInfo();
    canvas->fitView();
    builder.readPictures();
    return true;
}

QStringList missingImagePaths(const RipCanvas *canvas)
{
    QStringList out;
    if (canvas)
        collectMissing(canvas->canvasChildItems(), out);
    return out;
}

} // namespace CanvasDoc
