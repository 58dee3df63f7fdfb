// Head types and dot modes of the main dialog: the two lists, their Add, Edit
// and Delete buttons and the seventeen hexadecimal fields.
#include "CWaveBenchDlg.h"
#include "CDlgAddHead.h"
#include "DotModeFields.h"
#include "QtGbk.h"
#include "WaveBenchMessage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

// Keeps the head table, the two lists and the hexadecimal fields in step. m_shownHead and
// m_shownMode name the table slot whose values the fields hold, and StoreDotModeFields writes back
// to that slot; m_dotListHead names the head type whose dot modes fill the second list. Picking a
// dot mode stores the fields into the old slot, loads the new one and redraws the preview. Add and
// Delete change list and table together, adjust these indices, then call the selection handler
// themselves, so the count must be right before that call.
void CWaveBenchDlg::fillHeadList()
{
    m_comboHeadType->clear();
    for (int i = 0; i < m_table->nHeadTypeNums; ++i)
        m_comboHeadType->addItem(trelvo::text::fromGbkField(m_table->heads[i].szHeadName));
}

void CWaveBenchDlg::fillDotModeList(int head)
{
    m_comboDotMode->clear();
    const HeadWaveParams &h = m_table->heads[head];
    // The count comes from the table, so it is also held to kMaxDotModes to stay inside the
    // dotModes array.
    for (uint32_t j = 0; j < h.nPrintDotModeNum && j < kMaxDotModes; ++j)
        m_comboDotMode->addItem(trelvo::text::fromGbkField(h.dotModes[j].szWaveName));
    m_dotListHead = head;
}

// False as well when nothing is selected, so callers that test it first may index heads with the
// current selection.
bool CWaveBenchDlg::dotListIsSelectedHead() const
{
    const int head = m_comboHeadType->currentIndex();
    return head >= 0 && head < m_table->nHeadTypeNums && head == m_dotListHead;
}

void CWaveBenchDlg::updateDotModeAdd()
{
    const int head = m_comboHeadType->currentIndex();
    const bool selected = head >= 0 && head < m_table->nHeadTypeNums;
    const bool full = selected && m_table->heads[head].nPrintDotModeNum >= static_cast<uint32_t>(kMaxDotModes);
    // The list shows another head type's dot modes: its buttons would change
    // the selected head type's dot modes by entries of the other one.
    const bool otherList = selected && !dotListIsSelectedHead();
    m_btnAddDotMode->setEnabled(!full && !otherList);
    m_btnEditDotMode->setEnabled(!otherList);
    m_btnDeleteDotMode->setEnabled(!otherList);
}

void CWaveBenchDlg::ShowDotModeFields(int head, int mode)
{
    // Does no range check: callers must pass a head and mode that exist in the table.
    const WaveDotMode &dm = m_table->heads[head].dotModes[mode];
    for (const DotModeFieldInfo &f : kDotModeFields)
        field(f.id)->setText(formatHexField(dotModeField(dm, f.offset, f.widthBits), f.widthBits));
    m_shownHead = head;
    m_shownMode = mode;
}

void CWaveBenchDlg::StoreDotModeFields()
{
    // After the shown slot has been deleted both indices are -1; the texts then belong to no slot
    // and must not be written anywhere.
    if (m_shownHead < 0 || m_shownMode < 0)
        return;
    WaveDotMode &dm = m_table->heads[m_shownHead].dotModes[m_shownMode];
    for (const DotModeFieldInfo &f : kDotModeFields)
        setDotModeField(dm, f.offset, f.widthBits, parseHexField(field(f.id)->text()));
}

void CWaveBenchDlg::previewCombinedHeld()
{
    m_previewMode = 0;
    m_bHoldPreview = true;
    OnBnClickedPreviewSel1();
    m_bHoldPreview = false;
}

void CWaveBenchDlg::OnCbnSelchangeHeadType()
{
    const int i = m_comboHeadType->currentIndex();
    if (i < 0 || i >= m_table->nHeadTypeNums)
        return;
    const HeadWaveParams &head = m_table->heads[i];
    // An unknown ID leaves the dot mode list, the fields and the preview as they were.
    // updateDotModeAdd then disables the dot mode buttons if the list belongs to another head
    // type.
    if (!CDlgAddHead::isKnownHeadId(head.nHeadTypeID)) {
        updateDotModeAdd();
        return;
    }
    fillDotModeList(i);
    updateDotModeAdd();
    if (head.nPrintDotModeNum > 0) {
        m_comboDotMode->setCurrentIndex(0);
        ShowDotModeFields(i, 0);
    }
    previewCombinedHeld();
}

void CWaveBenchDlg::OnCbnSelchangeDotMode()
{
    const int h = m_comboHeadType->currentIndex();
    const int d = m_comboDotMode->currentIndex();
    if (h < 0 || d < 0 || h >= m_table->nHeadTypeNums)
        return;
    // Must run before ShowDotModeFields, which overwrites both the texts and the indices saying
    // where they belong.
    StoreDotModeFields();
    const HeadWaveParams &head = m_table->heads[h];
    if (CDlgAddHead::isKnownHeadId(head.nHeadTypeID) && static_cast<uint32_t>(d) < head.nPrintDotModeNum)
        ShowDotModeFields(h, d);
    previewCombinedHeld();
}

void CWaveBenchDlg::OnBnClickedAddHead()
{
    if (m_table->nHeadTypeNums < kMaxAddedHeadTypes) {
        QString name;
        QString headId;
        if (runAddHeadDialog(true, name, headId)) {
            StoreDotModeFields();
            // The old count is the index of the first free slot: with 3 head types the new one
            // goes into heads[3].
            const int slot = m_table->nHeadTypeNums;
            HeadWaveParams &head = m_table->heads[slot];
            head = HeadWaveParams();
            head.nHeadTypeID = headId.toInt();
            trelvo::text::toGbkField(head.szHeadName, name);
            // The text is read back from the record, so the list shows what the fixed field really
            // holds.
            m_comboHeadType->addItem(trelvo::text::fromGbkField(head.szHeadName));
            m_comboHeadType->setCurrentIndex(slot);
            // The selection handler rejects a slot at or above the count, so the count goes up
            // before the handler is called.
            ++m_table->nHeadTypeNums;
            OnCbnSelchangeHeadType();
        }
    }
    updateHeadButtons();
}

void CWaveBenchDlg::OnBnClickedEditHead()
{
    const int i = m_comboHeadType->currentIndex();
    if (i < 0 || i >= m_table->nHeadTypeNums)
        return;
    HeadWaveParams &head = m_table->heads[i];
    // The current name and ID are handed to the dialog as starting values; cancelling leaves the
    // record untouched.
    QString name = m_comboHeadType->itemText(i);
    QString headId = QString::number(head.nHeadTypeID);
    if (!runAddHeadDialog(true, name, headId))
        return;
    head.nHeadTypeID = headId.toInt();
    trelvo::text::toGbkField(head.szHeadName, name);
    m_comboHeadType->setItemText(i, trelvo::text::fromGbkField(head.szHeadName));
    m_comboHeadType->setCurrentIndex(i);
    // The new ID may have turned from unknown to known or back, which decides whether the dot
    // modes are shown.
    OnCbnSelchangeHeadType();
}

void CWaveBenchDlg::OnBnClickedDeleteHead()
{
    if (WaveBenchMessage::show(this, QStringLiteral("删除喷头类型会删除此喷头类型包含的所有配置参数,确定要删除?!"), QString(),
                               QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    const int i = m_comboHeadType->currentIndex();
    if (i < 0 || i >= m_table->nHeadTypeNums)
        return;
    m_comboHeadType->removeItem(i);
    const int count = m_table->nHeadTypeNums;
    // Closes the gap by moving later entries down. With 4 head types and i = 1, entry 2 goes to 1
    // and 3 to 2; slot 3 is then cleared and the count becomes 3.
    for (int k = i; k + 1 < count; ++k)
        m_table->heads[k] = m_table->heads[k + 1];
    m_table->heads[count - 1] = HeadWaveParams();
    m_table->nHeadTypeNums = count - 1;
    // The indices follow the move: deleting 1 while 3 is shown makes it 2. This has to precede the
    // selection handler, which compares and stores through them.
    if (m_shownHead == i)
        m_shownHead = m_shownMode = -1;
    else if (m_shownHead > i)
        --m_shownHead;
    if (m_dotListHead == i) {
        m_comboDotMode->clear();   // names of a head type that is gone
        m_dotListHead = -1;
    } else if (m_dotListHead > i)
        --m_dotListHead;

    if (m_comboHeadType->count() > 0) {
        m_comboHeadType->setCurrentIndex(0);
        OnCbnSelchangeHeadType();
    } else {
        m_comboDotMode->clear();
    }
    updateHeadButtons();
}

void CWaveBenchDlg::OnBnClickedAddDotMode()
{
    const int h = m_comboHeadType->currentIndex();
    if (!dotListIsSelectedHead())
        return;
    HeadWaveParams &head = m_table->heads[h];
    if (head.nPrintDotModeNum >= static_cast<uint32_t>(kMaxDotModes)) {
        updateDotModeAdd();
        return;
    }
    QString name;
    QString unused;
    if (!runAddHeadDialog(false, name, unused))
        return;
    // A new dot mode starts from a cleared slot, not a deleted one's values.
    WaveDotMode &mode = head.dotModes[head.nPrintDotModeNum];
    // Assigning a fresh record clears the slot before the name goes in.
    mode = WaveDotMode();
    trelvo::text::toGbkField(mode.szWaveName, name);
    m_comboDotMode->addItem(trelvo::text::fromGbkField(mode.szWaveName));
    m_comboDotMode->setCurrentIndex(m_comboDotMode->count() - 1);
    // Raised before the handler runs, because the handler loads only slots below the count. It
    // first stores the fields of the dot mode shown until now.
    ++head.nPrintDotModeNum;
    OnCbnSelchangeDotMode();
    // The new entry may have filled the last slot, in which case Add is switched off.
    updateDotModeAdd();
}

void CWaveBenchDlg::OnBnClickedEditDotMode()
{
    const int h = m_comboHeadType->currentIndex();
    const int d = m_comboDotMode->currentIndex();
    if (!dotListIsSelectedHead() || d < 0 || d >= kMaxDotModes)
        return;
    QString name = m_comboDotMode->itemText(d);
    QString unused;
    if (!runAddHeadDialog(false, name, unused))
        return;
    // Only the name in the record changes, so the fields need no reload.
    WaveDotMode &mode = m_table->heads[h].dotModes[d];
    trelvo::text::toGbkField(mode.szWaveName, name);
    m_comboDotMode->setItemText(d, trelvo::text::fromGbkField(mode.szWaveName));
    m_comboDotMode->setCurrentIndex(d);
    previewCombinedHeld();
}

void CWaveBenchDlg::OnBnClickedDeleteDotMode()
{
    if (WaveBenchMessage::show(this, QStringLiteral("确定要删除当前的点类型?!"), QString(), QMessageBox::NoIcon,
                               QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    const int h = m_comboHeadType->currentIndex();
    const int i = m_comboDotMode->currentIndex();
    if (!dotListIsSelectedHead() || i < 0)
        return;
    m_comboDotMode->removeItem(i);
    // Selects the entry before the deleted one, or the new first entry if the first was deleted.
    // In an emptied list the index is -1 and the handler below returns at once.
    m_comboDotMode->setCurrentIndex(i > 0 ? i - 1 : 0);
    HeadWaveParams &head = m_table->heads[h];
    const int count = static_cast<int>(head.nPrintDotModeNum);
    if (i < count) {
        for (int k = i; k + 1 < count; ++k)
            head.dotModes[k] = head.dotModes[k + 1];
        head.dotModes[count - 1] = WaveDotMode();
        head.nPrintDotModeNum = static_cast<uint32_t>(count - 1);
        // Without this the handler's store would write the deleted dot mode's texts into the entry
        // that moved into its slot. Deleting 1 while 3 is shown makes the shown index 2.
        if (m_shownHead == h && m_shownMode == i)
            m_shownHead = m_shownMode = -1;
        else if (m_shownHead == h && m_shownMode > i)
            --m_shownMode;
    }
    OnCbnSelchangeDotMode();
    updateDotModeAdd();
}
