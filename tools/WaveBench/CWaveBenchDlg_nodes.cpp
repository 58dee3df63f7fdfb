// Waveform nodes of the main dialog: the waveform and node lists, node editing
// and the previews.
#include "CWaveBenchDlg.h"
#include "CWavePreview.h"
#include "DotModeFields.h"
#include "NodeText.h"
#include "WaveBenchMessage.h"

#include <QComboBox>
#include <QLineEdit>

// Carries waveform data between m_waves and the controls. The wave group fields decide which
// waveforms are listed; RefreshWaveList leads to ShowNodeList and that to ShowNode, which fills
// the three node fields. Edits go back through applyNodeCount and commitNode, which check the
// values, change the waveform and call redrawByMode. That call repeats the preview named by
// m_previewMode: 0 for the first group, 1 for the second, 2 for the selected waveform. While
// m_bHoldPreview is set, redrawByMode leaves modes 1 and 2 undrawn.
void CWaveBenchDlg::ResetWaveforms()
{
    resetWaveforms(m_waves);
}

WaveGroup CWaveBenchDlg::readGroup(int group) const
{
    // The group is read from the field texts, not from the record.
    WaveGroup g;
    g.count = parseHexField(field(kGroupFieldIds[group][0])->text());
    g.select = parseHexField(field(kGroupFieldIds[group][1])->text());
    g.mask = parseHexField(field(kGroupFieldIds[group][2])->text());
    return g;
}

Waveform *CWaveBenchDlg::selectedWaveform()
{
    if (m_comboWave->currentIndex() < 0)
        return nullptr;
    // The waveform number is in the item data; the row differs from it as soon as a lower number
    // is missing from the list.
    const int wave = m_comboWave->currentData().toInt();
    if (wave < 0 || wave >= kWaveformCount)
        return nullptr;
    return &m_waves[wave];
}

void CWaveBenchDlg::RefreshWaveList()
{
    m_comboWave->clear();
    // Marking first removes duplicates and sorts: if the groups use waves 3, 1 and 3, the list
    // reads Wave 1, Wave 3, and row 0 carries the number 1.
    bool marked[kWaveformCount] = {};
    for (int g = 0; g < 2; ++g) {
        const WaveGroup group = readGroup(g);
        for (uint32_t k = 0; k < group.entryCount(); ++k)
            marked[group.waveOf(k)] = true;
    }
    for (int i = 0; i < kWaveformCount; ++i)
        if (marked[i])
            m_comboWave->addItem(QStringLiteral("Wave %1").arg(i), i);
    if (m_comboWave->count() > 0)
        m_comboWave->setCurrentIndex(0);
    ShowNodeList();
}

void CWaveBenchDlg::ShowNodeList()
{
    m_comboNode->clear();
    const Waveform *wave = selectedWaveform();
    if (!wave) {
        m_editVoltage->clear();
        m_editSampleTime->clear();
        m_editOffset->clear();
        return;
    }
    // Takes the smaller of the header count and the stored nodes, so each row has a node behind
    // it: a header of 8 with 5 nodes lists 5.
    const int n = static_cast<int>(std::min<std::size_t>(wave->headerNodeCount(), wave->nodes.size()));
    m_editNodeCount->setText(QString::number(n));
    // Labels count from 1, while rows and item data count from 0.
    for (int k = 1; k <= n; ++k)
        m_comboNode->addItem(QStringLiteral("Node %1").arg(k), k - 1);
    if (n > 0)
        m_comboNode->setCurrentIndex(0);
    ShowNode();
}

void CWaveBenchDlg::ShowNode()
{
    const Waveform *wave = selectedWaveform();
    const int k = m_comboNode->currentIndex();
    if (!wave || k < 0 || k >= static_cast<int>(wave->nodes.size())) {
        m_editVoltage->clear();
        m_editSampleTime->clear();
        m_editOffset->clear();
        return;
    }
    // The fields are about to show stored values, so a pending edit mark no longer applies.
    m_bNodeDirty = false;
    const WaveNode &node = wave->nodes[k];
    m_editVoltage->setText(nodetext::voltage(node.voltage));
    m_editSampleTime->setText(nodetext::sampleTime(node.sampleTime));
    m_editOffset->setText(nodetext::offsetFrequency(node.offsetFrequency));
}

void CWaveBenchDlg::OnEnKillfocusNodeField()
{
    // Leaving a field marks the node as edited without comparing; commitNode then parses the
    // texts.
    m_bNodeDirty = true;
    OnBnClickedSaveNode();
}

void CWaveBenchDlg::OnBnClickedSaveNode()
{
    commitNode();
}

// Returns false only for a refused value; having nothing to store counts as success.
bool CWaveBenchDlg::commitNode()
{
    if (!m_bNodeDirty)
        return true;
    m_bNodeDirty = false;
    Waveform *wave = selectedWaveform();
    const int k = m_comboNode->currentIndex();
    if (!wave || k < 0 || k >= static_cast<int>(wave->nodes.size()))
        return true;
    // Parsing fills a copy, so a refused entry cannot leave the stored node half changed.
    WaveNode node = wave->nodes[k];
    const nodetext::Field bad = nodetext::parse(m_editVoltage->text(), m_editSampleTime->text(), m_editOffset->text(), node);
    if (bad != nodetext::Field::None) {
        // Out of range: refused, the node keeps its values.
        WaveBenchMessage::show(this, nodetext::rangeMessage(bad), QStringLiteral("警告"), QMessageBox::Warning);
        // Puts the stored values back into the fields in place of the refused ones.
        ShowNode();
        return false;
    }
    wave->nodes[k] = node;
    redrawByMode();
    return true;
}

void CWaveBenchDlg::OnEnKillfocusNodeCount()
{
    applyNodeCount();
}

bool CWaveBenchDlg::takeInPendingEdits()
{
    // The count comes first because it can resize the nodes and move the selection that the
    // comparison below relies on.
    if (!applyNodeCount())
        return false;
    const Waveform *wave = selectedWaveform();
    const int k = m_comboNode->currentIndex();
    if (!wave || k < 0 || k >= static_cast<int>(wave->nodes.size()))
        return true;
    const WaveNode &node = wave->nodes[k];
    // Enter reaches the default button while a node field still has the focus.
    if (m_editVoltage->text() != nodetext::voltage(node.voltage)
        || m_editSampleTime->text() != nodetext::sampleTime(node.sampleTime)
        || m_editOffset->text() != nodetext::offsetFrequency(node.offsetFrequency))
        m_bNodeDirty = true;
    return commitNode();
}

bool CWaveBenchDlg::applyNodeCount()
{
    Waveform *wave = selectedWaveform();
    if (!wave)
        return true;
    const long long n = nodetext::leadingInteger(m_editNodeCount->text());
    // Both ends are allowed: 0 empties the waveform and kMaxNodesPerWaveform is the largest count
    // accepted.
    if (n > kMaxNodesPerWaveform || n < 0) {
        const QString text = n < 0 ? QStringLiteral("节点超出范围, 最小为 %1").arg(0)
                                   : QStringLiteral("节点超出范围, 最大为 %1").arg(kMaxNodesPerWaveform);
        WaveBenchMessage::show(this, text, QStringLiteral("警告"), QMessageBox::Warning);
        m_editNodeCount->setText(QString::number(wave->headerNodeCount()));
        m_editNodeCount->setFocus();
        return false;
    }
    const int cur = m_comboNode->count();
    const int count = static_cast<int>(n);
    if (count == cur)
        return true;
    // Drops stored nodes beyond the listed rows, so appended nodes line up with their rows. With 5
    // stored, 3 listed and 4 typed, the nodes are cut to 3 and the new one gets index 3.
    wave->nodes.resize(std::min<std::size_t>(wave->nodes.size(), static_cast<std::size_t>(cur)));
    if (count < cur) {
        while (m_comboNode->count() > count)
            m_comboNode->removeItem(m_comboNode->count() - 1);
        wave->nodes.resize(static_cast<std::size_t>(count));
    } else {
        // New nodes copy the last one, or start from zeros.
        const WaveNode copy = wave->nodes.empty() ? WaveNode{0, 0, 0} : wave->nodes.back();
        for (int k = cur; k < count; ++k) {
            m_comboNode->addItem(QStringLiteral("Node %1").arg(k + 1), k);
            wave->nodes.push_back(copy);
        }
    }
    if (m_comboNode->count() > 0)
        m_comboNode->setCurrentIndex(0);
    // The header count is set from the final number of nodes, after the resizing, so the two
    // agree.
    wave->setHeaderNodeCount(static_cast<unsigned>(wave->nodes.size()));
    ShowNode();
    redrawByMode();
    return true;
}

void CWaveBenchDlg::OnBnClickedNextNode()
{
    const int count = m_comboNode->count();
    const int i = m_comboNode->currentIndex();
    // With no selection, Next starts at the first node; on the last node the selection stays put.
    if (i < 0 && count > 0)
        m_comboNode->setCurrentIndex(0);
    else if (i + 1 < count)
        m_comboNode->setCurrentIndex(i + 1);
    ShowNode();
}

void CWaveBenchDlg::OnBnClickedPrevNode()
{
    // A pending edit is committed before moving, since ShowNode reloads the fields.
    OnBnClickedSaveNode();
    const int i = m_comboNode->currentIndex();
    if (i > 0)
        m_comboNode->setCurrentIndex(i - 1);
    ShowNode();
}

void CWaveBenchDlg::redrawByMode()
{
    if (m_previewMode == 0)
        OnBnClickedPreviewSel1();
    else if (m_previewMode == 1 && !m_bHoldPreview)
        drawGroupPreview(1);
    else if (m_previewMode == 2 && !m_bHoldPreview)
        OnBnClickedPreviewWave();
}

void CWaveBenchDlg::OnBnClickedPreviewWave()
{
    // The mode is recorded even when no waveform is selected; the preview then keeps its former
    // picture.
    m_previewMode = 2;
    m_bHoldPreview = false;
    const Waveform *wave = selectedWaveform();
    if (!wave)
        return;
    m_preview->SetData(waveformPoints(*wave), m_comboWave->currentText());
}

void CWaveBenchDlg::drawGroupPreview(int group)
{
    // Points are built from the group field texts, so typed group values show before they are
    // stored in the table.
    m_preview->SetData(groupPoints(readGroup(group), m_waves),
                       group == 0 ? QStringLiteral("Sel 1") : QStringLiteral("Sel 2"));
}

void CWaveBenchDlg::OnBnClickedPreviewSel1()
{
    m_previewMode = 0;
    drawGroupPreview(0);
}

void CWaveBenchDlg::OnBnClickedPreviewSel2()
{
    // Asking for this preview explicitly ends the hold, so later group 1 changes draw too.
    m_bHoldPreview = false;
    m_previewMode = 1;
    drawGroupPreview(1);
}

void CWaveBenchDlg::OnEnChangeWaveGroup0()
{
    // The group fields determine which waveforms are listed, so the list is rebuilt before the
    // preview is drawn.
    RefreshWaveList();
    OnBnClickedPreviewSel1();
}

void CWaveBenchDlg::OnWaveGroup0Touched()
{
    OnBnClickedPreviewSel1();
}

void CWaveBenchDlg::OnEnChangeWaveGroup1()
{
    RefreshWaveList();
    OnWaveGroup1Touched();
}

void CWaveBenchDlg::OnWaveGroup1Touched()
{
    // The mode is remembered even while held; only the drawing is skipped.
    m_previewMode = 1;
    if (!m_bHoldPreview)
        drawGroupPreview(1);
}
