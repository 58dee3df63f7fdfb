#pragma once
#include <QStringList>
#include <QTreeWidgetItem>
#include <QVariant>

// One row of a PropertyGrid: a group row that folds, or a value row with a
// typed value, a description, an optional option list and a number the owner
// attaches (its row data). The value is held as the row's kind: int (qint32),
// uint (quint32), float, double or text (text, file and folder rows).
class PropertyGridProperty : public QTreeWidgetItem
{
public:
    enum Kind { Group, Text, Int, UInt, Float, Double, File, Folder };

    // A group row titled name.
    explicit PropertyGridProperty(const QString &name);
    // A value row; the value is converted to the kind.
    PropertyGridProperty(Kind kind, const QString &name, const QVariant &value,
                         const QString &description = QString(), quintptr rowData = 0);

    Kind kind() const { return m_kind; }
    bool isGroup() const { return m_kind == Group; }
    bool isPath() const { return m_kind == File || m_kind == Folder; }
    QString name() const { return m_name; }
    void setName(const QString &name);
    QString description() const { return m_description; }
    void setDescription(const QString &description) { m_description = description; }

    quintptr rowData() const { return m_rowData; }
    void setRowData(quintptr rowData) { m_rowData = rowData; }

    // The value, converted to the row's kind. Setting it does not report a
    // change: only an edit by the operator does (PropertyGrid::sigPropertyChanged).
    QVariant value() const { return m_value; }
    void setValue(const QVariant &value);
    // The value the row was built with, and the value before the last edit.
    QVariant originalValue() const { return m_original; }
    QVariant previousValue() const { return m_previous; }
    bool isModified() const { return m_value != m_original; }
    // The value as the row shows it ("%d", "%u", "%f", "%lf" or the text).
    QString valueText() const;

    // Options are kept unique: an equal text is not added twice (false).
    bool addOption(const QString &option);
    QStringList options() const { return m_options; }
    // With options and editing off the value can only be picked from the options.
    void allowEdit(bool allow) { m_allowEdit = allow; }
    bool isAllowEdit() const { return m_allowEdit; }

    // Turns typed or picked text into a value of the row's kind; false when
    // the text is no value of that kind (a number out of range, not a number).
    bool parseText(const QString &text, QVariant &value) const;

    void addSubItem(PropertyGridProperty *row);
    int subItemCount() const { return childCount(); }
    PropertyGridProperty *subItem(int index) const;

    QVariant data(int column, int role) const override;

    static QVariant convert(Kind kind, const QVariant &value);

private:
    void applyEdit(const QVariant &value);
    void spanGroups();
    friend class PropertyGrid;

    Kind m_kind;
    QString m_name;
    QString m_description;
    QVariant m_value;
    QVariant m_original;
    QVariant m_previous;
    QStringList m_options;
    bool m_allowEdit = true;
    quintptr m_rowData = 0;
};

Q_DECLARE_METATYPE(PropertyGridProperty *)
