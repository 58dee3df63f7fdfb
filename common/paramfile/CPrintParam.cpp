/*
 * Moves a whole printer record between memory and a file by way of a parameter tree. Saving builds
 * a tree under one named root and passes it to SaveParamFile; loading parses the file and hands
 * each direct child of the root to the reader for its name. Reading fills a scratch record that is
 * copied out only after the last group is accepted, so the caller gets a complete result or zeros.
 */
#include "CPrintParam.h"

#include "Gbk.h"
#include "ParamFile.h"
#include "PrintParamFields.h"

#include <cmath>
#include <cstring>
#include <memory>

void CPrintParam::clearParamItem(ParamItem &item)
{
    item = ParamItem();
}

void CPrintParam::clearParamGroup(ParamGroup &group)
{
    group = ParamGroup();
}

bool CPrintParam::saveConfigFile(const char *path, const TL_PRINTER_CONFIG &record)
{
    return SaveParamFile(path, printerTree(record));
}

ParamGroup CPrintParam::printerTree(const TL_PRINTER_CONFIG &record)
{
    ParamGroup root;
    clearParamGroup(root);
    root.alias = trelvo::text::utf8ToGbk("打印配置");
    // readPrinterTree compares the root with this exact name, so both strings have to change
    // together.
    root.name = "TL_PRINTER_CONFIG";
    writeUiConfig(root, record.stUiConfig);
    // The common group goes in before the motor speeds because the gear alignment on reading needs
    // the material gears already in place.
    writeCommonConfig(root, record.stCommonConfig);
    writeHeadConfig(root, record.stHeadConfig);
    writeBoardBaseCfg(root, record.stBoardBaseCfg);
    writeBoardConfig(root, record.stBoardConfig);
    writeMotorSpeedConfig(root, record.stMotorSpeedConfig);
    WriteFunctionConfig(root, record.stFunctionConfig);
    WriteActionConfig(root, record.stActionConfig);
    WriteCleanPara(root, record.stCleanPara);
    WriteTestCfgPrnPara(root, record.stTestCfgPrnPara);
    WriteHightCyclePrintCfg(root, record.stHightCyclePrintCfg);
    return root;
}

namespace {

// The Y motor's gear and the gear of the selected material are brought into
// line. A selection outside the three materials leaves both alone.
void alignMaterialGear(TL_PRINTER_CONFIG &rec)
{
    TL_CORRECT_PRINT_CONFIG &correct = rec.stCommonConfig.stCorrectPrintConfig;
    double &yGear = rec.stMotorSpeedConfig.stYMotorSpeedConfig.fGear;
    if (correct.nMaterialSel >= 3)
        return;
    double g = correct.fMaterialGear[correct.nMaterialSel];
    // A selected gear below 10 gives way to the Y gear, and in all materials, not just the
    // selected one. With a Y gear of 80, a selected gear of 0 turns every entry into 80, while a
    // selected gear of 100 sets the Y gear to 100.
    if (g < 10.0) {
        for (double &entry : correct.fMaterialGear)
            entry = yGear;
    } else {
        yGear = g;
    }
}

} // namespace

bool CPrintParam::loadConfigFile(const char *path, TL_PRINTER_CONFIG &record)
{
    // Cleared here too, because readPrinterTree does not run when the file fails to open.
    std::memset(&record, 0, sizeof record);
    ParamGroup root;
    return OpenParamFile(path, root) && readPrinterTree(root, record);
}

bool CPrintParam::readPrinterTree(const ParamGroup &root, TL_PRINTER_CONFIG &record)
{
    std::memset(&record, 0, sizeof record);
    if (root.name != "TL_PRINTER_CONFIG")
        return false;
    auto work = std::make_unique<TL_PRINTER_CONFIG>();
    std::memset(work.get(), 0, sizeof *work);

    TL_PRINTER_CONFIG &w = *work;
    // A group with an unknown name is skipped without error, and a group that is absent leaves its
    // part zero.
    for (const auto &child : root.groups) {
        const std::string &n = child.name;
        bool ok = true;
        if (n == "TL_UI_CONFIG")
            ok = readUiConfig(w.stUiConfig, child);
        else if (n == "TL_COMMON_CONFIG")
            ok = readCommonConfig(w.stCommonConfig, child);
        else if (n == "TL_HEAD_CONFIG")
            ok = readHeadConfig(w.stHeadConfig, child);
        else if (n == "TL_BOARD_CONFIG")
            ok = readBoardConfig(w.stBoardConfig, child);
        else if (n == "TL_MOTOR_SPEED_CONFIG") {
            ok = readMotorSpeedConfig(w.stMotorSpeedConfig, child);
            // Works on what has been read so far: if this group came before TL_COMMON_CONFIG, the
            // selection and material gears would still be zero.
            alignMaterialGear(w);
        } else if (n == "TL_FUNCTION_CONFIG")
            ok = readFunctionConfig(w.stFunctionConfig, child);
        else if (n == "TL_ACTION_CONFIG")
            ok = readActionConfig(w.stActionConfig, child);
        else if (n == "TL_CLEAN_PARA")
            ok = readCleanPara(w.stCleanPara, child);
        else if (n == "TL_TEST_CFG_PRN_PARA")
            ok = readTestCfgPrnPara(w.stTestCfgPrnPara, child);
        else if (n == "TL_HIGHT_CYCLE_PRINT_CFG")
            ok = readHightCyclePrintCfg(w.stHightCyclePrintCfg, child);
        else if (n == "TL_BOARD_BASE_CFG")
            ok = readBoardBaseCfg(w.stBoardBaseCfg, child);
        // Giving up here leaves `record` as the zeros set at the start; the partly filled scratch
        // record is freed.
        if (!ok)
            return false;
    }
    std::memcpy(&record, work.get(), sizeof record);
    return true;
}

TL_PRINTER_CONFIG CPrintParam::defaultRecord()
{
    TL_PRINTER_CONFIG zero;
    std::memset(&zero, 0, sizeof zero);
    // A plain CPrintParam makes the round trip, so overrides in a derived class do not affect the
    // defaults.
    CPrintParam mapping;
    TL_PRINTER_CONFIG rec;
    mapping.readPrinterTree(mapping.printerTree(zero), rec);
    return rec;
}
