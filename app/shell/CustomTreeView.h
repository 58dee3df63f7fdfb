#pragma once
#include <QTreeView>

// The program's own folder tree below the drive tree of the preview page.
// Not built yet: the form places it; the tree itself comes later.
class CustomTreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit CustomTreeView(QWidget *parent = nullptr);

    // Placeholder until the tree is built: refills the tree (nothing yet).
    void flushData();
};
