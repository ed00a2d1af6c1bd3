#pragma once

#include <QString>
#include <QVariant>

namespace marovia::db {

// The kinds of value a column or a dataset field holds. Values travel as
// QVariant: invalid QVariant = null; Integer/SmallInt as int, LargeInt as
// qlonglong, Decimal as db::Decimal, Float as double, String and Memo as
// QString, Date as QDate, Time as QTime, DateTime as QDateTime, Boolean as
// bool, Blob as QByteArray.
enum class FieldType {
    Unknown,
    String,
    SmallInt,
    Integer,
    LargeInt,
    Decimal,
    Float,
    Date,
    Time,
    DateTime,
    Boolean,
    Memo,
    Blob,
};

// What a result column is: its name (the alias), the table and column it comes
// from when it comes from one, its kind, its length in characters for text,
// its scale for decimals, and whether it may be null.
struct FieldInfo {
    QString name;
    QString relation;
    QString origin;
    FieldType type = FieldType::Unknown;
    int size = 0;
    int scale = 0;
    bool nullable = true;
};

}  // namespace marovia::db
