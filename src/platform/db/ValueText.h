#pragma once

#include <QString>
#include <QVariant>

namespace marovia::db {

// A value as text the way the platform's fields read as text on a Brazilian
// machine: "" for null, integers plain, decimals and floats with a comma and
// without trailing zeros ("1234,5"), dates "dd/mm/yyyy", date-times with the
// time "hh:nn:ss" unless it is midnight, booleans "True"/"False".
QString displayText(const QVariant& value);

}  // namespace marovia::db
