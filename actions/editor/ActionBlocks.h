#pragma once
#include "ActionBlocksTypes.h"

#include <QPoint>

#include <vector>

class QWidget;

// Exports of ActionBlocks: the step-list editor embedded in a host window.
// The handle is opaque; it is made by ActionBlocks_ShowDlg and freed only by
// ActionBlocks_CloseDlg. `mode` false is the print-work variant, true the
// cleaning variant. Call from the host's GUI thread. A null group list
// counts as an empty one.

// Creates the editor as a child of parent at topLeft (parent coordinates)
// with a copy of the groups. Null parent: null.
void *ActionBlocks_ShowDlg(QWidget *parent, const QPoint &topLeft, bool mode,
                           const std::vector<tagTL_ACTIONBLOCKS_GROUP> *groups);
// Closes and frees the editor; true, also for a null handle.
bool ActionBlocks_CloseDlg(void *handle);
// Replaces the editor's groups (the open page's edits are dropped) and shows
// the first group. False for a null handle.
bool ActionBlocks_SetParam(bool mode, void *handle, const std::vector<tagTL_ACTIONBLOCKS_GROUP> *groups);
// Commits the open page and returns all groups in a module-wide vector that
// the next call (for any editor) replaces. Null for a null handle.
const std::vector<tagTL_ACTIONBLOCKS_GROUP> *ActionBlocks_GetCurParam(void *handle);

class CMainDlg;
// The editor window behind a handle, or null once its window is gone.
CMainDlg *ActionBlocks_Window(void *handle);
