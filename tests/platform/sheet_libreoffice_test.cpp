// The spreadsheet layer against a real, private, headless LibreOffice Calc:
// one engine for the whole program (a start costs seconds).

#include "TestDatabase.h"
#include "TinyFileSystem.h"
#include "platform/Error.h"
#include "platform/sheet/LibreOffice.h"
#include "platform/sheet/MemoryEngine.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <clocale>
#include <csignal>
#include <filesystem>
#include <thread>

using namespace marovia;
using namespace marovia::sheet;

namespace {

// A process that exists and is not a zombie waiting for its reaper.
bool alive(pid_t pid) {
    for (int i = 0; i < 50; ++i) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) return false;
        const QByteArray text = stat.readAll();
        const qsizetype close = text.lastIndexOf(')');
        if (close > 0 && text.mid(close + 2, 1) == "Z") return false;
        usleep(20000);
    }
    return true;
}

class SheetLibreOffice : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine_ = startHeadless(LibreOfficeOptions{}).release(); }
    static void TearDownTestSuite() {
        delete engine_;
        engine_ = nullptr;
    }
    static Engine& engine() { return *engine_; }

    QTemporaryDir dir_;
    static Engine* engine_;
};
Engine* SheetLibreOffice::engine_ = nullptr;

TEST_F(SheetLibreOffice, CellsKeepKindValueBoldAndWidthThroughXlsInANonAsciiFolder) {
    const QString folder = dir_.filePath(QStringLiteral("Planilhas de licitação"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/Relatório.xls");
    {
        auto book = engine().addWorkbook();
        book->setText(QStringLiteral("A1"), QStringLiteral("Credor"));
        book->setBold(1, 1, 2);
        book->setNumber(2, 1, 1234.56);
        book->setDate(QStringLiteral("B2"), QDate(2021, 1, 31));
        book->setText(3, 1, QStringLiteral("000345"));
        book->setColumnWidth(2, 40);
        // Text that a spreadsheet would read as a formula stays text.
        book->setBlock(4, 1,
                       {{QStringLiteral("=1+1"), QStringLiteral("+5")},
                        {QStringLiteral("-A1"), QStringLiteral("@SOMA(A1)")},
                        {QStringLiteral("=HIPERLINK(\"x\")"), 7.5},
                        {QDate(2020, 2, 29), QVariant()}});
        book->saveAs(path);
        book->close();
    }
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Relatório.xls")})
        << "the temporary name is renamed, nothing else is left";

    auto book = engine().open(path);
    struct Expected {
        const char* address;
        CellKind kind;
        QVariant value;
    };
    const Expected cases[] = {
        {"A1", CellKind::Text, QStringLiteral("Credor")},
        {"A2", CellKind::Number, 1234.56},
        {"B2", CellKind::Date, QDate(2021, 1, 31)},
        {"A3", CellKind::Text, QStringLiteral("000345")},
        {"A4", CellKind::Text, QStringLiteral("=1+1")},
        {"B4", CellKind::Text, QStringLiteral("+5")},
        {"A5", CellKind::Text, QStringLiteral("-A1")},
        {"B5", CellKind::Text, QStringLiteral("@SOMA(A1)")},
        {"A6", CellKind::Text, QStringLiteral("=HIPERLINK(\"x\")")},
        {"B6", CellKind::Number, 7.5},
        {"A7", CellKind::Date, QDate(2020, 2, 29)},
        {"B7", CellKind::Empty, QVariant()},
    };
    for (const Expected& e : cases) {
        const Cell c = book->cell(QString::fromLatin1(e.address));
        EXPECT_EQ(c.kind, e.kind) << e.address;
        EXPECT_EQ(c.value, e.value) << e.address;
    }
    EXPECT_TRUE(book->cell(QStringLiteral("A1")).bold);
    EXPECT_TRUE(book->cell(QStringLiteral("B1")).bold);
    EXPECT_FALSE(book->cell(QStringLiteral("A2")).bold);
    EXPECT_NEAR(book->columnWidth(2), 40, 0.5);
}

TEST_F(SheetLibreOffice, ATemplateCopyIsFilledBySheetNameAndTheTemplateStaysAsItWas) {
    const QString templatePath = dir_.filePath(QStringLiteral("modelo.xls"));
    QString firstSheet;
    {
        auto model = engine().addWorkbook();
        firstSheet = model->sheetNames().value(0);
        model->setText(QStringLiteral("A1"), QStringLiteral("Modelo"));
        model->saveAs(templatePath);
    }
    const QByteArray before = [&] {
        QFile f(templatePath);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    const QString filled = dir_.filePath(QStringLiteral("preenchida.xls"));
    {
        auto copy = engine().openCopy(templatePath);
        copy->selectSheet(firstSheet);
        copy->setText(QStringLiteral("B4"), QStringLiteral("0012"));
        EXPECT_THROW(copy->selectSheet(QStringLiteral("Não Existe")), Error);
        copy->saveAs(filled);
    }
    QFile f(templatePath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);

    auto book = engine().open(filled);
    book->selectSheet(1);
    EXPECT_EQ(book->cell(QStringLiteral("A1")).value, QStringLiteral("Modelo"));
    EXPECT_EQ(book->cell(QStringLiteral("B4")).value, QStringLiteral("0012"));
}

// A block of cells holds what the same values written one by one hold: text
// that looks like a formula or a number stays text, an empty text or nothing
// leaves the cell empty, a date has the date format and its neighbours do
// not; the template's other cells are not touched; the text formats of a
// rectangle read at once are those read cell by cell. Also after a save.
TEST_F(SheetLibreOffice, CellsWrittenInABlockHoldWhatCellsWrittenOneByOneHold) {
    const QString modelo = dir_.filePath(QStringLiteral("modelo.fods"));
    {
        QFile f(modelo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles><number:text-style style:name="NTxt"><number:text-content/></number:text-style><style:style style:name="ceText" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="NTxt"/></office:automatic-styles>
<office:body><office:spreadsheet><table:table table:name="Dados"><table:table-column table:number-columns-repeated="4"/>
<table:table-row><table:table-cell/><table:table-cell/><table:table-cell/><table:table-cell office:value-type="string"><text:p>Rótulo</text:p></table:table-cell></table:table-row>
<table:table-row><table:table-cell/><table:table-cell table:style-name="ceText"/><table:table-cell/><table:table-cell/></table:table-row>
<table:table-row><table:table-cell/><table:table-cell table:style-name="ceText"/><table:table-cell/><table:table-cell/></table:table-row>
</table:table></office:spreadsheet></office:body></office:document>
)");
    }
    const QList<QVariantList> valores = {
        {QStringLiteral("=1+1"), QStringLiteral("000345"), 12.5},
        {QStringLiteral("@SOMA(A1)"), QStringLiteral("12,50"), QDate(2021, 3, 9)},
        {QString(), QStringLiteral("+5"), QVariant()},
        {QStringLiteral("'apóstrofo"), QStringLiteral("-A1"), QDate(2020, 2, 29)},
        {QStringLiteral("linha 1\nlinha 2"), QStringLiteral("  espaços  "),
         QDateTime(QDate(2019, 12, 31), QTime(10, 0))},
    };
    const QString salva = dir_.filePath(QStringLiteral("blocos.xls"));
    {
        auto book = engine().openCopy(modelo);
        book->selectSheet(QStringLiteral("Dados"));
        QList<QList<bool>> umAUm;
        for (int r = 1; r <= 4; ++r) {
            QList<bool> linha;
            for (int c = 1; c <= 4; ++c) linha << book->isTextFormatted(r, c);
            umAUm << linha;
        }
        EXPECT_EQ(book->textFormatted(1, 1, 4, 4), umAUm);
        EXPECT_EQ(book->textFormatted(2, 2, 2, 1), (QList<QList<bool>>{{true}, {true}}));
        // The same values one by one from row 1 (the text-formatted column B
        // included) and in one block from row 11 of the same columns' formats.
        for (int r = 0; r < valores.size(); ++r)
            for (int c = 0; c < valores[r].size(); ++c) {
                const QVariant& v = valores[r][c];
                if (!v.isValid())
                    book->setText(1 + r, 1 + c, QString());
                else if (v.typeId() == QMetaType::QString)
                    book->setText(1 + r, 1 + c, v.toString());
                else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
                    book->setDate(1 + r, 1 + c, v.toDate());
                else
                    book->setNumber(1 + r, 1 + c, v.toDouble());
            }
        book->setCells(11, 1, valores);
        EXPECT_THROW(book->setCells(20, 1, {{1.0, 2.0}, {3.0}}), Error);
        book->saveAs(salva);
    }
    auto book = engine().open(salva);
    book->selectSheet(QStringLiteral("Dados"));
    for (int r = 0; r < valores.size(); ++r)
        for (int c = 1; c <= 3; ++c) {
            SCOPED_TRACE(QStringLiteral("%1%2").arg(columnLetters(c)).arg(r + 1).toStdString());
            const Cell um = book->cell(1 + r, c);
            const Cell bloco = book->cell(11 + r, c);
            EXPECT_EQ(bloco.kind, um.kind);
            EXPECT_EQ(bloco.value, um.value);
            if (c != 2) {
                EXPECT_EQ(book->isTextFormatted(11 + r, c), book->isTextFormatted(1 + r, c));
            }
        }
    EXPECT_EQ(book->cell(11, 1).value, QStringLiteral("=1+1"));
    EXPECT_EQ(book->cell(11, 2).value, QStringLiteral("000345"));
    EXPECT_EQ(book->cell(13, 1).kind, CellKind::Empty);
    EXPECT_EQ(book->cell(13, 3).kind, CellKind::Empty);
    EXPECT_EQ(book->cell(12, 3).kind, CellKind::Date);
    EXPECT_EQ(book->cell(15, 3).value, QDate(2019, 12, 31));
    EXPECT_EQ(book->cell(QStringLiteral("D1")).value, QStringLiteral("Rótulo"));
    EXPECT_EQ(book->cell(20, 1).kind, CellKind::Empty) << "a refused block writes nothing";
    // The empty cell between two dates of the block took no date format.
    book->setNumber(13, 3, 7);
    EXPECT_EQ(book->cell(13, 3).kind, CellKind::Number);
}

// A flat OpenDocument spreadsheet: its sheets, each with the cells formatted
// as text ("B2") and a cell holding a formula.
void writeFlatSpreadsheet(const QString& path, const QList<QPair<QString, QStringList>>& sheets) {
    QString xml = QStringLiteral(
        R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles><number:text-style style:name="NTxt"><number:text-content/></number:text-style><style:style style:name="ceText" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="NTxt"/></office:automatic-styles>
<office:body><office:spreadsheet>)");
    for (const auto& [name, textCells] : sheets) {
        xml +=
            QStringLiteral("<table:table table:name=\"%1\"><table:table-column table:number-columns-repeated=\"6\"/>")
                .arg(name);
        for (int r = 1; r <= 6; ++r) {
            xml += QStringLiteral("<table:table-row>");
            for (int c = 1; c <= 6; ++c)
                xml += textCells.contains(columnLetters(c) + QString::number(r))
                           ? QStringLiteral("<table:table-cell table:style-name=\"ceText\"/>")
                           : QStringLiteral("<table:table-cell/>");
            xml += QStringLiteral("</table:table-row>");
        }
        xml += QStringLiteral("</table:table>");
    }
    xml += QStringLiteral("</office:spreadsheet></office:body></office:document>\n");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(xml.toUtf8());
}

// The text formats of a rectangle as the office answers cell by cell.
QList<QList<bool>> textFormatsOneByOne(const Workbook& book, int row, int column, int rows, int columns) {
    QList<QList<bool>> grid;
    for (int r = 0; r < rows; ++r) {
        QList<bool> line;
        for (int c = 0; c < columns; ++c) line << book.isTextFormatted(row + r, column + c);
        grid << line;
    }
    return grid;
}

// Every copy of a template answers for its text formats as the office does
// cell by cell, though the engine reads a template's formats once for all
// its copies: a copy's own writes count (a date takes a date format), another
// copy's do not, and a template replaced on the disk (here by another kind
// of file under the same name) is read anew, its filter too.
TEST_F(SheetLibreOffice, EveryCopyOfATemplateAnswersForItsTextFormatsAsTheOfficeDoes) {
    const QString flat = dir_.filePath(QStringLiteral("modelo.fods"));
    const QString modelo = dir_.filePath(QStringLiteral("modelo.xls"));
    writeFlatSpreadsheet(flat,
                         {{QStringLiteral("Dados"), {QStringLiteral("B2"), QStringLiteral("B3"), QStringLiteral("D5")}},
                          {QStringLiteral("Outra"), {QStringLiteral("A1")}}});
    engine().openCopy(flat)->saveAs(modelo);

    const auto check = [](Workbook& book, const char* what) {
        SCOPED_TRACE(what);
        for (const QString& sheet : {QStringLiteral("Dados"), QStringLiteral("Outra")}) {
            book.selectSheet(sheet);
            EXPECT_EQ(book.textFormatted(1, 1, 6, 3), textFormatsOneByOne(book, 1, 1, 6, 3)) << sheet.toStdString();
            EXPECT_EQ(book.textFormatted(4, 2, 3, 5), textFormatsOneByOne(book, 4, 2, 3, 5)) << sheet.toStdString();
        }
    };
    auto primeira = engine().openCopy(modelo);
    check(*primeira, "a first copy");
    primeira->selectSheet(QStringLiteral("Dados"));
    EXPECT_EQ(primeira->textFormatted(2, 2, 2, 1), (QList<QList<bool>>{{true}, {true}}));
    EXPECT_EQ(primeira->textFormatted(5, 4, 1, 1), (QList<QList<bool>>{{true}}));
    primeira->setDate(2, 2, QDate(2021, 3, 9));
    primeira->setCells(3, 2, {{QStringLiteral("000345"), QDate(2021, 3, 9)}, {QStringLiteral("12,50"), 7.0}});
    primeira->setText(6, 6, QStringLiteral("0012"));
    check(*primeira, "the first copy after its writes");
    EXPECT_FALSE(primeira->isTextFormatted(2, 2)) << "a date written over a text-formatted cell";
    primeira->selectSheet(QStringLiteral("outra"));
    EXPECT_EQ(primeira->textFormatted(1, 1, 1, 1), (QList<QList<bool>>{{true}})) << "a sheet named in other letters";

    auto segunda = engine().openCopy(modelo);
    check(*segunda, "a second copy");
    segunda->selectSheet(QStringLiteral("Dados"));
    EXPECT_EQ(segunda->textFormatted(2, 2, 2, 1), (QList<QList<bool>>{{true}, {true}}));
    primeira.reset();
    segunda.reset();

    // The same name, now a spreadsheet of the office's own kind with other
    // text-formatted cells.
    const QString outro = dir_.filePath(QStringLiteral("outro.ods"));
    writeFlatSpreadsheet(
        flat, {{QStringLiteral("Dados"), {QStringLiteral("C1"), QStringLiteral("A6")}}, {QStringLiteral("Outra"), {}}});
    engine().openCopy(flat)->saveAs(outro);
    ASSERT_TRUE(QFile::remove(modelo));
    ASSERT_TRUE(QFile::rename(outro, modelo));
    auto terceira = engine().openCopy(modelo);
    check(*terceira, "a copy of the replaced template");
    terceira->selectSheet(QStringLiteral("Dados"));
    EXPECT_EQ(terceira->textFormatted(1, 2, 1, 2), (QList<QList<bool>>{{false, true}}));
}

TEST_F(SheetLibreOffice, ASaveIntoAMissingFolderFailsWithoutLeavingAFile) {
    auto book = engine().addWorkbook();
    book->setText(1, 1, QStringLiteral("x"));
    const QString path = dir_.filePath(QStringLiteral("nao/existe/planilha.xls"));
    try {
        book->saveAs(path);
        ADD_FAILURE() << "saved";
    } catch (const Error& e) {
        EXPECT_EQ(e.message().toStdString(),
                  QStringLiteral("Não foi possível salvar a planilha %1: a pasta não existe.").arg(path).toStdString());
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}

// Rows past the first sheet's Excel 97 limit go on a second sheet: the
// workbook saved as ".xls" reads back whole, each sheet with every row
// written to it (row 65,536 included), and nothing else is left in the
// folder.
TEST_F(SheetLibreOffice, TwoSheetsPastTheXlsRowsSaveAsXlsAndReadBackWhole) {
    const auto rowsOf = [](int sheet, int count) {
        QList<QVariantList> rows;
        for (int r = 1; r <= count; ++r)
            rows << QVariantList{QStringLiteral("folha %1 linha %2").arg(sheet).arg(r), double(sheet * 100000 + r)};
        return rows;
    };
    const QList<QVariantList> first = rowsOf(1, kXlsRows), second = rowsOf(2, 1000);
    const QString path = dir_.filePath(QStringLiteral("duas folhas.xls"));
    QString names[2];
    {
        auto book = engine().addWorkbook();
        names[0] = book->sheetNames().value(0);
        for (qsizetype r = 0; r < first.size(); r += 4000) book->setBlock(int(r) + 1, 1, first.mid(r, 4000));
        EXPECT_EQ(book->addSheet(QStringLiteral("Segunda")), 2);
        EXPECT_THROW(book->addSheet(QStringLiteral("segunda")), Error) << "a name the workbook has";
        names[1] = QStringLiteral("Segunda");
        book->setBlock(1, 1, second);
        EXPECT_EQ(book->usedArea().rows, 1000);
        book->selectSheet(1);
        EXPECT_EQ(book->usedArea().rows, kXlsRows);
        book->saveAs(path);
        book->close();
    }
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("duas folhas.xls")});
    auto book = engine().open(path);
    ASSERT_EQ(book->sheetNames(), QStringList(std::begin(names), std::end(names)));
    for (int sheet = 1; sheet <= 2; ++sheet) {
        const QList<QVariantList>& written = sheet == 1 ? first : second;
        book->selectSheet(sheet);
        const UsedArea area = book->usedArea();
        EXPECT_EQ(area.rows, written.size()) << sheet;
        EXPECT_EQ(area.columns, 2) << sheet;
        EXPECT_TRUE(book->values(1, 1, int(written.size()), 2) == written) << "sheet " << sheet << " read back";
    }
    book->close();
}

// A save as ".xls" of a workbook that passes the format's limits on any
// sheet is refused by every engine, naming the file and the limit, and
// nothing is written; the same workbook saves as ".ods". The office counts a
// template copy's own cells too.
TEST_F(SheetLibreOffice, ASaveAsXlsPastTheFormatsLimitsIsRefusedAndWritesNothing) {
    const QString modelo = dir_.filePath(QStringLiteral("modelo longo.ods"));
    {
        auto book = engine().addWorkbook();
        book->setText(70000, 1, QStringLiteral("rodapé do modelo"));
        book->saveAs(modelo);
    }
    MemoryEngine memory;
    struct Case {
        const char* name;
        Engine* engine;
        bool fromTemplate;
        int row, column;
        QString area;
    };
    const Case cases[] = {
        {"a row past 65,536", &engine(), false, kXlsRows + 1, 1, QStringLiteral("65.537 linhas e 1 coluna")},
        {"a column past 256", &engine(), false, 2, kXlsColumns + 1, QStringLiteral("2 linhas e 257 colunas")},
        {"a template's own row", &engine(), true, 1, 1, QStringLiteral("70.000 linhas e 1 coluna")},
        {"memory: a row past 65,536", &memory, false, kXlsRows + 1, 1, QStringLiteral("65.537 linhas e 1 coluna")},
        {"memory: a column past 256", &memory, false, 2, kXlsColumns + 1, QStringLiteral("2 linhas e 257 colunas")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        auto book = c.fromTemplate ? c.engine->openCopy(modelo) : c.engine->addWorkbook();
        if (!c.fromTemplate) {
            const UsedArea empty = book->usedArea();
            EXPECT_EQ(empty.rows, 0);
            EXPECT_EQ(empty.columns, 0);
        }
        book->setText(c.row, c.column, QStringLiteral("além"));
        const QString sheet = book->sheetNames().value(0);
        const QString path = folder.filePath(QStringLiteral("cortada.xls"));
        try {
            book->saveAs(path);
            ADD_FAILURE() << "saved";
        } catch (const Error& e) {
            EXPECT_EQ(e.message().toStdString(),
                      QStringLiteral("Não foi possível salvar a planilha %1: o formato .xls (Excel 97) guarda no "
                                     "máximo 65.536 linhas e 256 colunas por folha, e a folha \"%2\" tem %3. Nada "
                                     "foi gravado.")
                          .arg(path, sheet, c.area)
                          .toStdString());
        }
        EXPECT_TRUE(QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        const QString ods = folder.filePath(QStringLiteral("inteira.ods"));
        EXPECT_NO_THROW(book->saveAs(ods));
        EXPECT_TRUE(QFileInfo::exists(ods));
    }
}

// What the disk refuses reaches the user as its cause, the office's own text
// on the line below when the office was the one refused (a read-only disk
// refuses the folder the save writes into first).
TEST_F(SheetLibreOffice, ASaveTheDiskRefusesNamesTheCause) {
    struct Case {
        const char* name;
        void (*prepare)(test::TinyFileSystem&);
        QString cause;
        bool officeText;
    };
    const Case cases[] = {
        {"read-only", [](test::TinyFileSystem& fs) { fs.makeReadOnly(); },
         QStringLiteral("o disco ou a pasta só permite leitura"), false},
        {"full", [](test::TinyFileSystem& fs) { fs.fill(); }, QStringLiteral("não há espaço livre no disco"), true},
    };
    for (const Case& c : cases) {
        test::TinyFileSystem fs(64);
        MAROVIA_REQUIRE_TINY_FS(fs);
        c.prepare(fs);
        auto book = engine().addWorkbook();
        for (int row = 1; row <= 300; ++row)
            book->setText(row, 1, QStringLiteral("linha %1 de um texto longo").arg(row));
        const QString path = fs.root() + QStringLiteral("planilha.xls");
        try {
            book->saveAs(path);
            ADD_FAILURE() << c.name << ": saved";
        } catch (const Error& e) {
            const QStringList lines = e.message().split(u'\n');
            ASSERT_EQ(lines.size(), c.officeText ? 2 : 1) << e.message().toStdString();
            EXPECT_EQ(lines[0], QStringLiteral("Não foi possível salvar a planilha %1: %2.").arg(path, c.cause))
                << c.name;
            if (c.officeText) {
                EXPECT_TRUE(lines[1].startsWith(QStringLiteral("SfxBaseModel::impl_store"))) << lines[1].toStdString();
            }
        }
        EXPECT_FALSE(QFileInfo::exists(path)) << c.name;
        EXPECT_EQ(QDir(fs.root()).entryList({QStringLiteral(".~*"), QStringLiteral("lu*.tmp")},
                                            QDir::AllEntries | QDir::Hidden),
                  QStringList())
            << c.name;
    }
}

// The office's English texts, as it raises them, and what the user reads.
TEST(SheetOfficeFailure, EachFailureNamesItsCauseInPortugueseWithTheOfficesTextBelow) {
    using Kind = OfficeFailure::Kind;
    QTemporaryDir dir;
    const QString inFolder = dir.filePath(QStringLiteral("planilha.xls"));
    const QString inMissingFolder = dir.filePath(QStringLiteral("nao/existe/planilha.xls"));
    const QString duringCall =
        QStringLiteral("Binary URP bridge disposed during call at ./binaryurp/source/bridge.cxx:615");
    const QString before = QStringLiteral("Binary URP bridge already disposed at ./binaryurp/source/bridge.cxx:1048");
    const QString store = QStringLiteral(
        "SfxBaseModel::impl_store <file:///tmp/.~1.xls> failed: 0x40b02(Error Area:Sc Class:Read Code:2) at "
        "./sfx2/source/doc/sfxbasemodel.cxx:3207");
    const QString unknown = QStringLiteral("com.sun.star.lang.IllegalArgumentException: bad index");
    const QString ended = QStringLiteral("O LibreOffice Calc foi encerrado inesperadamente.");
    const QString saveFailed = QStringLiteral("Não foi possível salvar a planilha %1: %2.");
    struct Case {
        OfficeFailure failure;
        QString shown;
    };
    const Case cases[] = {
        {{Kind::Call, duringCall, {}, 0}, ended + u'\n' + duringCall},
        {{Kind::Call, before, {}, 0}, ended + u'\n' + before},
        {{Kind::Call, unknown, {}, 0},
         QStringLiteral("O LibreOffice Calc não conseguiu concluir a operação.\n") + unknown},
        {{Kind::Save, duringCall, inFolder, 0},
         saveFailed.arg(inFolder, QStringLiteral("o LibreOffice Calc foi encerrado inesperadamente")) + u'\n' +
             duringCall},
        {{Kind::Save, store, inFolder, 0},
         saveFailed.arg(inFolder, QStringLiteral("o LibreOffice Calc não conseguiu gravar o arquivo")) + u'\n' + store},
        {{Kind::Save, QStringLiteral("rename: Permission denied"), inFolder, EACCES},
         saveFailed.arg(inFolder, QStringLiteral("permissão negada")) + QStringLiteral("\nrename: Permission denied")},
        {{Kind::Save, {}, inMissingFolder, ENOENT},
         saveFailed.arg(inMissingFolder, QStringLiteral("a pasta não existe"))},
        {{Kind::Show, duringCall, {}, 0},
         QStringLiteral("O LibreOffice Calc instalado não consegue mostrar a planilha numa janela (é a versão sem "
                        "interface gráfica ou não há tela disponível). Instale o pacote libreoffice-calc.\n") +
             duringCall},
        {{Kind::Start, QStringLiteral("/nao/existe/soffice"), {}, ENOENT},
         QStringLiteral("o programa /nao/existe/soffice não foi encontrado")},
        {{Kind::Start, QStringLiteral("/tmp/soffice"), {}, EACCES},
         QStringLiteral("o programa /tmp/soffice não pôde ser executado: permissão negada")},
    };
    for (const Case& c : cases) EXPECT_EQ(describeFailure(c.failure), c.shown) << c.failure.technical.toStdString();
}

TEST(SheetAddress, AddressesAndColumnLetters) {
    struct Case {
        const char* address;
        int row, column;
    };
    const Case cases[] = {{"B4", 4, 2}, {"b4", 4, 2}, {"AF1", 1, 32}, {"AA10", 10, 27}, {" H6 ", 6, 8}};
    for (const Case& c : cases) {
        const CellRef r = parseAddress(QString::fromLatin1(c.address));
        EXPECT_EQ(r.row, c.row) << c.address;
        EXPECT_EQ(r.column, c.column) << c.address;
        EXPECT_EQ(columnLetters(c.column),
                  QString::fromLatin1(c.address).trimmed().toUpper().remove(QRegularExpression(QStringLiteral("\\d"))));
    }
    for (const char* bad : {"", "4B", "A0", "A", "A-1", "B4C"})
        EXPECT_THROW(parseAddress(QString::fromLatin1(bad)), Error) << bad;
}

TEST(SheetLibreOfficeStart, AWrongProgramGivesTheInstallMessage) {
    LibreOfficeOptions options;
    options.soffice = QStringLiteral("/nao/existe/soffice");
    try {
        startHeadless(options);
        FAIL() << "started";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível iniciar o LibreOffice Calc (")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("Instale o LibreOffice Calc"))) << e.message().toStdString();
    }
}

// An office that a signal ends while it starts (the system's out-of-memory
// killer, a crash) is installed: the user reads which signal ended it, not
// that the office must be installed; an office that cannot run, or that
// ends by itself before it answers, keeps the advice to install it.
TEST(SheetLibreOfficeStart, AnOfficeEndedBySignalWhileStartingIsNamedSoAndNotToBeInstalled) {
    QTemporaryDir dir;
    const QString killed = QStringLiteral(
        "Não foi possível iniciar o LibreOffice Calc: o programa foi encerrado pelo sinal 9 (SIGKILL) enquanto "
        "iniciava. O sistema encerra assim um programa quando falta memória: feche outros programas e tente "
        "novamente.");
    const QString install = QStringLiteral("Instale o LibreOffice Calc (pacote libreoffice-calc)");
    struct Case {
        const char* script;  // the office's launcher; empty: no such program
        bool desktop;
        QString expected;  // the whole message, or a part of it
    };
    const Case cases[] = {
        // Killed itself, and as the office's launcher reports a killed office.
        {"kill -KILL $$", false, killed},
        {"kill -KILL $$", true, killed},
        {"sleep 30 & kill -KILL $!; wait $!; exit $?", false, killed},
        {"kill -SEGV $$", false,
         QStringLiteral("Não foi possível iniciar o LibreOffice Calc: o programa foi encerrado pelo sinal 11 "
                        "(SIGSEGV) enquanto iniciava. Tente novamente.")},
        {"exit 1", false, install},
        {"", false, install},
    };
    int n = 0;
    for (const Case& c : cases) {
        LibreOfficeOptions options;
        options.soffice = dir.filePath(QStringLiteral("soffice%1").arg(++n));
        if (*c.script) {
            QFile f(options.soffice);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("#!/bin/sh\n") + c.script + '\n');
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        try {
            c.desktop ? startDesktop(options) : startHeadless(options);
            ADD_FAILURE() << c.script << ": started";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message() == c.expected || (c.expected == install && e.message().contains(install)))
                << c.script << (c.desktop ? " (desktop): " : ": ") << e.message().toStdString();
        }
    }
}

// An office that starts and never answers on its pipe (a script whose
// process writes the number of its child to a file), and a folder to be
// the office's TMPDIR, in a folder of their own.
struct HungOffice {
    HungOffice() {
        QDir().mkpath(tmp);
        QFile f(script);
        if (!f.open(QIODevice::WriteOnly)) return;
        f.write(QStringLiteral("#!/bin/sh\nsleep 120 &\necho $! > '%1'\nwait\n").arg(pidFile).toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The script's child, once it has started; 0 before.
    pid_t child() const {
        QFile pid(pidFile);
        return pid.open(QIODevice::ReadOnly) ? pid_t(pid.readAll().trimmed().toInt()) : 0;
    }
    bool tmpIsEmpty() const {
        return QDir(tmp).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty();
    }

    QTemporaryDir dir;
    QString tmp = dir.filePath(QStringLiteral("tmp"));
    QString pidFile = dir.filePath(QStringLiteral("pid"));
    QString script = dir.filePath(QStringLiteral("soffice"));
};

// A program that never answers on the pipe: the start limit ends the wait,
// and the whole process group and the temporary folders go with it.
TEST(SheetLibreOfficeStart, AnOfficeThatNeverAnswersIsStoppedAtTheStartLimitLeavingNothing) {
    const HungOffice office;
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", office.tmp.toUtf8());
    LibreOfficeOptions options;
    options.soffice = office.script;
    options.startLimitSeconds = 2;
    EXPECT_THROW(startHeadless(options), Error);
    qputenv("TMPDIR", savedTmp);

    const pid_t child = office.child();
    ASSERT_GT(child, 0);
    EXPECT_FALSE(alive(child)) << "a process of the office's group is left";
    EXPECT_TRUE(office.tmpIsEmpty());
}

// The processes whose command line names the folder (the engine's private
// profile lives under its TMPDIR).
QList<pid_t> processesUnder(const QString& folder) {
    QList<pid_t> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (!number) continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(folder.toUtf8()) && alive(pid))
            found << pid;
    }
    return found;
}

// An office that stops answering: the call fails at the call limit instead
// of hanging, and the office's whole process group is gone with the engine.
TEST(SheetLibreOfficeStart, ACallPastTheCallLimitFailsAndLeavesNoProcess) {
    QTemporaryDir dir;
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", dir.path().toUtf8());
    LibreOfficeOptions options;
    options.callLimitSeconds = 2;
    auto engine = startHeadless(options);
    qputenv("TMPDIR", savedTmp);
    const QList<pid_t> office = processesUnder(dir.path());
    ASSERT_FALSE(office.isEmpty());
    for (pid_t pid : office) ::kill(pid, SIGSTOP);
    try {
        engine->addWorkbook();
        FAIL() << "the call returned";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("não respondeu em 2 s"))) << e.message().toStdString();
    }
    EXPECT_THROW(engine->addWorkbook(), Error) << "an ended office refuses further calls";
    engine.reset();
    for (pid_t pid : office) EXPECT_FALSE(alive(pid)) << pid;
}

// A save the office does not finish within its limit ends the office; the
// message says how long it waited and which setting gives more time, and
// the user's folder is left as it was: the office's lock file and its own
// temporary file went with the folder of the save.
TEST(SheetLibreOfficeSave, ASaveEndedByTheLimitLeavesNothingInTheFolder) {
    QTemporaryDir work, target;
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", work.path().toUtf8());
    LibreOfficeOptions options;
    options.callLimitSeconds = 2;
    options.callLimitHint = QStringLiteral("Aumente o limite.");
    auto engine = startHeadless(options);
    qputenv("TMPDIR", savedTmp);
    const QList<pid_t> office = processesUnder(work.path());
    ASSERT_FALSE(office.isEmpty());
    auto book = engine->addWorkbook();
    // 30,000 rows of 10 cells: the save's limit is the call limit and a
    // second per 50,000 cells, 8 s.
    for (int r = 0; r < 30000; r += 2000) {
        QList<QVariantList> rows;
        for (int i = r; i < r + 2000; ++i) {
            QVariantList line;
            for (int c = 0; c < 10; ++c) line << QStringLiteral("linha %1 coluna %2").arg(i).arg(c);
            rows << line;
        }
        book->setBlock(r + 1, 1, rows);
    }
    // The office is stopped once it has begun to write into the folder.
    std::atomic<bool> stopped{false}, done{false};
    std::thread watcher([&] {
        while (!done && !stopped) {
            QDirIterator it(target.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            int entries = 0;
            while (it.hasNext()) {
                it.next();
                ++entries;
            }
            if (entries > 1) {
                for (pid_t pid : office) ::kill(pid, SIGSTOP);
                stopped = true;
            }
        }
    });
    const QString path = target.filePath(QStringLiteral("despesa.xls"));
    QElapsedTimer clock;
    clock.start();
    try {
        book->saveAs(path);
        ADD_FAILURE() << "saved";
    } catch (const Error& e) {
        EXPECT_EQ(e.message().toStdString(),
                  QStringLiteral("Não foi possível salvar a planilha %1. O LibreOffice Calc não respondeu em 8 s e foi "
                                 "encerrado (ao salvar, o limite cresce com o tamanho da planilha). Aumente o limite.")
                      .arg(path)
                      .toStdString());
    }
    done = true;
    watcher.join();
    EXPECT_TRUE(stopped) << "the office was stopped as it wrote";
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_TRUE(QDir(target.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        << QDir(target.path())
               .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
               .join(u' ')
               .toStdString();
    book.reset();
    engine.reset();
    for (pid_t pid : office) EXPECT_FALSE(alive(pid)) << pid;
}

// The files a process holds open, by their descriptors' targets.
QStringList heldFiles(pid_t pid) {
    QStringList held;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        held << QFile::symLinkTarget(fds.filePath(fd));
    return held;
}

QList<pid_t> childrenOf(pid_t parent) {
    QList<pid_t> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> after = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (after.size() > 1 && after[1].toInt() == parent) found << entry.toInt();
    }
    return found;
}

// Whether the process has ended (or is a zombie) within the given time.
bool endsWithin(pid_t pid, int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) return true;
        const QByteArray text = stat.readAll();
        if (text.mid(text.lastIndexOf(')') + 2, 1) == "Z") return true;
        usleep(100000);
    }
    return false;
}

// The program (a stand-in with the working year's database attached and a
// file of its own open) starts the private office, then is killed: the
// office held none of its descriptors and ends with it, so the database
// attaches again at once instead of "already opened" until someone finds
// and kills the office.
TEST(SheetLibreOfficeProcess, TheOfficeInheritsNothingAndEndsWithAKilledProgram) {
    test::TestDatabase database(test::TestDatabase::Kind::Empty);
    const QString databaseFile = QFileInfo(database.path()).canonicalFilePath();
    QTemporaryDir dir;  // the office's, found by it
    QTemporaryDir programDir;
    const QString ownFile = programDir.filePath(QStringLiteral("aberto.txt"));
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), dir.path());
    environment.insert(QStringLiteral("MAROVIA_DB_PASSWORD"), QStringLiteral("segredo-do-programa"));
    environment.insert(QStringLiteral("ISC_PASSWORD"), QStringLiteral("segredo-do-cliente"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(MAROVIA_OFFICE_HOLDER), {database.path(), ownFile});
    ASSERT_TRUE(program.waitForReadyRead(120000)) << program.readAllStandardError().toStdString();
    ASSERT_EQ(program.readLine().trimmed(), "pronto");

    const QList<pid_t> office = processesUnder(dir.path());
    const QList<pid_t> guard = childrenOf(pid_t(program.processId()));
    ASSERT_FALSE(office.isEmpty());
    ASSERT_EQ(guard.size(), 1);
    for (pid_t pid : office + guard) {
        const QStringList held = heldFiles(pid);
        EXPECT_FALSE(held.contains(databaseFile)) << "process " << pid << " holds the database";
        EXPECT_FALSE(held.contains(QFileInfo(ownFile).canonicalFilePath())) << "process " << pid;
    }
    // The guard holds its standard descriptors, the lifeline and the office's end.
    for (const QString& held : heldFiles(guard[0]))
        EXPECT_TRUE(held == u"/dev/null" || held.contains(QStringLiteral("pipe:")) ||
                    held.contains(QStringLiteral("pidfd")))
            << held.toStdString();

    // Nor the program's secrets, in its environment: neither the office nor
    // a process of the program itself, the guard and its sweeper (forks that
    // keep the environment the program started with) included.
    const QList<pid_t> helpers = childrenOf(guard[0]);
    ASSERT_GE(helpers.size(), 2) << "the office and the sweeper";
    for (pid_t pid : office + guard + helpers + QList<pid_t>{pid_t(program.processId())}) {
        QFile variables(QStringLiteral("/proc/%1/environ").arg(pid));
        if (!variables.open(QIODevice::ReadOnly)) continue;
        EXPECT_FALSE(variables.readAll().contains("segredo-do-")) << "process " << pid;
    }

    ::kill(pid_t(program.processId()), SIGKILL);
    program.waitForFinished();
    for (pid_t pid : office + guard) EXPECT_TRUE(endsWithin(pid, 15)) << "process " << pid << " outlived the program";
    for (pid_t pid : office + guard) ::kill(pid, SIGKILL);  // whatever a failure left
    // The guard's sweeper takes the office's private folder (its profile)
    // away once the office has gone.
    const auto left = [&] {
        return QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    };
    for (int i = 0; i < 150 && !left().isEmpty(); ++i) usleep(100000);
    EXPECT_TRUE(left().isEmpty()) << left().join(u' ').toStdString();

    auto again = database.newConnection();
    EXPECT_NO_THROW(again->open());
}

// A program asked to end (SIGTERM at logout) while the office it starts
// never answers stops waiting at once instead of after the start limit, and
// leaves no process of the office behind.
TEST(SheetLibreOfficeProcess, AProgramAskedToEndStopsWaitingForAHungOffice) {
    const HungOffice office;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), office.tmp);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(MAROVIA_OFFICE_HOLDER), {QStringLiteral("--espera"), office.script});
    ASSERT_TRUE(program.waitForReadyRead(30000)) << program.readAllStandardError().toStdString();
    ASSERT_EQ(program.readLine().trimmed(), "iniciando");
    for (int i = 0; i < 100 && office.child() <= 0; ++i) usleep(100000);
    const pid_t hung = office.child();
    ASSERT_GT(hung, 0);

    QElapsedTimer clock;
    clock.start();
    ::kill(pid_t(program.processId()), SIGTERM);
    const bool ended = program.waitForFinished(20000);
    const qint64 took = clock.elapsed();
    if (!ended) program.kill();
    ASSERT_TRUE(ended) << "the program waited for the office after SIGTERM";
    EXPECT_LT(took, 5000);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_FALSE(alive(hung)) << "a process of the office's group is left";
    ::kill(hung, SIGKILL);
    EXPECT_TRUE(office.tmpIsEmpty());
}

// An office that ends under the program's feet: every later call, a save
// included, says so in Portuguese.
TEST(SheetLibreOfficeStart, AnOfficeThatEndsIsNamedInEveryLaterFailure) {
    QTemporaryDir dir;
    QTemporaryDir target;
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", dir.path().toUtf8());
    auto engine = startHeadless(LibreOfficeOptions{});
    qputenv("TMPDIR", savedTmp);
    auto book = engine->addWorkbook();
    const QList<pid_t> office = processesUnder(dir.path());
    ASSERT_FALSE(office.isEmpty());
    for (pid_t pid : office) ::kill(pid, SIGKILL);
    for (pid_t pid : office) endsWithin(pid, 10);

    const auto firstLine = [](const auto& action) {
        try {
            action();
        } catch (const Error& e) {
            return e.message().section(u'\n', 0, 0);
        }
        return QStringLiteral("(no failure)");
    };
    EXPECT_EQ(firstLine([&] { book->setNumber(1, 1, 1); }),
              QStringLiteral("O LibreOffice Calc foi encerrado inesperadamente."));
    const QString path = target.filePath(QStringLiteral("planilha.xls"));
    EXPECT_EQ(firstLine([&] { book->saveAs(path); }),
              QStringLiteral("Não foi possível salvar a planilha %1: o LibreOffice Calc foi encerrado inesperadamente.")
                  .arg(path));
    EXPECT_EQ(firstLine([&] { engine->addWorkbook(); }),
              QStringLiteral("O LibreOffice Calc foi encerrado inesperadamente."));
}

// The threads of this process with that name.
QSet<pid_t> threadsNamed(const QByteArray& name) {
    QSet<pid_t> found;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name) found.insert(pid_t(task.toInt()));
    }
    return found;
}

// Keeps the thread that receives it off its own work until released (a
// minute at most).
std::atomic<bool> holdReleased{false};
void holdThread(int) {
    const timespec step{0, 10 * 1000 * 1000};
    for (int i = 0; i < 6000 && !holdReleased.load(); ++i) nanosleep(&step, nullptr);
}

// Writes to an office that has just ended, before the connection has seen
// it go (its reader thread is held in a signal handler meanwhile, as a busy
// machine may hold it): each write meets a socket nobody reads. The process
// lives on, and every call, again and again, says that the office ended.
TEST(SheetLibreOfficeStart, WritesToAnOfficeThatHasJustEndedFailAndTheProgramLives) {
    QTemporaryDir dir;
    QTemporaryDir target;
    const QSet<pid_t> readersBefore = threadsNamed("binaryurpReader");
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", dir.path().toUtf8());
    auto engine = startHeadless(LibreOfficeOptions{});
    qputenv("TMPDIR", savedTmp);
    auto book = engine->addWorkbook();
    const QList<pid_t> readers = (threadsNamed("binaryurpReader") - readersBefore).values();
    ASSERT_EQ(readers.size(), 1) << "the connection's reader thread";
    const QList<pid_t> office = processesUnder(dir.path());
    ASSERT_FALSE(office.isEmpty());

    struct sigaction hold {};
    struct sigaction saved {};
    hold.sa_handler = holdThread;
    sigemptyset(&hold.sa_mask);
    hold.sa_flags = SA_RESTART;
    ASSERT_EQ(sigaction(SIGUSR1, &hold, &saved), 0);
    holdReleased = false;
    ASSERT_EQ(syscall(SYS_tgkill, getpid(), readers.front(), SIGUSR1), 0);
    for (pid_t pid : office) ::kill(pid, SIGKILL);
    for (pid_t pid : office) endsWithin(pid, 10);
    // The system closes an ended process's files a little after it ends.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // The reader sees the office's end only once the first writes are out.
    std::thread release([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        holdReleased = true;
    });

    const auto firstLine = [](const auto& action) {
        try {
            action();
        } catch (const Error& e) {
            return e.message().section(u'\n', 0, 0);
        }
        return QStringLiteral("(no failure)");
    };
    const QString ended = QStringLiteral("O LibreOffice Calc foi encerrado inesperadamente.");
    for (int i = 1; i <= 20; ++i) {
        EXPECT_EQ(firstLine([&] { book->setNumber(i, 1, i); }), ended) << i;
        EXPECT_EQ(firstLine([&] { book->setText(i, 2, QStringLiteral("Credor")); }), ended) << i;
        EXPECT_EQ(firstLine([&] { book->setCells(i, 3, {{1.5, QStringLiteral("x")}}); }), ended) << i;
    }
    const QString path = target.filePath(QStringLiteral("planilha.xls"));
    EXPECT_EQ(firstLine([&] { book->saveAs(path); }),
              QStringLiteral("Não foi possível salvar a planilha %1: o LibreOffice Calc foi encerrado inesperadamente.")
                  .arg(path));
    EXPECT_EQ(firstLine([&] { engine->addWorkbook(); }), ended);
    release.join();
    book.reset();
    engine.reset();
    sigaction(SIGUSR1, &saved, nullptr);
}

// The locale of a shell without LANG (a freshly installed machine): the
// environment names no UTF-8 locale, while the process's own character type
// is UTF-8, as Qt's application object makes it. Put back at the end.
class ShellWithoutLang {
public:
    ShellWithoutLang() {
        for (const char* name : kVariables) saved_ << qMakePair(name, qgetenv(name));
        for (const char* name : kVariables) qunsetenv(name);
        qputenv("LC_ALL", "C");
        savedCharacterType_ = std::setlocale(LC_CTYPE, nullptr);
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    ~ShellWithoutLang() {
        for (const auto& [name, value] : std::as_const(saved_))
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        std::setlocale(LC_CTYPE, savedCharacterType_.constData());
    }

private:
    static constexpr const char* kVariables[] = {"LANG", "LC_ALL", "LC_CTYPE"};
    QList<QPair<const char*, QByteArray>> saved_;
    QByteArray savedCharacterType_;
};

// Saves a workbook into "Relação anual" under `dir` with an engine started
// from a shell without LANG; the error's first line when it fails, empty
// when it saves.
std::string saveIntoAFolderWithAccents(const QTemporaryDir& dir, const LibreOfficeOptions& options) {
    std::unique_ptr<Engine> engine;
    {
        const ShellWithoutLang shell;
        engine = startHeadless(options);
    }
    const QString folder = dir.filePath(QStringLiteral("Relação anual"));
    QDir().mkpath(folder);
    auto book = engine->addWorkbook();
    book->setText(1, 1, QStringLiteral("Receita"));
    try {
        book->saveAs(folder + QStringLiteral("/receita.xls"));
    } catch (const Error& e) {
        return e.message().section(u'\n', 0, 0).toStdString();
    }
    return {};
}

// Our file names are UTF-8 whatever the locale the program was started
// under: the office writes into a folder named with accents, where the
// user asked.
TEST(SheetLibreOfficeLocale, AnOfficeStartedFromAShellWithoutLangSavesIntoAFolderWithAccents) {
    QTemporaryDir dir;
    EXPECT_EQ(saveIntoAFolderWithAccents(dir, LibreOfficeOptions{}), "");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              QStringList{QStringLiteral("Relação anual")});
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("Relação anual"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("receita.xls")});
}

// An office that cannot map the folder's name (one that sets its own C
// locale) says it saved and writes under a folder of another name: the user
// reads that the office did not write the file, not that the folder, which
// is there, does not exist.
TEST(SheetLibreOfficeLocale, AStoreThatWritesNothingWhereAskedNamesTheOfficeNotTheFolder) {
    QTemporaryDir dir;
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    ASSERT_FALSE(soffice.isEmpty());
    const QString script = dir.filePath(QStringLiteral("soffice-c"));
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nLC_ALL=C exec '%1' \"$@\"\n").arg(soffice).toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QTemporaryDir target;
    LibreOfficeOptions options;
    options.soffice = script;
    EXPECT_EQ(
        saveIntoAFolderWithAccents(target, options),
        QStringLiteral("Não foi possível salvar a planilha %1: o LibreOffice Calc não conseguiu gravar o arquivo.")
            .arg(target.filePath(QStringLiteral("Relação anual/receita.xls")))
            .toStdString());
    // What the office wrote under a name Qt cannot read back.
    std::filesystem::remove_all(QFile::encodeName(target.path()).toStdString());
}

TEST(SheetLibreOfficeStart, TwoEnginesWorkAtOnce) {
    QTemporaryDir dir;
    auto first = startHeadless(LibreOfficeOptions{});
    auto second = startHeadless(LibreOfficeOptions{});
    auto a = first->addWorkbook();
    auto b = second->addWorkbook();
    a->setNumber(1, 1, 1);
    b->setNumber(1, 1, 2);
    a->saveAs(dir.filePath(QStringLiteral("a.ods")));
    b->saveAs(dir.filePath(QStringLiteral("b.xlsx")));
    EXPECT_EQ(first->open(dir.filePath(QStringLiteral("b.xlsx")))->cell(1, 1).value, 2.0);
    EXPECT_EQ(second->open(dir.filePath(QStringLiteral("a.ods")))->cell(1, 1).value, 1.0);

    // A workbook that outlives its engine still works; the office goes with it.
    b.reset();
    auto kept = second->addWorkbook();
    second.reset();
    kept->setNumber(1, 1, 3);
    EXPECT_EQ(kept->cell(1, 1).value, 3.0);
}

}  // namespace
