/*
 * Turns a LayoutDocument into JSON text and back. Reading parses the text, refuses newer versions
 * and lets one Reader walk the items, recursing into groups; an unusable member costs only its
 * default, while a broken limit raises a flag that unwinds the walk and that read() turns into its
 * result. Writing recurses the same way through itemObject. Both halves spell out the member names
 * and keep an item's own data under a member named after its type, so they have to change
 * together.
 */
#include "LayoutDocumentJson.h"

#include "VariableData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <climits>
#include <cmath>

namespace LayoutDocumentJson {

namespace {

// Reading: every member falls back to its default.

double number(const QJsonObject &o, const char *key, double fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isDouble())
        return fallback;
    const double d = v.toDouble();
    // A value out of range is replaced, not clamped: 2e9 with a fallback of 20 gives 20.
    return std::isfinite(d) && std::fabs(d) <= kMaxMagnitude ? d : fallback;
}

double number(const QJsonValue &v)
{
    // Array elements have no default of their own, so anything unusable counts as 0.
    const double d = v.isDouble() ? v.toDouble() : 0;
    return std::isfinite(d) && std::fabs(d) <= kMaxMagnitude ? d : 0;
}

int integer(const QJsonObject &o, const char *key, int fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isDouble())
        return fallback;
    const double d = v.toDouble();
    // The range is tested before the cast, since converting a double that does not fit an int is
    // undefined. 2.5 and 3e9 both give the fallback.
    if (d != std::floor(d) || d < INT_MIN || d > INT_MAX)
        return fallback;
    return int(d);
}

QString string(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}

bool boolean(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toBool(false);
}

QJsonObject object(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toObject();
}

QColor colour(const QJsonObject &o, const char *key, const QColor &fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isString())
        return fallback;
    const QColor c(v.toString());
    return c.isValid() ? c : fallback;
}

struct Reader
{
    // One Reader serves the whole document, so this counts across all nesting levels, not per
    // group.
    int items = 0;
    // Set by every broken limit; the item count also sets tooManyItems, so that read() can tell
    // that case apart.
    bool tooLarge = false;
    bool tooManyItems = false;

    void readItems(const QJsonArray &array, int depth, QVector<DocItem> *out)
    {
        for (const QJsonValue &element : array) {
            // Once a limit is broken, each enclosing level stops here as the recursion unwinds. An
            // element that is merely refused is skipped and its neighbours are still read.
            if (tooLarge)
                return;
            DocItem item;
            if (readItem(element, depth, &item))
                out->append(item);
        }
    }

    // False for an element that creates nothing.
    bool readItem(const QJsonValue &element, int depth, DocItem *item)
    {
        if (!element.isObject())
            return false;
        const QJsonObject o = element.toObject();
        item->type = string(o, "type");
        if (item->type != "image" && item->type != "text" && item->type != "barcode" && item->type != "group")
            return false;
        // Unknown types were refused above and do not count. Item 100000 still passes; the next
        // one ends the reading.
        if (++items > kMaxItems) {
            tooLarge = tooManyItems = true;
            return false;
        }
        const QJsonArray pos = o.value(QLatin1String("pos")).toArray();
        if (pos.size() >= 2)
            item->pos = QPointF(number(pos.at(0)), number(pos.at(1)));
        item->z = number(o, "z", 0);
        // The type doubles as the name of the member holding the type's own data; the check above
        // limits it to four plain names.
        const QJsonObject own = object(o, item->type.toLatin1().constData());
        if (item->type == "group") {
            // Top-level items have depth 0, so groups nest at most 32 deep. This bounds the
            // recursion, and a deeper group fails the whole document.
            if (depth >= kMaxGroupDepth) {
                tooLarge = true;
                return false;
            }
            item->groupWidthMM = number(own, "widthMM", 0);
            item->groupHeightMM = number(own, "heightMM", 0);
            // Groups return before rotation and mirroring are read, so these keep their defaults.
            // A limit broken among the children shows in tooLarge, not in the returned value.
            readItems(own.value(QLatin1String("children")).toArray(), depth + 1, &item->children);
            return true;
        }
        item->rotation = number(o, "rotation", 0);
        item->mirrorH = boolean(o, "mirrorH");
        item->mirrorV = boolean(o, "mirrorV");
        if (item->type == "image")
            return readImage(own, &item->image);
        if (item->type == "text")
            readText(own, &item->text);
        else
            readBarcode(own, &item->barcode);
        return true;
    }

    static bool readImage(const QJsonObject &o, DocImage *image)
    {
        const QJsonObject source = object(o, "source");
        // The path is the document's only reference to the picture, so an image without one is
        // dropped.
        image->path = string(source, "path");
        if (image->path.isEmpty())
            return false;
        image->dpiX = number(source, "dpiX", 300);
        image->dpiY = number(source, "dpiY", 300);
        image->widthMM = number(o, "widthMM", 0);
        image->heightMM = number(o, "heightMM", 0);
        const QJsonObject crop = object(o, "crop");
        image->crop =
            QRectF(number(crop, "x", 0), number(crop, "y", 0), number(crop, "w", 0), number(crop, "h", 0));
        return true;
    }

    static void readText(const QJsonObject &o, DocText *text)
    {
        text->content = string(o, "content");
        text->font = string(o, "font");
        text->fontSizePt = number(o, "fontSizePt", 12);
        text->color = colour(o, "color", Qt::black);
        text->bold = boolean(o, "bold");
        text->italic = boolean(o, "italic");
    }

    void readBarcode(const QJsonObject &o, BarcodeState *code)
    {
        code->codeType = BarcodeType(integer(o, "codeType", 0));
        code->symbology = integer(o, "symbology", 0);
        code->mode = BarcodeMode(integer(o, "mode", 0));
        code->data = string(o, "data");
        code->filePath = string(o, "filePath");
        const QJsonObject rows = object(o, "rowData");
        // Checked before any row is copied. The item still counts as read; the flag is what makes
        // read() reject the document.
        if (rows.size() > VariableData::kMaxRows) {
            tooLarge = true;
            return;
        }
        for (auto it = rows.constBegin(); it != rows.constEnd(); ++it) {
            bool ok = false;
            const int row = it.key().toInt(&ok, 10);
            // JSON keys are text, so "12" becomes row 12; a key that is not a decimal integer
            // counts as row 0.
            code->rowData.insert(ok ? row : 0, it.value().isString() ? it.value().toString() : QString());
        }
        code->currentRow = integer(o, "currentRow", 0);
        code->rowOffset = integer(o, "rowOffset", 0);
        code->widthMM = number(o, "widthMM", 20);
        code->heightMM = number(o, "heightMM", 20);
        code->fgColor = colour(o, "fgColor", Qt::black);
        code->bgColor = colour(o, "bgColor", Qt::transparent);
        code->fontFamily = string(o, "font");
        code->fontSizePt = number(o, "fontSizePt", 12);
        code->bold = boolean(o, "bold");
        code->italic = boolean(o, "italic");
        code->showHumanReadable = boolean(o, "showHRI");
    }
};

// Writing.

QJsonValue num(double v)
{
    // JSON cannot express NaN or infinity, so they are stored as 0.
    return QJsonValue(std::isfinite(v) ? rounded(v) : 0.0);
}

QString colourName(const QColor &c)
{
    // The alpha is part of the text, as in #80ff0000; without it a transparent background would
    // come back opaque.
    return c.name(QColor::HexArgb);
}

QJsonObject itemObject(const DocItem &item)
{
    QJsonObject o;
    o.insert("type", item.type);
    o.insert("pos", QJsonArray{num(item.pos.x()), num(item.pos.y())});
    o.insert("z", num(item.z));
    o.insert("rotation", num(item.rotation));
    o.insert("mirrorH", item.mirrorH);
    o.insert("mirrorV", item.mirrorV);
    QJsonObject own;
    if (item.type == "image") {
        const DocImage &i = item.image;
        own.insert("widthMM", num(i.widthMM));
        own.insert("heightMM", num(i.heightMM));
        own.insert("crop", QJsonObject{{"x", num(i.crop.x())},
                                       {"y", num(i.crop.y())},
                                       {"w", num(i.crop.width())},
                                       {"h", num(i.crop.height())}});
        QJsonObject source{{"dpiX", num(i.dpiX)}, {"dpiY", num(i.dpiY)}};
        if (!i.path.isEmpty())
            source.insert("path", i.path);
        own.insert("source", source);
    } else if (item.type == "text") {
        const DocText &t = item.text;
        own = QJsonObject{{"content", t.content},    {"font", t.font},   {"fontSizePt", num(t.fontSizePt)},
                          {"color", colourName(t.color)}, {"bold", t.bold}, {"italic", t.italic}};
    } else if (item.type == "barcode") {
        const BarcodeState &b = item.barcode;
        QJsonObject rows;
        for (auto it = b.rowData.constBegin(); it != b.rowData.constEnd(); ++it)
            rows.insert(QString::number(it.key()), it.value());
        own = QJsonObject{{"codeType", int(b.codeType)},
                          {"symbology", b.symbology},
                          {"mode", int(b.mode)},
                          {"data", b.data},
                          {"filePath", b.filePath},
                          {"rowData", rows},
                          {"currentRow", b.currentRow},
                          {"rowOffset", b.rowOffset},
                          {"widthMM", num(b.widthMM)},
                          {"heightMM", num(b.heightMM)},
                          {"fgColor", colourName(b.fgColor)},
                          {"bgColor", colourName(b.bgColor)},
                          {"font", b.fontFamily},
                          {"fontSizePt", num(b.fontSizePt)},
                          {"bold", b.bold},
                          {"italic", b.italic},
                          {"showHRI", b.showHumanReadable}};
    } else if (item.type == "group") {
        QJsonArray children;
        for (const DocItem &child : item.children)
            children.append(itemObject(child));
        own = QJsonObject{
            {"widthMM", num(item.groupWidthMM)}, {"heightMM", num(item.groupHeightMM)}, {"children", children}};
    } else {
        return QJsonObject(); // not an item of the page: read back as nothing
    }
    o.insert(item.type, own);
    return o;
}

} // namespace

double rounded(double v)
{
    // 2.0625 becomes 2062.5, then 2063 after adding the half and flooring, so 2.063. Negative
    // halves also go up: -2.0625 gives -2.062.
    return std::floor(v * 1000 + 0.5) / 1000;
}

ReadResult read(const QByteArray &json, LayoutDocument *doc)
{
    if (json.size() > kMaxDocumentBytes)
        return ReadResult::NotADocument;
    QJsonParseError error{};
    const QJsonDocument parsed = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return ReadResult::NotADocument;
    const QJsonObject root = parsed.object(); // an array counts as an empty object
    const QJsonValue version = root.value(QLatin1String("version"));
    // Compared as a double, because integer() would turn a version too large for an int, such as
    // 3e9, into 0 and let it pass. A missing or fractional version is not refused and reads as 0.
    if (version.isDouble() && version.toDouble() == std::floor(version.toDouble()) && version.toDouble() > kVersion)
        return ReadResult::Newer;
    doc->version = integer(root, "version", 0);
    const QJsonObject canvas = object(root, "canvas");
    doc->widthMM = number(canvas, "widthMM", 210);
    doc->heightMM = number(canvas, "heightMM", 297);
    Reader reader;
    // The reader only appends, so earlier items have to go first. After a failed read the list may
    // hold part of the document.
    doc->items.clear();
    reader.readItems(root.value(QLatin1String("items")).toArray(), 0, &doc->items);
    // Tested first because tooLarge is set in this case too and would hide the more exact result.
    if (reader.tooManyItems)
        return ReadResult::TooManyItems;
    if (reader.tooLarge)
        return ReadResult::NotADocument;
    return ReadResult::Ok;
}

QByteArray write(const LayoutDocument &doc)
{
    QJsonArray items;
    for (const DocItem &item : doc.items)
        items.append(itemObject(item));
    // The version written is the program's own, not doc.version: a document read as version 0 is
    // saved as 1.
    const QJsonObject root{{"version", kVersion},
                           {"canvas", QJsonObject{{"widthMM", num(doc.widthMM)}, {"heightMM", num(doc.heightMM)}}},
                           {"items", items}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace LayoutDocumentJson
