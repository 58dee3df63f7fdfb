#pragma once
#include "EditMerge.h"
#include "TrelvoPrinter.h"

#include <QString>

#include <cstdint>
#include <optional>

class CBoardParam;
class EngineerEntries;
class NozzleTempTable;
class Ui_EngineerSetWidgetClass;

// The words of the board parameter block as the engineering page shows
// them: the motor tabs' hardware settings, the board configuration page and
// the white-ink groups, plus the words the save derives from the record.
// Word n is the 16-bit value at byte 2n; a field is bits s..s+w-1 of a word.
// Collecting changes only the bits a control owns, so foreign bits survive.
// Every operation does nothing while no block is held.
class BoardWordMap
{
public:
    explicit BoardWordMap(CBoardParam &block);

    bool held() const;

    // Block to page: any bit pattern shows; a value beyond a combo box's
    // items leaves the box as it was.
    bool loadBoardConfigPage(Ui_EngineerSetWidgetClass &ui) const;
    bool loadXMotor(Ui_EngineerSetWidgetClass &ui) const;
    bool loadYMotor(Ui_EngineerSetWidgetClass &ui) const;
    bool loadZMotor(Ui_EngineerSetWidgetClass &ui) const;
    bool loadInkStack(Ui_EngineerSetWidgetClass &ui) const;
    bool loadScraper(Ui_EngineerSetWidgetClass &ui) const;
    bool loadWhiteInk(Ui_EngineerSetWidgetClass &ui) const;
    // All of them, in the order X, Y, Z, scraper, ink stack, board, white ink.
    bool loadAll(Ui_EngineerSetWidgetClass &ui) const;

    // Page to block. Entries out of their field's range are noted and their
    // bits left alone; a combo box without a selection leaves its bits.
    void collectBoardConfigPage(const Ui_EngineerSetWidgetClass &ui, EngineerEntries &entries);
    void collectXMotor(const Ui_EngineerSetWidgetClass &ui, EngineerEntries &entries);
    void collectYMotor(const Ui_EngineerSetWidgetClass &ui, EngineerEntries &entries);
    void collectZMotor(const Ui_EngineerSetWidgetClass &ui, EngineerEntries &entries);
    void collectInkStack(const Ui_EngineerSetWidgetClass &ui, EngineerEntries &entries);
    void collectScraper(const Ui_EngineerSetWidgetClass &ui, EngineerEntries &entries);
    void collectWhiteInk(const Ui_EngineerSetWidgetClass &ui, EngineerEntries &entries);
    // Every control the pages show from the block: X, Y, Z, scraper, ink
    // stack, white ink and the board configuration page.
    void collectShown(const Ui_EngineerSetWidgetClass &ui, EngineerEntries &entries);

    // Record to block: scaled values truncated toward zero, kept to their
    // word's width.
    void storeXMotorWords(const TL_PRINTER_CONFIG &record);
    void storeYMotorWords(const TL_PRINTER_CONFIG &record);
    void storeZMotorWords(const TL_PRINTER_CONFIG &record);
    void storeInkStackWords(const TL_PRINTER_CONFIG &record);
    void storeScraperWords(const TL_PRINTER_CONFIG &record);
    void storeCleanWords(const TL_PRINTER_CONFIG &record);
    void storeHeadWords(const TL_PRINTER_CONFIG &record);
    void storeUvWord(const TL_PRINTER_CONFIG &record);
    // The heating nozzle's code (nHotVoltage) from its temperature through
    // the calibration table, bit 0 telling a falling table; without a
    // usable table the record's code stays. Then word 72 = code x 16 + port,
    // the value the board's heating register also gets (returned).
    uint16_t storeHeatingWord(TL_PRINTER_CONFIG &record, const NozzleTempTable &table);

    // The power-on actions store a move speed as a code computed with the
    // acceleration distance; speed 0 is code 0 and back.
    static uint16_t speedCode(uint16_t accDistance, double speed);
    static uint16_t speedOfCode(uint16_t accDistance, uint16_t code);
    // "a.b.c.d" with each part 0..255; the first part is the lowest byte.
    static std::optional<uint32_t> parseIp(const QString &text);
    static QString ipText(uint32_t value);
    // Up to eight hexadecimal digits.
    static std::optional<uint32_t> parseMac(const QString &text);

    static constexpr int kHeatingRegister = 4490;

    // From now on every write notes the field it stores: the bits of a
    // word, a word or a double word.
    void noteFields(EditMerge::Fields *writes) { m_writes = writes; }
    // The fields of a block of length bytes, each a unit of an edit: the
    // bit fields the writes noted, the rest of their words as one field,
    // the double words and words they wrote, and every other word.
    static EditMerge::Fields fieldsOf(const EditMerge::Fields &writes, std::size_t length);

private:
    uint16_t word(unsigned n) const;
    uint32_t dword(unsigned n) const;
    uint16_t bits(unsigned n, unsigned shift, unsigned width) const;
    void setWord(unsigned n, uint16_t value);
    void setDword(unsigned n, uint32_t value);
    void setBits(unsigned n, unsigned shift, unsigned width, uint16_t value);

    template <std::size_t N, class Row>
    void loadRows(Ui_EngineerSetWidgetClass &ui, const Row (&rows)[N]) const;
    template <std::size_t N, class Row>
    void collectRows(const Ui_EngineerSetWidgetClass &ui, const Row (&rows)[N], EngineerEntries &entries);

    CBoardParam &m_block;
    EditMerge::Fields *m_writes = nullptr;
};
