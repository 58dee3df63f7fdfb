#pragma once

class Ui_EngineerSetWidgetClass;

// The item lists of the engineering form's combo boxes. The index of an item
// is the value the page stores (a record field, a bit field of the board
// parameter block or a setting), so the order of every list is data format.
namespace EngineerFormLists {

// Appends every list to its (empty) combo box, translated where the list is
// translated, and sets the start index: none for the hardware selectors, which
// show nothing until a board parameter block is shown, the first item for the
// software options. Also lets the motor tab bar expand its tabs in document
// mode. Run once on a freshly built form.
void fill(Ui_EngineerSetWidgetClass &ui);

// Sets the item texts of the page's text pass again from the current text
// table, by index, so a change of language keeps every current index. The
// capping station's action list reads "Action 0" first from here on.
void retranslate(Ui_EngineerSetWidgetClass &ui);

} // namespace EngineerFormLists
