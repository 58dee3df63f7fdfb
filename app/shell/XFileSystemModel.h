#pragma once
#include <QFileSystemModel>

// The drive and folder model of the preview page's folder tree. Not built
// yet: a plain file-system model until its icons and style come.
class XFileSystemModel : public QFileSystemModel
{
    Q_OBJECT
public:
    explicit XFileSystemModel(QObject *parent = nullptr);

    // Placeholder until the model is built: reloads its style (nothing yet).
    void loadStyleSheet();
};
