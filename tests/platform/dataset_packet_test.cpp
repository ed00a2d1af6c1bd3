#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataPacket.h"

#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

using namespace marovia;
using namespace marovia::dataset;
using db::FieldType;

namespace {

FieldDef def(const QString& name, FieldType type, int size = 0, int scale = 0, bool required = false) {
    FieldDef d;
    d.name = name;
    d.type = type;
    d.size = size;
    d.scale = scale;
    d.required = required;
    return d;
}

QByteArray save(const ClientDataSet& ds) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ds.saveToStream(buffer);
    return buffer.data();
}

void load(ClientDataSet& ds, const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    ds.loadFromStream(buffer);
}

}  // namespace

TEST(DataPacket, WritesTheFixedFormAndRoundTripsByteForByte) {
    ClientDataSet ds(QStringLiteral("cdsXML"));
    ds.addField(def("CODIGO", FieldType::String, 10, 0, true));
    ds.addField(def("DESCRICAO", FieldType::String, 60));
    ds.addField(def("OBS", FieldType::Memo));
    ds.addField(def("DATA", FieldType::Date));
    ds.addField(def("VALOR", FieldType::Decimal, 15, 2));
    ds.addField(def("MOMENTO", FieldType::DateTime));
    ds.addField(def("QTD", FieldType::Integer));
    ds.addField(def("TAXA", FieldType::Float));
    ds.addField(def("ATIVO", FieldType::Boolean));
    ds.createDataSet();
    ds.append();
    ds.fieldByName("CODIGO").setValue("1º");
    ds.fieldByName("DESCRICAO").setValue("Consignações – \"Previdência\" & <ação>");
    ds.fieldByName("OBS").setValue("linha 1\r\nlinha 2");
    ds.fieldByName("DATA").setValue(QDate(2020, 2, 29));
    ds.fieldByName("VALOR").setAsString("-1234,5");
    ds.fieldByName("MOMENTO").setValue(QDateTime(QDate(2021, 12, 31), QTime(23, 59, 58, 7)));
    ds.fieldByName("QTD").setValue(42);
    ds.fieldByName("TAXA").setValue(0.1);
    ds.fieldByName("ATIVO").setValue(true);
    ds.post();
    ds.append();
    ds.fieldByName("CODIGO").setValue("2");
    ds.post();

    const QByteArray first = save(ds);
    EXPECT_EQ(first,
              "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
              "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" required=\"true\" WIDTH=\"10\"/>"
              "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"60\"/>"
              "<FIELD attrname=\"OBS\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\"/>"
              "<FIELD attrname=\"DATA\" fieldtype=\"date\"/>"
              "<FIELD attrname=\"VALOR\" fieldtype=\"fixed\" DECIMALS=\"2\" WIDTH=\"15\"/>"
              "<FIELD attrname=\"MOMENTO\" fieldtype=\"dateTime\"/>"
              "<FIELD attrname=\"QTD\" fieldtype=\"i4\"/>"
              "<FIELD attrname=\"TAXA\" fieldtype=\"r8\"/>"
              "<FIELD attrname=\"ATIVO\" fieldtype=\"boolean\"/>"
              "</FIELDS><PARAMS/></METADATA><ROWDATA>"
              "<ROW CODIGO=\"1&#186;\" DESCRICAO=\"Consigna&#231;&#245;es &#8211; &quot;Previd&#234;ncia&quot; &amp; "
              "&lt;a&#231;&#227;o&gt;\" OBS=\"linha 1&#13;&#10;linha 2\" DATA=\"20200229\" VALOR=\"-1234.50\" "
              "MOMENTO=\"20211231T23:59:58007\" QTD=\"42\" TAXA=\"0.1\" ATIVO=\"TRUE\"/>"
              "<ROW CODIGO=\"2\"/>"
              "</ROWDATA></DATAPACKET>");

    ClientDataSet back(QStringLiteral("cdsVolta"));
    load(back, first);
    EXPECT_EQ(save(back), first);
    EXPECT_EQ(back.fieldByName("DESCRICAO").asString(), "Consignações – \"Previdência\" & <ação>");
    EXPECT_EQ(back.fieldByName("OBS").asString(), "linha 1\r\nlinha 2");
    EXPECT_EQ(back.fieldByName("VALOR").asDecimal().toString(), "-1234.50");
    EXPECT_EQ(back.fieldByName("MOMENTO").asDateTime(), QDateTime(QDate(2021, 12, 31), QTime(23, 59, 58, 7)));
    EXPECT_TRUE(back.fieldByName("CODIGO").required());
    back.next();
    EXPECT_TRUE(back.fieldByName("DESCRICAO").isNull());
}

TEST(DataPacket, LoadsAHandWrittenPacketInTheOriginalForm) {
    // Windows-1252 bytes without an encoding declaration, attributes in any
    // order, CR LF and indentation, references, and a saved change log.
    ClientDataSet ds(QStringLiteral("cdsDados"));
    FieldDef label = def("DESCRICAO", FieldType::String);
    label.displayLabel = " Descrição";
    ds.addField(label);
    ds.loadFromFile(test::fixturePath(QStringLiteral("datapacket/original_form.xml")));

    ASSERT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(ds.fieldByName("DESCRICAO").displayLabel(), " Descrição");  // persistent field settings stay
    EXPECT_EQ(ds.fieldByName("CODIGO").asString(), "05");
    EXPECT_EQ(ds.fieldByName("DESCRICAO").asString(), "Recursos do FUNDEB - Magistério");
    EXPECT_EQ(ds.fieldByName("VALOR").asDecimal().toString(), "1234.50");
    EXPECT_EQ(ds.fieldByName("DATA").asDate(), QDate(2020, 1, 31));
    EXPECT_EQ(ds.fieldByName("MOMENTO").asDateTime(), QDateTime(QDate(2020, 1, 31), QTime(14, 5, 9)));
    EXPECT_TRUE(ds.fieldByName("ATIVO").asBoolean());
    EXPECT_TRUE(ds.fieldByName("OBS").isNull());
    ds.next();
    EXPECT_EQ(ds.fieldByName("CODIGO").asString(), "53");
    EXPECT_EQ(ds.fieldByName("DESCRICAO").asString(), "Consignações – ISS (1º)");
    EXPECT_EQ(ds.fieldByName("SEQ").asInteger(), 2);
    ds.next();
    EXPECT_EQ(ds.fieldByName("DESCRICAO").asString(), "Programa \"PDDE\" & <outros>");
    EXPECT_EQ(ds.fieldByName("OBS").asString(), "linha 1\r\nlinha 2");
    EXPECT_EQ(ds.fieldByName("OBS").type(), FieldType::Memo);
    EXPECT_EQ(ds.changeCount(), 0);
}

TEST(DataPacket, HonoursTheDeclaredEncoding) {
    const QByteArray body =
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"N\" fieldtype=\"string\" "
        "WIDTH=\"9\"/></FIELDS><PARAMS/></METADATA><ROWDATA><ROW N=\"%\"/></ROWDATA></DATAPACKET>";
    struct Case {
        QByteArray declaration;
        QByteArray text;
    } cases[] = {
        {"", "a\xC3\xA7\xC3\xA3o"},
        {"", "a\xE7\xE3o"},  // old ANSI file without declaration
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "a\xC3\xA7\xC3\xA3o"},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>", "a\xE7\xE3o"},
        {"<?xml version=\"1.0\" encoding='windows-1252'?>", "a\xE7\xE3o"},
        {"<?xml version=\"1.0\"?>", "a&#231;&#xE3;o"},
    };
    for (const auto& c : cases) {
        QByteArray bytes = c.declaration + body;
        bytes.replace("%", c.text);
        ClientDataSet ds(QStringLiteral("cds"));
        load(ds, bytes);
        EXPECT_EQ(ds.fieldByName("N").asString(), "ação") << c.declaration.constData() << c.text.constData();
    }
}

TEST(DataPacket, MalformedPacketsRaiseDatabaseErrorNamingFileAndCause) {
    QTemporaryDir dir;
    struct Case {
        QByteArray bytes;
        const char* cause;
    } cases[] = {
        {"<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"N\" fieldtype=\"i4\"/></FIELDS>", "line"},
        {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"N\" fieldtype=\"xyz\"/></FIELDS></METADATA></DATAPACKET>",
         "unknown fieldtype"},
        {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"N\" fieldtype=\"date\"/></FIELDS></METADATA><ROWDATA>"
         "<ROW N=\"2020-13-45\"/></ROWDATA></DATAPACKET>",
         "invalid value"},
        {"<OUTRA/>", "no DATAPACKET"},
        {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"i4\"/><FIELD attrname=\"a\" "
         "fieldtype=\"string\" WIDTH=\"5\"/></FIELDS></METADATA><ROWDATA/></DATAPACKET>",
         "the field \"a\" is defined twice"},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QStringLiteral("ruim.xml"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        ClientDataSet ds(QStringLiteral("cds"));
        try {
            ds.loadFromFile(path);
            ADD_FAILURE() << c.cause;
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QLatin1String(c.cause))) << e.message().toStdString();
        }
        EXPECT_FALSE(ds.active());
    }
}

TEST(DataPacket, SaveToFileReplacesWholeOrFailsWithTheFileName) {
    QTemporaryDir dir;
    ClientDataSet ds(QStringLiteral("cdsLog"));
    ds.addField(def("ERRO", FieldType::String, 100));
    ds.createDataSet();
    ds.append();
    ds.fieldByName("ERRO").setValue("Falta o CPF");
    ds.post();

    const QString path = dir.filePath(QStringLiteral("LOG_ERROS.XML"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(5000, 'x'));
    old.close();
    ds.saveToFile(path);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), save(ds));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"LOG_ERROS.XML"}));

    const QString missing = dir.filePath(QStringLiteral("nao/existe.xml"));
    try {
        ds.saveToFile(missing);
        ADD_FAILURE();
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(missing));
    }
}
