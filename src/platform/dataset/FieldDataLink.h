#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

namespace marovia::dataset {

class ClientDataSet;
class Field;

// Binds a data-aware control to one field of a dataset. The control shows
// value() when dataChanged arrives, calls edit() before the user changes its
// text (false: the field cannot be changed now), marks itself modified while
// its text differs from the field, and writes its text when updateData
// arrives (the dataset is about to post) or when it loses the focus.
class FieldDataLink : public QObject {
    Q_OBJECT
public:
    explicit FieldDataLink(QObject* parent = nullptr);

    void setDataSet(ClientDataSet* dataSet);
    ClientDataSet* dataSet() const { return dataSet_; }
    void setFieldName(const QString& name);
    const QString& fieldName() const { return fieldName_; }
    // Looked up by name each time: the dataset may rebuild its fields on open.
    Field* field() const;

    bool active() const;
    bool editing() const;
    bool canModify() const;
    QVariant value() const;
    QString text() const;

    // Puts the dataset in edit mode when it is browsing; false when the
    // field cannot be changed (no dataset, closed, read-only).
    bool edit();
    // Writes a value into the field (edit mode first); clears modified.
    void setValue(const QVariant& value);
    bool modified() const { return modified_; }
    void setModified(bool on = true) { modified_ = on; }
    // Drops the control's pending text and shows the field again.
    void reset();

signals:
    // The field's value or the current record changed: show value().
    void dataChanged();
    // The dataset opened, closed or changed between browse and edit.
    void stateChanged();
    // The dataset is posting: a modified control writes its text now.
    void updateData();

private:
    QPointer<ClientDataSet> dataSet_;
    QString fieldName_;
    bool modified_ = false;
};

}  // namespace marovia::dataset
