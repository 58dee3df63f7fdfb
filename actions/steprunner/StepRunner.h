#pragma once
#include "StepRunnerTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// Exports of StepRunner: the print works of the machine modes, one XML file
// per mode in a folder (by default "Action/JobPlanner" below the program's
// folder), and the cleaning-parameter file. Functions returning a pointer
// return a module-wide object that the next call replaces: copy it at once.
// Not for concurrent use.
//
// A file that exists but cannot be used (malformed, another root element,
// or a print-work file without a work of its mode) is never overwritten: it
// is kept under a new name ("<file>.bad-<date>-<time>"), the defaults are loaded
// in memory only, and the read's notice says so.

// The twelve print works in mode order 1, 2, 4, 36, 9, 10, 14, 18, 28, 30,
// 32, 33 (item 0 to 11); a missing file is created with its mode's defaults.
const std::vector<tagTL_JOB_PLANNER> *AE_PrintWorkRead(const std::string &folder);
// Writes one file per work (creating the folder, one level). A work of a
// mode outside the twelve is refused. True when every file was written.
bool AE_PrintWorkSave(const std::string &folder, const std::vector<tagTL_JOB_PLANNER> &works);
// The defaults of the work's mode (name and mode kept); other modes: nothing.
void AE_PrintWorkInit(tagTL_JOB_PLANNER &work);
// Condition pairing of every work / item: message "<work> - <item> -
// <group> - <row message>" (GBK) into msg, bounded by size.
bool AE_PrintWorkCheckWork(const std::vector<tagTL_JOB_PLANNER> *works, char *msg, uint32_t size);
bool AE_PrintWorkCheckWorkItem(const std::vector<TL_JOB_PLANNER_ITEMS> *items, char *msg, uint32_t size);
// What the last AE_PrintWorkRead found wrong with files (lines of text,
// empty when every file was fine or freshly created).
const std::string *AE_PrintWorkReadNotice();

// The cleaning parameters of the file at path, or the defaults; never null.
const TL_CLEAN_PARAM *AE_CleanRead(const std::string &path);
// Stores the parameters as the current ones and writes the file (its
// folder must exist). True when the file was written.
bool AE_CleanSave(const std::string &path, TL_CLEAN_PARAM &param);
void AE_CleanClear(TL_CLEAN_PARAM &param);
void AE_CleanInitParam(TL_CLEAN_PARAM &param);
void AE_CleanInitVer(TL_CLEAN_VER &ver);
// What the last AE_CleanRead found wrong with the file; empty when fine.
const std::string *AE_CleanReadNotice();

namespace steprunner {

// Machine modes in reading order, their files and default groups.
const std::vector<int32_t> &PrintWorkModes();
// File name of a mode of the table; empty for any other mode.
std::string ModeFileName(int32_t mode);
// Appends '/' (unless present) and the mode's file name. False, and path
// unchanged, when path is empty or the mode is not one of the twelve.
bool AppendModeFileName(std::string &path, int32_t mode);

} // namespace steprunner
