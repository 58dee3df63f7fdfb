#pragma once
#include "ActionBlocksTypes.h"

#include <vector>

// The editing rules of the step-list editor, without widgets: the groups,
// the shown group, the selected row, the clipboard and the commands that
// change steps. Steps of the shown group are kept numbered 0, 1, 2 ... so
// that a step's item number, its row and its position are the same.
// Every index from outside is bounded; a command whose precondition fails
// does nothing.
class StepListModel
{
public:
    using Group = tagTL_ACTIONBLOCKS_GROUP;
    using Step = tagTL_ACTIONBLOCKS_NODE;

    void setGroups(const std::vector<Group> &groups);
    const std::vector<Group> &groups() const { return m_groups; }
    int groupCount() const { return static_cast<int>(m_groups.size()); }

    // Shows a group (renumbering its steps) and selects its first row; -1 or
    // an index outside the groups shows nothing. False when nothing is shown.
    bool showGroup(int index);
    int currentGroup() const { return m_curGroup; }
    const std::vector<Step> *currentSteps() const;
    int rowCount() const;

    int selectedRow() const { return m_selRow; }
    // Selects a row of the shown group (-1 for none); false when out of range.
    bool selectRow(int row);
    const Step *selectedStep() const;

    // Writes a page's working step over the selected step when it belongs
    // to it (same item number as the selected row). True when written.
    bool commit(const Step &working);

    // Clipboard: either steps or groups; copies are deep.
    void copy();
    void copyPage();
    void copyAll();
    bool copyValid() const { return m_copyValid; }
    bool hasCopiedGroups() const { return !m_copyGroups.empty(); }
    const std::vector<Step> &copiedSteps() const { return m_copySteps; }

    // Copied steps go below the selected row (at the top without one);
    // copied groups are appended group by group, as far as both lists reach.
    bool paste();
    // The groups become the copied groups; the shown group is kept when it
    // still exists, else the first. False when nothing was copied.
    bool replaceAll();
    // Inserts a copy of the step above the selected row, or at the end.
    bool insert(const Step &step);
    bool deleteSelected();
    bool cut();
    // Removes every step of the shown group.
    bool deletePage();
    // Moves the step of row `from` to row `to`; selects it there.
    bool move(int from, int to);

private:
    void renumber();
    std::vector<Step> *steps();

    std::vector<Group> m_groups;
    int m_curGroup = -1;
    int m_selRow = -1;

    bool m_copyValid = false;
    std::vector<Group> m_copyGroups;
    std::vector<Step> m_copySteps;
};
