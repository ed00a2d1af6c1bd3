#pragma once

#include "platform/db/Decimal.h"
#include "platform/db/FieldInfo.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace marovia::dataset {

class ClientDataSet;

enum class FieldKind { Data, Calculated };

// How a provider treats a field when it writes the change log back.
enum ProviderFlag {
    InUpdate = 1,  // written by INSERT and UPDATE
    InWhere = 2,   // part of the row condition when locating by all or changed fields
    InKey = 4,     // part of the row condition in every mode
};

// The definition of one field. For Decimal, size is the precision and scale
// the digits after the point; for String, size is the width in characters.
struct FieldDef {
    QString name;
    db::FieldType type = db::FieldType::String;
    int size = 0;
    int scale = 0;
    bool required = false;
    FieldKind kind = FieldKind::Data;
    bool readOnly = false;
    bool visible = true;
    QString displayFormat;
    QString displayLabel;
    int providerFlags = InUpdate | InWhere;
    // Where a provider-filled field comes from: the table and its column.
    QString relation;
    QString origin;
};

// One field of a client dataset: reads and writes the value of the dataset's
// current record (or its edit buffer). Fields are owned by their dataset.
class Field {
public:
    const FieldDef& def() const { return def_; }
    const QString& name() const { return def_.name; }
    db::FieldType type() const { return def_.type; }
    int size() const { return def_.size; }
    int index() const { return index_; }
    ClientDataSet* dataSet() const { return dataSet_; }
    bool isCalculated() const { return def_.kind == FieldKind::Calculated; }

    bool required() const { return def_.required; }
    void setRequired(bool on) { def_.required = on; }
    bool readOnly() const { return def_.readOnly; }
    void setReadOnly(bool on) { def_.readOnly = on; }
    bool visible() const { return def_.visible; }
    void setVisible(bool on) { def_.visible = on; }
    const QString& displayFormat() const { return def_.displayFormat; }
    void setDisplayFormat(const QString& format) { def_.displayFormat = format; }
    // The label shown in grid headers and in the required-field message.
    QString displayLabel() const { return def_.displayLabel.isEmpty() ? def_.name : def_.displayLabel; }
    void setDisplayLabel(const QString& label) { def_.displayLabel = label; }
    int providerFlags() const { return def_.providerFlags; }
    void setProviderFlags(int flags) { def_.providerFlags = flags; }

    QVariant value() const;
    // The value before the record's pending change (the current value for a
    // record without one).
    QVariant oldValue() const;
    bool isNull() const { return !value().isValid(); }

    // Conversions as the platform does them: null reads as "" / 0 / false /
    // a null date; text that does not convert raises ConvertError.
    QString asString() const;
    int asInteger() const;
    qlonglong asLargeInt() const;
    double asFloat() const;
    db::Decimal asDecimal() const;
    QDate asDate() const;
    QDateTime asDateTime() const;
    bool asBoolean() const;
    // The value as a grid shows it: the display format applied.
    QString displayText() const { return displayTextOf(value()); }
    QString displayTextOf(const QVariant& value) const;

    // Converts to the field's type and stores it in the edit buffer. Needs
    // the dataset in edit or insert mode (calculated fields: while computed).
    void setValue(const QVariant& value);
    void setAsString(const QString& text) { setValue(text.isEmpty() ? QVariant() : QVariant(text)); }
    void clear() { setValue(QVariant()); }

    // The value converted to this field's type, as setValue would store it.
    QVariant coerce(const QVariant& value) const;

private:
    friend class ClientDataSet;
    Field(ClientDataSet* dataSet, int index, FieldDef def) : dataSet_(dataSet), index_(index), def_(std::move(def)) {}

    ClientDataSet* dataSet_;
    int index_;
    FieldDef def_;
};

}  // namespace marovia::dataset
