/*
 * Carries board settings between the form's controls, the printer record and the word block behind
 * m_block. Tables tie simple controls to their bits, and loadRows and collectRows walk them; the
 * load and collect methods add what a row cannot express, such as the modulus, the two addresses
 * and the X limits that change place. The store methods fill other words and bits from the record.
 * Writes pass through setWord, setDword and setBits, which also note what they touched in
 * m_writes, and fieldsOf turns such notes into fields for a merge. Without held data, the block is
 * left alone.
 */
#include "BoardWordMap.h"

#include "BoardBits.h"
#include "CBoardParam.h"
#include "EngineerEntries.h"
#include "NozzleTempTable.h"
#include "ui_EngineerSetWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <cmath>
#include <limits>
#include <vector>

using Form = Ui_EngineerSetWidgetClass;

namespace {

// One control and the bits it owns.
struct WordRow
{
    // The kind decides which of the three control pointers is set and how the bits are converted.
    // The other two pointers are null, so a row must be built by the helper of its kind.
    enum Kind { Combo, Check, Entry, Dword, Speed };
    Kind kind;
    // These point to members of the form class, not to widgets, so the tables can be constant and
    // are tied to a form only when a row is walked.
    QComboBox *Form::*combo;
    QCheckBox *Form::*check;
    QLineEdit *Form::*edit;
    // Area and caption go to EngineerEntries together with the typed text; combo and check rows
    // have none, since they cannot hold a mistyped number.
    const char *area;
    const char *caption;
    // The word is an index of 16-bit units, so its byte offset is twice as large; the shift counts
    // from the lowest bit.
    uint16_t word;
    uint8_t shift;
    uint8_t width;
    uint16_t accWord;   // Speed: the word of its acceleration distance
};

// A width of 1 suits a combo box with two choices. A wider field must hold the highest index, or
// collectRows skips that choice.
constexpr WordRow combo(QComboBox *Form::*c, uint16_t word, uint8_t shift, uint8_t width = 1)
{
    return {WordRow::Combo, c, nullptr, nullptr, nullptr, nullptr, word, shift, width, 0};
}
constexpr WordRow check(QCheckBox *Form::*c, uint16_t word, uint8_t shift)
{
    return {WordRow::Check, nullptr, c, nullptr, nullptr, nullptr, word, shift, 1, 0};
}
constexpr WordRow entry(QLineEdit *Form::*e, const char *area, const char *caption, uint16_t word,
                        uint8_t shift = 0, uint8_t width = 16)
{
    return {WordRow::Entry, nullptr, nullptr, e, area, caption, word, shift, width, 0};
}
// Takes the word and the one after it, so neither may be given to another row. The width of 32 is
// not used for masking here, as the rows of this kind go through dword and setDword.
constexpr WordRow dword(QLineEdit *Form::*e, const char *area, const char *caption, uint16_t word)
{
    return {WordRow::Dword, nullptr, nullptr, e, area, caption, word, 0, 32, 0};
}
// The row with the acceleration distance must stand before this one in its table, because
// collectRows encodes the speed with the distance the block holds at that moment.
constexpr WordRow speed(QLineEdit *Form::*e, const char *area, const char *caption, uint16_t word,
                        uint16_t accWord)
{
    return {WordRow::Speed, nullptr, nullptr, e, area, caption, word, 0, 16, accWord};
}

using namespace EngineerArea;

// Word 9 holds the fibre count in bits 12..14 beside the anti-collision bit
// 15: a count of 8 or more cannot be stored and is refused.
const WordRow kBoardRows[] = {
    combo(&Form::comboBox_12, 14, 3), combo(&Form::comboBox_46, 14, 10), combo(&Form::comboBox_50, 14, 11),
    combo(&Form::comboBox_47, 14, 12),
    combo(&Form::comboBox_10, 128, 0, 3), combo(&Form::comboBox_14, 128, 13), combo(&Form::comboBox_15, 128, 14),
    combo(&Form::comboBox_44, 128, 15),
    combo(&Form::comboBox_11, 9, 0), combo(&Form::comboBox_45, 9, 8), combo(&Form::comboBox_48, 9, 9),
    entry(&Form::lineEdit_115, kBoard, "Optical fiber cnt:", 9, 12, 3), check(&Form::checkBox_5, 9, 15),
    combo(&Form::comboBox_49, 11, 0, 2), entry(&Form::lineEdit_114, kBoard, "Loop feed ink:", 11, 4, 4),
    combo(&Form::comboBox_16, 12, 0), combo(&Form::comboBox_18, 12, 1), combo(&Form::comboBox_17, 12, 2),
};

// The origin and end limits of X follow "Limit pos:" (rows of their own).
const WordRow kXRows[] = {
    combo(&Form::comboBox_22, 6, 2), combo(&Form::comboBox_24, 6, 3), combo(&Form::comboBox_20, 6, 6),
    combo(&Form::comboBox_26, 14, 0), combo(&Form::comboBox_23, 14, 1, 2), combo(&Form::comboBox_25, 9, 2, 2),
    dword(&Form::lineEdit_51, kXMotor, "Max trp:", 144), entry(&Form::lineEdit_52, kXMotor, "Raster accuracy:", 154),
    entry(&Form::lineEdit_26, kXMotor, "Acc distance:", 130), speed(&Form::lineEdit_27, kXMotor, "Move speed:", 131, 130),
    entry(&Form::lineEdit_28, kXMotor, "Retum distance:", 132), entry(&Form::lineEdit_29, kXMotor, "End distance:", 133),
    combo(&Form::comboBox_9, 128, 3, 2),
    entry(&Form::lineEdit_4, kXMotor, "DC motor P coeff:", 24), entry(&Form::lineEdit_122, kXMotor, "DC motor I coeff:", 25),
    entry(&Form::lineEdit_123, kXMotor, "DC motor D coeff:", 26),
};

// Word 9 is shared with the board and X tables: this one has bits 4, 6, 7, 10 and 11. A new row
// must take bits that no other table uses, or saving one page would change another.
const WordRow kYRows[] = {
    combo(&Form::comboBox, 6, 14), combo(&Form::comboBox_31, 6, 10), combo(&Form::comboBox_28, 6, 11),
    combo(&Form::comboBox_33, 6, 12), combo(&Form::comboBox_30, 6, 13), combo(&Form::comboBox_29, 9, 4),
    combo(&Form::comboBox_32, 9, 6, 2), combo(&Form::comboBox_34, 9, 10, 2),
    dword(&Form::lineEdit_54, kYMotor, "Max trp:", 146),
    entry(&Form::lineEdit_47, kYMotor, "Acc distance:", 134), speed(&Form::lineEdit_48, kYMotor, "Move speed:", 135, 134),
    entry(&Form::lineEdit_49, kYMotor, "Retum distance:", 136), entry(&Form::lineEdit_50, kYMotor, "End distance:", 137),
    combo(&Form::comboBox_19, 128, 5, 2),
};

// Word 128 is divided among six tables: board bits 0 to 2 and 13 to 15, X 3 and 4, Y 5 and 6, Z 7
// and 8, ink stack 9 and 10, scraper 11 and 12. No bit of it is free.
const WordRow kZRows[] = {
    combo(&Form::comboBox_53, 7, 2), combo(&Form::comboBox_42, 7, 3), combo(&Form::comboBox_54, 7, 4),
    combo(&Form::comboBox_55, 7, 5), combo(&Form::comboBox_52, 7, 6), combo(&Form::comboBox_36, 7, 7),
    combo(&Form::comboBox_39, 15, 2), combo(&Form::comboBox_37, 15, 3), combo(&Form::comboBox_40, 15, 4),
    combo(&Form::comboBox_41, 15, 5), combo(&Form::comboBox_38, 15, 6), combo(&Form::comboBox_35, 32, 4, 2),
    dword(&Form::lineEdit_63, kZMotor, "Max trp:", 148),
    entry(&Form::lineEdit_65, kZMotor, "Acc distance:", 138), speed(&Form::lineEdit_66, kZMotor, "Move speed:", 139, 138),
    entry(&Form::lineEdit_67, kZMotor, "Retum distance:", 140),
    combo(&Form::comboBox_43, 128, 7, 2),
};

// Word 8 is split with the scraper: its low byte is used here and its high byte there. Word 32 is
// shared too, with bits 0 and 1 here, 2 and 3 for the scraper, and 4 and 5 for Z.
const WordRow kInkStackRows[] = {
    combo(&Form::comboBox_59, 8, 2), combo(&Form::comboBox_58, 8, 3), combo(&Form::comboBox_66, 8, 4),
    combo(&Form::comboBox_60, 8, 5), combo(&Form::comboBox_65, 8, 6), combo(&Form::comboBox_61, 32, 0, 2),
    combo(&Form::comboBox_56, 128, 9, 2), dword(&Form::lineEdit_80, kInkStack, "Max trp:", 150),
    entry(&Form::lineEdit_120, kInkStack, "Detection dist:", 141),
};

// These rows start at bit 10 of word 8, since collectScraper clears bits 8 and 9 itself.
const WordRow kScraperRows[] = {
    combo(&Form::comboBox_63, 8, 10), combo(&Form::comboBox_62, 8, 11), combo(&Form::comboBox_64, 8, 12),
    combo(&Form::comboBox_67, 8, 13), combo(&Form::comboBox_69, 8, 14), combo(&Form::comboBox_68, 32, 2, 2),
    combo(&Form::comboBox_70, 128, 11, 2), dword(&Form::lineEdit_85, kScraper, "Max trp:", 152),
};

// Both white-ink words are rebuilt from zero on saving.
const WordRow kWhiteInkRows[] = {
    combo(&Form::comboBox_2, 70, 0, 4), entry(&Form::lineEdit_95, kAdvanced, "Mix time:", 70, 4, 4),
    entry(&Form::lineEdit_96, kAdvanced, "Space time:", 70, 8, 8),
    combo(&Form::comboBox_3, 71, 0, 4), entry(&Form::lineEdit_98, kAdvanced, "Loop time:", 71, 4, 4),
    entry(&Form::lineEdit_97, kAdvanced, "Space time:", 71, 8, 8),
};

// "Modulus:" stores one bit of 4..7 per index (index 4 leaves them).
const uint16_t kModulusValues[] = {0, 1, 2, 4};

// Each of the two addresses is a double word, so they fill words 176 to 179 and the second must
// start two words after the first.
constexpr unsigned kMacWord = 176;
constexpr unsigned kIpWord = 178;

// A record value scaled and truncated toward zero, kept to 16 or 32 bits.
uint64_t truncated(double v)
{
    // Converting a non-finite or too large double to an integer is undefined in C++, so such
    // values become 0 here and below.
    if (!std::isfinite(v))
        return 0;
    const double t = std::trunc(v);
    if (t >= 9.2e18 || t <= -9.2e18)
        return 0;
    // Going through a signed integer keeps negative values in two's complement: -1.5 truncates to
    // -1, which word16 stores as 0xFFFF.
    return static_cast<uint64_t>(static_cast<int64_t>(t));
}
// The low bits are kept without clamping, so 70000 is stored as 4464.
uint16_t word16(double v) { return static_cast<uint16_t>(truncated(v)); }
uint32_t word32(double v) { return static_cast<uint32_t>(truncated(v)); }

// The largest value a field can hold: 7 for a width of 3, and 0xFFFF from 16 bits up.
uint16_t maxOf(unsigned width) { return static_cast<uint16_t>(width >= 16 ? 0xFFFF : (1u << width) - 1); }

// Only plain ASCII digits pass, with the letters a to f in either case for base 16. An empty text
// passes as well, so callers test for it first.
bool isDigits(const QString &text, int base)
{
    for (const QChar c : text) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const QChar l = c.toLower();
        if (!digit && !(base == 16 && l >= QLatin1Char('a') && l <= QLatin1Char('f')))
            return false;
    }
    return true;
}

// A value the box has no item for leaves the selection as it was, so the page may go on showing an
// earlier choice.
void showIndex(QComboBox *box, int value)
{
    if (value >= 0 && value < box->count())
        box->setCurrentIndex(value);
}

} // namespace

BoardWordMap::BoardWordMap(CBoardParam &block)
    : m_block(block)
{
}

bool BoardWordMap::held() const
{
    return m_block.HasData();
}

uint16_t BoardWordMap::word(unsigned n) const
{
    // Starting from zero gives a defined result even when GetWord leaves v unwritten.
    uint16_t v = 0;
    m_block.GetWord(n, v);
    return v;
}

uint32_t BoardWordMap::dword(unsigned n) const
{
    uint32_t v = 0;
    m_block.GetDWord(n, v);
    return v;
}

uint16_t BoardWordMap::bits(unsigned n, unsigned shift, unsigned width) const
{
    return getBits16(word(n), shift, width);
}

void BoardWordMap::setWord(unsigned n, uint16_t value)
{
    // The note holds the byte offset, the size and a mask of the bits written, so word 70 is noted
    // at offset 140 with all 16 bits. Nothing is noted while m_writes is null.
    if (m_writes)
        m_writes->push_back({2 * std::size_t(n), 2, 0xFFFF});
    m_block.SetWord(n, value);
}

void BoardWordMap::setDword(unsigned n, uint32_t value)
{
    // Noted with a size of 4, which covers words n and n + 1; fieldsOf tells double words by that
    // size.
    if (m_writes)
        m_writes->push_back({2 * std::size_t(n), 4});
    m_block.SetDWord(n, value);
}

void BoardWordMap::setBits(unsigned n, unsigned shift, unsigned width, uint16_t value)
{
    // The word is read, changed and put back, so the neighbouring bits survive and several calls
    // on one word add up.
    uint16_t w = word(n);
    setBits16(&w, shift, width, static_cast<uint16_t>(value & maxOf(width)));
    // The mask is moved to where the bits lie: width 3 at shift 12 is noted as 0x7000, which lets
    // a merge treat the rest of the word separately.
    if (m_writes)
        m_writes->push_back({2 * std::size_t(n), 2, uint32_t(maxOf(width)) << shift});
    m_block.SetWord(n, w);
}

// Divides a block of the given byte length into fields that do not overlap and together cover it.
// Bit fields are gathered first, then double words are placed where they fit, and what remains is
// filled with single words.
EditMerge::Fields BoardWordMap::fieldsOf(const EditMerge::Fields &writes, std::size_t length)
{
    const std::size_t words = length / 2;
    // The bit fields written in each word, overlapping ones joined.
    std::vector<std::vector<uint32_t>> bitFields(words);
    for (const EditMerge::Field &w : writes) {
        const std::size_t n = w.offset / 2;
        // Skips what lies past the end, double words, and whole-word writes. A whole-word write
        // needs no entry, since a word without bit fields becomes one field anyway.
        if (n >= words || w.size != 2 || w.bits == 0xFFFF)
            continue;
        uint32_t bits = w.bits;
        auto &joined = bitFields[n];
        // The masks already joined share no bits, so one pass is enough. With 0x0003 and 0x000C
        // stored, a new 0x0006 takes in both and leaves the single mask 0x000F.
        for (auto it = joined.begin(); it != joined.end();) {
            if (*it & bits) {
                bits |= *it;
                it = joined.erase(it);
            } else {
                ++it;
            }
        }
        joined.push_back(bits);
    }
    // The double words written, where no bit field or other double word lies.
    enum Unit { Word, DwordStart, DwordEnd };
    std::vector<Unit> units(words, Word);
    // Both halves must still be unclaimed, so of two overlapping double words the one written
    // first is kept and the free word of the other becomes a field of its own. Writing the same
    // double word twice changes nothing.
    for (const EditMerge::Field &w : writes) {
        const std::size_t n = w.offset / 2;
        if (w.size == 4 && n + 1 < words && units[n] == Word && units[n + 1] == Word && bitFields[n].empty()
            && bitFields[n + 1].empty()) {
            units[n] = DwordStart;
            units[n + 1] = DwordEnd;
        }
    }
    EditMerge::Fields fields;
    for (std::size_t n = 0; n < words; ++n) {
        if (units[n] == DwordStart) {
            fields.push_back({2 * n, 4});
        } else if (units[n] == Word && bitFields[n].empty()) {
            fields.push_back({2 * n, 2, 0xFFFF});
        } else if (units[n] == Word) {
            // The bits that no write named are put together in one last field, so the word is
            // fully covered: a lone 0x7000 leaves 0x8FFF.
            uint32_t rest = 0xFFFF;
            for (uint32_t bits : bitFields[n]) {
                fields.push_back({2 * n, 2, bits});
                rest &= ~bits;
            }
            if (rest)
                fields.push_back({2 * n, 2, rest});
        }
    }
    // An odd length leaves one byte beyond the last word, which gets its own field.
    if (length % 2)
        fields.push_back({length - 1, 1});
    return fields;
}

// Row is a template parameter because WordRow is known only inside this source file. The array
// reference lets the compiler find the number of rows.
template <std::size_t N, class Row>
void BoardWordMap::loadRows(Form &ui, const Row (&rows)[N]) const
{
    for (const WordRow &row : rows) {
        switch (row.kind) {
        case WordRow::Combo: showIndex(ui.*row.combo, bits(row.word, row.shift, row.width)); break;
        case WordRow::Check: (ui.*row.check)->setChecked(bits(row.word, row.shift, 1) != 0); break;
        case WordRow::Entry:
            (ui.*row.edit)->setText(QString::number(bits(row.word, row.shift, row.width)));
            break;
        case WordRow::Dword: (ui.*row.edit)->setText(QString::number(dword(row.word))); break;
        // The stored code means nothing alone; it is turned back into a speed with the
        // acceleration distance from its own word.
        case WordRow::Speed:
            (ui.*row.edit)->setText(QString::number(speedOfCode(word(row.accWord), word(row.word))));
            break;
        }
    }
}

// Moves the controls of one table into the block. An entry for which whole returns nothing leaves
// its bits as they were, and the walk goes on, so one bad entry does not hold back the others.
template <std::size_t N, class Row>
void BoardWordMap::collectRows(const Form &ui, const Row (&rows)[N], EngineerEntries &entries)
{
    for (const WordRow &row : rows) {
        switch (row.kind) {
        case WordRow::Combo: {
            const int index = (ui.*row.combo)->currentIndex();
            // No selection (-1) or an index too large for the field is skipped; setBits would
            // otherwise cut it down to a different choice.
            if (index >= 0 && index <= maxOf(row.width))
                setBits(row.word, row.shift, row.width, static_cast<uint16_t>(index));
            break;
        }
        case WordRow::Check: setBits(row.word, row.shift, 1, (ui.*row.check)->isChecked() ? 1 : 0); break;
        case WordRow::Entry:
            if (const auto v = entries.whole(ui.*row.edit, row.area, row.caption, 0, maxOf(row.width)))
                setBits(row.word, row.shift, row.width, static_cast<uint16_t>(*v));
            break;
        case WordRow::Dword:
            if (const auto v = entries.whole(ui.*row.edit, row.area, row.caption, 0,
                                             std::numeric_limits<uint32_t>::max()))
                setDword(row.word, static_cast<uint32_t>(*v));
            break;
        // The distance row has run already, so a new distance makes the old code decode to another
        // speed, and the shown speed is encoded afresh even if the user left it alone.
        case WordRow::Speed:
            // A speed shown as it was loaded keeps its code: the code does not
            // survive the truncations of showing and encoding unchanged.
            if (const auto v = entries.whole(ui.*row.edit, row.area, row.caption, 0, 0xFFFF))
                if (speedOfCode(word(row.accWord), word(row.word)) != *v)
                    setWord(row.word, speedCode(word(row.accWord), double(*v)));
            break;
        }
    }
}

// ---- block to page ----

bool BoardWordMap::loadBoardConfigPage(Form &ui) const
{
    if (!held())
        return false;
    loadRows(ui, kBoardRows);
    // Kept out of the table because the index is not stored as it is: a selection stands for one
    // bit, not for a number.
    const uint16_t modulus = bits(14, 4, 4);
    // 0 when no bit is set, else the lowest of bits 4, 5, 6; bit 7 alone shows nothing new.
    if (modulus == 0)
        ui.comboBox_13->setCurrentIndex(0);
    else if (modulus & 1)
        ui.comboBox_13->setCurrentIndex(1);
    else if (modulus & 2)
        ui.comboBox_13->setCurrentIndex(2);
    else if (modulus & 4)
        ui.comboBox_13->setCurrentIndex(3);
    // Eight digits with leading zeros are the longest text parseMac accepts, so a shown value can
    // be collected again unchanged.
    ui.lineEdit_113->setText(QString::asprintf("%08X", dword(kMacWord)));
    ui.lineEdit_112->setText(ipText(dword(kIpWord)));
    return true;
}

bool BoardWordMap::loadXMotor(Form &ui) const
{
    if (!held())
        return false;
    loadRows(ui, kXRows);
    // Bit 2 of word 6 tells where the two limits lie: bits 8 and 9 of word 14 when it is set,
    // otherwise bits 4 and 5 of word 6. collectXMotor must use the same places.
    const bool onHeadBoard = bits(6, 2, 1) != 0;
    showIndex(ui.comboBox_27, onHeadBoard ? bits(14, 8, 1) : bits(6, 4, 1));
    showIndex(ui.comboBox_21, onHeadBoard ? bits(14, 9, 1) : bits(6, 5, 1));
    return true;
}

bool BoardWordMap::loadYMotor(Form &ui) const
{
    if (!held())
        return false;
    loadRows(ui, kYRows);
    return true;
}

bool BoardWordMap::loadZMotor(Form &ui) const
{
    if (!held())
        return false;
    loadRows(ui, kZRows);
    return true;
}

bool BoardWordMap::loadInkStack(Form &ui) const
{
    if (!held())
        return false;
    loadRows(ui, kInkStackRows);
    return true;
}

bool BoardWordMap::loadScraper(Form &ui) const
{
    if (!held())
        return false;
    loadRows(ui, kScraperRows);
    return true;
}

bool BoardWordMap::loadWhiteInk(Form &ui) const
{
    if (!held())
        return false;
    loadRows(ui, kWhiteInkRows);
    return true;
}

bool BoardWordMap::loadAll(Form &ui) const
{
    // Tested once here, so the results of the page loaders below need no check.
    if (!held())
        return false;
    loadXMotor(ui);
    loadYMotor(ui);
    loadZMotor(ui);
    loadScraper(ui);
    loadInkStack(ui);
    loadBoardConfigPage(ui);
    loadWhiteInk(ui);
    return true;
}

// ---- page to block ----

void BoardWordMap::collectBoardConfigPage(const Form &ui, EngineerEntries &entries)
{
    if (!held())
        return;
    collectRows(ui, kBoardRows, entries);
    const int modulus = ui.comboBox_13->currentIndex();
    // Index 3 stores 4, which sets bit 6 of word 14 and clears bits 4, 5 and 7; loading then finds
    // 4 and selects index 3 again.
    if (modulus >= 0 && modulus < int(std::size(kModulusValues)))
        setBits(14, 4, 4, kModulusValues[modulus]);
    // A text that cannot be read is reported as refused and the block keeps its former address;
    // the same holds for the one below.
    if (const auto mac = parseMac(ui.lineEdit_113->text()))
        setDword(kMacWord, *mac);
    else
        entries.refuse(kBoard, "Mac address:");
    if (const auto ip = parseIp(ui.lineEdit_112->text()))
        setDword(kIpWord, *ip);
    else
        entries.refuse(kBoard, "Ip address:");
}

void BoardWordMap::collectXMotor(const Form &ui, EngineerEntries &entries)
{
    if (!held())
        return;
    collectRows(ui, kXRows, entries);
    // The place follows the choice in the form, not the block. Only the chosen place is written,
    // and the bits in the other one keep their values.
    const bool onHeadBoard = ui.comboBox_22->currentIndex() == 1;
    const int origin = ui.comboBox_27->currentIndex();
    const int end = ui.comboBox_21->currentIndex();
    // With nothing selected the index is -1, and the limit keeps its stored bit.
    if (origin == 0 || origin == 1)
        setBits(onHeadBoard ? 14 : 6, onHeadBoard ? 8 : 4, 1, static_cast<uint16_t>(origin));
    if (end == 0 || end == 1)
        setBits(onHeadBoard ? 14 : 6, onHeadBoard ? 9 : 5, 1, static_cast<uint16_t>(end));
    // Bits 0 and 1 of word 6 have no control and are set to zero on each collection. The other
    // motor pages do the same with the two bits below their own.
    setBits(6, 0, 2, 0);
}

void BoardWordMap::collectYMotor(const Form &ui, EngineerEntries &entries)
{
    if (!held())
        return;
    collectRows(ui, kYRows, entries);
    // Bits 8 and 9 only; the low byte of this word is filled by the X page, so the whole word must
    // not be cleared.
    setBits(6, 8, 2, 0);
    setDword(155, 0);
}

void BoardWordMap::collectZMotor(const Form &ui, EngineerEntries &entries)
{
    if (!held())
        return;
    collectRows(ui, kZRows, entries);
    // Words 7 and 15 both carry Z rows from bit 2 up, so the two lowest bits are cleared in each.
    setBits(7, 0, 2, 0);
    setBits(15, 0, 2, 0);
    setDword(156, 0);
}

void BoardWordMap::collectInkStack(const Form &ui, EngineerEntries &entries)
{
    if (!held())
        return;
    collectRows(ui, kInkStackRows, entries);
    setBits(8, 0, 2, 0);
    setDword(118, 0);
}

void BoardWordMap::collectScraper(const Form &ui, EngineerEntries &entries)
{
    if (!held())
        return;
    collectRows(ui, kScraperRows, entries);
    setBits(8, 8, 2, 0);
    setDword(124, 0);
}

void BoardWordMap::collectWhiteInk(const Form &ui, EngineerEntries &entries)
{
    if (!held())
        return;
    // Clearing must come before the rows. They cover all 16 bits of both words, so a zero remains
    // only where an entry was refused or a box has no usable selection, instead of an older value.
    setWord(70, 0);
    setWord(71, 0);
    collectRows(ui, kWhiteInkRows, entries);
}

// Each page is collected even after an entry was refused, so entries can gather the refusals of
// all pages in one run.
void BoardWordMap::collectShown(const Form &ui, EngineerEntries &entries)
{
    collectXMotor(ui, entries);
    collectYMotor(ui, entries);
    collectZMotor(ui, entries);
    collectScraper(ui, entries);
    collectInkStack(ui, entries);
    collectWhiteInk(ui, entries);
    collectBoardConfigPage(ui, entries);
}

// ---- record to block ----

void BoardWordMap::storeXMotorWords(const TL_PRINTER_CONFIG &record)
{
    if (!held())
        return;
    // The values come from the record, not from the form, so edits on the page must have reached
    // the record before this call if they are to count.
    const TL_X_MOTOR_SPEED_CONFIG &x = record.stMotorSpeedConfig.stXMotorSpeedConfig;
    // Encoder dots per pulse in the board's 2^27 fixed point; a zero rate or
    // precision has none, and the word keeps what it held.
    const double rate = x.fCodeGear;
    const double precision = record.stBoardConfig.stRasterCfgInfo.fXRasterPrecision;
    // With a rate of 2 and a precision of 25.4 the divisor is 2, and the word becomes about
    // 67108864, half of 2^27.
    if (rate > 0 && precision > 0 && std::isfinite(rate) && std::isfinite(precision))
        setDword(90, word32(134217728.0 / (rate * 25.4 / precision)));
    // The gear keeps four decimals and fills words 80 and 81: 1.5 becomes 15000.
    setDword(80, word32(x.fGear * 10000));
    // Distances and speeds are kept in tenths, and further decimals are dropped: 12.34 becomes
    // 123.
    setWord(83, word16(x.fAccDistance * 10));
    for (int i = 0; i < 3; ++i)
        setWord(84 + i, word16(x.fPrintSpeed[i] * 10));
    setWord(87, word16(x.fResetSpeed * 10));
    setWord(88, word16(x.fMoveSpeed * 10));
    setWord(89, word16(x.fReturnSpeed * 10));
    const TL_MARGIN_CONFIG &m = record.stCommonConfig.stMarginConfig;
    // The order of this list is the order of words 16 to 21. A negative value is stored in two's
    // complement, so -1.5 becomes -15, or 0xFFF1.
    const double margins[] = {m.fX1Margin, m.fY1Margin, m.fZMargin, m.fXMarginOffset, m.fYMarginOffset, m.fZMarginOffset};
    for (int i = 0; i < 6; ++i)
        setWord(16 + i, word16(margins[i] * 10));
}

void BoardWordMap::storeYMotorWords(const TL_PRINTER_CONFIG &record)
{
    if (!held())
        return;
    const TL_Y_MOTOR_SPEED_CONFIG &y = record.stMotorSpeedConfig.stYMotorSpeedConfig;
    setDword(96, word32(y.fGear * 10000));
    setWord(99, word16(y.fAccDistance * 10));
    for (int i = 0; i < 3; ++i)
        setWord(100 + i, word16(y.fPrintSpeed[i] * 10));
    setWord(103, word16(y.fMoveSpeed * 10));
    // Cutting to 16 bits before multiplying does not change the low 16 bits of the product: -3
    // ends up as 65236, which is -300 in two's complement. Words 104 and 105 get the same value.
    const uint16_t correct = static_cast<uint16_t>(record.stCommonConfig.stCorrectPrintConfig.nStepPassMicorCorrect);
    setWord(104, static_cast<uint16_t>(correct * 100));
    setWord(105, static_cast<uint16_t>(correct * 100));
    // The second gear uses the same factor as the first and fills words 106 and 107.
    setDword(106, word32(y.f2Gear * 10000));
}

void BoardWordMap::storeZMotorWords(const TL_PRINTER_CONFIG &record)
{
    if (!held())
        return;
    const TL_Z_MOTOR_SPEED_CONFIG &z = record.stMotorSpeedConfig.stZMotorSpeedConfig;
    setDword(112, word32(z.fGear * 10)); // ten, not ten thousand, for Z
    setWord(115, word16(z.fAccDistance * 10));
    setWord(116, word16(z.fSpeed * 10));
}

void BoardWordMap::storeInkStackWords(const TL_PRINTER_CONFIG &record)
{
    if (!held())
        return;
    const TL_IC_MOTOR_SPEED_CONFIG &ic = record.stMotorSpeedConfig.stIcMotorSpeedConfig;
    // The distance is taken unscaled and cut to 16 bits before it is used, so the code is made
    // with exactly the distance stored beside it and can be decoded from the two words.
    const uint16_t acc = static_cast<uint16_t>(ic.nAccDistance);
    setWord(121, acc);
    setWord(122, speedCode(acc, ic.nSpeed));
}

void BoardWordMap::storeScraperWords(const TL_PRINTER_CONFIG &record)
{
    if (!held())
        return;
    const TL_SI_MOTOR_SPEED_CONFIG &si = record.stMotorSpeedConfig.stSiMotorSpeedConfig;
    // As for the ink stack, the speed code must be made from the same 16-bit distance that word
    // 126 receives.
    const uint16_t acc = static_cast<uint16_t>(si.nAccDistance);
    setWord(126, acc);
    setWord(127, speedCode(acc, si.nSpeed));
}

void BoardWordMap::storeCleanWords(const TL_PRINTER_CONFIG &record)
{
    if (!held())
        return;
    const TL_CLEAN_PARA &c = record.stCleanPara;
    // The position in this list sets the word, from 33 to 39. The pump time goes to words 33 and
    // 38 and the wait time to 34 and 37, so the order must not be tidied.
    const uint32_t plain[] = {c.nPumpInkTime, c.nPumpInkWaitTime, c.nCleanFlashTime, c.nPumppWateInkTime,
                              c.nPumpInkWaitTime, c.nPumpInkTime, c.nPumpInkCnt};
    for (int i = 0; i < 7; ++i)
        setWord(33 + i, static_cast<uint16_t>(plain[i]));
    // The X positions are stored in tenths, in words 40 to 46.
    setWord(40, word16(c.dbFlashXPos * 10));
    setWord(41, word16(c.dbProtectHeadXPos * 10));
    for (int i = 0; i < 5; ++i)
        setWord(42 + i, word16(c.dbXMotoPos[i] * 10));
    setWord(47, static_cast<uint16_t>(c.nICFlashHeight));
    setWord(48, static_cast<uint16_t>(c.nICScrapHeight));
    setWord(49, static_cast<uint16_t>(c.nICPumpHeight));
    setWord(50, static_cast<uint16_t>(c.nICProtectHeight));
    for (int i = 0; i < 5; ++i)
        setWord(51 + i, static_cast<uint16_t>(c.nSIMotoPos[i]));
    // Unlike the X positions these heights are not scaled, so their decimals are lost: 2.9 is
    // stored as 2.
    setWord(56, word16(c.dbZFlashHeight));
    setWord(57, word16(c.dbZScrapHeight));
    setWord(58, word16(c.dbZProtectHeight));
    setWord(59, word16(c.dbZPumpHeight));
    // Each word packs four ports of four bits, the first in the lowest bits: ports 1, 2, 3 and 4
    // give 0x4321. The word is built from zero, so nothing of its former content stays.
    for (int w = 0; w < 2; ++w) {
        uint16_t ports = 0;
        for (int i = 0; i < 4; ++i)
            setBits16(&ports, unsigned(4 * i), 4, static_cast<uint16_t>(c.nPumpPort[4 * w + i] & 0xF));
        setWord(61 + w, ports);
    }
    // Only 12 bits of the frequency are kept, and the upper four bits of the word become zero.
    setWord(69, static_cast<uint16_t>(c.nCleanFlashFreq & 0xFFF));
}

void BoardWordMap::storeHeadWords(const TL_PRINTER_CONFIG &record)
{
    if (!held())
        return;
    const TL_HEAD_CONFIG &h = record.stHeadConfig;
    // The head count is in the low byte and the lines per head in the high one: 8 heads with 2
    // lines give 0x0208.
    setWord(161, static_cast<uint16_t>((h.nHeadCount & 0xFF) | ((h.nLinePerHead & 0xFF) << 8)));
    // Bits 8 to 11 stay zero: 4 colours, link mode 1 and group 2 give 0x2014. The masks keep a
    // value that is too large from spilling into its neighbour.
    setWord(162, static_cast<uint16_t>((h.nColorCount & 0xF) | ((h.nHeadLinkMode & 0xF) << 4)
                                       | ((h.nHeadsVerGroup & 0xF) << 12)));
    setWord(163, word16(h.fHeadLineDPI));
    setWord(164, word16(h.fPrintDPI));
    setWord(165, static_cast<uint16_t>(h.nNozzolePerLine));
    const uint32_t material = record.stCommonConfig.stCorrectPrintConfig.nMaterialSel;
    // The record has three sets of head positions, and the selected material picks one. For a
    // selection of 3 or more the position words keep what they held, while the line distances
    // below are still written.
    if (material < 3) {
        const int32_t *left[] = {h.nHeadsXLPos, h.nHeadsXLPos1, h.nHeadsXLPos2};
        const int32_t *right[] = {h.nHeadsXRPos, h.nHeadsXRPos1, h.nHeadsXRPos2};
        const int32_t *yPos[] = {h.nHeadsYPos, h.nHeadsYPos1, h.nHeadsYPos2};
        for (int i = 0; i < 16; ++i) {
            // Left positions fill words 192 to 207, right ones 208 to 223 and Y ones 224 to 239.
            // Only the low 16 bits are kept, so -1 becomes 0xFFFF.
            setWord(192 + i, static_cast<uint16_t>(left[material][i]));
            setWord(208 + i, static_cast<uint16_t>(right[material][i]));
            setWord(224 + i, static_cast<uint16_t>(yPos[material][i]));
        }
    }
    // Eight line distances; the words after them are not the record's to fill.
    for (int i = 0; i < 8; ++i)
        setWord(240 + i, word16(h.fDistancePerLine[i]));
}

void BoardWordMap::storeUvWord(const TL_PRINTER_CONFIG &record)
{
    if (!held())
        return;
    // Only bit 2 is touched, because the board page keeps its own fields in bits 0, 1 and 4 to 7
    // of the same word.
    setBits(11, 2, 1, record.stFunctionConfig.stUvConfig.bEn ? 1 : 0);
}

uint16_t BoardWordMap::storeHeatingWord(TL_PRINTER_CONFIG &record, const NozzleTempTable &table)
{
    TL_WHITE_CTR_CONFIG &white = record.stActionConfig.stWhiteCtrConfig;
    uint32_t code = 0;
    // When the table has no code for the temperature, the record keeps its former voltage. When it
    // has one, the record itself is changed, so the caller's copy then matches the word.
    if (table.heaterCode(white.fHotTemp, &code))
        white.nHotVoltage = code;
    // The port takes the low four bits and the voltage code the ones above: code 5 with port 3
    // gives 83.
    const uint16_t value = static_cast<uint16_t>(white.nHotVoltage * 16 + white.nHotPort);
    if (held())
        setWord(72, value);
    // Returned even when the block holds no data, so a caller can use the value without it.
    return value;
}

// ---- conversions ----

uint16_t BoardWordMap::speedCode(uint16_t accDistance, double speed)
{
    // The result depends on the distance as well as the speed, so whoever changes the distance
    // must encode the speed again.
    return static_cast<uint16_t>(CBoardParam::SqrtScaleWord(speed, accDistance));
}

uint16_t BoardWordMap::speedOfCode(uint16_t accDistance, uint16_t code)
{
    // Undoes speedCode only roughly, since both directions cut to whole numbers; collectRows
    // therefore compares speeds before it writes a code.
    return static_cast<uint16_t>(CBoardParam::SqrtScale(code, accDistance));
}

// Takes exactly four decimal parts from 0 to 255 and puts the first in the lowest byte, so the
// parts 1, 2, 3 and 4 give 0x04030201.
std::optional<uint32_t> BoardWordMap::parseIp(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 4)
        return std::nullopt;
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const QString &part = parts[i];
        // Empty parts, signs and inner spaces are refused. Leading zeros are allowed and the part
        // is still read as decimal, so 010 is 10.
        if (part.isEmpty() || part.size() > 3 || !isDigits(part, 10))
            return std::nullopt;
        const uint byte = part.toUInt();
        if (byte > 255)
            return std::nullopt;
        value |= uint32_t(byte) << (8 * i);
    }
    return value;
}

// Takes the lowest byte first, the reverse of parseIp, so a shown address parses back to the same
// value.
QString BoardWordMap::ipText(uint32_t value)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(value & 0xFF)
        .arg((value >> 8) & 0xFF)
        .arg((value >> 16) & 0xFF)
        .arg((value >> 24) & 0xFF);
}

std::optional<uint32_t> BoardWordMap::parseMac(const QString &text)
{
    const QString t = text.trimmed();
    // At most eight hexadecimal digits fit 32 bits, so the conversion below cannot overflow.
    // Shorter texts are taken as they are, 1A being 26, while separators between digits are
    // refused.
    if (t.isEmpty() || t.size() > 8 || !isDigits(t, 16))
        return std::nullopt;
    return t.toUInt(nullptr, 16);
}
