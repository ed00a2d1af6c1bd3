// Regional tables: the suppliers' information, the commitments per supplier
// and the month's movements of one kind, over a stubbed situation procedure.
#include "RelatorioFixture.h"

#include "MessageRecorder.h"
#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/sys/SafeSave.h"
#include "platform/ui/GridColumns.h"
#include "reports/Anexo_EXTRA.h"
#include "reports/Tabela_1.h"
#include "reports/Tabela_2.h"
#include "reports/Tabela_3.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

namespace {

QStringList regionais() {
    return {
        QStringLiteral(
            "INSERT INTO DESFOR (CODIF, NOME, ENDER, COMPL, CEPCI, UF, CEP, INSMF) "
            "VALUES (1, 'ALFA LTDA', 'RUA A, 10', 'SALA 2', 'CENTRO', 'PB', '58000-000', '11.111.111/0001-11')"),
        QStringLiteral(
            "INSERT INTO DESFOR (CODIF, NOME, ENDER, INSMF) VALUES (2, 'BETA ME', 'RUA B', '22.222.222/0001-22')"),
        QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, ENDER) VALUES (3, 'GAMA', 'RUA C')"),
        QStringLiteral(
            "INSERT INTO DESDIS (FICHA, EXTRA, BALCO, PODER, ORGAO, FUNCAO) VALUES (1, 'N', '3390', '01', '02', '04')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, EXTRA, BALCO) VALUES (2, 'S', '211101')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, EXTRA, BALCO) VALUES (3, 'S', '321101')"),
        // Numbers of text in an order that is not their value's.
        QStringLiteral(
            "INSERT INTO DESPES (PKEMP, FICHA, CODIF, NEMPG, DATAE, VADEM, ELEMENTO, LICIT, PROCLIC, TPEM, PRODU) "
            "VALUES (1, 1, 1, '12', '2021-01-05', 100, '39', 'PREGÃO', '7/2021', 'OR', 'MATERIAL')"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, CODIF, NEMPG, DATAE, VADEM, ELEMENTO, LICIT, PROCLIC) "
                       "VALUES (2, 1, 1, '5', '2021-01-20', 50, '30', 'PREGÃO', '7/2021')"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, CODIF, NEMPG, DATAE, VADEM, ELEMENTO, LICIT, PROCLIC) "
                       "VALUES (3, 1, 2, '7', '2021-01-10', 70, '39', 'DISPENSA', '3')"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, CODIF, NEMPG, DATAE, VADEM, ELEMENTO) "
                       "VALUES (4, 2, 3, '20', '2021-03-10', 40, '39')"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, CODIF, NEMPG, DATAE, VADEM, ELEMENTO) "
                       "VALUES (5, 3, 3, '21', '2021-01-01', 90, '39')"),
        // A payable carried over from 2020 and its cancellation of January 2021:
        // no commitment of the year.
        QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, ENDER) VALUES (4, 'DELTA', 'RUA D')"),
        QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, CODIF, NEMPG, DATAE, VADEM, ELEMENTO, LICIT, PROCLIC) "
                       "VALUES (6, 1, 4, '90', '2020-11-10', 300, '39', 'CONVITE', '2/2020')"),
        QStringLiteral(
            "INSERT INTO DESPES (PKEMP, FICHA, CODIF, NEMPG, DATAE, VADEM, ELEMENTO, LICIT, PROCLIC, PKEMPA) "
            "VALUES (7, 1, 4, '90', '2021-01-08', -100, '39', 'CONVITE', '2/2020', 6)"),
        // Only the procedure's columns are fixed.
        QStringLiteral(
            "CREATE TABLE STUB_SITUACAO2 (PKEMP INTEGER, CODIF INTEGER, ELEMENTO VARCHAR(2), NUMSUB INTEGER, "
            "DATAE DATE, VADEM NUMERIC(15,2), VALIQ NUMERIC(15,2), VAPAG NUMERIC(15,2))"),
        QStringLiteral("CREATE OR ALTER PROCEDURE CALCULA_SITUACAO (DATA DATE) RETURNS (PKEMP INTEGER, CODIF INTEGER, "
                       "ELEMENTO VARCHAR(2), NUMSUB INTEGER, DATAE DATE, VADEM NUMERIC(15,2), VALIQ NUMERIC(15,2), "
                       "VAPAG NUMERIC(15,2)) AS BEGIN FOR SELECT PKEMP, CODIF, ELEMENTO, NUMSUB, DATAE, VADEM, VALIQ, "
                       "VAPAG FROM STUB_SITUACAO2 WHERE DATAE <= :DATA INTO :PKEMP, :CODIF, :ELEMENTO, :NUMSUB, "
                       ":DATAE, :VADEM, :VALIQ, :VAPAG DO SUSPEND; END"),
        QStringLiteral("INSERT INTO STUB_SITUACAO2 VALUES (1, 1, '39', 0, '2021-01-05', 100, NULL, NULL)"),
        QStringLiteral("INSERT INTO STUB_SITUACAO2 VALUES (1, 1, '39', 1, '2021-01-15', 0, 60, 0)"),
        QStringLiteral("INSERT INTO STUB_SITUACAO2 VALUES (1, 1, '39', 1, '2021-01-31', 0, 0, 50)"),
        QStringLiteral("INSERT INTO STUB_SITUACAO2 VALUES (2, 1, '30', 0, '2021-01-20', 50, 0, 0)"),
        QStringLiteral("INSERT INTO STUB_SITUACAO2 VALUES (3, 2, '39', 0, '2021-01-10', 70, 70, 70)"),
        QStringLiteral("INSERT INTO STUB_SITUACAO2 VALUES (4, 3, '39', 0, '2021-03-10', 40, 0, 0)"),
        QStringLiteral("INSERT INTO STUB_SITUACAO2 VALUES (5, 3, '39', 0, '2021-01-01', 90, 0, 0)"),
    };
}

class Regionais : public ::testing::Test {
protected:
    static void SetUpTestSuite() { instalacao_ = new RelatorioInstallation(regionais()); }
    static void TearDownTestSuite() {
        delete instalacao_;
        instalacao_ = nullptr;
    }
    void SetUp() override { instalacao_->previews.clear(); }
    static RelatorioInstallation* instalacao_;
};
RelatorioInstallation* Regionais::instalacao_ = nullptr;

QStringList linhas(const marovia::report::Document& doc, const QStringList& campos) {
    return linhasComCampos(doc, campos, LinhasVazias::Mantidas);
}

// The suppliers of the year's commitments: not the supplier of a payable
// carried over from an earlier year, even when it is cancelled in the month.
TEST_F(Regionais, TableOneAddressesAndLicitations) {
    TTabela_I t;
    t.Tag = 1;
    t.BitBtn1Click();
    ASSERT_EQ(instalacao_->previews.size(), 1u);
    EXPECT_EQ(linhas(instalacao_->previews[0],
                     {QStringLiteral("NOME"), QStringLiteral("cpEndereco"), QStringLiteral("cpLicitacao")}),
              (QStringList{QStringLiteral("ALFA LTDA|RUA A, 10 - SALA 2 - CENTRO/PB - 58000-000|PREGÃO 7/2021"),
                           QStringLiteral("BETA ME|RUA B|não há"), QStringLiteral("GAMA|RUA C| ")}));
    EXPECT_TRUE(t.BitBtn1->isEnabled());
    EXPECT_EQ(TTabela_I::Endereco(QStringLiteral("R"), {}, {}, QStringLiteral("PB"), {}), QStringLiteral("R/PB"));

    TTabela_I fora;
    fora.Tag = 13;
    EXPECT_THROW(fora.BitBtn1Click(), marovia::Error);
}

TEST_F(Regionais, TableTwoListsEveryNumberInValueOrderWithItsAmounts) {
    TTabela_II t;
    t.Tag = 1;
    t.BitBtn1Click();
    ASSERT_EQ(instalacao_->previews.size(), 1u);
    // Null liquidated and paid sides count as zero.
    EXPECT_EQ(
        linhas(instalacao_->previews[0], {QStringLiteral("NOME"), QStringLiteral("LISTA"), QStringLiteral("EMPENHADO"),
                                          QStringLiteral("LIQUIDADO"), QStringLiteral("PAGO")}),
        (QStringList{QStringLiteral("ALFA LTDA|5, 12|90,00|10,00|50,00"), QStringLiteral("BETA ME|7|0,00|0,00|70,00"),
                     QStringLiteral("GAMA|21|90,00|0,00|0,00")}));
    EXPECT_EQ(TTabela_II::LISTA({QStringLiteral("12"), QStringLiteral("A1"), QStringLiteral("5"), QStringLiteral("007"),
                                 QStringLiteral("10/2")}),
              QStringLiteral("5, 007, 12, 10/2, A1"));
}

TEST_F(Regionais, ExtraAnnexKindsAndJanuaryFromTheSecond) {
    const QStringList campos{QStringLiteral("NEMPG"),   QStringLiteral("NUMSUB"),  QStringLiteral("DATAEMP"),
                             QStringLiteral("DATALIQ"), QStringLiteral("DATAPAG"), QStringLiteral("V"),
                             QStringLiteral("L"),       QStringLiteral("P")};
    struct Caso {
        int mes;
        int tipo;
        QStringList linhas;
    };
    const Caso casos[] = {
        // Budget: the dates only under the movements each row has.
        {1,
         0,
         {QStringLiteral("12|0|05/01/2021|||100,00|0,00|0,00"), QStringLiteral("12|1||15/01/2021||0,00|60,00|0,00"),
          QStringLiteral("12|1|||31/01/2021|0,00|0,00|50,00"), QStringLiteral("5|0|20/01/2021|||50,00|0,00|0,00"),
          QStringLiteral("7|0|10/01/2021|10/01/2021|10/01/2021|70,00|70,00|70,00")}},
        // Extra-budget in March.
        {3, 1, {QStringLiteral("20|0|10/03/2021|||40,00|0,00|0,00")}},
        // Carried-over payables: the 1st of January is outside January.
        {1, 2, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        instalacao_->previews.clear();
        TFRMANEXO_EXTRA e;
        e.Tag = c.mes;
        e.mesTexto = QStringLiteral("01 - Janeiro");
        e.rd->button(c.tipo)->setChecked(true);
        e.BTNIMPRIMEClick();
        ASSERT_EQ(instalacao_->previews.size(), 1u);
        EXPECT_EQ(linhas(instalacao_->previews[0], campos), c.linhas);
    }
}

// The processes saved in table III's file.
QStringList linhasNoArquivo() {
    marovia::dataset::ClientDataSet ds;
    ds.loadFromFile(TTabela_III::Arquivo());
    QStringList r;
    for (ds.first(); !ds.eof(); ds.next()) r << ds.fieldByName(QStringLiteral("PROCESSO")).asString();
    return r;
}

TEST_F(Regionais, TableThreeWritesItsFileOnlyOnOk) {
    const QString arquivo = TTabela_III::Arquivo();
    QFile::remove(arquivo);
    {
        // The first opening creates an empty file.
        TTabela_III t;
        t.Tag = 3;
        t.FormShow();
        ASSERT_TRUE(QFileInfo::exists(arquivo));
        EXPECT_TRUE(linhasNoArquivo().isEmpty());
        t.cdsDados->append();
        t.cdsDados->fieldByName(QStringLiteral("PROCESSO")).setAsString(QStringLiteral("001/2021"));
        t.cdsDados->fieldByName(QStringLiteral("INICIAL")).setValue(1500.5);
        // Printing shows the grid's rows, writes nothing anywhere.
        t.BtnImprimirClick();
        ASSERT_EQ(instalacao_->previews.size(), 1u);
        EXPECT_EQ(linhas(instalacao_->previews[0], {QStringLiteral("PROCESSO"), QStringLiteral("INICIAL")}),
                  QStringList{QStringLiteral("001/2021|1.500,50")});
        EXPECT_TRUE(linhasNoArquivo().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + QStringLiteral("/MAROVIALICITPROCESSO.XML")));
        marovia::test::MessageRecorder mensagens;
        t.btnOKClick();
        EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Dados Salvos !")});
        EXPECT_EQ(linhasNoArquivo(), QStringList{QStringLiteral("001/2021")});
    }
    {
        // Closed without OK: the file stays as it was.
        TTabela_III t;
        t.FormShow();
        t.cdsDados->edit();
        t.cdsDados->fieldByName(QStringLiteral("PROCESSO")).setAsString(QStringLiteral("002/2021"));
        t.cdsDados->post();
        t.reject();
    }
    EXPECT_EQ(linhasNoArquivo(), QStringList{QStringLiteral("001/2021")});
}

// Opened on an empty file, every column shows its whole title and the grid
// needs no sideways scrolling.
TEST_F(Regionais, TableThreeOpensWideEnoughForItsColumns) {
    QFile::remove(TTabela_III::Arquivo());
    TTabela_III t;
    t.show();
    QApplication::processEvents();
    marovia::ui::refitColumns(t.grade);
    QHeaderView* titulos = t.grade->horizontalHeader();
    for (int c = 0; c < titulos->count(); ++c)
        EXPECT_GE(titulos->sectionSize(c), titulos->sectionSizeHint(c))
            << t.grade->model()->headerData(c, Qt::Horizontal).toString().toStdString();
    EXPECT_EQ(t.grade->horizontalScrollBar()->maximum(), 0);
    t.reject();
}

// A disk that takes only part of the rows: OK says why, naming the file,
// and never "Dados Salvos !"; the rows saved before still load.
TEST_F(Regionais, TableThreeOnAFullDiskKeepsTheSavedRowsAndSaysWhy) {
    const QString arquivo = TTabela_III::Arquivo();
    QFile::remove(arquivo);
    TTabela_III t;
    t.FormShow();
    t.cdsDados->append();
    t.cdsDados->fieldByName(QStringLiteral("PROCESSO")).setAsString(QStringLiteral("001/2021"));
    marovia::test::MessageRecorder mensagens;
    t.btnOKClick();
    ASSERT_EQ(linhasNoArquivo(), QStringList{QStringLiteral("001/2021")});
    mensagens.clear();

    t.cdsDados->append();
    t.cdsDados->fieldByName(QStringLiteral("PROCESSO")).setAsString(QStringLiteral("002/2021"));
    t.cdsDados->fieldByName(QStringLiteral("PARTICIPANTES")).setAsString(QString(200, u'P'));
    {
        const marovia::sys::ForcedWriteFault disco(marovia::sys::ForcedWriteFault::Kind::ShortWrite, 300);
        try {
            t.btnOKClick();
            ADD_FAILURE() << "a full disk was reported as saved";
        } catch (const marovia::Error& e) {
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(arquivo))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("não há espaço livre no disco")))
                << e.message().toStdString();
        }
    }
    EXPECT_FALSE(mensagens.texts().contains(QStringLiteral("Dados Salvos !")));
    EXPECT_EQ(linhasNoArquivo(), QStringList{QStringLiteral("001/2021")});
}

}  // namespace
