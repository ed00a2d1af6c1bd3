#include "platform/report/LayoutFile.h"

#include "platform/Error.h"
#include "platform/sys/SafeSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <map>

namespace marovia::report {
namespace {

// A fault in the file's content; the caller adds the file's name.
struct FormatFault {
    QString cause;
};

// Layouts are a few kilobytes and nest sub-reports two or three deep; the
// limits keep a damaged or hostile file from exhausting memory or the stack.
constexpr qint64 kMaxLayoutBytes = 4 * 1024 * 1024;
constexpr int kMaxSubReportDepth = 5;

void checkSize(qint64 size) {
    if (size > kMaxLayoutBytes)
        throw FormatFault{
            QStringLiteral("o arquivo tem %1 bytes, mais que o limite de %2").arg(size).arg(kMaxLayoutBytes)};
}

const std::map<QString, ElementKind>& elementTags() {
    static const std::map<QString, ElementKind> tags{
        {QStringLiteral("label"), ElementKind::Label},         {QStringLiteral("text"), ElementKind::DataText},
        {QStringLiteral("memo"), ElementKind::Memo},           {QStringLiteral("richtext"), ElementKind::RichText},
        {QStringLiteral("line"), ElementKind::Line},           {QStringLiteral("shape"), ElementKind::Shape},
        {QStringLiteral("image"), ElementKind::Image},         {QStringLiteral("system"), ElementKind::SystemVariable},
        {QStringLiteral("variable"), ElementKind::Variable},   {QStringLiteral("sum"), ElementKind::Sum},
        {QStringLiteral("subreport"), ElementKind::SubReport},
    };
    return tags;
}

QString tagOf(ElementKind kind) {
    for (const auto& [tag, k] : elementTags())
        if (k == kind) return tag;
    return {};
}

const std::map<QString, SystemVariableKind> kSystemKinds{
    {QStringLiteral("page"), SystemVariableKind::PageNumber},
    {QStringLiteral("pageCount"), SystemVariableKind::PageCount},
    {QStringLiteral("pageNofM"), SystemVariableKind::PageNofM},
    {QStringLiteral("date"), SystemVariableKind::PrintDate},
};

const std::map<QString, ShapeKind> kShapeKinds{
    {QStringLiteral("rectangle"), ShapeKind::Rectangle},
    {QStringLiteral("roundRect"), ShapeKind::RoundRect},
    {QStringLiteral("ellipse"), ShapeKind::Ellipse},
};

class Reader {
public:
    Reader(const QByteArray& xml, const QString& baseFolder) : xml_(xml), base_(baseFolder) {}

    Layout read() {
        if (!xml_.readNextStartElement()) fail(QStringLiteral("documento vazio"));
        if (xml_.name() != QLatin1String("report")) fail(QStringLiteral("o elemento raiz deve ser <report>"));
        Layout layout = readReport();
        if (xml_.hasError()) fail(xml_.errorString());
        return layout;
    }

private:
    [[noreturn]] void fail(const QString& cause) {
        throw FormatFault{QStringLiteral("linha %1: %2").arg(xml_.lineNumber()).arg(cause)};
    }

    QString attr(const char* name, const QString& fallback = {}) {
        const auto a = xml_.attributes();
        return a.hasAttribute(QLatin1String(name)) ? a.value(QLatin1String(name)).toString() : fallback;
    }

    double number(const char* name, double fallback = 0) {
        const QString text = attr(name);
        if (text.isEmpty()) return fallback;
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (!ok) fail(QStringLiteral("o atributo %1 não é um número: \"%2\"").arg(QLatin1String(name), text));
        return v;
    }

    bool flag(const char* name, bool fallback = false) {
        const QString text = attr(name);
        if (text.isEmpty()) return fallback;
        if (text == QLatin1String("true")) return true;
        if (text == QLatin1String("false")) return false;
        fail(QStringLiteral("o atributo %1 deve ser true ou false: \"%2\"").arg(QLatin1String(name), text));
    }

    QColor color(const char* name, const QColor& fallback) {
        const QString text = attr(name);
        if (text.isEmpty()) return fallback;
        const QColor c = QColor::fromString(text);
        if (!c.isValid()) fail(QStringLiteral("cor inválida em %1: \"%2\"").arg(QLatin1String(name), text));
        return c;
    }

    template <typename T>
    T choice(const char* name, const std::map<QString, T>& options, T fallback) {
        const QString text = attr(name);
        if (text.isEmpty()) return fallback;
        const auto it = options.find(text);
        if (it == options.end())
            fail(QStringLiteral("valor desconhecido em %1: \"%2\"").arg(QLatin1String(name), text));
        return it->second;
    }

    Layout readReport() {
        Layout layout;
        layout.name = attr("name");
        layout.pipeline = attr("pipeline");
        layout.page.paper = choice<PaperSize>(
            "paper", {{QStringLiteral("A4"), PaperSize::A4}, {QStringLiteral("Letter"), PaperSize::Letter}},
            PaperSize::A4);
        layout.page.orientation = choice<Orientation>("orientation",
                                                      {{QStringLiteral("portrait"), Orientation::Portrait},
                                                       {QStringLiteral("landscape"), Orientation::Landscape}},
                                                      Orientation::Portrait);
        layout.noData = choice<NoDataBehaviour>("noData",
                                                {{QStringLiteral("blank"), NoDataBehaviour::BlankReport},
                                                 {QStringLiteral("message"), NoDataBehaviour::MessageOnPage}},
                                                NoDataBehaviour::BlankReport);
        const QString margins = attr("margins");
        if (!margins.isEmpty()) {
            const QStringList parts = margins.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            double m[4];
            for (int i = 0; i < 4; ++i) {
                bool ok = parts.size() == 4;
                m[i] = ok ? parts[i].toDouble(&ok) : 0;
                if (!ok)
                    fail(QStringLiteral("margins deve ter quatro números (esquerda topo direita base): \"%1\"")
                             .arg(margins));
            }
            layout.page.margins = QMarginsF(m[0], m[1], m[2], m[3]);
        }
        while (xml_.readNextStartElement()) {
            const auto tag = xml_.name();
            if (tag == QLatin1String("title"))
                readBand(layout.title);
            else if (tag == QLatin1String("pageHeader"))
                readBand(layout.pageHeader);
            else if (tag == QLatin1String("detail"))
                readBand(layout.detail);
            else if (tag == QLatin1String("summary"))
                readBand(layout.summary);
            else if (tag == QLatin1String("pageFooter"))
                readBand(layout.pageFooter);
            else if (tag == QLatin1String("group"))
                layout.groups.push_back(readGroup());
            else
                fail(QStringLiteral("elemento desconhecido <%1>").arg(tag));
        }
        return layout;
    }

    Group readGroup() {
        Group g;
        g.name = attr("name");
        g.breakField = attr("field");
        if (g.breakField.isEmpty()) fail(QStringLiteral("o grupo %1 não tem o atributo field").arg(g.name));
        g.keepTogether = flag("keepTogether");
        g.newPage = flag("newPage");
        g.header.kind = BandKind::GroupHeader;
        g.header.name = g.name + QStringLiteral("Header");
        g.footer.kind = BandKind::GroupFooter;
        g.footer.name = g.name + QStringLiteral("Footer");
        while (xml_.readNextStartElement()) {
            if (xml_.name() == QLatin1String("header"))
                readBand(g.header);
            else if (xml_.name() == QLatin1String("footer"))
                readBand(g.footer);
            else
                fail(QStringLiteral("elemento desconhecido <%1> no grupo").arg(xml_.name()));
        }
        return g;
    }

    void readBand(Band& band) {
        band.name = attr("name", band.name);
        band.height = number("height");
        band.visible = flag("visible", true);
        band.newPage = flag("newPage");
        while (xml_.readNextStartElement()) band.elements.push_back(readElement());
    }

    Element readElement() {
        const auto tag = elementTags().find(xml_.name().toString());
        if (tag == elementTags().end()) fail(QStringLiteral("elemento desconhecido <%1>").arg(xml_.name()));
        Element e;
        e.kind = tag->second;
        e.name = attr("name");
        e.x = number("x");
        e.y = number("y");
        e.width = number("width");
        e.height = number("height");
        e.visible = flag("visible", true);
        e.field = attr("field");
        e.format = attr("format");
        e.font.family = attr("font", e.font.family);
        e.font.pointSize = number("size", e.font.pointSize);
        e.font.bold = flag("bold");
        e.font.italic = flag("italic");
        e.font.underline = flag("underline");
        const Qt::Alignment h = choice<Qt::Alignment>("align",
                                                      {{QStringLiteral("left"), Qt::AlignLeft},
                                                       {QStringLiteral("center"), Qt::AlignHCenter},
                                                       {QStringLiteral("right"), Qt::AlignRight}},
                                                      Qt::AlignLeft);
        e.alignment = h | Qt::AlignVCenter;
        e.color = color("color", e.color);
        e.blankWhenZero = flag("blankWhenZero");
        e.suppressRepeated = flag("suppressRepeated");
        e.cutAtBox = flag("cutAtBox");
        e.stretch = flag("stretch");
        e.resetGroup = attr("reset");
        e.lookAhead = flag("lookAhead");
        if (e.kind == ElementKind::SystemVariable)
            e.systemVariable = choice("kind", kSystemKinds, SystemVariableKind::PageNofM);
        if (e.kind == ElementKind::Shape) e.shape = choice("kind", kShapeKinds, ShapeKind::Rectangle);
        e.penColor = color("pen", e.penColor);
        e.penWidth = number("penWidth", e.penWidth);
        e.brushColor = color("brush", QColor());
        e.pipeline = attr("pipeline");
        e.imageFile = attr("file");
        if (e.kind == ElementKind::Image && !e.imageFile.isEmpty()) {
            const QString path = QDir(base_).filePath(e.imageFile);
            if (!e.image.load(path)) fail(QStringLiteral("imagem ilegível: %1").arg(path));
        }
        if (e.kind == ElementKind::SubReport) {
            if (!xml_.readNextStartElement() || xml_.name() != QLatin1String("report"))
                fail(QStringLiteral("o sub-relatório %1 deve conter um <report>").arg(e.name));
            if (depth_ >= kMaxSubReportDepth)
                fail(QStringLiteral("sub-relatórios aninhados em mais de %1 níveis").arg(kMaxSubReportDepth));
            ++depth_;
            e.subLayout = std::make_shared<Layout>(readReport());
            --depth_;
            xml_.skipCurrentElement();
            return e;
        }
        if (e.kind == ElementKind::Label || e.kind == ElementKind::Memo || e.kind == ElementKind::RichText ||
            e.kind == ElementKind::Variable) {
            e.text = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            if (xml_.hasError()) fail(xml_.errorString());
        } else {
            xml_.skipCurrentElement();
        }
        return e;
    }

    QXmlStreamReader xml_;
    QString base_;
    int depth_ = 0;  // sub-reports open around the element being read
};

class Writer {
public:
    explicit Writer(QByteArray* out) : xml_(out) { xml_.setAutoFormatting(true); }

    void write(const Layout& layout) {
        xml_.writeStartDocument();
        writeReport(layout);
        xml_.writeEndDocument();
    }

private:
    static QString num(double v) { return QString::number(v, 'g', 10); }

    void writeReport(const Layout& l) {
        xml_.writeStartElement(QStringLiteral("report"));
        if (!l.name.isEmpty()) xml_.writeAttribute(QStringLiteral("name"), l.name);
        if (!l.pipeline.isEmpty()) xml_.writeAttribute(QStringLiteral("pipeline"), l.pipeline);
        xml_.writeAttribute(QStringLiteral("paper"),
                            l.page.paper == PaperSize::A4 ? QStringLiteral("A4") : QStringLiteral("Letter"));
        xml_.writeAttribute(QStringLiteral("orientation"), l.page.orientation == Orientation::Portrait
                                                               ? QStringLiteral("portrait")
                                                               : QStringLiteral("landscape"));
        const QMarginsF& m = l.page.margins;
        xml_.writeAttribute(
            QStringLiteral("margins"),
            QStringLiteral("%1 %2 %3 %4").arg(num(m.left()), num(m.top()), num(m.right()), num(m.bottom())));
        xml_.writeAttribute(QStringLiteral("noData"), l.noData == NoDataBehaviour::BlankReport
                                                          ? QStringLiteral("blank")
                                                          : QStringLiteral("message"));
        writeBand(QStringLiteral("title"), l.title);
        writeBand(QStringLiteral("pageHeader"), l.pageHeader);
        for (const Group& g : l.groups) {
            xml_.writeStartElement(QStringLiteral("group"));
            xml_.writeAttribute(QStringLiteral("name"), g.name);
            xml_.writeAttribute(QStringLiteral("field"), g.breakField);
            if (g.keepTogether) xml_.writeAttribute(QStringLiteral("keepTogether"), QStringLiteral("true"));
            if (g.newPage) xml_.writeAttribute(QStringLiteral("newPage"), QStringLiteral("true"));
            writeBand(QStringLiteral("header"), g.header);
            writeBand(QStringLiteral("footer"), g.footer);
            xml_.writeEndElement();
        }
        writeBand(QStringLiteral("detail"), l.detail);
        writeBand(QStringLiteral("summary"), l.summary);
        writeBand(QStringLiteral("pageFooter"), l.pageFooter);
        xml_.writeEndElement();
    }

    void writeBand(const QString& tag, const Band& b) {
        if (b.height <= 0 && b.elements.empty() && b.visible) return;
        xml_.writeStartElement(tag);
        xml_.writeAttribute(QStringLiteral("name"), b.name);
        xml_.writeAttribute(QStringLiteral("height"), num(b.height));
        if (!b.visible) xml_.writeAttribute(QStringLiteral("visible"), QStringLiteral("false"));
        if (b.newPage) xml_.writeAttribute(QStringLiteral("newPage"), QStringLiteral("true"));
        for (const Element& e : b.elements) writeElement(e);
        xml_.writeEndElement();
    }

    // A reader turns a raw CR into LF, so memo line breaks go out as "&#13;".
    void writeText(const QString& text) {
        const QStringList parts = text.split(QLatin1Char('\r'));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0) xml_.writeEntityReference(QStringLiteral("#13"));
            xml_.writeCharacters(parts[i]);
        }
    }

    void optional(const char* name, const QString& value) {
        if (!value.isEmpty()) xml_.writeAttribute(QLatin1String(name), value);
    }
    void optional(const char* name, bool value) {
        if (value) xml_.writeAttribute(QLatin1String(name), QStringLiteral("true"));
    }

    void writeElement(const Element& e) {
        xml_.writeStartElement(tagOf(e.kind));
        optional("name", e.name);
        xml_.writeAttribute(QStringLiteral("x"), num(e.x));
        xml_.writeAttribute(QStringLiteral("y"), num(e.y));
        xml_.writeAttribute(QStringLiteral("width"), num(e.width));
        xml_.writeAttribute(QStringLiteral("height"), num(e.height));
        if (!e.visible) xml_.writeAttribute(QStringLiteral("visible"), QStringLiteral("false"));
        optional("field", e.field);
        optional("format", e.format);
        const bool isText = e.kind != ElementKind::Line && e.kind != ElementKind::Shape &&
                            e.kind != ElementKind::Image && e.kind != ElementKind::SubReport;
        if (isText) {
            xml_.writeAttribute(QStringLiteral("font"), e.font.family);
            xml_.writeAttribute(QStringLiteral("size"), num(e.font.pointSize));
            optional("bold", e.font.bold);
            optional("italic", e.font.italic);
            optional("underline", e.font.underline);
            if (e.alignment & Qt::AlignHCenter) xml_.writeAttribute(QStringLiteral("align"), QStringLiteral("center"));
            if (e.alignment & Qt::AlignRight) xml_.writeAttribute(QStringLiteral("align"), QStringLiteral("right"));
            if (e.color != QColor(Qt::black)) xml_.writeAttribute(QStringLiteral("color"), e.color.name());
        }
        optional("blankWhenZero", e.blankWhenZero);
        optional("suppressRepeated", e.suppressRepeated);
        optional("cutAtBox", e.cutAtBox);
        optional("stretch", e.stretch);
        optional("reset", e.resetGroup);
        optional("lookAhead", e.lookAhead);
        if (e.kind == ElementKind::SystemVariable)
            for (const auto& [name, kind] : kSystemKinds)
                if (kind == e.systemVariable) xml_.writeAttribute(QStringLiteral("kind"), name);
        if (e.kind == ElementKind::Shape)
            for (const auto& [name, kind] : kShapeKinds)
                if (kind == e.shape) xml_.writeAttribute(QStringLiteral("kind"), name);
        if (e.kind == ElementKind::Shape || e.kind == ElementKind::Line) {
            xml_.writeAttribute(QStringLiteral("pen"), e.penColor.name());
            xml_.writeAttribute(QStringLiteral("penWidth"), num(e.penWidth));
            if (e.brushColor.isValid()) xml_.writeAttribute(QStringLiteral("brush"), e.brushColor.name());
        }
        optional("file", e.imageFile);
        optional("pipeline", e.pipeline);
        if (e.kind == ElementKind::SubReport && e.subLayout)
            writeReport(*e.subLayout);
        else if (!e.text.isEmpty())
            writeText(e.text);
        xml_.writeEndElement();
    }

    QXmlStreamWriter xml_;
};

}  // namespace

Layout parseLayout(const QByteArray& xml, const QString& baseFolder) {
    try {
        checkSize(xml.size());
        return Reader(xml, baseFolder).read();
    } catch (const FormatFault& fault) {
        throw Error(fault.cause);
    }
}

Layout readLayoutFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível ler o layout de relatório %1: %2").arg(path, file.errorString()));
    try {
        checkSize(file.size());
        return Reader(file.readAll(), QFileInfo(path).absolutePath()).read();
    } catch (const FormatFault& fault) {
        throw Error(QStringLiteral("Não foi possível ler o layout de relatório %1: %2").arg(path, fault.cause));
    }
}

QByteArray serializeLayout(const Layout& layout) {
    QByteArray out;
    Writer(&out).write(layout);
    return out;
}

void writeLayoutFile(const Layout& layout, const QString& path) {
    sys::saveFile(path, serializeLayout(layout),
                  QStringLiteral("Não foi possível gravar o layout de relatório %1: %2"));
}

}  // namespace marovia::report
