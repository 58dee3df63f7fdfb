/*
 * Ties an opaque handle to a step list model and to the window that edits it. The model is filled
 * before the window is built, because the window's constructor already reads the groups. Later
 * calls go to the model first and touch the window only while its QPointer is still set, so they
 * keep working after the parent has destroyed it.
 */
#include "ActionBlocks.h"

#include "CMainDlg.h"

#include <QPointer>

namespace {

// The data outlives the window: a host that destroys the parent first can
// still set and read the groups and close the handle.
struct EditorHandle
{
    std::shared_ptr<StepListModel> model;
    QPointer<CMainDlg> window;
    bool clean = false;
};

const std::vector<tagTL_ACTIONBLOCKS_GROUP> &orEmpty(const std::vector<tagTL_ACTIONBLOCKS_GROUP> *groups)
{
    // Static, so the reference returned for a null list stays valid after the call.
    static const std::vector<tagTL_ACTIONBLOCKS_GROUP> empty;
    return groups ? *groups : empty;
}

} // namespace

void *ActionBlocks_ShowDlg(QWidget *parent, const QPoint &topLeft, bool mode,
                           const std::vector<tagTL_ACTIONBLOCKS_GROUP> *groups)
{
    if (!parent)
        return nullptr;
    auto *handle = new EditorHandle;
    handle->model = std::make_shared<StepListModel>();
    handle->model->setGroups(orEmpty(groups));
    handle->clean = mode;
    handle->window = new CMainDlg(handle->model, mode, parent);
    handle->window->move(topLeft);
    handle->window->show();
    return handle;
}

bool ActionBlocks_CloseDlg(void *handle)
{
    auto *h = static_cast<EditorHandle *>(handle);
    if (!h)
        return true;
    // If the parent has already deleted the window, the QPointer is null and nothing is deleted
    // twice.
    if (h->window) {
        h->window->close();
        delete h->window.data();
    }
    delete h;
    return true;
}

bool ActionBlocks_SetParam(bool mode, void *handle, const std::vector<tagTL_ACTIONBLOCKS_GROUP> *groups)
{
    auto *h = static_cast<EditorHandle *>(handle);
    if (!h)
        return false;
    h->clean = mode;
    h->model->setGroups(orEmpty(groups));
    if (h->window) {
        h->window->setClean(mode);
        h->window->RefreshGroups();
    }
    return true;
}

const std::vector<tagTL_ACTIONBLOCKS_GROUP> *ActionBlocks_GetCurParam(void *handle)
{
    static std::vector<tagTL_ACTIONBLOCKS_GROUP> result;
    auto *h = static_cast<EditorHandle *>(handle);
    if (!h)
        return nullptr;
    // The open page holds its edits in its own copy of the step, so they must be committed before
    // the groups are read.
    if (h->window)
        h->window->CommitPage();
    result = h->model->groups();
    return &result;
}

CMainDlg *ActionBlocks_Window(void *handle)
{
    auto *h = static_cast<EditorHandle *>(handle);
    return h ? h->window.data() : nullptr;
}
