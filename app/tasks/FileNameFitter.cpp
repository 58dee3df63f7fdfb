/*
 * Keeps a label's text fitted to its width by filtering the label's own events and setting the
 * text anew after a resize or font change.
 */
#include "FileNameFitter.h"

#include "TaskInfoText.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>

FileNameFitter::FileNameFitter(QLabel *label)
    : QObject(label)
    , m_label(label)
{
    QSizePolicy policy = label->sizePolicy();
    // With Ignored the text's size hint has no say in the width, so refit() does not change the
    // width it fits to.
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    label->setSizePolicy(policy);
    label->installEventFilter(this);
}

void FileNameFitter::setPath(const QString &path)
{
    m_name = QFileInfo(path).fileName();
    m_label->setToolTip(QDir::toNativeSeparators(path));
    refit();
}

bool FileNameFitter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_label && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
        refit();
    return QObject::eventFilter(watched, event);
}

void FileNameFitter::refit()
{
    m_label->setText(fitFileName(m_name, m_label->width(), m_label->font(), kLines));
}
