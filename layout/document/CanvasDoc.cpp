#include "CanvasDoc.h"

#include "AtomicFile.h"
#include "BarcodeItem.h"
#include "CanvasLinks.h"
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
#include <QUndoStack>

#include <algorithm>
#include <climits>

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

// Loading: the page rebuilt through the canvas's own add operations.

class Builder
{
public:
    Builder(RipCanvas *canvas, const QDir &folder) : m_canvas(canvas), m_folder(folder) {}

    void build(const QVector<DocItem> &items, GroupItem *parent)
    {
        for (const DocItem &item : items)
            buildItem(item, parent);
    }

private:
    // The item an add operation made: each one is selected alone, so it is
    // the selection afterwards unless nothing was added.
    QGraphicsItem *selectedAlone() const
    {
        const QList<QGraphicsItem *> selected = m_canvas->scene()->selectedItems();
        return selected.size() == 1 ? selected.first() : nullptr;
    }
    template<typename T>
    T *added(const QGraphicsItem *before) const
    {
        QGraphicsItem *now = selectedAlone();
        return now != before ? dynamic_cast<T *>(now) : nullptr;
    }

    void buildItem(const DocItem &d, GroupItem *parent)
    {
        if (d.type == "group") {
            buildGroup(d, parent);
        } else if (d.type == "image") {
            buildImage(d, parent);
        } else if (d.type == "text") {
            const DocText &t = d.text;
            const QGraphicsItem *before = selectedAlone();
            m_canvas->addText(t.content, t.font, t.fontSizePt, t.color, t.bold, t.italic);
            if (auto *text = added<TextItem>(before)) {
                text->setRotationAngle(d.rotation);
                text->setMirrorHorizontal(d.mirrorH);
                text->setMirrorVertical(d.mirrorV);
                place(text, d, parent);
            }
        } else if (d.type == "barcode") {
            buildBarcode(d, parent);
        }
    }

    void buildImage(const DocItem &d, GroupItem *parent)
    {
        const DocImage &i = d.image;
        // A relative path names a file beside the document, not one in
        // whatever folder the program happens to run in.
        const QString path = QDir::isRelativePath(i.path) ? QDir::cleanPath(m_folder.filePath(i.path)) : i.path;
        auto common = [&](ImageItem *image) {
            image->setRotationAngle(d.rotation);
            image->setMirrorHorizontal(d.mirrorH);
            image->setMirrorVertical(d.mirrorV);
            place(image, d, parent);
        };
        if (QFileInfo::exists(path)) {
            const QGraphicsItem *before = selectedAlone();
            m_canvas->addImages({path});
            ImageItem *image = added<ImageItem>(before);
            if (!image)
                return; // unreadable: skipped
            common(image);
            image->setCropResult(i.crop, i.widthMM, i.heightMM);
            return;
        }
        // A placeholder keeps the picture's place, size and crop.
        auto *image = new ImageItem(QPixmap(), i.dpiX, i.dpiY, i.widthMM, i.heightMM);
        image->setSourcePath(path);
        image->setCropResult(i.crop, i.widthMM, i.heightMM);
        if (!parent)
            m_canvas->addCanvasItem(image);
        image->connectCanvasSignals(m_canvas, m_canvas->undoStack());
        common(image);
    }

    void buildBarcode(const DocItem &d, GroupItem *parent)
    {
        const BarcodeState &b = d.barcode;
        // Start rows count from 1: the item's row offset becomes the stored one.
        const int startRow = b.rowOffset >= 0 ? int(std::min<qint64>(qint64(b.rowOffset) + 1, INT_MAX)) : 0;
        const QGraphicsItem *before = selectedAlone();
        m_canvas->addBarcodeItem(b.codeType, b.symbology, b.mode, b.rowData, b.data, b.filePath, b.widthMM,
                                 b.heightMM, b.fgColor, b.bgColor, b.fontFamily, b.fontSizePt, b.bold, b.italic,
                                 startRow, b.showHumanReadable);
        auto *code = added<BarcodeItem>(before);
        if (!code)
            return;
        code->setRotationAngle(d.rotation);
        code->setMirrorHorizontal(d.mirrorH);
        code->setMirrorVertical(d.mirrorV);
        place(code, d, parent);
        if (b.widthMM > 0 && b.heightMM > 0)
            code->setPhysicalSize(b.widthMM, b.heightMM);
        code->setCurrentRow(b.currentRow);
    }

    void buildGroup(const DocItem &d, GroupItem *parent)
    {
        auto *group = new GroupItem;
        // On the page first, so that no member is ever outside the scene.
        if (parent)
            join(group, parent);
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

    // A member of a group: not selectable, no buttons, its moves the group's.
    void join(QGraphicsItem *item, GroupItem *group)
    {
        GroupItem::adopt(group, item);
        CanvasLinks::disconnectItem(item, m_canvas);
    }

    void place(QGraphicsItem *item, const DocItem &d, GroupItem *parent)
    {
        if (parent)
            join(item, parent);
        item->setPos(d.pos);
        item->setZValue(d.z);
    }

    RipCanvas *m_canvas;
    QDir m_folder;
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
    case LayoutDocumentJson::ReadResult::Ok: break;
    }

    canvas->clearScene();
    canvas->setCanvasSize(doc.widthMM, doc.heightMM);
    Builder(canvas, QFileInfo(path).absoluteDir()).build(doc.items, nullptr);
    canvas->undoStack()->clear();
    canvas->updateSceneRect();
    canvas->updateRulers();
    canvas->updateSelectionInfo();
    canvas->fitView();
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
