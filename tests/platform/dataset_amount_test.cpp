#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <limits>

using namespace marovia;
using namespace marovia::dataset;
using db::Decimal;
using db::FieldType;

namespace {

QString loadError(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    ClientDataSet ds(QStringLiteral("cds"));
    try {
        ds.loadFromStream(buffer);
    } catch (const Error& e) {
        return e.message();
    }
    return {};
}

QByteArray packet(int decimals, const char* value) {
    return QStringLiteral(
               "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
               "<FIELD attrname=\"VALOR\" fieldtype=\"fixed\" DECIMALS=\"%1\" WIDTH=\"18\"/>"
               "</FIELDS></METADATA><ROWDATA><ROW VALOR=\"%2\"/></ROWDATA></DATAPACKET>")
        .arg(decimals)
        .arg(QLatin1String(value))
        .toUtf8();
}

// A packet amount that cannot be held at its field's scale is refused naming
// the field, instead of loading as another amount.
TEST(Amounts, PacketValuesThatDoNotFitAreRefused) {
    for (const auto& [decimals, value] :
         {std::pair{2, "99999999999999999.9"}, std::pair{25, "1.5"}, std::pair{2, "123456789012345678901234567890"}}) {
        const QString message = loadError(packet(decimals, value));
        EXPECT_TRUE(message.contains(QStringLiteral("VALOR"))) << value << ": " << message.toStdString();
    }
    EXPECT_EQ(loadError(packet(2, "92233720368547758.07")), QString());
}

// Values set on numeric fields: too large, NaN and infinity raise an error
// naming the field; the record keeps its value.
TEST(Amounts, FieldsRefuseValuesThatDoNotFit) {
    ClientDataSet ds(QStringLiteral("cds"));
    FieldDef valor;
    valor.name = QStringLiteral("VALOR");
    valor.type = FieldType::Decimal;
    valor.size = 18;
    valor.scale = 2;
    ds.addField(valor);
    FieldDef taxa = valor;
    taxa.name = QStringLiteral("TAXA");
    taxa.type = FieldType::Float;
    ds.addField(taxa);
    FieldDef qtd = valor;
    qtd.name = QStringLiteral("QTD");
    qtd.type = FieldType::Integer;
    ds.addField(qtd);
    ds.createDataSet();
    ds.append();
    ds.fieldByName(QStringLiteral("VALOR")).setValue(QStringLiteral("10,5"));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<const char*, QVariant> refused[] = {
        {"VALOR", QVariant(QStringLiteral("99999999999999999.9"))},
        {"VALOR", QVariant(1e20)},
        {"VALOR", QVariant(nan)},
        {"VALOR", QVariant::fromValue(Decimal(std::numeric_limits<qint64>::max(), 0))},
        {"TAXA", QVariant(inf)},
        {"QTD", QVariant(qlonglong(1) << 40)},
        {"QTD", QVariant(1e300)},
    };
    for (const auto& [field, value] : refused) {
        try {
            ds.fieldByName(QLatin1String(field)).setValue(value);
            ADD_FAILURE() << field << " took " << value.toString().toStdString();
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(field))) << e.message().toStdString();
        }
    }
    EXPECT_EQ(ds.fieldByName(QStringLiteral("VALOR")).asDecimal(), Decimal(1050, 2));
    EXPECT_TRUE(ds.fieldByName(QStringLiteral("TAXA")).isNull());
    EXPECT_TRUE(ds.fieldByName(QStringLiteral("QTD")).isNull());
}

// A display format asking for more decimals than the field's amount could
// carry at 64 bits shows zeros, not a wrapped amount.
TEST(Amounts, WideDisplayFormatShowsTheAmount) {
    ClientDataSet ds(QStringLiteral("cds"));
    FieldDef valor;
    valor.name = QStringLiteral("VALOR");
    valor.type = FieldType::Decimal;
    valor.size = 18;
    valor.scale = 2;
    valor.displayFormat = QStringLiteral("#,0.000000000000");
    ds.addField(valor);
    ds.createDataSet();
    ds.append();
    ds.fieldByName(QStringLiteral("VALOR")).setValue(QStringLiteral("12345678,90"));
    EXPECT_EQ(ds.fieldByName(QStringLiteral("VALOR")).displayText(), QStringLiteral("12.345.678,900000000000"));
}

}  // namespace
