/*
 * Turns the RIP settings into XML elements and back, driven by one table that pairs each key with
 * a pointer to its field. load() and save() walk that same table, the first through assign(), the
 * second through render(), so the two text forms have to agree. A store loads once, in its
 * constructor, and the setters change memory only, so a change reaches the disk only through
 * save(). save() edits the document it reads back from disk, which is how elements outside the
 * table survive.
 */
#include "RipParamStore.h"

#include "AppCenterConfig.h"
#include "AtomicFile.h"
#include "XLogger.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <variant>

using RipParamField = std::variant<double RipParamStore::*, float RipParamStore::*, int RipParamStore::*,
                                   bool RipParamStore::*, QString RipParamStore::*>;

// A friend of RipParamStore, so that the table can name its private fields.
struct RipParamStoreRows
{
    struct Row
    {
        const char *key;
        RipParamField field;
    };
    static const Row kRows[RipParamStore::kKeyCount];
};

// Made from the same list as the fields, so a new setting gets its row by itself. kKeyCount has to
// grow with it: too many rows do not compile, and too few would leave rows with a null key.
const RipParamStoreRows::Row RipParamStoreRows::kRows[RipParamStore::kKeyCount] = {
#define RIP_PARAM_STORE_ROW(Type, key, Suffix, def) {#key, &RipParamStore::m_##key},
    RIP_PARAM_STORE_FIELDS(RIP_PARAM_STORE_ROW)
#undef RIP_PARAM_STORE_ROW
};

namespace {

// Floating values keep six significant digits: 1.25 becomes "1.25", 100.0 becomes "100" and
// 0.12345678 becomes "0.123457".
QString render(const RipParamStore &store, const RipParamField &field)
{
    return std::visit(
        [&store](auto member) -> QString {
            // v is a const reference, so the type is decayed before it is compared.
            const auto &v = store.*member;
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, double> || std::is_same_v<T, float>)
                return QString::number(double(v), 'g', 6);
            else if constexpr (std::is_same_v<T, int>)
                return QString::number(v);
            else if constexpr (std::is_same_v<T, bool>)
                return v ? QStringLiteral("true") : QStringLiteral("false");
            else
                return v;
        },
        field);
}

// The inverse of render(): just the exact text "true" sets a bool, and anything else clears it.
void assign(RipParamStore &store, const RipParamField &field, const QString &text)
{
    std::visit(
        [&store, &text](auto member) {
            auto &v = store.*member;
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, double> || std::is_same_v<T, float>)
                v = T(text.toDouble());
            else if constexpr (std::is_same_v<T, int>)
                v = text.toInt(nullptr, 10);
            else if constexpr (std::is_same_v<T, bool>)
                v = text == QLatin1String("true");
            else
                v = text;
        },
        field);
}

} // namespace

RipParamStore *RipParamStore::instance()
{
    // Guards the creation only; reads and writes of the settings are not locked by it.
    static QMutex mutex;
    static RipParamStore *store = nullptr;
    QMutexLocker lock(&mutex);
    if (!store)
        store = new RipParamStore(AppCenterEnvConfig::instance()->config()->appDirPath()
                                  + QStringLiteral("/System/RipSavePara.xml"));
    return store;
}

RipParamStore::RipParamStore(const QString &filePath)
    : m_filePath(filePath)
{
    load();
}

// The four layers are separate named fields, gathered here into an array to be picked by index; a
// number outside 0..3 reads as disabled.
bool RipParamStore::whiteSpotEnable(int i) const
{
    const bool v[4] = {m_WhiteSpot1Enable, m_WhiteSpot2Enable, m_WhiteSpot3Enable, m_WhiteSpot4Enable};
    return i >= 0 && i < 4 && v[i];
}

double RipParamStore::whiteSpotDensity(int i) const
{
    const double v[4] = {m_WhiteSpot1Density, m_WhiteSpot2Density, m_WhiteSpot3Density, m_WhiteSpot4Density};
    // An index out of range gives 100.0, the same as the fields' default.
    return i >= 0 && i < 4 ? v[i] : 100.0;
}

int RipParamStore::whiteSpotIndent(int i) const
{
    const int v[4] = {m_WhiteSpot1Indent, m_WhiteSpot2Indent, m_WhiteSpot3Indent, m_WhiteSpot4Indent};
    return i >= 0 && i < 4 ? v[i] : 0;
}

int RipParamStore::whiteSpotType(int i) const
{
    const int v[4] = {m_WhiteSpot1Type, m_WhiteSpot2Type, m_WhiteSpot3Type, m_WhiteSpot4Type};
    return i >= 0 && i < 4 ? v[i] : 0;
}

// Changes memory only, and ignores a number outside 0..3.
void RipParamStore::setWhiteSpot(int i, bool enable, double density, int indent, int type)
{
    switch (i) {
    case 0: m_WhiteSpot1Enable = enable, m_WhiteSpot1Density = density, m_WhiteSpot1Indent = indent, m_WhiteSpot1Type = type; break;
    case 1: m_WhiteSpot2Enable = enable, m_WhiteSpot2Density = density, m_WhiteSpot2Indent = indent, m_WhiteSpot2Type = type; break;
    case 2: m_WhiteSpot3Enable = enable, m_WhiteSpot3Density = density, m_WhiteSpot3Indent = indent, m_WhiteSpot3Type = type; break;
    case 3: m_WhiteSpot4Enable = enable, m_WhiteSpot4Density = density, m_WhiteSpot4Indent = indent, m_WhiteSpot4Type = type; break;
    default: break;
    }
}

void RipParamStore::load()
{
    QFile file(m_filePath);
    // No file yet, as on a first run, is no error: the defaults stand.
    if (!file.open(QIODevice::ReadOnly))
        return;
    QDomDocument doc;
    QString error;
    int line = 0;
    if (!doc.setContent(&file, false, &error, &line)) {
        XLOG_ERROR(QStringLiteral("RIP settings file is no XML, defaults used: %1 (line %2: %3)")
                       .arg(m_filePath)
                       .arg(line)
                       .arg(error));
        return;
    }
    const QDomElement root = doc.documentElement();
    for (const RipParamStoreRows::Row &row : RipParamStoreRows::kRows) {
        const QString text = root.firstChildElement(QString::fromLatin1(row.key)).text();
        // An absent element and an empty one both read as empty text, and the field then keeps its
        // default.
        if (!text.isEmpty())
            assign(*this, row.field, text);
    }
}

bool RipParamStore::save()
{
    QDomDocument doc;
    // Stays false both when no file could be opened and when its content is no XML; either way a
    // new document is started below.
    bool parsed = false;
    {
        QFile file(m_filePath);
        if (file.open(QIODevice::ReadOnly)) {
            parsed = doc.setContent(&file, false);
            file.close();
            if (!parsed) {
                // A damaged file would block every later save: keep it aside.
                const QString kept = m_filePath + QStringLiteral(".bad-")
                                     + m_clock().toString(QStringLiteral("yyyyMMddHHmmss"));
                // QFile::rename does not overwrite, so a file already kept under the same second's
                // name has to go first.
                QFile::remove(kept);
                // Without the copy aside, writing on would destroy the damaged file's content, so
                // the save ends here.
                if (!QFile::rename(m_filePath, kept)) {
                    XLOG_ERROR(QStringLiteral("RIP settings file is no XML and cannot be kept aside: %1").arg(m_filePath));
                    return false;
                }
                XLOG_ERROR(QStringLiteral("RIP settings file was no XML, kept as %1").arg(kept));
                // Drops whatever the failed parse left, so that the new root is the only one.
                doc = QDomDocument();
            }
        }
    }
    if (!parsed) {
        doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                        QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
        doc.appendChild(doc.createElement(QStringLiteral("root")));
    }
    QDomElement root = doc.documentElement();
    for (const RipParamStoreRows::Row &row : RipParamStoreRows::kRows) {
        const QString key = QString::fromLatin1(row.key);
        const QString value = render(*this, row.field);
        QDomElement element = root.firstChildElement(key);
        // A key the file lacks is added at the end of the root; one it has is changed in place, so
        // the order of the elements stays.
        if (element.isNull())
            element = root.appendChild(doc.createElement(key)).toElement();
        // An element written as <PicDir/> has no text node to change yet, so it gets one.
        if (element.firstChild().isNull())
            element.appendChild(doc.createTextNode(value));
        else
            element.firstChild().setNodeValue(value);
    }
    QByteArray bytes;
    {
        // The stream buffers its output: it has to end with this block before bytes is complete.
        QTextStream stream(&bytes);
        stream.setCodec("UTF-8");
        doc.save(stream, 4, QDomNode::EncodingFromDocument);
    }
    // The whole document is built in memory first, so that the file is replaced in one step.
    if (!trelvo::paths::writeFileAtomically(QFile::encodeName(m_filePath).toStdString(), bytes.constData(), std::size_t(bytes.size()))) {
        XLOG_ERROR(QStringLiteral("RIP settings not written: %1").arg(m_filePath));
        return false;
    }
    return true;
}
