// The COP file: one record per group from a small fixture, the record
// lengths, the amount and level rules, the January rules, and a failing
// group that leaves the previous file as it was.

#include "GuardedSlotFailures.h"
#include "IndexKeptOut.h"
#include "LiconFixture.h"
#include "MessageRecorder.h"

#include "licon/CopWriter.h"
#include "platform/Cp1252.h"
#include "platform/Error.h"
#include "platform/db/Decimal.h"
#include "platform/sys/SafeSave.h"
#include "platform/sys/System.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace licon_test;
using marovia::db::Decimal;

namespace {

// Fixture for the COP file tests. One installation is shared by the whole suite and its rows are
// seeded once. Each test gets its own QTemporaryDir, so the output file starts out absent. Tests
// that add rows or change the schema put them back, so later tests see the same data.
class Cop : public ::testing::Test {
protected:
    // Seeds entity 1 with its CNPJ, one revenue ficha, and two ordinary expense fichas. Ficha 10
    // has a 5000 dotation and a 1000 commitment on 2021-03-05; ficha 11 has no movement. Extra
    // ficha 90 has a 2020 commitment of 55 paid on 2021-03-20. It also seeds chart accounts posted
    // in CONDIA at five levels, and the names of the orgão, unidade, programa and resource.
    static void SetUpTestSuite() {
        installation_ = new LiconInstallation;
        installation_->execute({
            QStringLiteral("UPDATE TABEMPRESA SET CGC = '01.234.567/0001-89', TIPO = 4 WHERE EMPRESA = 1"),
            QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('111204101', 'IMPOSTO PREDIAL – IPTU')"),
            QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, ORCAD, FONGRUPO, EXTRA, TOTOR) VALUES (1, 1, "
                           "'111204101', 1000, '100', 'N', 1000)"),
            QStringLiteral("INSERT INTO RECEIT (ID, FICHA, DTLAN, VAREC) VALUES (1, 1, '2021-03-10', 150.50)"),
            QStringLiteral("INSERT INTO TABCATEC (CATEC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, NOME) "
                           "VALUES ('33903000', '3', '3', '90', '30', '00', 'MATERIAL DE CONSUMO')"),
            QStringLiteral("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, INDICADOR) VALUES ('2001', 'MANUTENÇÃO DO "
                           "ENSINO', '2', 'ALUNOS ATENDIDOS')"),
            QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, TIPO) VALUES ('01', '001', 'R')"),
            QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, "
                           "PROJATIV, ACAO, CATEC, FONGRUPO, DOTAC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO) "
                           "VALUES (10, 1, 'N', '02', '01', '12', '361', '0001', '2001', '2001', '3.3.90.30.00', "
                           "'100', 5000, '3', '3', '90', '30', '00')"),
            QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, "
                           "PROJATIV, CATEC, DOTAC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO) VALUES (11, 1, "
                           "'N', '02', '01', '12', '361', '0001', '2001', '3.3.90.30.00', 0, '3', '3', '90', '30', "
                           "'00')"),
            QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (90, 1, 'S', '32110101')"),
            QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO) VALUES "
                           "(1, 10, '000001', '2021-03-05', 1000, 1, '01', '001')"),
            QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF) VALUES (9, 90, '000009', "
                           "'2020-12-05', 55, 1)"),
            QStringLiteral("INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, VALOR) VALUES (9, 9, 0, "
                           "'2021-03-20', 55)"),
            QStringLiteral("INSERT INTO CONPLA_VOLM (BALCO, TITCO, D_C, EMPRESA, DT_INSERIR) VALUES ('1111100', "
                           "'CAIXA', 'D', 1, '2021-03-01')"),
            QStringLiteral("INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('1100000', 'ATIVO CIRCULANTE', 'D')"),
            QStringLiteral("INSERT INTO CONDIA (ID, EMPRESA, BALCO, TITCO, DATAE, DEBIT, CREDI) VALUES (1, 1, "
                           "'1000000', 'ATIVO', '2021-03-05', 1, 0)"),
            QStringLiteral("INSERT INTO CONDIA (ID, EMPRESA, BALCO, TITCO, DATAE, DEBIT, CREDI) VALUES (2, 1, "
                           "'1100000', 'ATIVO CIRCULANTE', '2021-03-05', 1, 0)"),
            QStringLiteral("INSERT INTO CONDIA (ID, EMPRESA, BALCO, TITCO, DATAE, DEBIT, CREDI) VALUES (3, 1, "
                           "'1110000', 'DISPONIVEL', '2021-03-05', 1, 0)"),
            QStringLiteral("INSERT INTO CONDIA (ID, EMPRESA, BALCO, TITCO, DATAE, DEBIT, CREDI) VALUES (4, 1, "
                           "'1111000', 'CAIXA E BANCOS', '2021-03-05', 1, 0)"),
            QStringLiteral("INSERT INTO CONDIA (ID, EMPRESA, BALCO, TITCO, DATAE, DEBIT, CREDI) VALUES (5, 1, "
                           "'1111100', 'CAIXA', '2021-03-05', 100, 40)"),
            QStringLiteral("INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('01', '02', 'SECRETARIA DE EDUCAÇÃO')"),
            QStringLiteral("INSERT INTO TABUNIDADE (CODLO, NOME, PODER, ORGAO, UNIDADE) VALUES ('0201', 'FUNDO DE "
                           "EDUCAÇÃO', '01', '02', '01')"),
            QStringLiteral("INSERT INTO TABPROGRAMA (PROGRAMA, NOME, OBJETIVO) VALUES ('0001', 'EDUCAÇÃO BÁSICA', "
                           "'ATENDER OS ALUNOS')"),
            QStringLiteral("INSERT INTO FONGRUPO (FONGRUPO, FONGRUPODESC) VALUES ('100', 'RECURSOS ORDINÁRIOS')"),
            QStringLiteral("INSERT INTO PREREC (CODRE, VMARCO) VALUES ('111204101', 200)"),
        });
    }
    // Nulling the pointer after deleting it leaves no dangling value in the static.
    static void TearDownTestSuite() {
        delete installation_;
        installation_ = nullptr;
    }

    // Runs the writer for entity 1 over the period with year "2021", then reads the file back as
    // CP1252 text. Every record ends in CRLF, so splitting "A\r\nB\r\n" gives ["A", "B", ""].
    // removeLast drops that trailing empty string. The EXPECT just above checks the final CRLF
    // this relies on.
    QStringList write(const QDate& ini, const QDate& fim) {
        CopWriter w(dm->Conexao);
        w.write({1, ini, fim, QStringLiteral("2021"), path()});
        QFile f(path());
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        // Decoding with CP1252 keeps one character per byte, so the record lengths checked later
        // are byte lengths too.
        QStringList records = marovia::fromCp1252(bytes).split(QStringLiteral("\r\n"));
        records.removeLast();
        return records;
    }
    // The same file name inside the per-test directory, so every write in a test replaces the same
    // file.
    QString path() const { return dir_.filePath(QStringLiteral("Lei4320.txt")); }
    // Keeps the records whose first character, the record type, equals the given one, in file
    // order.
    static QStringList ofType(const QStringList& records, QChar type) {
        QStringList r;
        for (const QString& s : records)
            if (s.at(0) == type) r << s;
        return r;
    }

    static LiconInstallation* installation_;
    QTemporaryDir dir_;
};
// The static pointer is only set between SetUpTestSuite and TearDownTestSuite.
LiconInstallation* Cop::installation_ = nullptr;

// The amount field is a sign followed by 17 digits of cents. Decimal(123450, 2) is 1234.50, giving
// "+00000000000123450". Decimal(1000, 0) is 1000, giving 100000 cents. A null QVariant is written
// as a plus-signed zero.
TEST(CopValor, ValorComSinal) {
    struct Case {
        QVariant valor;
        const char* texto;
    };
    // Decimal(-5, 3) is -0.005, which rounds away from zero to one negative cent. Seventeen nines
    // is the largest value that fits.
    const Case cases[] = {
        {QVariant::fromValue(Decimal(123450, 2)), "+00000000000123450"},
        {QVariant::fromValue(Decimal(-7, 2)), "-00000000000000007"},
        {QVariant::fromValue(Decimal(-1230, 2)), "-00000000000001230"},
        {QVariant::fromValue(Decimal(1000, 0)), "+00000000000100000"},
        {QVariant::fromValue(Decimal(5, 3)), "+00000000000000001"},  // 0.005 rounds away from zero
        {QVariant::fromValue(Decimal(-5, 3)), "-00000000000000001"},
        {QVariant(), "+00000000000000000"},
        {QVariant::fromValue(Decimal(99999999999999999, 2)), "+99999999999999999"},
    };
    for (const Case& c : cases) EXPECT_EQ(ValorComSinal(c.valor), QString::fromLatin1(c.texto)) << c.texto;
    // Decimal(100000000000000000, 2) needs 18 digits of cents, one more than the field holds, so
    // formatting throws.
    EXPECT_THROW(ValorComSinal(QVariant::fromValue(Decimal(100000000000000000, 2))), marovia::Error);
}

// A March 2021 run over the seeded data, checked for the order of its record types, each record's
// fixed length and selected fixed-width fields.
TEST_F(Cop, OneRecordPerGroupWithItsLengthAndContent) {
    const QStringList records = write(QDate(2021, 3, 1), QDate(2021, 3, 31));
    QString types;
    for (const QString& r : records) types += r.at(0);
    EXPECT_EQ(types, QStringLiteral(" RDUBBCCCCCTTTTT1234EMMMMMO"));
    const QMap<QChar, int> lengths{{u' ', 113}, {u'R', 160}, {u'D', 431}, {u'U', 141}, {u'B', 110},
                                   {u'C', 426}, {u'T', 203}, {u'1', 171}, {u'2', 494}, {u'3', 406},
                                   {u'4', 101}, {u'E', 239}, {u'M', 268}, {u'O', 21}};
    // QMap::value returns 0 for a type missing from the map, so a record of an unexpected type
    // fails the length check.
    for (const QString& r : records) EXPECT_EQ(r.size(), lengths.value(r.at(0))) << r.toStdString();

    // The CNPJ '01.234.567/0001-89' appears with its punctuation removed, as "01234567000189",
    // padded to 18 characters.
    EXPECT_EQ(records[0], QStringLiteral(" 20210303") + QStringLiteral("PREFEITURA").leftJustified(80) +
                              QStringLiteral("01234567000189").leftJustified(18) + QStringLiteral("200000"));
    // CATEC '3.3.90.30.00' is written as "33903000", with its dots removed. The dotation of 5000
    // becomes 500000 cents, after the month "03". The 1000 commitment of 2021-03-05 is the
    // empenhado field at offset 196.
    const QString d = ofType(records, u'D').value(0);
    EXPECT_EQ(d.mid(0, 60), QStringLiteral("D10   02   0201 12   361  0001 22001  2001  33903000  100  1"));
    EXPECT_EQ(d.mid(60, 80), QStringLiteral("MATERIAL DE CONSUMO").leftJustified(80));
    EXPECT_EQ(d.mid(140, 2), QStringLiteral("03"));
    EXPECT_EQ(d.mid(142, 18), QStringLiteral("+00000000000500000"));
    EXPECT_EQ(d.mid(196, 18), QStringLiteral("+00000000000100000")) << "EMPENHADO";
    // The U record groups ficha 10 by function 12, subfunction 361 and programa 0001, with the
    // month and the 1000 committed.
    EXPECT_EQ(ofType(records, u'U').value(0).mid(0, 36), QStringLiteral("U12   361  0001 03+00000000000100000"));
    // Account 1111100 from CONPLA_VOLM gives two B records. They differ only in the letter after
    // "D".
    EXPECT_EQ(ofType(records, u'B'),
              (QStringList{QStringLiteral("B1111100   ") + QStringLiteral("CAIXA").leftJustified(80) +
                               QStringLiteral("DA1") + QString(15, u' ') + QStringLiteral("O"),
                           QStringLiteral("B1111100   ") + QStringLiteral("CAIXA").leftJustified(80) +
                               QStringLiteral("DS1") + QString(15, u' ') + QStringLiteral("O")}));
    // Account levels: 1000000 → 1, 1100000 → 2, 1110000 → 3, 1111000 → 4, 1111100 → 6.
    QString levels;
    for (const QString& c : ofType(records, u'C')) levels += c.at(7);
    EXPECT_EQ(levels, QStringLiteral("12346"));
    // The last C record is account 1111100, whose CONDIA row has debit 100 and credit 40. After a
    // zero field these show as 10000 and 4000 cents.
    EXPECT_EQ(ofType(records, u'C').last().mid(99, 54),
              QStringLiteral("+00000000000000000+00000000000010000+00000000000004000"));
    // Names are written without accents: "SECRETARIA DE EDUCAÇÃO" becomes "SECRETARIA DE
    // EDUCACAO".
    EXPECT_EQ(ofType(records, u'1').value(0),
              QStringLiteral("102   ") + QStringLiteral("SECRETARIA DE EDUCACAO").leftJustified(80) +
                  QStringLiteral("0201 ") + QStringLiteral("FUNDO DE EDUCACAO").leftJustified(80));
    // Resource 100 is followed by its description with accents removed, padded to 80 characters,
    // then 15 blanks.
    EXPECT_EQ(ofType(records, u'4').value(0),
              QStringLiteral("4100  ") + QStringLiteral("RECURSOS ORDINARIOS").leftJustified(80) + QString(15, u' '));
    const QString e = ofType(records, u'E').value(0);
    EXPECT_EQ(e.mid(0, 23), QStringLiteral("E2021+00000000000100000"));
    // The March forecast in PREREC is 200 and 150.50 was collected, so 200 − 150.50 = 49.50,
    // written as 4950 cents.
    EXPECT_EQ(e.mid(23 + 2 * 18, 18), QStringLiteral("+00000000000004950")) << "March: forecast less collection";
    EXPECT_EQ(e.mid(23, 18), QStringLiteral("+00000000000000000"));
    // Commitment 9 belongs to extra ficha 90 and is dated 2020. Its payment of 55 on 2021-03-20
    // gives one O record for month 03 with 5500 cents.
    EXPECT_EQ(ofType(records, u'O'), QStringList{QStringLiteral("O03+00000000000005500")});
    const QString r = ofType(records, u'R').value(0);
    EXPECT_EQ(r.mid(0, 16), QStringLiteral("R1    111204101 "));
    // "IMPOSTO PREDIAL – IPTU" loses its dash and the space after it, becoming "IMPOSTO PREDIAL
    // IPTU".
    EXPECT_EQ(r.mid(16, 80), QStringLiteral("IMPOSTO PREDIAL IPTU").leftJustified(80)) << "cleaned";
    // After the month, 1000.00 from ORCAD is followed by the 150.50 collected on 2021-03-10
    // ("+00000000000015050"). The last character starts the next field.
    EXPECT_EQ(r.mid(96, 39), QStringLiteral("03+00000000000100000+000000000000150501"));
    EXPECT_EQ(r.mid(150), QStringLiteral("00000100  "));
}

// The sums of each ficha read its rows by the ficha with the dates kept out
// of the index (not the period's range again for every ficha): the very rows
// of the dates compared as they stand, with movements on the period's first
// and last days, just outside it and undated, settled by sub-commitments and
// on the commitment itself.
TEST_F(Cop, SumsWithTheDatesKeptOutOfTheIndexFindTheSameRows) {
    // For n = 1..5, each date gets one row in each of DESPES, DESSUB, RATEIO_PAGAMENTO and DESALD.
    // Ids start above 100 so the cleanup below can find them. The values are multiples of n, so
    // each date contributes a different amount.
    QStringList linhas;
    const char* datas[] = {"'2021-03-01'", "'2021-03-31'", "'2021-02-28'", "'2021-04-01'", "NULL"};
    int n = 0;
    for (const char* data : datas) {
        const QString d = QString::fromLatin1(data);
        ++n;
        // Only commitment 101 has no DTLIQ; every sub-commitment and partial payment hangs on 101.
        linhas << QStringLiteral(
                      "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, DTLIQ, VADEM, CODIF, VINGRUPO, VINCODIGO) "
                      "VALUES (%1, 10, '%1', %2, %3, %4, 1, '01', '001')")
                      .arg(100 + n)
                      .arg(d)
                      .arg(n == 1 ? QStringLiteral("NULL") : d)  // the others settled on themselves
                      .arg(n * 10)
               << QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM) VALUES (101, %1, %2, %3)")
                      .arg(n)
                      .arg(d)
                      .arg(n)
               << QStringLiteral(
                      "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, VALOR) "
                      "VALUES (%1, 101, %2, %3, %4)")
                      .arg(100 + n)
                      .arg(n)
                      .arg(d)
                      .arg(n * 2)
               << QStringLiteral("INSERT INTO DESALD (ID, FICHA, DTLAN, VALOR) VALUES (%1, 10, %2, %3)")
                      .arg(100 + n)
                      .arg(d)
                      .arg(n * 3);
    }
    installation_->execute(linhas);
    // The log captures the statements the writer runs. stop() ends the capture before it is
    // inspected.
    testsupport::StatementLog log;
    write(QDate(2021, 3, 1), QDate(2021, 3, 31));
    log.stop();
    const auto mantidas = log.keepingColumnsOut();
    EXPECT_EQ(mantidas.size(), 2);  // the expense fichas and the totals by resource
    for (const auto& s : mantidas)
        EXPECT_FALSE(testsupport::sameRowsWithColumnsIndexed(*dm->Conexao, s).isEmpty()) << s.sql.toStdString();
    // Removes only the rows added above, by their ids over 100, so later tests see the original
    // fixture.
    installation_->execute({
        QStringLiteral("DELETE FROM DESALD WHERE ID > 100"),
        QStringLiteral("DELETE FROM RATEIO_PAGAMENTO WHERE ID > 100"),
        QStringLiteral("DELETE FROM DESSUB WHERE PKEMP = 101"),
        QStringLiteral("DELETE FROM DESPES WHERE PKEMP > 100"),
    });
}

// The settlements of a ficha and of its resource: a commitment settled on
// itself counts its own settlement and not its sub-commitments, another
// counts its sub-commitments of the period, reversals apart in the ficha's
// record and netted in the resource's.
TEST_F(Cop, SettlementsCountOnceWhetherOnTheCommitmentOrItsSubCommitments) {
    // Commitment 301 has a DTLIQ, so its 40 counts and its sub-commitment of 99 does not.
    // Commitment 302 has no DTLIQ, so its March subs count: 25, and a −5 reversal pointing at sub
    // 1. Its April sub of 10 is outside the period.
    installation_->execute({
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, DTLIQ, VADEM, CODIF, VINGRUPO, VINCODIGO) "
                       "VALUES (301, 10, '301', '2021-03-08', '2021-03-09', 40, 1, '01', '001')"),
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM) VALUES (301, 1, '2021-03-09', 99)"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, NEMPG, DATAE, VADEM, CODIF, VINGRUPO, VINCODIGO) "
                       "VALUES (302, 10, '302', '2021-03-08', 60, 1, '01', '001')"),
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM) VALUES (302, 1, '2021-03-10', 25)"),
        QStringLiteral(
            "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM) VALUES (302, 2, 1, '2021-03-11', -5)"),
        QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM) VALUES (302, 3, '2021-04-02', 10)"),
    });
    const QStringList records = write(QDate(2021, 3, 1), QDate(2021, 3, 31));
    // The rows are removed before the assertions, so a failing ASSERT below cannot leave them in
    // place for later tests.
    installation_->execute({
        QStringLiteral("DELETE FROM DESSUB WHERE PKEMP IN (301, 302)"),
        QStringLiteral("DELETE FROM DESPES WHERE PKEMP IN (301, 302)"),
    });
    const QString d = ofType(records, u'D').value(0);
    ASSERT_TRUE(d.startsWith(QStringLiteral("D10   "))) << d.toStdString();
    // Ficha 10 settled 40 + 25 = 65, written as 6500 cents, with the −5 reversal in its own field.
    EXPECT_EQ(d.mid(250, 18), QStringLiteral("+00000000000006500")) << "LIQUIDADO";
    EXPECT_EQ(d.mid(268, 18), QStringLiteral("-00000000000000500")) << "ESTORNADO";
    const QString u = ofType(records, u'U').value(0);
    // For the resource the reversal is netted: 40 + 25 − 5 = 60, giving 6000 cents, and the
    // reversal field is zero.
    EXPECT_EQ(u.mid(54, 36), QStringLiteral("+00000000000006000+00000000000000000")) << "LIQUIDADO by resource";
}

// February has no movement, so it writes no D or B records. January writes both ordinary expense
// fichas, including ficha 11 with no movement. It also writes a B record for the synthetic account
// 1100000 taken from CONPLA.
TEST_F(Cop, JanuaryWritesEveryFichaAndTheWholeChartsSyntheticAccounts) {
    const QStringList fevereiro = write(QDate(2021, 2, 1), QDate(2021, 2, 28));
    EXPECT_TRUE(ofType(fevereiro, u'D').isEmpty()) << "fichas without movement are left out";
    EXPECT_TRUE(ofType(fevereiro, u'B').isEmpty());
    const QStringList janeiro = write(QDate(2021, 1, 1), QDate(2021, 1, 31));
    EXPECT_EQ(ofType(janeiro, u'D').size(), 2);
    // ASSERT rather than EXPECT, so index [0] on the next line is only reached when a record
    // exists.
    ASSERT_EQ(ofType(janeiro, u'B').size(), 1);
    EXPECT_TRUE(ofType(janeiro, u'B')[0].startsWith(QStringLiteral("B1100000   ATIVO CIRCULANTE")));
}

// Dropping FONGRUPODESC makes the resource group's query fail partway through the run. The
// pre-existing file must keep its bytes.
TEST_F(Cop, AFailingGroupLeavesThePreviousFileAsItWas) {
    QFile old(path());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous file\r\n");
    old.close();
    installation_->execute({QStringLiteral("ALTER TABLE FONGRUPO DROP FONGRUPODESC")});
    EXPECT_THROW(
        CopWriter(dm->Conexao).write({1, QDate(2021, 3, 1), QDate(2021, 3, 31), QStringLiteral("2021"), path()}),
        marovia::Error);
    // Only the column comes back here, with no description value.
    installation_->execute({QStringLiteral("ALTER TABLE FONGRUPO ADD FONGRUPODESC VARCHAR(120)")});
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("previous file\r\n"));
    // Hidden files are listed too, so a dot-named leftover would also raise the count above one.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no partial file remains";
}

// The program asked to end while the groups are read (SIGTERM at logout):
// the file is not written and the previous one stays.
TEST_F(Cop, AnEndRequestLeavesThePreviousFileAsItWas) {
    // The observer's groupEnded hook raises an end request after the first group. The writer
    // reports it as marovia::Abort instead of writing.
    QFile old(path());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous file\r\n");
    old.close();
    CopWriter::Observer obs;
    obs.groupEnded = [](int) { marovia::sys::requestEnd(); };
    EXPECT_THROW(
        CopWriter(dm->Conexao).write({1, QDate(2021, 3, 1), QDate(2021, 3, 31), QStringLiteral("2021"), path()}, obs),
        marovia::Abort);
    // Clears the end request so later tests in the process are not aborted.
    marovia::sys::forgetEndRequest();
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("previous file\r\n"));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no partial file remains";
}

// A disk that fills up while the file is written: the error names the file
// and the cause, the previous file stays, no partial file remains.
TEST_F(Cop, AFullDiskLeavesThePreviousFileAndSaysWhy) {
    QFile old(path());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous file\r\n");
    old.close();
    {
        // The forced fault is scoped to this block, so it is gone before the file is read back
        // below.
        const marovia::sys::ForcedWriteFault disco(marovia::sys::ForcedWriteFault::Kind::ShortWrite, 500);
        try {
            CopWriter(dm->Conexao).write({1, QDate(2021, 3, 1), QDate(2021, 3, 31), QStringLiteral("2021"), path()});
            // Reached only when write returns normally, which this test treats as a failure.
            ADD_FAILURE() << "a full disk was reported as written";
        } catch (const marovia::Error& e) {
            // The message carries the path with native separators, and the reason in Portuguese.
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(path()))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("não há espaço livre no disco")))
                << e.message().toStdString();
        }
    }
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("previous file\r\n"));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no partial file remains";
}

}  // namespace

#include "CutTexts.h"
#include "controls/EDateEd.h"
#include "controls/EGauge.h"
#include "licon/uCOP.h"
#include "platform/ini/IniFile.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>

namespace {

TEST_F(Cop, TheFormRefusesBadInputAndWritesTheFileWithItsStatusRows) {
    // The recorder collects the messages the form shows, so each case can check it shows exactly
    // one.
    marovia::test::MessageRecorder messages;
    auto f = std::make_unique<TfrmCOP>();
    // Without this flag, closing the form would make Qt delete it while the unique_ptr still owns
    // it.
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->show();
    // Both gauges at 0 % before any run.
    EXPECT_EQ(f->GTodos->Progress(), 0);
    EXPECT_EQ(f->GParte->Progress(), 0);
    f->edCaminho->setText(path());
    struct Case {
        const char* name;
        QString empresa, ini, fim;
        int mes;
        QString caminho;
        QString message;
    };
    // The date edits' mask with no digits, meaning no date was typed.
    const QString vazia = QStringLiteral("  /  /    ");
    const Case cases[] = {
        {"no entity", "", vazia, vazia, -1, path(), "Escolha uma Entidade Antes de Continuar!"},
        {"unknown entity", "77", vazia, vazia, -1, path(), "Escolha uma Entidade Antes de Continuar!"},
        {"no period", "1", vazia, vazia, -1, path(), "Escolha o Mês de Referência ou Informe um Período !"},
        {"reversed period", "1", "31/03/2021", "01/03/2021", -1, path(),
         "Escolha o Mês de Referência ou Informe um Período !"},
        {"empty path", "1", vazia, vazia, 2, "", "Caminho do Arquivo não Informado ou Inválido."},
    };
    // Each case clears the messages and sets every input. A month index of −1 leaves the combo
    // without a month, and cbMesRefChange runs only when a month is picked. The file must still be
    // absent afterwards.
    for (const Case& c : cases) {
        messages.clear();
        f->edEmpresa->setText(c.empresa);
        f->evDataIni->setText(c.ini);
        f->evDataFim->setText(c.fim);
        f->cbMesRef->setCurrentIndex(c.mes);
        if (c.mes >= 0) f->cbMesRefChange();
        f->edCaminho->setText(c.caminho);
        f->btnGeraArqClick();
        EXPECT_EQ(messages.texts(), QStringList{c.message}) << c.name;
        EXPECT_FALSE(QFileInfo::exists(path())) << c.name;
    }

    messages.clear();
    f->edCaminho->setText(path());
    // The month left selected by the last case (index 2) is kept, and the ini below records it as
    // "03 - Março".
    f->btnGeraArqClick();  // March by the month chosen
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Arquivo Gerado Com Sucesso!\r") + path()});
    // Fourteen status rows, the same as the fourteen record types in the first test. The last row
    // counts the single O record.
    ASSERT_EQ(f->lstStatus->topLevelItemCount(), 14);
    EXPECT_EQ(f->lstStatus->topLevelItem(0)->text(0), QStringLiteral("Identificação da Entidade"));
    EXPECT_EQ(f->lstStatus->topLevelItem(13)->text(0),
              QStringLiteral("O - Registro de Baixa de Empenhos de Restos a Pagar"));
    EXPECT_EQ(f->lstStatus->topLevelItem(13)->text(1), QStringLiteral("1"));
    // A successful run saves the entity, path and reference month under section COP.
    const marovia::ini::IniFile ini(f->arquivoIni());
    EXPECT_EQ(ini.readString(QStringLiteral("COP"), QStringLiteral("EMPRESA")), QStringLiteral("1"));
    EXPECT_EQ(ini.readString(QStringLiteral("COP"), QStringLiteral("CAMINHO")), path());
    EXPECT_EQ(ini.readString(QStringLiteral("COP"), QStringLiteral("REFERENCIA")), QStringLiteral("03 - Março"));
    // Both gauges are bars with their percentage, and stay inside the form.
    for (const TEvGauge* g : {f->GTodos, f->GParte}) {
        EXPECT_EQ(g->GaugeStyle(), gsBar) << g->objectName().toStdString();
        EXPECT_TRUE(g->ShowPercent()) << g->objectName().toStdString();
    }
    // Nothing cut or run past the form's edge, however wide it is.
    for (int largura : {900, 1283, 1601}) {
        f->resize(largura, 700);
        // Lets the resize and relayout take effect before visible texts are checked for clipping.
        QCoreApplication::processEvents();
        EXPECT_EQ(marovia::test::cutTexts(f.get()), QStringList()) << largura;
    }
}

// A group that fails while the file is written, started by the button: the
// slot guard hands the error to the exception handler, which shows it; no
// success is announced, the previous file stays, and the form goes on.
TEST_F(Cop, AFailedRunStartedByTheButtonIsShownAndTheFormGoesOn) {
    QFile old(path());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous file\r\n");
    old.close();
    auto f = std::make_unique<TfrmCOP>();
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->show();
    f->edEmpresa->setText(QStringLiteral("1"));
    f->cbMesRef->setCurrentIndex(2);
    f->cbMesRefChange();
    f->edCaminho->setText(path());
    // The column is dropped after the inputs are set, so only the run fails, not the form's setup.
    installation_->execute({QStringLiteral("ALTER TABLE FONGRUPO DROP FONGRUPODESC")});
    // The guard restores the column and its description even if an ASSERT below ends the test
    // early.
    const auto restaura = qScopeGuard([] {
        installation_->execute({QStringLiteral("ALTER TABLE FONGRUPO ADD FONGRUPODESC VARCHAR(120)"),
                                QStringLiteral("UPDATE FONGRUPO SET FONGRUPODESC = 'RECURSOS ORDINÁRIOS'")});
    });
    marovia::test::GuardedSlotFailures falhas;
    marovia::test::MessageRecorder messages;
    // click() goes through the signal, so the slot guard catches the error and nothing reaches the
    // test. Calling btnGeraArqClick directly would not go through the guard.
    EXPECT_NO_THROW(f->btnGeraArq->click());
    EXPECT_EQ(falhas.count(), 1);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("FONGRUPODESC"))) << messages.last().text.toStdString();
    QFile depois(path());
    ASSERT_TRUE(depois.open(QIODevice::ReadOnly));
    EXPECT_EQ(depois.readAll(), QByteArray("previous file\r\n"));
    EXPECT_TRUE(f->btnGeraArq->isEnabled());
    EXPECT_TRUE(f->isVisible());
}

// A typed path is read from the user's home and shown in full; a run that
// fails (a group's query, a full disk) says so, leaves no file, marks the
// group in hand with the error picture rather than "Sendo Preenchido", and
// does not make its path the default: only a written path does.
TEST_F(Cop, TheFormReadsTypedPathsFromHomeAndRemembersOnlyAWrittenOne) {
    // HOME points into the temporary directory, so relative and "~" paths resolve there and the
    // guard puts it back.
    const QString casa = dir_.filePath(QStringLiteral("casa"));
    QDir().mkpath(casa);
    const QByteArray homeAnterior = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(casa));
    const auto restauraHome = qScopeGuard([&] { qputenv("HOME", homeAnterior); });

    auto f = std::make_unique<TfrmCOP>();
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->show();
    f->edEmpresa->setText(QStringLiteral("1"));
    f->cbMesRef->setCurrentIndex(2);
    f->cbMesRefChange();
    const marovia::ini::IniFile ini(f->arquivoIni());
    // A separate IniFile object seeds "anterior" as the remembered path before any run.
    marovia::ini::IniFile(f->arquivoIni())
        .writeString(QStringLiteral("COP"), QStringLiteral("CAMINHO"), QStringLiteral("anterior"));
    const auto lembrado = [&] { return ini.readString(QStringLiteral("COP"), QStringLiteral("CAMINHO")); };

    enum class Falha { Nenhuma, Consulta, DiscoCheio };
    struct Caso {
        const char* nome;
        QString digitado;
        QString arquivo;  // the full path; empty when the path is refused
        Falha falha;
        QString mensagem;  // the start of the refusal or of the error
    };
    // Relative paths resolve against HOME. "Lei4320.txt" becomes casa/Lei4320.txt.
    // "../consulta.txt" becomes the temporary directory's consulta.txt, because casa sits inside
    // it. "~/cheio.txt" becomes casa/cheio.txt.
    const Caso casos[] = {
        {"missing folder",
         "cop/Lei4320.txt",
         {},
         Falha::Nenhuma,
         QStringLiteral("A pasta \"") + casa + QStringLiteral("/cop\" não existe.")},
        {"relative path", "Lei4320.txt", casa + QStringLiteral("/Lei4320.txt"), Falha::Nenhuma, {}},
        {"failing group", "../consulta.txt", dir_.filePath(QStringLiteral("consulta.txt")), Falha::Consulta, {}},
        {"full disk", "~/cheio.txt", casa + QStringLiteral("/cheio.txt"), Falha::DiscoCheio,
         QStringLiteral("Não foi possível gravar o arquivo \"") + casa + QStringLiteral("/cheio.txt\": não há espaço")},
    };
    QString esperado = QStringLiteral("anterior");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        marovia::test::MessageRecorder messages;
        f->edCaminho->setText(c.digitado);
        if (c.falha == Falha::Consulta)
            installation_->execute({QStringLiteral("ALTER TABLE FONGRUPO DROP FONGRUPODESC")});
        std::unique_ptr<marovia::sys::ForcedWriteFault> disco;
        if (c.falha == Falha::DiscoCheio)
            disco =
                std::make_unique<marovia::sys::ForcedWriteFault>(marovia::sys::ForcedWriteFault::Kind::ShortWrite, 500);
        QString erro;
        try {
            // The click handler is called directly, not through click(), so a failure reaches this
            // catch as a marovia::Error.
            f->btnGeraArqClick();
        } catch (const marovia::Error& e) {
            erro = e.message();
        }
        // The write fault ends before the schema is restored and the file's absence is checked.
        disco.reset();
        if (c.falha == Falha::Consulta)
            installation_->execute({QStringLiteral("ALTER TABLE FONGRUPO ADD FONGRUPODESC VARCHAR(120)"),
                                    QStringLiteral("UPDATE FONGRUPO SET FONGRUPODESC = 'RECURSOS ORDINÁRIOS'")});

        if (c.arquivo.isEmpty()) {
            EXPECT_EQ(messages.count(), 1);
            EXPECT_TRUE(messages.texts().value(0).startsWith(c.mensagem)) << messages.texts().value(0).toStdString();
        } else if (c.falha == Falha::Nenhuma) {
            EXPECT_EQ(f->edCaminho->text(), c.arquivo);
            EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Arquivo Gerado Com Sucesso!\r") + c.arquivo});
            EXPECT_TRUE(QFileInfo::exists(c.arquivo));
            // Only a successful run changes the expected remembered path.
            esperado = c.arquivo;
        } else {
            EXPECT_EQ(f->edCaminho->text(), c.arquivo);
            EXPECT_FALSE(erro.isEmpty()) << "a failed run was reported as written";
            EXPECT_TRUE(erro.startsWith(c.mensagem)) << erro.toStdString();
            EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
            EXPECT_FALSE(QFileInfo::exists(c.arquivo));
            // The rows written before the failure must exist, and none may keep the marker value
            // 2.
            const int linhas = f->lstStatus->topLevelItemCount();
            ASSERT_GT(linhas, 0);
            for (int i = 0; i < linhas; ++i)
                EXPECT_NE(f->lstStatus->topLevelItem(i)->data(0, Qt::UserRole).toInt(), 2) << "row " << i;
            if (c.falha == Falha::Consulta) {
                EXPECT_EQ(f->lstStatus->topLevelItem(linhas - 1)->data(0, Qt::UserRole).toInt(), 0);
            }
        }
        // After "relative path" succeeds, the expected path is casa/Lei4320.txt. The two failing
        // cases after it leave that value in place.
        EXPECT_EQ(lembrado(), esperado);
    }
}

}  // namespace
