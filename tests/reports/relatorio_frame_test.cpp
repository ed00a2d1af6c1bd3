// The report data module frame: member table, period texts, header rules and
// the layout file that replaces a module's built-in layout.
#include "RelatorioFixture.h"

#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/db/Decimal.h"
#include "platform/db/Query.h"
#include "platform/format/Format.h"
#include "platform/report/LayoutFile.h"
#include "reports/uDm_Anexo_II.h"
#include "reports/uDm_Anexo_IV.h"
#include "reports/uDm_Anexo_X.h"
#include "reports/uDm_Relatorio.h"
#include "reports/uTabelasRegionais.h"

#include <QFile>

#include <functional>

namespace teste {

// Modules under the names of the member table, to see the header each
// period basis and signature kind gives.
#define MODULO_DE_TESTE(Classe)                                             \
    class Classe : public TdmRelatorio {                                    \
        Q_OBJECT                                                            \
    public:                                                                 \
        void preenche(marovia::report::Report& r) { PreencheCabecalho(r); } \
    };
MODULO_DE_TESTE(TdmAnexo_X)
MODULO_DE_TESTE(TdmAnexo_III)
MODULO_DE_TESTE(TdmAnexo_XVII)
MODULO_DE_TESTE(TdmAnexo_XVIII)
MODULO_DE_TESTE(TdmSemTabela)

}  // namespace teste

namespace {

TEST(MembrosRelatorio, LayoutFileNamesAreTheModulesOwn) {
    const std::pair<const char*, const char*> casos[] = {
        {"TdmAnexo_II", "MAROVIA_FrmAnexo_II.RTM"},
        {"TdmAnexo_VIII", "MAROVIA_FrmAnexo_VIII.RTM"},
        {"TdmAnexo_XIV", "MAROVIA_frmAnexo_XIV.RTM"},  // lower-case f, as the file is named
        {"TdmAnexo_TC5B", "MAROVIA_FrmAnexo_TC5B.RTM"},
        {"Tdm_Anexo_Oficio", "MAROVIA_FrmAnexo_Oficio.RTM"},
        {"TdmAnexo_TC17", ""},  // never looks for one
        {"Tdm_Extrato", ""},
    };
    for (const auto& [modulo, arquivo] : casos) {
        const MembroRelatorio* m = MembroRelatorioDe(QString::fromLatin1(modulo));
        ASSERT_NE(m, nullptr) << modulo;
        EXPECT_STREQ(m->arquivoLayout, arquivo) << modulo;
    }
    EXPECT_EQ(MembroRelatorioDe(QStringLiteral("TdmInexistente")), nullptr);
}

TEST(PeriodoRelatorio, MonthPeriodsStartOnTheSecondInJanuaryAndEndOnTheTrueLastDay) {
    const std::tuple<int, int, const char*, const char*> casos[] = {
        {1, 2021, "02/1/2021", "31/1/2021"},
        {2, 2021, "01/2/2021", "28/2/2021"},
        {2, 2020, "01/2/2020", "29/2/2020"},
        {12, 2021, "01/12/2021", "31/12/2021"},
    };
    for (const auto& [mes, ano, inicio, fim] : casos) {
        EXPECT_EQ(TdmRelatorio::InicioMes(mes, ano), QString::fromLatin1(inicio));
        EXPECT_EQ(TdmRelatorio::FimMes(mes, ano), QString::fromLatin1(fim));
    }
    EXPECT_EQ(TdmRelatorio::TextoPeriodo(QStringLiteral("02.01.2021"), QStringLiteral("31.01.2021")),
              QStringLiteral("02/01/2021 até 31/01/2021"));
}

TEST(PeriodoRelatorio, PeriodTextsReadDayMonthYear) {
    EXPECT_EQ(TdmRelatorio::LeData(QStringLiteral("02.01.2021")), QDate(2021, 1, 2));
    EXPECT_EQ(TdmRelatorio::LeData(QStringLiteral("9/3/2021")), QDate(2021, 3, 9));
    EXPECT_EQ(TdmRelatorio::LeData(QStringLiteral("29.02.2020")), QDate(2020, 2, 29));
    for (const char* ruim : {"", "29.02.2021", "2021.01.02", "02.01"}) {
        try {
            TdmRelatorio::LeData(QString::fromLatin1(ruim));
            ADD_FAILURE() << ruim;
        } catch (const marovia::ConvertError& e) {
            EXPECT_TRUE(e.message().endsWith(QStringLiteral("' is not a valid date"))) << ruim;
        }
    }
}

TEST(PeriodoRelatorio, TotalsOutsideTheReportHaveThousandsAndTwoDecimals) {
    using marovia::db::Decimal;
    EXPECT_EQ(TdmRelatorio::FormataTotal(QVariant::fromValue(Decimal::fromString(QStringLiteral("1234567.5")))),
              QStringLiteral("1.234.567,50"));
    EXPECT_EQ(TdmRelatorio::FormataTotal(QVariant::fromValue(Decimal::fromString(QStringLiteral("-1234.5")))),
              QStringLiteral("-1.234,50"));
    EXPECT_EQ(TdmRelatorio::FormataTotal(QVariant()), QStringLiteral("0,00"));
}

TEST(AssinaturasRelatorio, ZeroLeavesItsColumnBlankAndTheOthersKeepTheirPlaces) {
    marovia::report::Report r(QStringLiteral("r"));
    marovia::report::Band b;
    PecasRegionais::MontaAssinaturas(r, b, 25, {0, 2, 1});
    const double coluna = PecasRegionais::Largura(r) / 3;
    ASSERT_EQ(b.elements.size(), 6u);
    const struct {
        int i;
        QString nome;
        double x, y;
    } casos[] = {{1, QStringLiteral("nome2"), coluna + 5, 30},
                 {2, QStringLiteral("cargo2"), coluna + 5, 35},
                 {4, QStringLiteral("nome1"), 2 * coluna + 5, 30},
                 {5, QStringLiteral("cargo1"), 2 * coluna + 5, 35}};
    for (const auto& c : casos) {
        const auto& e = b.elements[std::size_t(c.i)];
        EXPECT_EQ(e.name, c.nome);
        EXPECT_DOUBLE_EQ(e.x, c.x) << c.nome.toStdString();
        EXPECT_DOUBLE_EQ(e.y, c.y) << c.nome.toStdString();
        EXPECT_DOUBLE_EQ(e.width, coluna - 10) << c.nome.toStdString();
    }
    EXPECT_DOUBLE_EQ(b.height, 40);
}

class FrameRelatorio : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        instalacao_ = new RelatorioInstallation(
            {QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1000.00.0.0.0', 'RECEITAS CORRENTES')"),
             QStringLiteral(
                 "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, ORCAD) VALUES (1, 1, 'N', '1112.04.3.1.0', 500)")});
    }
    static void TearDownTestSuite() {
        delete instalacao_;
        instalacao_ = nullptr;
    }
    void SetUp() override {
        instalacao_->previews.clear();
        QFile::remove(arquivoAnexoII());
    }

    static QString arquivoAnexoII() { return instalacao_->pastaLayouts() + QStringLiteral("MAROVIA_FrmAnexo_II.RTM"); }

    static RelatorioInstallation* instalacao_;
};

RelatorioInstallation* FrameRelatorio::instalacao_ = nullptr;

TEST_F(FrameRelatorio, HeaderFollowsThePeriodBasisAndSignatureKindOfTheModule) {
    using marovia::report::Report;
    const QStringList rotulos{"Nome",   "MesRef", "PeriodoRef", "nome1",  "cargo1",  "nome2",
                              "cargo2", "nome3",  "cargo3",     "cidade", "nomedata"};
    const auto fazRelatorio = [&](Report& r) {
        for (const QString& nome : rotulos) {
            marovia::report::Element e;
            e.name = nome;
            e.text = QStringLiteral("design");
            r.add(r.layout().pageHeader, e);
        }
    };
    const QString hoje = marovia::format::longDate(QDate::currentDate());
    dm->qrCliente->open();

    struct Caso {
        std::function<void(Report&)> preenche;
        std::map<QString, QString> esperado;
    };
    teste::TdmAnexo_X x;
    x.mes = QStringLiteral("Março");
    teste::TdmAnexo_III iii;
    iii.FormTag = 2;
    teste::TdmAnexo_XVII xvii;
    xvii.DTAINICIO = QStringLiteral("02.01.2021");
    xvii.DTAFIM = QStringLiteral("31.01.2021");
    teste::TdmAnexo_XVIII xviii;
    xviii.DTAINICIO = QStringLiteral("02.01.2021");
    xviii.DTAFIM = QStringLiteral("31.01.2021");
    teste::TdmSemTabela semTabela;
    semTabela.DTAINICIO = QStringLiteral("01.03.2021");
    semTabela.DTAFIM = QStringLiteral("31.03.2021");
    const QString d = QStringLiteral("design");
    const Caso casos[] = {
        {[&](Report& r) { x.preenche(r); },
         {{"MesRef", "Março/2021"},
          {"PeriodoRef", d},
          {"nome1", "ANA CONTADORA"},
          {"cargo1", "Contadora"},
          {"nome2", "JOSÉ PREFEITO"},
          {"cargo2", "Prefeito"},
          {"nome3", "RUI TESOUREIRO"},
          {"cargo3", "Tesoureiro"},
          {"cidade", d},
          {"nomedata", d}}},
        {[&](Report& r) { iii.preenche(r); },
         {{"MesRef", "2º Bimestre de 2021"}, {"nome3", "RUI TESOUREIRO"}, {"cidade", d}}},
        {[&](Report& r) { xvii.preenche(r); },
         {{"MesRef", "02/01/2021 até 31/01/2021"},
          {"nome1", "ANA CONTADORA"},
          {"cargo2", "Prefeito"},
          {"nome3", d},
          {"cargo3", d},
          {"cidade", "CIDADE DE TESTE"},
          {"nomedata", hoje}}},
        {[&](Report& r) { xviii.preenche(r); },
         {{"MesRef", d}, {"PeriodoRef", "02.01.2021 á 31.01.2021"}, {"nomedata", hoje}}},
        {[&](Report& r) { semTabela.preenche(r); },
         {{"MesRef", "01/03/2021 até 31/03/2021"}, {"nome1", d}, {"cidade", d}}},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(n++);
        Report r;
        fazRelatorio(r);
        c.preenche(r);
        EXPECT_EQ(r.element(QStringLiteral("Nome")).text, QStringLiteral("MUNICÍPIO DE TESTE"));
        for (const auto& [rotulo, texto] : c.esperado) EXPECT_EQ(r.element(rotulo).text, texto) << rotulo.toStdString();
    }
}

TEST_F(FrameRelatorio, LayoutFileReplacesTheBuiltInLayoutUntilItIsRemoved) {
    TdmAnexo_II modulo;
    modulo.DTAINICIO = QStringLiteral("02.01.2021");
    modulo.DTAFIM = QStringLiteral("31.01.2021");

    // The usual way to make one: export the built-in layout and edit it.
    marovia::report::Layout layout = modulo.relatorio.layout();
    layout.page.orientation = marovia::report::Orientation::Portrait;
    marovia::report::Element marca;
    marca.name = QStringLiteral("marca");
    marca.text = QStringLiteral("LAYOUT DO MUNICÍPIO");
    marca.width = 80;
    marca.height = 5;
    layout.pageFooter.elements.push_back(marca);
    marovia::report::writeLayoutFile(layout, arquivoAnexoII());

    modulo.imprime();
    ASSERT_EQ(instalacao_->previews.size(), 1u);
    const auto& doArquivo = instalacao_->previews.back();
    EXPECT_EQ(doArquivo.page.orientation, marovia::report::Orientation::Portrait);
    EXPECT_EQ(doArquivo.pages.back().textOf(QStringLiteral("marca")), QStringLiteral("LAYOUT DO MUNICÍPIO"));
    // The module still fills the file's elements by name, totals included.
    EXPECT_EQ(doArquivo.pages[0].textOf(QStringLiteral("Nome")), QStringLiteral("MUNICÍPIO DE TESTE"));
    EXPECT_EQ(doArquivo.pages[0].textOf(QStringLiteral("MesRef")), QStringLiteral("02/01/2021 até 31/01/2021"));
    EXPECT_EQ(doArquivo.pages.back().textOf(QStringLiteral("lblSumPrev")), QStringLiteral("500,00"));

    // Renamed away: the same module prints its built-in layout again.
    ASSERT_TRUE(QFile::rename(arquivoAnexoII(), arquivoAnexoII() + QStringLiteral(".old")));
    modulo.imprime();
    ASSERT_EQ(instalacao_->previews.size(), 2u);
    const auto& proprio = instalacao_->previews.back();
    EXPECT_EQ(proprio.page.orientation, marovia::report::Orientation::Landscape);
    EXPECT_TRUE(proprio.pages.back().itemsNamed(QStringLiteral("marca")).empty());
    EXPECT_EQ(proprio.pages[0].textOf(QStringLiteral("Nome")), QStringLiteral("MUNICÍPIO DE TESTE"));
    QFile::remove(arquivoAnexoII() + QStringLiteral(".old"));
}

TEST_F(FrameRelatorio, UnreadableLayoutFileRaisesOutOfThePrintRoutine) {
    {
        QFile f(arquivoAnexoII());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("TPF0 binary layout of another engine");
    }
    TdmAnexo_II modulo;
    modulo.DTAINICIO = QStringLiteral("02.01.2021");
    modulo.DTAFIM = QStringLiteral("31.01.2021");
    try {
        modulo.imprime();
        ADD_FAILURE() << "no error";
    } catch (const marovia::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("MAROVIA_FrmAnexo_II.RTM"))) << e.message().toStdString();
    }
    EXPECT_TRUE(instalacao_->previews.empty());
    EXPECT_FALSE(modulo.cdsContas->active());
}

TEST_F(FrameRelatorio, OneStatementIsReadWholeWithOnlyItsParametersAndItsQueryClosedAfterAFailure) {
    marovia::db::Query q(dm->Conexao, QStringLiteral("q"));
    const QString porCodigo = QStringLiteral("SELECT CODRE, NOMRE FROM RECTAB WHERE CODRE = :C");
    const marovia::report::RowSet achada =
        TdmRelatorio::Consulta(q, porCodigo, {{QStringLiteral("C"), QStringLiteral("1000.00.0.0.0")}});
    ASSERT_EQ(achada.rowCount(), 1);
    EXPECT_EQ(achada.value(0, QStringLiteral("NOMRE")).toString().trimmed(), QStringLiteral("RECEITAS CORRENTES"));
    EXPECT_FALSE(q.active());
    // The code of the statement before is not carried over.
    EXPECT_TRUE(TdmRelatorio::Consulta(q, porCodigo).isEmpty());

    // The second row cannot be read: the error comes out, the query is closed.
    const QString segundaRuim = QStringLiteral(
        "SELECT CAST(X AS INTEGER) FROM (SELECT '1' X FROM RDB$DATABASE UNION ALL SELECT 'a' FROM RDB$DATABASE)");
    EXPECT_THROW(TdmRelatorio::Consulta(q, segundaRuim), marovia::Error);
    EXPECT_FALSE(q.active());
}

TEST_F(FrameRelatorio, HeaderFilledAsTheReportStartsAlsoFillsALayoutFile) {
    // A layout file made from the built-in layout, with the design
    // captions; the header written at the start replaces them.
    const auto comArquivo = [](TdmRelatorio& modulo, marovia::report::Report& relatorio) {
        marovia::report::Report desenho;
        desenho.setLayout(relatorio.layout());
        desenho.element(QStringLiteral("Nome")).text = QStringLiteral("NOME DA ENTIDADE");
        desenho.element(QStringLiteral("MesRef")).text = QStringLiteral("MES REFERENTE");
        const QString arquivo = TdmRelatorio::CaminhoLayout(QString::fromLatin1(modulo.Membro().arquivoLayout));
        marovia::report::writeLayoutFile(desenho.layout(), arquivo);
        return arquivo;
    };
    TdmAnexo_X x;
    x.FormTag = 3;
    x.mes = QStringLiteral("Março");
    TdmAnexo_IV iv;
    iv.DTAINICIO = QStringLiteral("01.03.2021");
    iv.DTAFIM = QStringLiteral("31.03.2021");
    const struct {
        TdmRelatorio* modulo;
        marovia::report::Report* relatorio;
        std::function<void()> imprime;
        QString mesRef;
    } casos[] = {
        {&x, &x.relatorio, [&] { x.imprime(); }, QStringLiteral("Março/2021")},
        {&iv, &iv.relatorio, [&] { iv.imprime(); }, QStringLiteral("01/03/2021 até 31/03/2021")},
    };
    for (const auto& c : casos) {
        const QString arquivo = comArquivo(*c.modulo, *c.relatorio);
        c.imprime();
        QFile::remove(arquivo);
        ASSERT_FALSE(instalacao_->previews.empty());
        const auto& pagina = instalacao_->previews.back().pages.front();
        EXPECT_EQ(pagina.textOf(QStringLiteral("Nome")), QStringLiteral("MUNICÍPIO DE TESTE")) << arquivo.toStdString();
        EXPECT_EQ(pagina.textOf(QStringLiteral("MesRef")), c.mesRef) << arquivo.toStdString();
    }
    EXPECT_EQ(instalacao_->previews.size(), 2u);
}

}  // namespace

#include "relatorio_frame_test.moc"
