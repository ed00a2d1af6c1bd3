// Display formats come from layout files and field definitions: any picture
// and any amount must give text or a ConvertError, never a crash or a wrapped
// amount (the sanitizers stop on signed overflow).
#include "platform/Error.h"
#include "platform/db/Decimal.h"
#include "platform/format/Format.h"

#include <cstring>

using marovia::db::Decimal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 10) return 0;
    qint64 units = 0;
    std::memcpy(&units, data, sizeof units);
    const int scale = data[8] % (Decimal::kMaxScale + 1);
    const int kind = data[9] % 4;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 10), qsizetype(size - 10));
    try {
        const Decimal d(units, scale);
        QVariant value;
        switch (kind) {
            case 0:
                value = QVariant::fromValue(d);
                break;
            case 1:
                value = d.toDouble() * (units % 2 ? 1e10 : 1e-10);
                break;
            case 2:
                value =
                    QDateTime(QDate(1900, 1, 1).addDays(units % 100000), QTime(0, 0).addMSecs(int(units % 86400000)));
                break;
            default:
                value = qlonglong(units);
                break;
        }
        (void)marovia::format::formatValue(value, text);
        (void)marovia::format::valueText(value);
        // The same text as an amount, and arithmetic on what it gives.
        const Decimal parsed = Decimal::fromString(text);
        (void)(parsed + d);
        (void)(parsed - d);
        (void)(-parsed).abs().rescaled(scale);
        (void)(parsed < d);
    } catch (const marovia::Error&) {
    }
    return 0;
}
