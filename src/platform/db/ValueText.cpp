#include "platform/db/ValueText.h"

#include "platform/db/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace marovia::db {
namespace {

QString decimalText(QString s) {
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s == QStringLiteral("-0") ? QStringLiteral("0") : s;
}

}  // namespace

QString displayText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    if (value.userType() == qMetaTypeId<Decimal>()) return decimalText(value.value<Decimal>().toString());
    switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            // Fifteen significant digits, as the platform's float text.
            return decimalText(QString::number(value.toDouble(), 'g', 15));
        case QMetaType::QDate: return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        case QMetaType::QTime: return value.toTime().toString(QStringLiteral("hh:mm:ss"));
        case QMetaType::QDateTime: {
            const QDateTime dt = value.toDateTime();
            if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
            return dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        }
        case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        default: return value.toString();
    }
}

}  // namespace marovia::db
