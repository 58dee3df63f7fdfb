/*
 * Puts translated captions on the engineering page's form and supplies the texts of its error
 * messages. Constant tables pair a form member with an English key; apply walks them, translates
 * each key and sets the result on the control. Texts that depend on state, such as the motor
 * button, the head table and the head switches, are set after the tables. Keys stay untranslated
 * until they are used, so running apply again after a language change renews the captions. The
 * form's controls must exist before apply is called.
 */
#include "EngineerTexts.h"

#include "EngineerFormLists.h"
#include "Translator.h"
#include "ui_EngineerSetWidget.h"

#include <QCoreApplication>
#include <QStandardItemModel>

#include <iterator>

using Form = Ui_EngineerSetWidgetClass;

// The context that translate passes with each key. The QT_TRANSLATE_NOOP lines below repeat the
// same name as a literal, because Qt's extraction tool reads the source text and does not evaluate
// constants. Change it in all those places and in the translation data together, or the messages
// are filed under one context and looked up under another.
const char *const EngineerTexts::kContext = "EngineerSetWidget";

namespace {

// One table row for one class of control. The control's class is part of the member pointer's
// type, and C++ does not convert a pointer to a QPushButton member into a pointer to a QLabel
// member. This is why labels, push buttons, tool buttons, check boxes and group boxes each have a
// table of their own, and why a row placed in the wrong one does not compile.
template<class Control>
struct Caption
{
    // Names a member of the generated form class, not a widget, so the tables are constants that
    // fit whichever form object apply is given. A control renamed or removed in the form breaks
    // the build here instead of losing its caption at run time.
    Control *Form::*control;
    // Serves as the lookup key, spelling included. An edit here, even of a single letter or the
    // colon, asks the translator for a different entry, so the translation data has to change with
    // it.
    const char *key;
};

// The captions of the form, control by control, with the key each shows.
const Caption<QLabel> kLabels[] = {
    {&Form::label_selectDivice, "Sel Board:"},
    {&Form::label_XMotorMoveDistance, "Move Distance:"},
    {&Form::label_XMotorGeraRate, "Gear rate:"},
    {&Form::label_XMotorRealMoveDistance, "Autcal Distance:"},
    {&Form::label_XMotorRasterRate, "Raster rate:"},
    {&Form::label_30, "Acceleration:"},
    {&Form::label_31, "Speed:"},
    {&Form::label_32, "Distance:"},
    {&Form::label_33, "Status:"},
    {&Form::label_34, "Slow Speed:"},
    {&Form::label_40, "Move Speed:"},
    {&Form::label_46, "Acc range:"},
    {&Form::label_36, "Middle Speed:"},
    {&Form::label_42, "Reset Speed:"},
    {&Form::label_48, "Margin offset:"},
    {&Form::label_38, "Fast Speed:"},
    {&Form::label_44, "Return Speed:"},
    {&Form::label_50, "AX Mar Off:"},
    {&Form::label_122, "Dir polariry:"},
    {&Form::label_121, "Raster polarity:"},
    {&Form::label_123, "Raster accuracy:"},
    {&Form::label_124, "End limit:"},
    {&Form::label_114, "Limit pos:"},
    {&Form::label_116, "Locate mode:"},
    {&Form::label_120, "Origin limit:"},
    {&Form::label_115, "Raster pos:"},
    {&Form::label_118, "Max trp:"},
    {&Form::label_119, "Limit enable:"},
    {&Form::label_287, "DC motor P coeff:"},
    {&Form::label_288, "DC motor I coeff:"},
    {&Form::label_289, "DC motor D coeff:"},
    {&Form::label_62, "Action mode:"},
    {&Form::label_63, "Acc distance:"},
    {&Form::label_64, "Move speed:"},
    {&Form::label_65, "Retum distance:"},
    {&Form::label_66, "End distance:"},
    {&Form::label_68, "Move distance:"},
    {&Form::label_70, "Actual distance:"},
    {&Form::label_74, "Move distance:"},
    {&Form::label_76, "Actual distance:"},
    {&Form::label_389, "Move distance:"},
    {&Form::label_381, "Actual distance:"},
    {&Form::label_293, "Coefficient:"},
    {&Form::label_80, "Acceleration:"},
    {&Form::label_81, "Speed:"},
    {&Form::label_82, "Distance:"},
    {&Form::label_83, "Status:"},
    {&Form::label_52, "Slow Speed:"},
    {&Form::label_54, "Move Speed:"},
    {&Form::label_56, "Acc range:"},
    {&Form::label_58, "Middle Speed:"},
    {&Form::label_60, "Margin offset:"},
    {&Form::label_67, "Margin adjust:"},
    {&Form::label_85, "Fast Speed:"},
    {&Form::label_125, "Dir polariry:"},
    {&Form::label_126, "Raster polarity:"},
    {&Form::label_127, "Limit enable:"},
    {&Form::label_128, "End limit:"},
    {&Form::label_129, "Limit pos:"},
    {&Form::label_130, "Locate mode:"},
    {&Form::label_131, "Origin limit:"},
    {&Form::label_132, "Motor pos:"},
    {&Form::label_133, "Max trp:"},
    {&Form::label_109, "Action mode:"},
    {&Form::label_110, "Acc distance:"},
    {&Form::label_111, "Move speed:"},
    {&Form::label_112, "Retum distance:"},
    {&Form::label_113, "End distance:"},
    {&Form::label_93, "Move distance:"},
    {&Form::label_95, "Actual distance:"},
    {&Form::label_99, "Acceleration:"},
    {&Form::label_100, "Speed:"},
    {&Form::label_101, "Distance:"},
    {&Form::label_102, "Status:"},
    {&Form::label_103, "Move Speed:"},
    {&Form::label_105, "Acc range:"},
    {&Form::label_107, "Margin offset:"},
    {&Form::label_135, "Motor type:"},
    {&Form::label_136, "Motor pos:"},
    {&Form::label_137, "Max trp:"},
    {&Form::label_138, "HB dir polarity:"},
    {&Form::label_139, "HB limit en:"},
    {&Form::label_140, "HB limt pos:"},
    {&Form::label_141, "HB XO limt:"},
    {&Form::label_142, "HB XE limit:"},
    {&Form::label_145, "MB dir polarity:"},
    {&Form::label_160, "MB limt en:"},
    {&Form::label_161, "MB limt pos:"},
    {&Form::label_162, "MB XO limit:"},
    {&Form::label_163, "MB XE limit:"},
    {&Form::label_146, "Action mode:"},
    {&Form::label_147, "Acc distance:"},
    {&Form::label_148, "Move speed:"},
    {&Form::label_149, "Retum distance:"},
    {&Form::label_150, "End distance:"},
    {&Form::label_164, "Acceleration:"},
    {&Form::label_165, "Speed:"},
    {&Form::label_166, "Distance:"},
    {&Form::label_167, "Status:"},
    {&Form::label_171, "Move Speed:"},
    {&Form::label_173, "Acc range:"},
    {&Form::label_178, "Dir polariry:"},
    {&Form::label_179, "Limit sel:"},
    {&Form::label_180, "Origin limit:"},
    {&Form::label_181, "End limit:"},
    {&Form::label_184, "Inkstack type:"},
    {&Form::label_188, "Max trp:"},
    {&Form::label_190, "Limit enable:"},
    {&Form::label_297, "Detection dist:"},
    {&Form::label_182, "Action mode:"},
    {&Form::label_185, "Acceleration:"},
    {&Form::label_186, "Speed:"},
    {&Form::label_187, "Distance:"},
    {&Form::label_189, "Status:"},
    {&Form::label_191, "Move Speed:"},
    {&Form::label_193, "Acc range:"},
    {&Form::label_194, "Dir polariry:"},
    {&Form::label_195, "Limit sel:"},
    {&Form::label_196, "Origin limit:"},
    {&Form::label_197, "End limit:"},
    {&Form::label_198, "SI type:"},
    {&Form::label_199, "Max trp:"},
    {&Form::label_200, "Limit enable:"},
    {&Form::label_201, "Action mode:"},
    {&Form::label_273, "Wave Select:"},
    {&Form::label_274, "Voltage:"},
    {&Form::label_87, "Pump wast time:"},
    {&Form::label_89, "Pump wait time:"},
    {&Form::label_91, "Pump time:"},
    {&Form::label_143, "Clean flash time:"},
    {&Form::label_152, "Clean flash freq:"},
    {&Form::label_154, "Clean flash gap:"},
    {&Form::label_183, "Flash pos:"},
    {&Form::label_202, "Protect pos:"},
    {&Form::label_174, "Scrap x pos 1:"},
    {&Form::label_168, "Scrap x pos 2:"},
    {&Form::label_176, "Scrap xpos 3:"},
    {&Form::label_169, "Scrap x pos 4:"},
    {&Form::label_216, "Scrap xpos 5:"},
    {&Form::label_225, "Flash height:"},
    {&Form::label_222, "Pump height:"},
    {&Form::label_220, "Scrap ink height:"},
    {&Form::label_228, "Protect height:"},
    {&Form::label_219, "Flash height:"},
    {&Form::label_223, "Pump height:"},
    {&Form::label_230, "Protect height:"},
    {&Form::label_232, "Scrap ink height:"},
    {&Form::label_234, "Scrap pos 1:"},
    {&Form::label_236, "Scrap pos 2:"},
    {&Form::label_238, "Scrap pos 3:"},
    {&Form::label_240, "Scrap pos 4:"},
    {&Form::label_242, "Scrap pos 5:"},
    {&Form::label_159, "Left lamp:"},
    {&Form::label_203, "Right lamp:"},
    {&Form::label_204, "UV left distance:"},
    {&Form::label_206, "Between distance:"},
    {&Form::label_208, "lmage add distance:"},
    {&Form::label_210, "Before OpenUV distance:"},
    {&Form::label_394, "Irradiation modes:"},
    {&Form::label_212, "Test UV:"},
    {&Form::label_391, "Action:"},
    {&Form::label_address, "Reg Address:"},
    {&Form::label_data, "Data:"},
    {&Form::label_speed, "Speed:"},
    {&Form::label_packTotal, "Pack total:"},
    {&Form::label_boardError, "Board eror:"},
    {&Form::label_DDRError, "DDR error:"},
    {&Form::label_FibreError, "Fibre error:"},
    {&Form::label_24v_out, "24V out"},
    {&Form::label_5v_out, "5V out"},
    {&Form::label_mainBoardLevel, "Main board level"},
    {&Form::label_headerBoardLevel, "Head board leve"},
    {&Form::label_binFile, "bin File"},
    {&Form::label_divice, "Device:"},
    {&Form::label_2, "Address:"},
    {&Form::label_12, "Connected:"},
    {&Form::label, "Main board:"},
    {&Form::label_4, "Main board ID:"},
    {&Form::label_18, "Main Bord Type:"},
    {&Form::label_6, "Main logic:"},
    {&Form::label_8, "Head ID:"},
    {&Form::label_24, "Head Type:"},
    {&Form::label_10, "Head logic:"},
    {&Form::label_22, "Head board:"},
    {&Form::label_26, "Company Code:"},
    {&Form::label_28, "ID:"},
    {&Form::label_290, "Software version:"},
    {&Form::label_251, "Ip address:"},
    {&Form::label_252, "Mac address:"},
    {&Form::label_253, "Power on mode:"},
    {&Form::label_254, "XOrign pos:"},
    {&Form::label_255, "Raster:"},
    {&Form::label_256, "Modulus:"},
    {&Form::label_257, "Flash switch:"},
    {&Form::label_258, "Flash(hz):"},
    {&Form::label_269, "Panel direction:"},
    {&Form::label_270, "Plan type:"},
    {&Form::label_271, "Plan language:"},
    {&Form::label_272, "Offline auto cleaning:"},
    {&Form::label_277, "MB M Polarity:"},
    {&Form::label_278, "HB M Polarity:"},
    {&Form::label_279, "Safety bottle polarity:"},
    {&Form::label_280, "P Polarity:"},
    {&Form::label_281, "Feed ink mode:"},
    {&Form::label_282, "Ink polarity:"},
    {&Form::label_283, "Loop feed ink:"},
    {&Form::label_285, "Optical fiber cnt:"},
    {&Form::label_213, "Port:"},
    {&Form::label_217, "Mix time:"},
    {&Form::label_245, "Space time:"},
    {&Form::label_215, "Port:"},
    {&Form::label_248, "Loop time:"},
    {&Form::label_247, "Space time:"},
    {&Form::label_304, "Port:"},
    {&Form::label_299, "Temperature:"},
    {&Form::label_264, "Flash(hz):"},
    {&Form::label_266, "Flash count:"},
    {&Form::label_265, "Flash time:"},
    {&Form::label_267, "Flash space:"},
    {&Form::label_286, "DbDir Rectify:"},
    {&Form::label_259, "Heat Port:"},
    {&Form::label_261, "Skin type:"},
    {&Form::label_260, "Language select:"},
    {&Form::label_262, "Param config:"},
    {&Form::label_263, "Clean config:"},
    {&Form::label_301, "Preview Size:"},
    {&Form::label_300, "Close Reminders:"},
    {&Form::label_298, "Auto Run:"},
    {&Form::label_302, "Load Config Mode:"},
    {&Form::label_385, "Clena dialog:"},
    {&Form::label_386, "Print wall icon:"},
    {&Form::label_392, "Rip layout"},
    {&Form::label_393, "Config show"},
    {&Form::label_388, "Software font:"},
    {&Form::label_387, "Remember tasks:"},
    {&Form::label_376, "Client show:"},
    {&Form::label_377, "Client enable:"},
    {&Form::label_378, "Heartbeat:"},
    {&Form::label_375, "Server addr:"},
    {&Form::label_383, "Server show:"},
    {&Form::label_384, "Server enable:"},
    {&Form::label_382, "Server port:"},
    {&Form::label_379, "Log mode:"},
    {&Form::label_374, "Area Count:"},
};

// Buttons may share a key and then share its translation: "Test" and "Move End" each stand on
// several rows. A button that needs wording of its own needs a key of its own. The "Auto Compute"
// row is only a default, since apply replaces that caption when the X motor is positioned by
// pulses.
const Caption<QPushButton> kPushButtons[] = {
    {&Form::btn_export, "Export bin"},
    {&Form::btn_inport, "lmport bin"},
    {&Form::btn_exportConfig, "Export config"},
    {&Form::btn_inportConfig, "Import config"},
    {&Form::btn_exportConfigPack, "Export pack"},
    {&Form::btn_importConfigPack, "Import pack"},
    {&Form::btn_loadBoard, "Load board"},
    {&Form::btn_SaveWave, "Save Wave to Flash"},
    {&Form::btn_save, "Save"},
    {&Form::btn_XMotorAutoCalculation, "Auto Compute"},
    {&Form::btn_xCalculate, "Calculate"},
    {&Form::btn_XMotorReset, "X-Reset"},
    {&Form::pushButton_4, "Move End"},
    {&Form::pushButton_5, "Stop"},
    {&Form::pushButton_6, "Move Orign"},
    {&Form::pushButton_7, "Action test"},
    {&Form::pushButton_8, "Stop"},
    {&Form::pushButton_9, "Move"},
    {&Form::pushButton_10, "Print test file"},
    {&Form::pushButton_11, "Compute gear"},
    {&Form::pushButton_12, "Move"},
    {&Form::pushButton_13, "Print test file"},
    {&Form::pushButton_14, "Compute gear"},
    {&Form::pushButton_39, "Print test file"},
    {&Form::pushButton_28, "Save"},
    {&Form::pushButton_15, "Move End"},
    {&Form::pushButton_16, "Stop"},
    {&Form::pushButton_17, "Move Orign"},
    {&Form::pushButton_18, "Action test"},
    {&Form::pushButton_22, "Move"},
    {&Form::pushButton_24, "Compute gear"},
    {&Form::pushButton_25, "Move End"},
    {&Form::pushButton_26, "Stop"},
    {&Form::pushButton_27, "Move Orign"},
    {&Form::z, "Action test"},
    {&Form::pushButton_29, "Move End"},
    {&Form::pushButton_30, "Stop"},
    {&Form::pushButton_31, "Move Orign"},
    {&Form::pushButton_35, "Move End"},
    {&Form::pushButton_36, "Stop"},
    {&Form::pushButton_37, "Move Orign"},
    {&Form::pushButton_32, "Test"},
    {&Form::pushButton_33, "Test"},
    {&Form::pushButton_19, "Test"},
    {&Form::pushButton_21, "Test"},
    {&Form::pushButton_20, "Test"},
    {&Form::pushButton_23, "Test"},
    {&Form::pushButton_43, "Test"},
    {&Form::pushButton_45, "Test"},
    {&Form::pushButton_46, "Test"},
    {&Form::pushButton_47, "Test"},
    {&Form::pushButton_48, "Test"},
    {&Form::pushButton_49, "Test"},
    {&Form::pushButton_50, "Test"},
    {&Form::pushButton_51, "Test"},
    {&Form::pushButton_52, "Test"},
    {&Form::pushButton_53, "Test"},
    {&Form::btn_uvStartPoint, "Confirm location"},
    {&Form::btn_uvEndFile, "Confirm location"},
    {&Form::pushButton_34, "Left lamp"},
    {&Form::pushButton_38, "Right lamp"},
    {&Form::btn_printUVTestFile, "Test file"},
    {&Form::btn_xleft, "Left"},
    {&Form::btn_right, "Right"},
    {&Form::btn_feed, "Feed"},
    {&Form::btn_back, "Back"},
    {&Form::btn_read, "Read"},
    {&Form::btn_write, "Write"},
    {&Form::btn_flashTest, "Flash Test"},
    {&Form::btn_startTest, "Start Test"},
    {&Form::btn_on, "on"},
    {&Form::btn_off, "off"},
    {&Form::btn_mainBoardUpdata, "Main Board Update"},
    {&Form::btn_headBoardUpdata, "Head Board Update"},
    {&Form::btn_stop, "Stop Board Update"},
    {&Form::btn_backupBoard, "Backup board"},
    {&Form::btn_restoreBoard, "Restore board"},
    {&Form::btn_exportTS, "Export TS"},
    {&Form::btn_saveToBoard, "Save bord"},
    {&Form::pushButton, "Export"},
    {&Form::pushButton_2, "Clean"},
};

// These need a table apart from the push buttons although both classes inherit setText from
// QAbstractButton, as the member pointer types differ.
const Caption<QToolButton> kToolButtons[] = {
    {&Form::btn_MotorCfg, "Motor Cfg"},
    {&Form::btn_cleanCfg, "Clean Cfg"},
    {&Form::btn_UVSet, "Uvcfg"},
    {&Form::btn_headerCfg, "Head Cfg"},
    {&Form::btn_advancedSet, "Advanced"},
    {&Form::btn_boardSet, "Board Cfg"},
    {&Form::btn_boardTest, "Board Test"},
    {&Form::btn_softCfg, "Soft Cfg"},
    {&Form::btn_boardInfo, "Vision Info"},
};

// Holds only the check boxes that are members of the form class. The head switches are not among
// them: apply finds those by object name, because their number is known only at run time.
const Caption<QCheckBox> kCheckBoxes[] = {
    {&Form::checkBox, "Print to Left Tum on"},
    {&Form::checkBox_2, "Print to Right Tum on"},
    {&Form::checkBox_3, "Print to Left Tum on"},
    {&Form::checkBox_4, "Print to Right Tum on"},
    {&Form::checkBox_twoRegister, "Two register"},
    {&Form::checkBox_5, "Anti collision en"},
    {&Form::checkBox_21, "Before print flash"},
    {&Form::checkBox_6, "Array print enable"},
    {&Form::checkBox_7, "Check paper enable"},
    {&Form::checkBox_8, "Print end X reset"},
    {&Form::checkBox_9, "Print complete task delete from task list"},
    {&Form::checkBox_22, "Print wait for Y motor"},
    {&Form::checkBox_16, "Test lmage Enable Before Print"},
    {&Form::checkBox_19, "Test lmage shrink enable"},
    {&Form::checkBox_20, "State diagram color block enable"},
};

// Group titles.
const Caption<QGroupBox> kGroupTitles[] = {
    {&Form::groupBox_motorAdjust, "Motor Adjust"},
    {&Form::groupBox, "Test(Uint: pulse)"},
    {&Form::groupBox_moveCfg, "Move config"},
    {&Form::groupBox_10, "Attribute"},
    {&Form::groupBox_4, "Power on(uint: pulse)"},
    {&Form::groupBox_2, "Motor Adjust"},
    {&Form::groupBox_5, "Y2"},
    {&Form::groupBox_29, "Motor Compensation"},
    {&Form::groupBox_3, "Test(Uint: pulse)"},
    {&Form::groupBox_moveCfg_2, "Move config"},
    {&Form::groupBox_11, "Attribute"},
    {&Form::groupBox_9, "Power on(uint: pulse)"},
    {&Form::groupBox_7, "Motor Adjust"},
    {&Form::groupBox_8, "Test(Uint: pulse)"},
    {&Form::groupBox_moveCfg_3, "Move config"},
    {&Form::groupBox_12, "Attribute"},
    {&Form::groupBox_13, "Power on(uint: pulse)"},
    {&Form::groupBox_14, "Test(Uint: pulse)"},
    {&Form::groupBox_moveCfg_4, "Move config"},
    {&Form::groupBox_16, "Attribute"},
    {&Form::groupBox_15, "Power on(uint: pulse)"},
    {&Form::groupBox_17, "Test(Uint: pulse)"},
    {&Form::groupBox_moveCfg_5, "Move config"},
    {&Form::groupBox_18, "Attribute"},
    {&Form::groupBox_19, "Power on(uint: pulse)"},
    {&Form::groupBox_moveCfg_6, "Base config"},
    {&Form::groupBox_moveCfg_7, "X-Motor"},
    {&Form::groupBox_moveCfg_8, "Z-Motor"},
    {&Form::groupBox_moveCfg_9, "IC-Motor"},
    {&Form::groupBox_moveCfg_10, "SI-Motor"},
    {&Form::groupBox_UVEnable, "UV Enable"},
    {&Form::groupBox_register, "Register"},
    {&Form::groupBox_speedTest, "Speed Test"},
    {&Form::groupBox_boardIO, "Board IO test"},
    {&Form::groupBox_firmwareUpdata, "Firmware Update"},
    {&Form::groupBox_23, "Base config"},
    {&Form::groupBox_24, "Other config"},
    {&Form::groupBox_moveCfg_11, "White ink mix"},
    {&Form::groupBox_moveCfg_12, "White ink loop"},
    {&Form::groupBox_moveCfg_13, "Heating nozzle"},
    {&Form::groupBox_22, "Flash"},
    {&Form::groupBox_6, "Other"},
    {&Form::groupBox_20, "Test lmage"},
    {&Form::groupBox_21, "Test image ink out enable"},
    {&Form::groupBox_25, "Software"},
    {&Form::groupBox_27, "WebSocket Client"},
    {&Form::groupBox_28, "WebSocket Server"},
    {&Form::groupBox_26, "Print log"},
};

// Tab titles of the motor tab widget, by index.
const char *const kTabTitles[] = {"X Motor", "Y Motor", "Z Motor", "CI Motor", "SI Motor"};

// The order is the column order of the head table: entry 0 heads the name column that apply fills
// with "Head 1", "Head 2" and so on, and the eight others follow it.
const char *const kHeadColumns[] = {"Head", "Col 1", "Col 2", "Col 3", "Col 4",
                                    "Col 5", "Col 6", "Col 7", "Col 8"};

// Taking the table by reference to an array keeps its length, so both the control class and N are
// deduced and a new row needs no count adjusted. The control class must offer setText. QGroupBox
// has setTitle instead, so apply loops over the group titles itself.
template<class Control, std::size_t N>
void setTexts(Form &ui, const Caption<Control> (&table)[N])
{
    // The outer parentheses below are required, because -> binds tighter than .* in C++. The
    // member pointer is applied to the form first, and the widget pointer found there is then used
    // without a null check, so setupUi must have run on this form.
    for (const Caption<Control> &row : table)
        (ui.*row.control)->setText(EngineerTexts::translate(row.key));
}

} // namespace

// The single way from a key to a shown text in this namespace. The key is read as UTF-8, so it may
// hold any character, while the context is read as Latin-1 and has to stay within that set.
// Placeholders such as %1 are left for the caller to fill.
QString EngineerTexts::translate(const char *key)
{
    return Translator::instance()->translate(QString::fromLatin1(kContext), QString::fromUtf8(key));
}

// The macro marks the text for extraction and yields the plain literal, so this holds English
// until it goes through translate. The %1 stands for the path of the file that could not be
// written; settingsNotWritten fills it with the device settings file. A translation has to keep
// the %1, or the path is dropped from the message.
const char *const EngineerTexts::kParamFileNotSwitched =
    QT_TRANSLATE_NOOP("EngineerSetWidget", "The parameter file was not switched: %1 cannot be written.");
const char *const EngineerTexts::kNotWritten = QT_TRANSLATE_NOOP("EngineerSetWidget", "%1 cannot be written.");
// EngineerSoftOptions::save reports the load mode and the other options in separate flags, because
// they go to different files and one can fail while the other is stored. This text suits the first
// flag and the next one the second.
const char *const EngineerTexts::kLoadModeNotStored =
    QT_TRANSLATE_NOOP("EngineerSetWidget", "The load config mode was not stored: %1 cannot be written.");
const char *const EngineerTexts::kOptionsNotStored =
    QT_TRANSLATE_NOOP("EngineerSetWidget", "The software options were not stored: %1 cannot be written.");
// The adjacent literals are joined into one key. The space that ends a piece separates two words,
// so re-wrapping the lines must keep those spaces: without them the key changes and no longer
// matches its translation.
const char *const EngineerTexts::kBoardCopyNotMarked =
    QT_TRANSLATE_NOOP("EngineerSetWidget", "Stored on this computer only: the printer keeps an older copy of the "
                                           "parameters, which the next connection takes in its place. %1 cannot be "
                                           "written.");
// Not interchangeable with the message above. There the printer holds older parameters that
// replace the local ones at the next connection; here the printer is away, and the user learns
// that the local ones will not be sent later.
const char *const EngineerTexts::kSavedAwayNotMarked =
    QT_TRANSLATE_NOOP("EngineerSetWidget", "Parameters saved on this computer only: the printer is not connected, "
                                           "and they will not be written to the printer when it is connected again: "
                                           "%1 cannot be written.");
const char *const EngineerTexts::kWaveNotStored =
    QT_TRANSLATE_NOOP("EngineerSetWidget", "The waveform selection was not stored: %1 cannot be written.");

// Translates before filling in the path, since the lookup needs the key with its %1 intact and a
// translation may place the %1 elsewhere in the sentence. With kNotWritten, an untranslated text
// and appDir "/opt/app", the result is "/opt/app/System/DeviceConfig.ini cannot be written." Pass
// appDir without a trailing slash, or the path shows two.
QString EngineerTexts::settingsNotWritten(const char *key, const QString &appDir)
{
    return translate(key).arg(appDir + QStringLiteral("/System/DeviceConfig.ini"));
}

// Can be run repeatedly: each text is built anew from its key, not from what the control shows.
// The head table and the switch layout may be null, and their part is then skipped. Run it again
// after rows or switches are added, or when the positioning mode changes, as nothing here watches
// for that.
void EngineerTexts::apply(Form &ui, bool xPulsePositioning, QStandardItemModel *headTable,
                          QGridLayout *headSwitches)
{
    setTexts(ui, kLabels);
    setTexts(ui, kPushButtons);
    setTexts(ui, kToolButtons);
    setTexts(ui, kCheckBoxes);
    for (const Caption<QGroupBox> &row : kGroupTitles)
        (ui.*row.control)->setTitle(translate(row.key));
    // Has to follow the push button table, which has just set "Auto Compute" on this button;
    // placed earlier, "move" would be overwritten. With the flag false the table's caption stands,
    // so a later run also brings it back.
    if (xPulsePositioning)
        ui.btn_XMotorAutoCalculation->setText(translate("move"));
    // The version is shown as the application reports it, without translation. It stays empty if
    // the application has set none.
    ui.label_291->setText(QCoreApplication::applicationVersion());
    // The position in kTabTitles is the tab index, so moving a tab in the form means moving its
    // title too. Qt ignores an index without a tab, so a form with fewer tabs does no harm here.
    for (int i = 0; i < int(std::size(kTabTitles)); ++i)
        ui.tabWidget->setTabText(i, translate(kTabTitles[i]));
    EngineerFormLists::retranslate(ui);

    // Row names count from 1: row 0 shows "Head 1". A write that changes a name makes the model
    // emit its change signals, so handlers connected to the model also run during a language
    // change.
    if (headTable) {
        QStringList labels;
        for (const char *key : kHeadColumns)
            labels << translate(key);
        // Qt widens the model when it has fewer columns than labels, so a narrower table ends up
        // with nine columns.
        headTable->setHorizontalHeaderLabels(labels);
        // setData, not item()->setText(): a row without its name item gets one.
        for (int row = 0; row < headTable->rowCount(); ++row)
            headTable->setData(headTable->index(row, 0), translate("Head %1").arg(row + 1));
    }

    // The layout only supplies an upper bound for the name suffix. Its count takes in every item,
    // spacers included, so some numbers may have no check box behind them.
    const int switches = headSwitches ? headSwitches->count() : 0;
    for (int i = 0; i < switches; ++i) {
        // Looks through all descendants of widget_10 by object name, so a switch has to be created
        // under that widget and named with its zero-based number. The caption counts from 1:
        // HeadSwitchGroup0 shows "head1". Its key "head%1" is a different one from the table's
        // "Head %1", and each needs its own translation.
        auto *box = ui.widget_10->findChild<QCheckBox *>(QStringLiteral("HeadSwitchGroup%1").arg(i));
        // A number without a matching check box is passed over, and the loop goes on with the
        // next.
        if (box)
            box->setText(translate("head%1").arg(i + 1));
    }
}
