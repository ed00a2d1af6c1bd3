/*
 * Tests how court export files are named, framed and written, and how their lines and sizes are
 * reported. Each file-writing test builds a path from CourtFileWriter::prefix and
 * CourtFileWriter::path inside a temporary folder, writes records, calls commit() and compares the
 * bytes on disk. Other tests check that a writer abandoned before commit leaves nothing under the
 * court's name, and that an earlier file of that name is replaced. The last test covers
 * GenerationErrors, which joins the messages shown when generation fails.
 */
#include "platform/Error.h"
#include "sagres/CourtFileWriter.h"
#include "sagres/ErrorList.h"
#include "sagres/funcoes_tce.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace funcoes_tce;

// gtest finds this overload by argument-dependent lookup in Qt's namespace, so failed QString
// comparisons print the text in quotes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class CourtFileWriterTest : public ::testing::Test {
protected:
    QString caminhoTxt() const { return dir.path() + QLatin1Char('/') + CourtFileWriter::prefix("98", "'31.03.2021'"); }
    // Hidden files are listed too, so a leftover temporary file beside the output would still show
    // up.
    QStringList filesInFolder() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
};

}  // namespace

TEST_F(CourtFileWriterTest, NamesFilesByUnitMonthYearAndSubject) {
    // The unit is left-padded with zeros to six digits, then the date's month and year follow:
    // "98" and '31.03.2021' give "000098" + "03" + "2021".
    EXPECT_EQ(CourtFileWriter::prefix("98", "'31.03.2021'"), "000098032021");
    EXPECT_EQ(CourtFileWriter::prefix("1234567", "'28.02.2021'"), "1234567022021");  // not cut
    EXPECT_EQ(CourtFileWriter::path("/saida/000098032021", "Empenhos"), "/saida/000098032021Empenhos.txt");
}

TEST_F(CourtFileWriterTest, FramesRecordsWithZerosAndCrLfInWindows1252) {
    const QString path = CourtFileWriter::path(caminhoTxt(), "Empenhos");
    CourtFileWriter file(path);
    file.writeRecord({CampoTexto(4, "2021"), CampoTexto(6, LimpaTexto(QString::fromUtf8("nº ação")))});
    // The second argument takes the place of the six closing zeros, which is why this record ends
    // in 38 zeros after its space-padded field.
    file.writeRecord({CampoTexto(3, "AB")}, QString(38, QLatin1Char('0')));  // the allocation file's end field
    // Plain write() adds no opening zeros, so the opening zeros are written by hand and
    // endRecord() adds only the CRLF.
    file.write("000000X");
    file.write("000000");
    file.endRecord();
    file.commit();

    // The six-wide field keeps only "Nº ACA"; its "º" is the single byte 0xBA, with no byte-order
    // mark before the file.
    const QByteArray expected =
        QByteArray("0000002021N\xBA ACA000000\r\n") + "000000AB " + QByteArray(38, '0') + "\r\n" + "000000X000000\r\n";
    EXPECT_EQ(readAll(path), expected);
    EXPECT_FALSE(readAll(path).startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(file.lines(), 3);
    EXPECT_EQ(file.size(), expected.size());
    EXPECT_EQ(CourtFileWriter::countLines(path), 3);
    EXPECT_EQ(filesInFolder(), QStringList{"000098032021Empenhos.txt"});
}

TEST_F(CourtFileWriterTest, BudgetFileHasOneRecordWithoutLineEnd) {
    const QString path = CourtFileWriter::path(caminhoTxt(), "Orcamento");
    CourtFileWriter file(path, CourtFileWriter::LineEnd::None);
    // CampoNumerico pads "123" to "00123", and "2021" is appended inside a nine-wide field; with
    // LineEnd::None no CRLF follows the closing zeros.
    file.writeRecord({"2021", DataDDMMAAAA(QDate(2020, 12, 15)), CampoTexto(9, CampoNumerico("123", 5) + "2021")});
    file.commit();
    EXPECT_EQ(readAll(path), QByteArray("000000"
                                        "2021"
                                        "15122020"
                                        "001232021"
                                        "000000"));
    EXPECT_EQ(file.lines(), 1);
    EXPECT_EQ(CourtFileWriter::countLines(path), 1);  // a last line without line end counts
}

TEST_F(CourtFileWriterTest, FileWithoutRecordsIsEmptyButExists) {
    const QString path = CourtFileWriter::path(caminhoTxt(), "Retencao");
    CourtFileWriter file(path);
    file.commit();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_EQ(file.lines(), 0);
    EXPECT_EQ(CourtFileWriter::countLines(path), 0);
}

TEST_F(CourtFileWriterTest, FailedGeneratorLeavesNoFileUnderTheCourtsName) {
    const QString path = CourtFileWriter::path(caminhoTxt(), "Empenhos");
    {
        // The earlier file must vanish as well, since the check after the catch expects the folder
        // to be empty.
        QFile old(path);  // an earlier run's file of the same period
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old\r\n");
    }
    try {
        CourtFileWriter file(path);
        file.writeRecord({"half"});
        throw marovia::DatabaseError("lost connection");  // the generator fails mid-file
    } catch (const marovia::DatabaseError&) {
    }
    EXPECT_TRUE(filesInFolder().isEmpty()) << filesInFolder().join(' ').toStdString();
}

TEST_F(CourtFileWriterTest, ReplacesTheFileOfAnEarlierRun) {
    const QString path = CourtFileWriter::path(caminhoTxt(), "Gestor");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // This old file is longer than the new record, so a file rewritten in place without
        // truncation would keep its tail.
        old.write("a much longer file of an earlier run\r\n\r\n");
    }
    CourtFileWriter file(path);
    file.writeRecord({"X"});
    file.commit();
    EXPECT_EQ(readAll(path), "000000X000000\r\n");
}

TEST_F(CourtFileWriterTest, UnwritableFolderRaisesAnErrorNamingTheFile) {
    const QString path = CourtFileWriter::path(dir.path() + "/missing/000098032021", "Acao");
    try {
        CourtFileWriter file(path);
        FAIL() << "no error";
    } catch (const marovia::Error& e) {
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
    }
}

TEST_F(CourtFileWriterTest, CountsLinesAsTheStatusListReadsThem) {
    struct Case {
        QByteArray bytes;
        qint64 lines;
    };
    const QString path = dir.filePath("x.txt");
    for (const Case& c : std::initializer_list<Case>{
             {"", 0}, {"a", 1}, {"a\r\n", 1}, {"a\r\nb", 2}, {"a\nb\n", 2}, {"a\rb", 2}, {"\r\n\r\n", 2}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        EXPECT_EQ(CourtFileWriter::countLines(path), c.lines) << c.bytes.toStdString();
    }
    EXPECT_EQ(CourtFileWriter::countLines(dir.filePath("none.txt")), 0);
}

TEST_F(CourtFileWriterTest, SizeTextInKilobytesWithComma) {
    struct Case {
        qint64 bytes;
        const char* text;
    };
    const QString path = dir.filePath("s.txt");
    for (const Case& c : std::initializer_list<Case>{
             {12800, "12,5 Kb"}, {1024, "1 Kb"}, {1536, "1,5 Kb"}, {1000, "0,98 Kb"}, {0, "0 Kb"}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(c.bytes, 'x'));
        f.close();
        EXPECT_EQ(CourtFileWriter::sizeText(path), QString::fromUtf8(c.text)) << c.bytes;
    }
    // A missing file reports "1 Kb", while an empty file reports "0 Kb".
    EXPECT_EQ(CourtFileWriter::sizeText(dir.filePath("none.txt")), "1 Kb");
}

TEST(GenerationErrorsTest, CollectsMessagesForTheFailureMessage) {
    GenerationErrors erros;
    // Blank and whitespace-only messages are dropped, so nothing is added here.
    erros.add("  ");
    EXPECT_EQ(erros.text(), "");
    erros.add("Cannot create file \"x\".");
    erros.add("");
    erros.add("I/O error");
    EXPECT_EQ(erros.text(), "Cannot create file \"x\".\rI/O error");
    // The kept messages are joined with "\r" and placed in parentheses after the fixed heading;
    // clear() empties the list for the next run.
    EXPECT_EQ(erros.failureMessage(), "Erro gerando arquivos \r\r(Cannot create file \"x\".\rI/O error)");
    erros.clear();
    erros.add("novo");
    EXPECT_EQ(erros.failureMessage(), "Erro gerando arquivos \r\r(novo)");
}
