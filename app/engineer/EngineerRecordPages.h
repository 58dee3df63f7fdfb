#pragma once
#include "EditMerge.h"
#include "TrelvoPrinter.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class EngineerConfigIni;
class EngineerEntries;
class Ui_EngineerSetWidgetClass;

// The pages of the engineering form that show fields of the configuration
// record: the motor tabs, the cleaning positions, the UV lamps and the
// advanced page, each control with its field, display form and range in one
// table row. Loading shows a record; collecting writes the controls into a
// record read fresh from the device, so fields no page shows keep the
// device's values. Entries that are not valid numbers for their field are
// noted in the entries and leave their field as it was.
class EngineerRecordPages
{
public:
    // A Y2 gear below 1 (or no number) is raised to 1 in the record before
    // it is shown: the page never moves or stores a smaller one.
    static void loadMotorTabs(Ui_EngineerSetWidgetClass &ui, TL_PRINTER_CONFIG &record);
    // The move-test groups of the five motor tabs at their start values
    // (X and Y 500 / 5000 / 5000, Z, IC and SI 200 / 2000 / 10000), so a
    // fresh page moves at a speed the board can time.
    static void loadMoveTestStarts(Ui_EngineerSetWidgetClass &ui);
    // A cleaning field holding -1 stays empty and disabled.
    static void loadCleanPage(Ui_EngineerSetWidgetClass &ui, const TL_PRINTER_CONFIG &record);
    static void loadUvPage(Ui_EngineerSetWidgetClass &ui, const TL_PRINTER_CONFIG &record);
    static void loadAdvancedPage(Ui_EngineerSetWidgetClass &ui, const TL_PRINTER_CONFIG &record);

    // The motor tabs; the travels ("Max trp:") only while a board
    // parameter block is held, since they are shown from it.
    static void collectMotorTabs(const Ui_EngineerSetWidgetClass &ui, TL_PRINTER_CONFIG &record, bool blockHeld,
                                 EngineerEntries &entries);
    // Every cleaning field the device does not mark as not used (-1).
    static void collectCleanPage(const Ui_EngineerSetWidgetClass &ui, TL_PRINTER_CONFIG &record,
                                 EngineerEntries &entries);
    static void collectUvPage(const Ui_EngineerSetWidgetClass &ui, TL_PRINTER_CONFIG &record,
                              EngineerEntries &entries);
    // The test print's type and ink channels keep the record's bits that
    // no check box shows.
    static void collectAdvancedPage(const Ui_EngineerSetWidgetClass &ui, TL_PRINTER_CONFIG &record,
                                    EngineerEntries &entries);

    // The move distances of the X, Y, Y2 and Z tabs, in Config.ini (its
    // motor order). Without the file the X, Y and Y2 entries keep their
    // text and Z shows 0.
    using MoveDistances = std::array<qint64, 4>;
    static void loadMoveDistances(Ui_EngineerSetWidgetClass &ui, const EngineerConfigIni &ini);
    static std::optional<MoveDistances> collectMoveDistances(const Ui_EngineerSetWidgetClass &ui,
                                                             EngineerEntries &entries);
    static void storeMoveDistances(EngineerConfigIni &ini, const MoveDistances &distances);

    // The Y gear is also the gear of the selected material; a selection
    // outside the three materials leaves the material gears alone.
    static bool hasMaterial(const TL_PRINTER_CONFIG &record);

    // The name of the control showing the record's field (or its bit) on
    // these pages or the head page ("Y Motor: Gear rate", "Uvcfg: Left lamp:
    // Print to Left Tum on", in the operator's language); empty when none shows it.
    static QString captionOf(const EditMerge::Field &field);
    // The field's value as its control shows it: "on" or "off" for a check
    // box, else the number or text the record holds.
    static QString valueOf(const TL_PRINTER_CONFIG &record, const EditMerge::Field &field);
};
