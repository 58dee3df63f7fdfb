/*
 * Holds the step groups, the shown group, the selected row and the clipboard, and applies the
 * editing commands to them. setGroups leaves nothing shown, so showGroup has to follow before
 * steps can be selected or edited. Commands that add, remove or move steps renumber the shown
 * group, because commit matches a page to its row by item number. The clipboard holds either steps
 * or whole groups, and paste acts on whichever is there.
 */
#include "StepListModel.h"

#include <algorithm>

void StepListModel::setGroups(const std::vector<Group> &groups)
{
    if (&groups != &m_groups)
        m_groups = groups;
    m_curGroup = -1;
    m_selRow = -1;
}

// An empty group still counts as shown and returns true, with no row selected.
bool StepListModel::showGroup(int index)
{
    m_selRow = -1;
    if (index < 0 || index >= groupCount()) {
        m_curGroup = -1;
        return false;
    }
    m_curGroup = index;
    renumber();
    if (rowCount() > 0)
        m_selRow = 0;
    return true;
}

// Null when no group is shown. The pointer is good only until m_groups is replaced.
std::vector<StepListModel::Step> *StepListModel::steps()
{
    return m_curGroup >= 0 && m_curGroup < groupCount() ? &m_groups[static_cast<std::size_t>(m_curGroup)].nodes
                                                         : nullptr;
}

const std::vector<StepListModel::Step> *StepListModel::currentSteps() const
{
    return const_cast<StepListModel *>(this)->steps();
}

int StepListModel::rowCount() const
{
    const auto *s = currentSteps();
    return s ? static_cast<int>(s->size()) : 0;
}

// -1 clears the selection but also returns false; an out-of-range row leaves the old selection in
// place.
bool StepListModel::selectRow(int row)
{
    if (row < -1 || row >= rowCount())
        return false;
    m_selRow = row;
    return row >= 0;
}

const StepListModel::Step *StepListModel::selectedStep() const
{
    const auto *s = currentSteps();
    if (!s || m_selRow < 0 || m_selRow >= static_cast<int>(s->size()))
        return nullptr;
    return &(*s)[static_cast<std::size_t>(m_selRow)];
}

bool StepListModel::commit(const Step &working)
{
    auto *s = steps();
    if (!s || m_selRow < 0 || m_selRow >= static_cast<int>(s->size()))
        return false;
    // Refuses a page loaded for another row. After an insert above row 2 the step sits in row 3,
    // so a page still holding item 2 must be reloaded first.
    if (working.item == -1 || working.item != m_selRow)
        return false;
    (*s)[static_cast<std::size_t>(m_selRow)] = working;
    return true;
}

void StepListModel::renumber()
{
    if (auto *s = steps()) {
        for (std::size_t i = 0; i < s->size(); ++i)
            (*s)[i].item = static_cast<int32_t>(i);
    }
}

void StepListModel::copy()
{
    const Step *step = selectedStep();
    if (!step) {
        m_copyValid = false;
        return;
    }
    Step copied = *step;
    // A copy belongs to no row until renumber gives it one.
    copied.item = -1;
    m_copySteps = {copied};
    m_copyGroups.clear();
    m_copyValid = true;
}

void StepListModel::copyPage()
{
    const auto *s = currentSteps();
    if (!s)
        return;
    m_copySteps = *s;
    for (auto &step : m_copySteps)
        step.item = -1;
    m_copyValid = !m_copySteps.empty();
    m_copyGroups.clear();
}

void StepListModel::copyAll()
{
    m_copyGroups = m_groups;
    m_copySteps.clear();
    m_copyValid = true;
}

bool StepListModel::paste()
{
    auto *s = steps();
    if (!m_copyValid || (m_copyGroups.empty() && m_copySteps.empty()) || !s)
        return false;
    if (!m_copyGroups.empty()) {
        // Groups pair up by position: with 3 groups here and 5 copied, the last 2 copied ones are
        // left out.
        const std::size_t n = std::min(m_groups.size(), m_copyGroups.size());
        for (std::size_t i = 0; i < n; ++i) {
            const auto &from = m_copyGroups[i].nodes;
            auto &to = m_groups[i].nodes;
            to.insert(to.end(), from.begin(), from.end());
        }
        // Renumbers the shown group only; the others get their numbers when showGroup opens them.
        renumber();
        if (m_selRow < 0 && rowCount() > 0)
            m_selRow = 0;
        return true;
    }
    // With row 2 selected the steps go in from position 3, and the selection stays on row 2.
    const std::size_t at = m_selRow >= 0 ? static_cast<std::size_t>(m_selRow) + 1 : 0;
    s->insert(s->begin() + static_cast<std::ptrdiff_t>(std::min(at, s->size())), m_copySteps.begin(),
              m_copySteps.end());
    renumber();
    if (m_selRow < 0)
        m_selRow = 0;
    return true;
}

bool StepListModel::replaceAll()
{
    if (m_copyGroups.empty())
        return false;
    const int keep = m_curGroup;
    m_groups = m_copyGroups;
    // Goes through showGroup because the old row and numbering no longer apply; the first row gets
    // selected.
    showGroup(keep >= 0 && keep < groupCount() ? keep : 0);
    return true;
}

bool StepListModel::insert(const Step &step)
{
    auto *s = steps();
    if (!s)
        return false;
    const std::size_t at = m_selRow >= 0 ? static_cast<std::size_t>(m_selRow) : s->size();
    s->insert(s->begin() + static_cast<std::ptrdiff_t>(std::min(at, s->size())), step);
    if (m_selRow >= 0)
        ++m_selRow; // the selected step moved down one row
    renumber();
    return true;
}

bool StepListModel::deleteSelected()
{
    auto *s = steps();
    if (!s || !selectedStep())
        return false;
    s->erase(s->begin() + m_selRow);
    renumber();
    // The selection stays on the same row, now the next step. After deleting row 4 of 5 it moves
    // back to row 3.
    if (s->empty())
        m_selRow = -1;
    else if (m_selRow >= static_cast<int>(s->size()))
        m_selRow = static_cast<int>(s->size()) - 1;
    return true;
}

bool StepListModel::cut()
{
    copy();
    return deleteSelected();
}

bool StepListModel::deletePage()
{
    auto *s = steps();
    if (!s)
        return false;
    s->clear();
    m_selRow = -1;
    return true;
}

bool StepListModel::move(int from, int to)
{
    auto *s = steps();
    const int n = rowCount();
    if (!s || from < 0 || to < 0 || from >= n || to >= n || from == to)
        return false;
    Step moved = (*s)[static_cast<std::size_t>(from)];
    s->erase(s->begin() + from);
    // The target is the final row, so it needs no shift after the erase: moving row 1 to 3 in A B
    // C D E gives A C D B E.
    s->insert(s->begin() + to, moved);
    renumber();
    m_selRow = to;
    return true;
}
