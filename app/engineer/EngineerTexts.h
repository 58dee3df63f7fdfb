#pragma once
#include <QString>

class QGridLayout;
class QStandardItemModel;
class Ui_EngineerSetWidgetClass;

// The engineering page's text pass. Every control that carries words shows
// the translation of an English key from the program's text table; a key the
// table lacks shows as it is. Units, numbers, signal names and the board
// information placeholders keep the form's own texts in every language.
namespace EngineerTexts {

// The context of every key of the page: the page's class name.
extern const char *const kContext;

// The translation of one key of the page.
QString translate(const char *key);

// The translation of key (a text ending in "%1 cannot be written.") about
// the device settings file of the program folder appDir: a choice stored
// there did not reach it.
QString settingsNotWritten(const char *key, const QString &appDir);

// Its keys.
extern const char *const kParamFileNotSwitched;
extern const char *const kNotWritten;
extern const char *const kLoadModeNotStored;
extern const char *const kWaveNotStored;
// Software options the user-interface settings file did not take.
extern const char *const kOptionsNotStored;
// A store the printer's older copy would replace at the next connection.
extern const char *const kBoardCopyNotMarked;
// A save while the printer is away that its reconnection will not write.
extern const char *const kSavedAwayNotMarked;

// Sets every text of the page from the current text table: captions, group
// and tab titles, list items (by index), the version label, the head table's
// header and row names (when headTable is given) and the head switches found
// below widget_10, one per item of headSwitches. The X motor's calibration
// button reads "move" under pulse positioning, else "Auto Compute". Running
// it again with the same table changes nothing.
void apply(Ui_EngineerSetWidgetClass &ui, bool xPulsePositioning,
           QStandardItemModel *headTable, QGridLayout *headSwitches);

} // namespace EngineerTexts
