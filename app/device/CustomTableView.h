#pragma once
#include "TrelvoPrinter.h"

#include <QStringList>
#include <QTableView>

// The head-to-colour table of the adjust page. Not built yet: the form
// places it and the window hands it the record and its header texts.
class CustomTableView : public QTableView
{
    Q_OBJECT
public:
    explicit CustomTableView(QWidget *parent = nullptr);

    // Placeholders until the table is built.
    void loadHeadColors(const TL_PRINTER_CONFIG *config);
    void setHeaderLabels(const QStringList &labels);
    QStringList headerLabels() const { return m_headerLabels; }

private:
    QStringList m_headerLabels;
};
