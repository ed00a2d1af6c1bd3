#include "platform/dataset/DataPacket.h"

#include "platform/Cp1252.h"
#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>

namespace marovia::dataset {

using db::FieldType;

namespace {

// Every character outside printable ASCII is written as a numeric character
// reference (&#231; for "ç"). The file is then pure ASCII: it reads the same
// whether a reader takes it as UTF-8, Latin-1 or Windows-1252, needs no
// encoding declaration, and a load followed by a save gives the same bytes.
QString escape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
            case '&':
                out += QLatin1String("&amp;");
                continue;
            case '<':
                out += QLatin1String("&lt;");
                continue;
            case '>':
                out += QLatin1String("&gt;");
                continue;
            case '"':
                out += QLatin1String("&quot;");
                continue;
            default:
                break;
        }
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, text[++i]);
        if (code < 0x20 || code > 0x7E)
            out += QStringLiteral("&#%1;").arg(uint(code));
        else
            out += c;
    }
    return out;
}

QString fieldTypeAttributes(const FieldDef& f) {
    QString type, extra;
    switch (f.type) {
        case FieldType::SmallInt:
            type = QStringLiteral("i2");
            break;
        case FieldType::Integer:
            type = QStringLiteral("i4");
            break;
        case FieldType::LargeInt:
            type = QStringLiteral("i8");
            break;
        case FieldType::Float:
            type = QStringLiteral("r8");
            break;
        case FieldType::Decimal:
            type = QStringLiteral("fixed");
            extra = QStringLiteral(" DECIMALS=\"%1\" WIDTH=\"%2\"").arg(f.scale).arg(f.size > 0 ? f.size : 18);
            break;
        case FieldType::Date:
            type = QStringLiteral("date");
            break;
        case FieldType::Time:
            type = QStringLiteral("time");
            break;
        case FieldType::DateTime:
            type = QStringLiteral("dateTime");
            break;
        case FieldType::Boolean:
            type = QStringLiteral("boolean");
            break;
        case FieldType::Memo:
            type = QStringLiteral("bin.hex");
            extra = QStringLiteral(" SUBTYPE=\"Text\"");
            break;
        case FieldType::Blob:
            type = QStringLiteral("bin.hex");
            extra = QStringLiteral(" SUBTYPE=\"Binary\"");
            break;
        case FieldType::String:
        case FieldType::Unknown:
            type = QStringLiteral("string");
            extra = QStringLiteral(" WIDTH=\"%1\"").arg(f.size > 0 ? f.size : 20);
            break;
    }
    QString out = QStringLiteral(" fieldtype=\"%1\"").arg(type);
    if (f.required) out += QStringLiteral(" required=\"true\"");
    return out + extra;
}

QString valueText(const QVariant& v, const FieldDef& f) {
    switch (f.type) {
        case FieldType::Float:
            return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
        case FieldType::Decimal:
            return v.value<db::Decimal>().toString();
        case FieldType::Date:
            return v.toDate().toString(QStringLiteral("yyyyMMdd"));
        case FieldType::Time:
            return v.toTime().toString(QStringLiteral("HH:mm:sszzz"));
        case FieldType::DateTime:
            return v.toDateTime().toString(QStringLiteral("yyyyMMddTHH:mm:sszzz"));
        case FieldType::Boolean:
            return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        case FieldType::Blob:
            return QString::fromLatin1(v.toByteArray().toBase64());
        default:
            return v.toString();
    }
}

// The user reads first what happened to the file; the reader's own account
// follows for support.
[[noreturn]] void malformed(const QString& source, const QString& cause) {
    throw DatabaseError(
        QStringLiteral("O arquivo de dados \"%1\" está danificado ou não está no formato esperado.\n").arg(source) +
        QStringLiteral("Error reading data packet \"%1\": %2").arg(source, cause));
}

QString decode(const QByteArray& raw, const QString& source) {
    QByteArray bytes = raw;
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    static const QRegularExpression decl(QStringLiteral("^\\s*<\\?xml[^>]*?encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    const auto m = decl.match(QString::fromLatin1(bytes.left(300)));
    const QString enc = m.hasMatch() ? m.captured(1).trimmed().toLower() : QString();
    if (enc == QLatin1String("iso-8859-1") || enc == QLatin1String("latin1") || enc == QLatin1String("latin-1"))
        return QString::fromLatin1(bytes);
    if (enc == QLatin1String("windows-1252") || enc == QLatin1String("cp1252")) return fromCp1252(bytes);
    if (!enc.isEmpty() && enc != QLatin1String("utf-8") && enc != QLatin1String("utf8"))
        malformed(source, QStringLiteral("unsupported encoding \"%1\"").arg(enc));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    // Files saved by older programs carry the ANSI code page's bytes under no
    // declaration; they are not valid UTF-8, so read them as Windows-1252.
    if (utf8.hasError() && enc.isEmpty()) return fromCp1252(bytes);
    if (utf8.hasError()) malformed(source, QStringLiteral("invalid UTF-8 text"));
    return text;
}

QString attribute(const QXmlStreamAttributes& attrs, const QString& name) {
    for (const auto& a : attrs)
        if (a.name().compare(name, Qt::CaseInsensitive) == 0) return a.value().toString();
    return {};
}

FieldDef fieldFromAttributes(const QXmlStreamAttributes& attrs, const QString& source, QString* rowKey) {
    FieldDef f;
    const QString attrName = attribute(attrs, QStringLiteral("attrname"));
    // Rows name their values by attrname; fieldname, when present, is the
    // field's real name (one that is not a valid XML name).
    *rowKey = attrName.toUpper();
    const QString fieldName = attribute(attrs, QStringLiteral("fieldname"));
    f.name = fieldName.isEmpty() ? attrName : fieldName;
    if (f.name.isEmpty()) malformed(source, QStringLiteral("a FIELD without attrname"));
    const QString type = attribute(attrs, QStringLiteral("fieldtype")).toLower();
    const QString subtype = attribute(attrs, QStringLiteral("SUBTYPE")).toLower();
    f.size = attribute(attrs, QStringLiteral("WIDTH")).toInt();
    f.scale = attribute(attrs, QStringLiteral("DECIMALS")).toInt();
    f.required = attribute(attrs, QStringLiteral("required")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    if (type == QLatin1String("string") || type == QLatin1String("string.uni") || type == QLatin1String("widestring"))
        f.type = FieldType::String;
    else if (type == QLatin1String("i1") || type == QLatin1String("i2") || type == QLatin1String("ui1") ||
             type == QLatin1String("ui2"))
        f.type = FieldType::SmallInt;
    else if (type == QLatin1String("i4") || type == QLatin1String("ui4"))
        f.type = FieldType::Integer;
    else if (type == QLatin1String("i8") || type == QLatin1String("ui8"))
        f.type = FieldType::LargeInt;
    else if (type == QLatin1String("r4") || type == QLatin1String("r8"))
        f.type = FieldType::Float;
    else if (type == QLatin1String("fixed") || type == QLatin1String("fixedfmt"))
        f.type = FieldType::Decimal;
    else if (type == QLatin1String("date"))
        f.type = FieldType::Date;
    else if (type == QLatin1String("time"))
        f.type = FieldType::Time;
    else if (type == QLatin1String("datetime") || type == QLatin1String("sqldatetime"))
        f.type = FieldType::DateTime;
    else if (type == QLatin1String("boolean"))
        f.type = FieldType::Boolean;
    else if (type == QLatin1String("bin.hex"))
        f.type = subtype == QLatin1String("text") || subtype == QLatin1String("widetext") ? FieldType::Memo
                                                                                          : FieldType::Blob;
    else
        malformed(source, QStringLiteral("unknown fieldtype \"%1\" of field %2").arg(type, f.name));
    return f;
}

QTime parsePacketTime(const QString& t) {
    // "hh:nn:ss" optionally followed by milliseconds, written with or without a point.
    const QTime base = QTime::fromString(t.left(8), QStringLiteral("HH:mm:ss"));
    if (!base.isValid()) return {};
    QString ms = t.mid(8);
    if (ms.startsWith(QLatin1Char('.'))) ms.remove(0, 1);
    if (ms.isEmpty()) return base;
    bool ok = false;
    const int n = ms.left(3).toInt(&ok);
    return ok ? base.addMSecs(n) : QTime();
}

QVariant parseValue(const QString& text, const FieldDef& f, const QString& source) {
    bool ok = true;
    QVariant v;
    switch (f.type) {
        case FieldType::String:
        case FieldType::Memo:
        case FieldType::Unknown:
            return text;
        case FieldType::SmallInt:
        case FieldType::Integer:
            v = text.trimmed().toInt(&ok);
            break;
        case FieldType::LargeInt:
            v = text.trimmed().toLongLong(&ok);
            break;
        case FieldType::Float:
            v = text.trimmed().toDouble(&ok);
            break;
        case FieldType::Decimal:
            try {
                v = QVariant::fromValue(db::Decimal::fromString(text).rescaled(f.scale));
            } catch (const ConvertError&) {
                ok = false;
            }
            break;
        case FieldType::Date: {
            QDate d = QDate::fromString(text.trimmed().left(8), QStringLiteral("yyyyMMdd"));
            if (!d.isValid()) d = QDate::fromString(text.trimmed().left(10), Qt::ISODate);
            ok = d.isValid();
            v = d;
            break;
        }
        case FieldType::Time: {
            const QTime t = parsePacketTime(text.trimmed());
            ok = t.isValid();
            v = t;
            break;
        }
        case FieldType::DateTime: {
            const QString t = text.trimmed();
            const QDate d = QDate::fromString(t.left(8), QStringLiteral("yyyyMMdd"));
            QDateTime dt;
            if (d.isValid()) {
                const QTime tm = t.size() > 9 ? parsePacketTime(t.mid(9)) : QTime(0, 0);
                if (tm.isValid()) dt = QDateTime(d, tm);
            } else {
                dt = QDateTime::fromString(t, Qt::ISODateWithMs);
            }
            ok = dt.isValid();
            v = dt;
            break;
        }
        case FieldType::Boolean: {
            const QString t = text.trimmed().toUpper();
            ok = t == QLatin1String("TRUE") || t == QLatin1String("FALSE");
            v = t == QLatin1String("TRUE");
            break;
        }
        case FieldType::Blob:
            v = QByteArray::fromBase64(text.toLatin1());
            break;
    }
    if (!ok) malformed(source, QStringLiteral("invalid value \"%1\" of field %2").arg(text, f.name));
    return v;
}

struct PacketRow {
    QHash<QString, QString> attrs;  // by upper-cased attrname
    int rowState = 0;
};

}  // namespace

QByteArray dataPacketBytes(const ClientDataSet& ds) {
    QList<const Field*> fields;
    for (int i = 0; i < ds.fieldCount(); ++i)
        if (!ds.field(i).isCalculated()) fields << &ds.field(i);

    QString out =
        QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>");
    for (const Field* f : fields)
        out += QStringLiteral("<FIELD attrname=\"%1\"").arg(escape(f->name())) + fieldTypeAttributes(f->def()) +
               QStringLiteral("/>");
    out += QStringLiteral("</FIELDS><PARAMS/></METADATA><ROWDATA>");
    if (ds.active()) {
        for (const Record* r : ds.dataRecords()) {
            out += QStringLiteral("<ROW");
            for (const Field* f : fields) {
                const QVariant& v = r->values.at(f->index());
                if (!v.isValid()) continue;
                out += QStringLiteral(" %1=\"%2\"").arg(escape(f->name()), escape(valueText(v, f->def())));
            }
            out += QStringLiteral("/>");
        }
    }
    out += QStringLiteral("</ROWDATA></DATAPACKET>");
    return out.toLatin1();
}

void readDataPacket(ClientDataSet& ds, const QByteArray& bytes, const QString& source) {
    QString text = decode(bytes, source);
    // The text is decoded already: drop the declared encoding so the XML
    // reader does not decode it a second time.
    static const QRegularExpression encAttr(QStringLiteral("(<\\?xml[^>]*?)\\s+encoding\\s*=\\s*[\"'][^\"']*[\"']"));
    text.replace(encAttr, QStringLiteral("\\1"));

    QXmlStreamReader xml(text);
    QList<FieldDef> defs;
    QList<QString> keys;
    QList<PacketRow> rows;
    QList<int> changeLog;
    bool sawPacket = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const QString name = xml.name().toString().toUpper();
        const auto attrs = xml.attributes();
        if (name == QLatin1String("DATAPACKET")) {
            sawPacket = true;
        } else if (name == QLatin1String("FIELD")) {
            QString key;
            FieldDef def = fieldFromAttributes(attrs, source, &key);
            // A second field of one name would be written back with the
            // attribute twice, which no reader accepts.
            const bool twice = keys.contains(key) || std::any_of(defs.cbegin(), defs.cend(), [&](const FieldDef& d) {
                                   return d.name.compare(def.name, Qt::CaseInsensitive) == 0;
                               });
            if (twice) malformed(source, QStringLiteral("the field \"%1\" is defined twice").arg(def.name));
            defs << def;
            keys << key;
        } else if (name == QLatin1String("PARAMS")) {
            for (const QString& n :
                 attribute(attrs, QStringLiteral("CHANGE_LOG")).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                changeLog << n.toInt();
        } else if (name == QLatin1String("ROW")) {
            PacketRow row;
            for (const auto& a : attrs) {
                if (a.name().compare(QLatin1String("RowState"), Qt::CaseInsensitive) == 0)
                    row.rowState = a.value().toInt();
                else
                    row.attrs.insert(a.name().toString().toUpper(), a.value().toString());
            }
            rows << row;
        }
    }
    if (xml.hasError())
        malformed(source, QStringLiteral("%1 (line %2, column %3)")
                              .arg(xml.errorString())
                              .arg(xml.lineNumber())
                              .arg(xml.columnNumber()));
    if (!sawPacket) malformed(source, QStringLiteral("no DATAPACKET element"));
    if (defs.isEmpty()) malformed(source, QStringLiteral("no field definitions"));

    // A packet saved with a change log holds the original image of a changed
    // row (RowState 1), the changed image (8, linked to its original through
    // CHANGE_LOG triples of row, original row, state) and deleted rows (2).
    // The data loaded is the result of those changes.
    QHash<int, int> originalOf;
    for (int i = 0; i + 2 < changeLog.size(); i += 3)
        if (changeLog[i + 1] > 0) originalOf.insert(changeLog[i] - 1, changeLog[i + 1] - 1);
    QList<int> keep;
    for (int i = 0; i < rows.size(); ++i) {
        const int st = rows[i].rowState;
        if (st & 2) continue;
        if (st & 8) {
            int orig = originalOf.value(i, -1);
            if (orig < 0)
                for (int j = i - 1; j >= 0 && orig < 0; --j)
                    if (rows[j].rowState & 1) orig = j;
            if (orig >= 0 && keep.contains(orig)) {
                for (auto it = rows[i].attrs.cbegin(); it != rows[i].attrs.cend(); ++it)
                    rows[orig].attrs.insert(it.key(), it.value());
                continue;
            }
        }
        keep << i;
    }

    QList<QVariantList> data;
    for (int i : keep) {
        QVariantList values;
        for (int f = 0; f < defs.size(); ++f) {
            const auto it = rows[i].attrs.constFind(keys[f]);
            values << (it == rows[i].attrs.cend() ? QVariant() : parseValue(it.value(), defs[f], source));
        }
        data << values;
    }
    ds.loadData(defs, data);
}

}  // namespace marovia::dataset
