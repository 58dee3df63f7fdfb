/*
 * Fills the engineering form's combo boxes and renames their items after a change of language,
 * both from one table. Each row of kLists ties a box to its strings, its start index and the
 * strings used for renaming, and fill() and retranslate() walk the same rows. comboBox_10 has
 * loops of its own, because its texts are built from a pattern and its items carry a user value.
 * fill() has to run first, since retranslate() only overwrites the texts of items that are already
 * there.
 */
#include "EngineerFormLists.h"

#include "EngineerTexts.h"
#include "ui_EngineerSetWidget.h"

#include <QTabBar>

using Form = Ui_EngineerSetWidgetClass;

namespace {

// Lists end with a null entry.
const char *const kPolarity[] = {"Positive", "Negative", nullptr};
const char *const kSwitch[] = {"Close", "Open", nullptr};
const char *const kOffOn[] = {"off", "on", nullptr};
const char *const kWiredTo[] = {"Board", "HeadBoard", nullptr};
const char *const kActions[] = {"No Action", "Action 1", "Action 2", "Action 3", nullptr};
// Used only when comboBox_56 gets its texts again. It needs as many entries as kActions, which
// fill() puts into that box: index 0 then changes from "No Action" to "Action 0", while 1 to 3
// read the same.
const char *const kCappingActions[] = {"Action 0", "Action 1", "Action 2", "Action 3", nullptr};
const char *const kHideShow[] = {"hide", "show", nullptr};
// Each text is its own index, 0 to 15, so an entry inserted or left out would make the number
// shown differ from the index.
const char *const kPorts16[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                                "10", "11", "12", "13", "14", "15", nullptr};
const char *const kPorts14[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                                "10", "11", "12", "13", nullptr};
const char *const kLoadConfig[] = {"Local", "Board", "Soft", nullptr};
const char *const kSkins[] = {"Default", "Gray", "Custom", nullptr};
const char *const kXRasterPos[] = {"Head Ra", "Main Ra", nullptr};
const char *const kXLocate[] = {"Mainboard", "Pulse", "Single", "Difference", nullptr};
const char *const kYLocate[] = {"YBoard", "YSingle", "YDifference", "YPluse", nullptr};
const char *const kYMotorPos[] = {"MAuto", "MSignal", "Inkstac", nullptr};
const char *const kZMotorType[] = {"No Action", "Car Up", "Platefo", "Signal", nullptr};
const char *const kCappingLimit[] = {"Origin", "Up-Down", nullptr};
const char *const kInkStack[] = {"STNo Action", "STUp-Down", "STAuto", "Signal", nullptr};
const char *const kWiper[] = {"CTNo Action", "CTMotor", "Signal", nullptr};
const char *const kXOrigin[] = {"Left", "Right", nullptr};
const char *const kRaster[] = {"Division", "Multi", nullptr};
// Runs the opposite way to kOffOn and kOffOnCaps: "On" is index 0 here. Exchanging the lists would
// invert the setting.
const char *const kOnOff[] = {"On", "Off", nullptr};
const char *const kModulus[] = {"0", "1", "2", "3", "4", nullptr};
const char *const kPanelDir[] = {"Horizontal", "Vertical", nullptr};
const char *const kPanelType[] = {"Key", "Touch", nullptr};
const char *const kPanelLang[] = {"中文", "English", nullptr};
// Same order as kOffOn, but the strings go to translate() as written, so the two lists ask for
// different texts.
const char *const kOffOnCaps[] = {"Off", "On", nullptr};
const char *const kFeedInk[] = {"8 Color", "6 Color", "4 Color", "Not Feed", nullptr};
const char *const kFlashHz[] = {"1 HZ", "16 HZ", nullptr};
// The index is not the number shown: "1" is index 3 and "100" is index 9. A factor inserted before
// the end would shift the meaning of the indexes after it.
const char *const kCoefficients[] = {"0.1", "0.25", "0.5", "1", "2.5", "5", "10", "25", "50", "100",
                                     nullptr};
const char *const kUvModes[] = {"off", "Mode 1", "Mode 2", "Mode 3", nullptr};

// "Power on mode:" lists "Mode %1" for 0 to 6, each with its number as user value.
const char *const kPowerOnMode = "Mode %1";
// Bounds the loops of both fill() and retranslate(), so the items added and the items renamed stay
// the same in number.
constexpr int kPowerOnModeCount = 7;

enum Start { NoItem, FirstItem };

struct ListRow
{
    // A pointer to a member rather than to a widget, so the table can be a constant that exists
    // before any form and works on whichever form is passed in.
    QComboBox *Form::*box;
    const char *const *items;
    // When false, the item is shown as written and read as UTF-8, which the Chinese entry of
    // kPanelLang needs. Such rows of kLists also have null textItems, as a new language changes
    // nothing in them.
    bool translated;
    Start start;
    // What the text pass sets again by index; null: the text pass leaves the box alone.
    const char *const *textItems;
};

// The rows may stand in any order, but a box belongs in one row only: a second row would append
// its items behind the first and shift their indexes.
const ListRow kLists[] = {
    {&Form::comboBox_24, kPolarity, true, NoItem, kPolarity},
    {&Form::comboBox_28, kPolarity, true, NoItem, kPolarity},
    {&Form::comboBox_37, kPolarity, true, NoItem, kPolarity},
    {&Form::comboBox_42, kPolarity, true, NoItem, kPolarity},
    {&Form::comboBox_58, kPolarity, true, NoItem, kPolarity},
    {&Form::comboBox_62, kPolarity, true, NoItem, kPolarity},
    {&Form::comboBox_26, kPolarity, true, NoItem, kPolarity},
    {&Form::comboBox_29, kPolarity, true, NoItem, kPolarity},
    {&Form::comboBox_21, kSwitch, true, NoItem, kSwitch},
    {&Form::comboBox_30, kSwitch, true, NoItem, kSwitch},
    {&Form::comboBox_41, kSwitch, true, NoItem, kSwitch},
    {&Form::comboBox_55, kSwitch, true, NoItem, kSwitch},
    {&Form::comboBox_60, kSwitch, true, NoItem, kSwitch},
    {&Form::comboBox_64, kSwitch, true, NoItem, kSwitch},
    {&Form::comboBox_27, kSwitch, true, NoItem, kSwitch},
    {&Form::comboBox_33, kSwitch, true, NoItem, kSwitch},
    {&Form::comboBox_40, kSwitch, true, NoItem, kSwitch},
    {&Form::comboBox_54, kSwitch, true, NoItem, kSwitch},
    {&Form::comboBox_66, kSwitch, true, NoItem, kSwitch},
    {&Form::comboBox_67, kSwitch, true, NoItem, kSwitch},
    {&Form::comboBox_45, kSwitch, true, NoItem, kSwitch},
    {&Form::comboBox_46, kSwitch, true, NoItem, kSwitch},
    {&Form::comboBox_47, kSwitch, true, NoItem, kSwitch},
    {&Form::comboBox_48, kSwitch, true, NoItem, kSwitch},
    {&Form::comboBox_50, kSwitch, true, NoItem, kSwitch},
    {&Form::comboBox_20, kOffOn, true, NoItem, kOffOn},
    {&Form::comboBox, kOffOn, true, NoItem, kOffOn},
    {&Form::comboBox_38, kOffOn, true, NoItem, kOffOn},
    {&Form::comboBox_52, kOffOn, true, NoItem, kOffOn},
    {&Form::comboBox_65, kOffOn, true, NoItem, kOffOn},
    {&Form::comboBox_69, kOffOn, true, NoItem, kOffOn},
    {&Form::comboBox_86, kOffOn, true, FirstItem, kOffOn},
    {&Form::comboBox_87, kOffOn, true, FirstItem, kOffOn},
    {&Form::comboBox_73, kOffOn, true, FirstItem, kOffOn},
    {&Form::comboBox_75, kOffOn, true, FirstItem, kOffOn},
    {&Form::comboBox_78, kOffOn, true, FirstItem, kOffOn},
    {&Form::comboBox_82, kOffOn, true, FirstItem, kOffOn},
    {&Form::comboBox_77, kOffOn, true, FirstItem, kOffOn},
    {&Form::comboBox_81, kOffOn, true, FirstItem, kOffOn},
    {&Form::comboBox_80, kOffOn, true, FirstItem, kOffOn},
    {&Form::comboBox_84, kOffOn, true, FirstItem, kOffOn},
    {&Form::comboBox_22, kWiredTo, true, NoItem, kWiredTo},
    {&Form::comboBox_31, kWiredTo, true, NoItem, kWiredTo},
    {&Form::comboBox_36, kWiredTo, true, NoItem, kWiredTo},
    {&Form::comboBox_39, kWiredTo, true, NoItem, kWiredTo},
    {&Form::comboBox_53, kWiredTo, true, NoItem, kWiredTo},
    {&Form::comboBox_63, kWiredTo, true, NoItem, kWiredTo},
    {&Form::comboBox_9, kActions, true, NoItem, kActions},
    {&Form::comboBox_19, kActions, true, NoItem, kActions},
    {&Form::comboBox_43, kActions, true, NoItem, kActions},
    {&Form::comboBox_56, kActions, true, NoItem, kCappingActions},
    {&Form::comboBox_70, kActions, true, NoItem, kActions},
    {&Form::comboBox_79, kHideShow, true, FirstItem, kHideShow},
    {&Form::comboBox_83, kHideShow, true, FirstItem, kHideShow},
    {&Form::comboBox_2, kPorts16, false, FirstItem, nullptr},
    {&Form::comboBox_3, kPorts16, false, FirstItem, nullptr},
    {&Form::comboBox_72, kPorts16, false, FirstItem, nullptr},
    {&Form::comboBox_76, kLoadConfig, true, FirstItem, kLoadConfig},
    {&Form::comboBox_6, kSkins, false, FirstItem, nullptr},
    {&Form::comboBox_23, kXRasterPos, true, NoItem, kXRasterPos},
    {&Form::comboBox_25, kXLocate, true, NoItem, kXLocate},
    {&Form::comboBox_32, kYLocate, true, NoItem, kYLocate},
    {&Form::comboBox_34, kYMotorPos, true, NoItem, kYMotorPos},
    {&Form::comboBox_35, kZMotorType, true, NoItem, kZMotorType},
    {&Form::comboBox_59, kCappingLimit, true, NoItem, kCappingLimit},
    {&Form::comboBox_61, kInkStack, true, NoItem, kInkStack},
    {&Form::comboBox_68, kWiper, true, NoItem, kWiper},
    {&Form::comboBox_11, kXOrigin, true, NoItem, kXOrigin},
    {&Form::comboBox_12, kRaster, true, NoItem, kRaster},
    {&Form::comboBox_14, kOnOff, true, NoItem, kOnOff},
    {&Form::comboBox_13, kModulus, false, NoItem, nullptr},
    {&Form::comboBox_16, kPanelDir, true, NoItem, kPanelDir},
    {&Form::comboBox_17, kPanelType, true, NoItem, kPanelType},
    {&Form::comboBox_18, kPanelLang, false, NoItem, nullptr},
    {&Form::comboBox_44, kOffOnCaps, true, NoItem, kOffOnCaps},
    {&Form::comboBox_49, kFeedInk, true, NoItem, kFeedInk},
    {&Form::comboBox_4, kPorts14, false, FirstItem, nullptr},
    {&Form::comboBox_15, kFlashHz, false, NoItem, nullptr},
    {&Form::comboBox_74, kCoefficients, false, FirstItem, nullptr},
    {&Form::comboBox_88, kUvModes, true, FirstItem, kUvModes},
};

QString powerOnMode(int mode)
{
    // The pattern is translated before the number goes in, so one text serves all the modes; mode
    // 3 with the text unchanged gives "Mode 3".
    return EngineerTexts::translate(kPowerOnMode).arg(mode);
}

} // namespace

void EngineerFormLists::fill(Form &ui)
{
    for (const ListRow &row : kLists) {
        QComboBox *box = ui.*row.box;
        // The null entry is the only stop, so a list without it would be read past its end.
        for (const char *const *item = row.items; *item; ++item)
            box->addItem(row.translated ? EngineerTexts::translate(*item) : QString::fromUtf8(*item));
        // Qt makes the first item added to an empty box the current one, so "no item" must be set
        // explicitly, and only after the items are in.
        box->setCurrentIndex(row.start == FirstItem ? 0 : -1);
    }
    for (int mode = 0; mode < kPowerOnModeCount; ++mode)
        ui.comboBox_10->addItem(powerOnMode(mode), mode);
    ui.comboBox_10->setCurrentIndex(-1);

    ui.tabWidget->tabBar()->setExpanding(true);
    ui.tabWidget->tabBar()->setDocumentMode(true);
}

void EngineerFormLists::retranslate(Form &ui)
{
    for (const ListRow &row : kLists) {
        if (!row.textItems)
            continue;
        QComboBox *box = ui.*row.box;
        int index = 0;
        // Item and index advance together, so textItems must keep the order of the row's items.
        for (const char *const *item = row.textItems; *item; ++item, ++index)
            box->setItemText(index, EngineerTexts::translate(*item));
    }
    // The mode serves as the index here, because fill() added the modes from 0 upwards to an empty
    // box. Only the text is replaced; the user value of each item stays.
    for (int mode = 0; mode < kPowerOnModeCount; ++mode)
        ui.comboBox_10->setItemText(mode, powerOnMode(mode));
}
