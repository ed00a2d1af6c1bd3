#include "ReportTestSupport.h"

#include "platform/Error.h"
#include "platform/report/LayoutFile.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace marovia::report;
using namespace marovia::report::test;

namespace {

void writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// The built-in layout of a small annex: header label filled by code, a detail amount.
void builtIn(Report& r) {
    simplePage(r);
    r.layout().pageHeader.height = 10;
    r.add(r.layout().pageHeader, label(QStringLiteral("Nome"), QStringLiteral("NOME DA ENTIDADE")));
    r.layout().detail.height = 5;
    r.add(r.layout().detail,
          dataText(QStringLiteral("valor"), QStringLiteral("V"), QStringLiteral("#,0.00;-#,0.00"), 10));
    r.onStart([&r] {
        if (Element* e = r.findElement(QStringLiteral("Nome"))) e->text = QStringLiteral("CÂMARA MUNICIPAL");
    });
}

const char* const kFileLayout = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<report name="relatorio" paper="Letter" orientation="landscape" margins="5 5 5 5">
  <pageHeader name="cabecalho" height="12">
    <label name="Nome" x="0" y="0" width="120" height="6" size="12" bold="true" align="center">X</label>
    <label name="extra" x="0" y="6" width="120" height="6">DO ARQUIVO</label>
  </pageHeader>
  <group name="g" field="G" keepTogether="true">
    <header height="5"><text name="hg" field="G" x="0" y="0" width="40" height="5" cutAtBox="true"/></header>
    <footer height="5"><sum name="sg" field="V" format="#,0.00;(#,0.00)" x="40" y="0" width="40" height="5"/></footer>
  </group>
  <detail name="detalhe" height="5">
    <text name="valor" field="V" format="00000" x="0" y="0" width="30" height="5" align="right"/>
    <memo name="obs" x="40" y="0" width="80" height="5" stretch="true">um&#13;dois</memo>
    <shape name="fundo" kind="ellipse" x="0" y="0" width="10" height="5" brush="#cdcdcd" penWidth="0"/>
  </detail>
  <summary height="10" newPage="false">
    <subreport name="sub" x="0" y="0" width="100" height="5" pipeline="outro">
      <report><detail height="5"><text name="subNome" field="NOME" x="0" y="0" width="40" height="5"/></detail></report>
    </subreport>
  </summary>
  <pageFooter height="5"><system name="pagina" kind="pageNofM" x="0" y="0" width="40" height="5"/></pageFooter>
</report>
)xml";

RowSet rows() {
    RowSet r({{QStringLiteral("G"), QMetaType::QString}, {QStringLiteral("V"), QMetaType::Int}});
    r.addRow({"a", 7});
    r.addRow({"a", -3});
    return r;
}

TEST(ReportLayoutFile, FilePresentReplacesBuiltInLayoutAndKeepsNames) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MAROVIA_FrmAnexo_II.RTM"));
    writeFile(path, kFileLayout);
    RowSet data = rows();
    RowSet outro({{QStringLiteral("NOME"), QMetaType::QString}});
    outro.addRow({QStringLiteral("assinatura")});
    Report r(QStringLiteral("relatorio"));
    builtIn(r);
    r.setData(&data);
    r.setData(&outro, QStringLiteral("outro"));
    ASSERT_TRUE(r.loadLayoutIfPresent(path));
    EXPECT_EQ(r.layout().page.paper, PaperSize::Letter);
    EXPECT_EQ(r.layout().page.orientation, Orientation::Landscape);

    const Document doc = r.run();
    ASSERT_EQ(doc.pageCount(), 1);
    const Page& p = doc.pages[0];
    EXPECT_EQ(p.textOf(QStringLiteral("Nome")), QStringLiteral("CÂMARA MUNICIPAL"));  // the module still fills it
    EXPECT_EQ(p.textOf(QStringLiteral("extra")), QStringLiteral("DO ARQUIVO"));
    EXPECT_EQ(p.itemsNamed(QStringLiteral("Nome"))[0]->font.bold, true);
    EXPECT_EQ(p.textOf(QStringLiteral("valor")), QStringLiteral("00007"));
    EXPECT_TRUE(p.itemsNamed(QStringLiteral("hg"))[0]->clip);
    EXPECT_FALSE(p.itemsNamed(QStringLiteral("valor"))[0]->clip);
    EXPECT_EQ(p.textOf(QStringLiteral("sg")), QStringLiteral("4,00"));
    EXPECT_EQ(p.itemsNamed(QStringLiteral("obs")).size(), 4u);  // "um", "dois" per row
    EXPECT_EQ(p.itemsNamed(QStringLiteral("fundo"))[0]->shape, ShapeKind::Ellipse);
    EXPECT_EQ(p.textOf(QStringLiteral("subNome")), QStringLiteral("assinatura"));
    EXPECT_EQ(p.textOf(QStringLiteral("pagina")), QStringLiteral("Página 1 de 1"));
    EXPECT_DOUBLE_EQ(p.itemsNamed(QStringLiteral("Nome"))[0]->rect.left(), 5.0);
}

TEST(ReportLayoutFile, FileAbsentKeepsBuiltInLayout) {
    QTemporaryDir dir;
    RowSet data = rows();
    Report r;
    builtIn(r);
    r.setData(&data);
    EXPECT_FALSE(r.loadLayoutIfPresent(dir.filePath(QStringLiteral("MAROVIA_FrmAnexo_II.RTM"))));
    const Document doc = r.run();
    EXPECT_EQ(doc.pages[0].textOf(QStringLiteral("valor")), QStringLiteral("7,00"));
    EXPECT_EQ(doc.pages[0].textOf(QStringLiteral("extra")), QString());
}

TEST(ReportLayoutFile, UnreadableFileRaisesErrorWithItsCause) {
    QTemporaryDir dir;
    struct Case {
        const char* content;
        const char* cause;
    };
    const Case cases[] = {
        {"this is not xml", "linha 1"},
        {"<layout/>", "o elemento raiz deve ser <report>"},
        {"<report><detail height=\"abc\"/></report>", "o atributo height não é um número: \"abc\""},
        {"<report><detail height=\"5\"><button/></detail></report>", "elemento desconhecido <button>"},
        {"<report><group name=\"g\"/></report>", "o grupo g não tem o atributo field"},
        {"<report paper=\"A3\"/>", "valor desconhecido em paper: \"A3\""},
        {"<report><detail height=\"5\">", "linha 1"},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("ruim.RTM"));
        writeFile(path, c.content);
        Report r;
        builtIn(r);
        try {
            r.loadLayoutIfPresent(path);
            ADD_FAILURE() << "no error for " << c.content;
        } catch (const marovia::Error& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível ler o layout de relatório ") + path))
                << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.cause))) << e.what();
        }
        EXPECT_NE(r.findElement(QStringLiteral("Nome")), nullptr);  // built-in layout untouched
    }
    Report r;
    EXPECT_THROW(r.loadLayout(dir.filePath(QStringLiteral("nao_existe.RTM"))), marovia::Error);
}

TEST(ReportLayoutFile, WrittenLayoutReadsBackTheSame) {
    const Layout original = parseLayout(kFileLayout);
    const QByteArray once = serializeLayout(original);
    const Layout again = parseLayout(once);
    EXPECT_EQ(serializeLayout(again), once);
    ASSERT_EQ(again.groups.size(), 1u);
    EXPECT_TRUE(again.groups[0].keepTogether);
    EXPECT_EQ(again.detail.elements[1].text, QStringLiteral("um\rdois"));
}

}  // namespace

namespace {

// The example of the format's documentation must stay a readable layout.
TEST(ReportLayoutFile, DocumentedExampleParses) {
    const QByteArray source = qgetenv("MAROVIA_SOURCE_DIR");
    if (source.isEmpty()) GTEST_SKIP() << "MAROVIA_SOURCE_DIR not set";
    QFile doc(QString::fromLocal8Bit(source) + QStringLiteral("/docs/report-layout.md"));
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
    const QByteArray text = doc.readAll();
    const qsizetype start = text.indexOf("```xml\n") + 7;
    const qsizetype end = text.indexOf("```", start);
    ASSERT_GT(start, 6);
    const Layout layout = parseLayout(text.mid(start, end - start));
    ASSERT_EQ(layout.groups.size(), 1u);
    EXPECT_TRUE(layout.groups[0].keepTogether);
    ASSERT_NE(const_cast<Layout&>(layout).findElement(QStringLiteral("nomeAssinante")), nullptr);
}

}  // namespace

namespace {

// Sub-reports nested `depth` levels deep, none with data of its own, each
// detail band holding the next one.
QByteArray nestedSubReports(int depth) {
    QByteArray xml;
    for (int i = 0; i < depth; ++i)
        xml += "<report><detail height=\"5\"><subreport name=\"s\" width=\"10\" height=\"5\">";
    xml += "<report><detail height=\"5\"/></report>";
    for (int i = 0; i < depth; ++i) xml += "</subreport></detail></report>";
    return xml;
}

}  // namespace

// Files that would exhaust the stack or memory are refused with the file's
// name: twenty thousand nested sub-reports, and a file of several megabytes.
TEST(ReportLayoutFile, DeepOrHugeFilesAreRefusedNamingTheFile) {
    QTemporaryDir dir;
    QByteArray huge = "<report><detail height=\"5\">";
    while (huge.size() < 5 * 1024 * 1024) huge += "<label name=\"x\" width=\"1\" height=\"1\">x</label>";
    huge += "</detail></report>";
    const std::pair<QByteArray, const char*> cases[] = {
        {nestedSubReports(20000), "sub-relatórios aninhados em mais de 5 níveis"},
        {huge, "mais que o limite"},
    };
    for (const auto& [content, cause] : cases) {
        const QString path = dir.filePath(QStringLiteral("hostil.RTM"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        try {
            readLayoutFile(path);
            ADD_FAILURE() << cause;
        } catch (const marovia::Error& e) {
            EXPECT_TRUE(e.message().contains(path)) << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(cause))) << e.what();
        }
    }
    EXPECT_NO_THROW(parseLayout(nestedSubReports(5)));
}

// Sub-reports without data of their own repeat the main rows inside every
// main row: 100 rows five levels deep would be 10^12 bands. The engine stops
// at its limit with a message naming the report.
TEST(ReportLayoutFile, LayoutAskingForEndlessWorkIsStopped) {
    RowSet data({{QStringLiteral("V"), QMetaType::Int}});
    for (int i = 0; i < 100; ++i) data.addRow({i});
    Report r(QStringLiteral("Bomba"));
    r.setLayout(parseLayout(nestedSubReports(5)));
    r.setData(&data);
    try {
        r.run();
        ADD_FAILURE() << "ran to the end";
    } catch (const marovia::Error& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("O relatório Bomba passa do limite"))) << e.what();
    }
}
