#include "WaveSetWriter.h"

#include "WaveConfigIni.h"
#include "WaveNodeFile.h"

WaveSetWriter::Result WaveSetWriter::save(WaveConfigIni &ini, HeadTypeTable &table, const QString &nodePath,
                                          WaveformSet &waves)
{
    return stage(ini, table, nodePath, waves) ? commit() : m_result;
}

bool WaveSetWriter::stage(WaveConfigIni &ini, HeadTypeTable &table, const QString &nodePath, WaveformSet &waves)
{
    m_config.discard();
    m_node.discard();
    if (!ini.stage(table, waves, m_config)) {
        m_config.discard();
        m_result = Result::ConfigNotWritten;
        return false;
    }
    if (WaveNodeFile::stage(nodePath, waves, m_node) != WaveNodeFile::SaveResult::Saved) {
        m_config.discard();
        m_result = Result::NodeNotWritten;
        return false;
    }
    return true;
}

WaveSetWriter::Result WaveSetWriter::commit()
{
    const bool withConfig = m_config.isStaged();
    if (withConfig) {
        m_config.commit();
        if (!m_config.replaced()) {
            m_node.discard();
            return m_result = Result::ConfigNotWritten;
        }
    }
    m_node.commit();
    if (!m_node.replaced())
        return m_result = withConfig ? Result::OnlyConfigWritten : Result::NodeNotWritten;
    return m_result = Result::Saved;
}
