// The demo's books of December agree as the reports show them: annex I
// balances in each of its kinds, the bank and cash ledger (annex VII)
// opens and closes with the cash annex I opens and closes with, the expense
// balance (annex VI) and regional table II pay nothing they have not settled,
// the revenue annexes (II and VIII) print each level once with its title,
// and the expense annexes (V and IX) and the pension fund's budget execution
// print every code under its title, annex V counting each commitment against
// its unit's allocation; the payables annexes show what is left to pay, and
// the bank statement prints a long history in its column's width.
#include "AppInstallation.h"
#include "QtTestApplication.h"

#include "app/BaseDados.h"
#include "platform/report/Report.h"
#include "reports/Tabela_2.h"
#include "reports/uDm_Anexo_I.h"
#include "reports/uDm_Anexo_II.h"
#include "reports/uDm_Anexo_IX.h"
#include "reports/uDm_Anexo_TC5A.h"
#include "reports/uDm_Anexo_TC5C.h"
#include "reports/uDm_Anexo_TC6.h"
#include "reports/uDm_Anexo_V.h"
#include "reports/uDm_Anexo_VI.h"
#include "reports/uDm_Anexo_VII.h"
#include "reports/uDm_Anexo_VIII.h"
#include "reports/uDm_Extrato.h"
#include "reports/uDm_FunPrev_I.h"

#include <map>

namespace {

using marovia::db::Decimal;

inline ::testing::Environment* const ambiente =
    ::testing::AddGlobalTestEnvironment(new marovia::test::QtApplicationEnvironment<>);

class DemoBooks : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        demo_ = new marovia::test::AppInstallation(marovia::test::AppInstallation::Layout::demo());
        dm = new Tdm();
        marovia::report::Report::setPreviewHook([](const marovia::report::Document& d) { previews_.push_back(d); });
    }
    static void TearDownTestSuite() {
        marovia::report::Report::resetPreviewHook();
        delete dm;
        dm = nullptr;
        delete demo_;
        demo_ = nullptr;
    }

    // Annex I's financial-budget balance of December.
    static void balanceDeDezembro(TdmAnexo_I& m) {
        m.DTAINICIO = QStringLiteral("01.12.2026");
        m.DTAFIM = QStringLiteral("31.12.2026");
        m.FormTag = 12;
        m.anexoI_financeiro_orcamentario();
    }

    // The section total (third column) of a side's row with that code.
    static Decimal total(const std::vector<TdmAnexo_I::Linha>& lado, const QString& codigo) {
        for (const auto& l : lado)
            if (l.balco == codigo) return l.valor[2];
        ADD_FAILURE() << "no row " << codigo.toStdString();
        return {};
    }

    static marovia::test::AppInstallation* demo_;
    static std::vector<marovia::report::Document> previews_;
};
marovia::test::AppInstallation* DemoBooks::demo_ = nullptr;
std::vector<marovia::report::Document> DemoBooks::previews_;

// Two amounts agree to the cent.
::testing::AssertionResult Iguais(const Decimal& a, const Decimal& b) {
    if (a == b) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.toString().toStdString() << " != " << b.toString().toStdString();
}

TEST_F(DemoBooks, AnnexIBalancesInEveryKind) {
    TdmAnexo_I orcamentario;
    balanceDeDezembro(orcamentario);
    EXPECT_TRUE(Decimal() < orcamentario.TotRec);
    EXPECT_TRUE(Iguais(orcamentario.TotRec, orcamentario.TotDes));

    // By function and by economic group, from the budget tables.
    for (const char* tipo : {"F", "G"}) {
        SCOPED_TRACE(tipo);
        TdmAnexo_I m;
        m.DTAINICIO = QStringLiteral("01.12.2026");
        m.DTAFIM = QStringLiteral("31.12.2026");
        m.FormTag = 12;
        m.anexoI_financeiro_funcao_ou_grupo(QString::fromLatin1(tipo));
        EXPECT_TRUE(Decimal() < m.TotRec);
        EXPECT_TRUE(Iguais(m.TotRec, m.TotDes));
    }
}

TEST_F(DemoBooks, TheLedgerOpensAndClosesWithAnnexIsCash) {
    TdmAnexo_I anexoI;
    balanceDeDezembro(anexoI);
    const Decimal abertura = total(anexoI.qrReceita, QStringLiteral("25"));
    const Decimal fechamento = total(anexoI.qrDespesa, QStringLiteral("25"));

    TdmAnexo_VII razao;
    razao.DTAINICIO = QStringLiteral("01.12.2026");
    razao.DTAFIM = QStringLiteral("31.12.2026");
    razao.imprime();
    // Each account's balance before the month and after its last entry.
    std::map<QString, std::pair<Decimal, Decimal>> contas;
    const auto& linhas = razao.qrContas;
    for (int r = 0; r < linhas.rowCount(); ++r) {
        const QString conta = linhas.value(r, QStringLiteral("CONTA")).toString().trimmed();
        const Decimal anterior = TdmRelatorio::ValorDecimal(linhas.value(r, QStringLiteral("SALDOANTERIOR")));
        const Decimal atual = TdmRelatorio::ValorDecimal(linhas.value(r, QStringLiteral("SALDOATUAL")));
        if (!contas.count(conta)) contas[conta].first = anterior;
        contas[conta].second = atual;
    }
    Decimal antes, depois;
    for (const auto& [conta, saldos] : contas) {
        antes = antes + saldos.first;
        depois = depois + saldos.second;
    }
    EXPECT_TRUE(Decimal() < abertura);
    EXPECT_TRUE(Iguais(antes, abertura));
    EXPECT_TRUE(Iguais(depois, fechamento));
}

TEST_F(DemoBooks, TheExpenseBalancePaysNothingItHasNotSettled) {
    TdmAnexo_VI m;
    m.FormTag = 12;
    m.mes = QStringLiteral("Dezembro");
    previews_.clear();
    m.imprime();
    ASSERT_EQ(previews_.size(), 1u);
    // "A Pagar do Mês" of every ficha: what the month settled and did not pay.
    int fichas = 0;
    for (const auto& p : previews_[0].pages)
        for (const auto* item : p.itemsNamed(QStringLiteral("RestosPagar"))) {
            ++fichas;
            EXPECT_FALSE(item->text.startsWith(u'-')) << item->text.toStdString();
        }
    EXPECT_GT(fichas, 0);
}

// The printed detail lines of a document: the texts of the named fields on
// each line, top to bottom over the pages.
std::vector<std::map<QString, QString>> linhasDetalhe(const marovia::report::Document& doc, const QStringList& campos) {
    std::vector<std::map<QString, QString>> linhas;
    for (const auto& page : doc.pages) {
        std::map<double, std::map<QString, QString>> porAltura;
        for (const auto& item : page.items)
            if (campos.contains(item.name)) porAltura[item.rect.top()][item.name] = item.text;
        for (auto& [y, linha] : porAltura) linhas.push_back(linha);
    }
    return linhas;
}

// Each printed line has a title, and no code or title prints twice.
void cadaNivelUmaVezComTitulo(const marovia::report::Document& doc, bool comCodigo) {
    QStringList codigos, titulos;
    // The amounts too, so that a line without a title is still seen.
    QStringList campos{QStringLiteral("NOME"), QStringLiteral("PREVISTO"), QStringLiteral("MES"),
                       QStringLiteral("ATUAL")};
    if (comCodigo) campos << QStringLiteral("NIVEL");
    for (auto& linha : linhasDetalhe(doc, campos)) {
        const QString titulo = linha[QStringLiteral("NOME")].trimmed();
        EXPECT_FALSE(titulo.isEmpty()) << linha[QStringLiteral("NIVEL")].toStdString();
        titulos << titulo;
        if (comCodigo) codigos << linha[QStringLiteral("NIVEL")].trimmed();
    }
    EXPECT_GT(titulos.size(), 10);
    EXPECT_EQ(titulos.removeDuplicates(), 0) << titulos.join(u'|').toStdString();
    EXPECT_EQ(codigos.removeDuplicates(), 0) << codigos.join(u'|').toStdString();
}

TEST_F(DemoBooks, TheRevenueAnnexesPrintEachLevelOnceUnderItsTitle) {
    previews_.clear();
    TdmAnexo_II ii;
    ii.DTAINICIO = QStringLiteral("01.12.2026");
    ii.DTAFIM = QStringLiteral("31.12.2026");
    ii.imprime();
    TdmAnexo_VIII viii;
    viii.DTAINICIO = QStringLiteral("01.12.2026");
    viii.DTAFIM = QStringLiteral("31.12.2026");
    viii.imprime();
    ASSERT_EQ(previews_.size(), 2u);
    {
        SCOPED_TRACE("II");
        cadaNivelUmaVezComTitulo(previews_[0], true);
    }
    {
        SCOPED_TRACE("VIII");
        cadaNivelUmaVezComTitulo(previews_[1], false);
    }
}

// December of the demo year, as the annex menu hands a report its month
// and period.
template <class Modulo>
Modulo& dezembro(Modulo& m) {
    m.DTAINICIO = QStringLiteral("01.12.2026");
    m.DTAFIM = QStringLiteral("31.12.2026");
    m.FormTag = 12;
    m.mes = QStringLiteral("Dezembro");
    return m;
}

// Each printed line that shows one of the codes shows it with its title; a
// line of the TOTAL code has none.
void cadaCodigoComTitulo(const marovia::report::Document& doc,
                         const std::vector<std::pair<QString, QString>>& codigosETitulos) {
    QStringList campos;
    for (const auto& [codigo, titulo] : codigosETitulos) campos << codigo << titulo;
    int linhas = 0;
    for (auto& linha : linhasDetalhe(doc, campos))
        for (const auto& [codigo, titulo] : codigosETitulos) {
            if (!linha.count(codigo) && !linha.count(titulo)) continue;
            ++linhas;
            const QString c = linha[codigo].trimmed();
            EXPECT_FALSE(c.isEmpty()) << titulo.toStdString() << ": " << linha[titulo].toStdString();
            if (c != QLatin1String("TOTAL")) {
                EXPECT_FALSE(linha[titulo].trimmed().isEmpty()) << c.toStdString();
            }
        }
    EXPECT_GE(linhas, 5);
}

TEST_F(DemoBooks, TheExpenseAndPensionFundReportsPrintEveryCodeUnderItsTitle) {
    previews_.clear();
    TdmAnexo_V v;
    dezembro(v).imprime();
    TdmAnexo_IX ix;
    dezembro(ix).imprime();
    TdmFunPrev_I fundo;
    dezembro(fundo).imprime();
    ASSERT_EQ(previews_.size(), 3u);
    {
        SCOPED_TRACE("V");
        cadaCodigoComTitulo(previews_[0], {{QStringLiteral("CATEC"), QStringLiteral("NOMECATEC")}});
        // Each commitment counts against its own unit and category's
        // allocation: no category is left with less than nothing.
        int linhas = 0;
        for (const auto& p : previews_[0].pages)
            for (const auto* item : p.itemsNamed(QStringLiteral("SaldoDisponivel"))) {
                ++linhas;
                EXPECT_FALSE(item->text.startsWith(u'-')) << item->text.toStdString();
            }
        EXPECT_GT(linhas, 0);
    }
    {
        SCOPED_TRACE("IX");
        cadaCodigoComTitulo(previews_[1], {{QStringLiteral("ORG"), QStringLiteral("ORGAO")},
                                           {QStringLiteral("UNID"), QStringLiteral("UNIDADE")},
                                           {QStringLiteral("CODLO"), QStringLiteral("LOCAL")},
                                           {QStringLiteral("CFPRO"), QStringLiteral("ppVariable1")},
                                           {QStringLiteral("CATEC"), QStringLiteral("CATEGORIA")}});
    }
    {
        SCOPED_TRACE("fundo");
        cadaCodigoComTitulo(previews_[2], {{QStringLiteral("CONTA"), QStringLiteral("NOME")}});
    }
}

// Regional table II: what each supplier has settled and not yet been paid is
// never negative, for every paid commitment was settled first.
TEST_F(DemoBooks, RegionalTableTwoPaysNothingUnsettled) {
    previews_.clear();
    TTabela_II tabela;
    tabela.Tag = 12;
    tabela.BitBtn1Click();
    ASSERT_EQ(previews_.size(), 1u);
    ASSERT_GT(tabela.linhas.rowCount(), 0);
    for (int r = 0; r < tabela.linhas.rowCount(); ++r) {
        const Decimal liquidado = TdmRelatorio::ValorDecimal(tabela.linhas.value(r, QStringLiteral("LIQUIDADO")));
        EXPECT_FALSE(liquidado < Decimal()) << tabela.linhas.value(r, QStringLiteral("NOME")).toString().toStdString()
                                            << ' ' << liquidado.toString().toStdString();
    }
}

// The texts of the named fields on each printed line that shows the first
// of them, joined by "|".
QStringList linhasCom(const marovia::report::Document& doc, const QStringList& campos) {
    QStringList linhas;
    for (const auto& page : doc.pages) {
        std::map<double, std::map<QString, QString>> porAltura;
        for (const auto& item : page.items)
            if (campos.contains(item.name)) porAltura[item.rect.top()][item.name] = item.text;
        for (auto& [y, linha] : porAltura) {
            if (!linha.count(campos.first())) continue;
            QStringList partes;
            for (const QString& c : campos) partes << linha[c];
            linhas << partes.join(u'|');
        }
    }
    return linhas;
}

// December's payables: the year's left unpaid with the first settlement of
// a processed one (annex V-A), the carried-over purchase less its
// cancellation and what was paid (V-C), that cancellation (VI-B); and the
// bank statement's 100-character history in its first 50 characters.
TEST_F(DemoBooks, PayablesLeftAndTheBankStatementOfDecember) {
    previews_.clear();
    TdmAnexo_TC5A va;
    dezembro(va).imprime();
    TdmAnexo_TC5C vc;
    dezembro(vc).imprime();
    TdmAnexo_TC6 vib;
    dezembro(vib).imprime6B();
    ASSERT_EQ(previews_.size(), 3u);
    const QStringList apagar{QStringLiteral("NEMPG"), QStringLiteral("DATALIQ"), QStringLiteral("PROCESSADO"),
                             QStringLiteral("NPROCESSADO")};
    EXPECT_EQ(linhasCom(previews_[0], apagar),
              (QStringList{QStringLiteral("54|||50,00"), QStringLiteral("56|20/12/2026|24.200,00|")}));
    EXPECT_TRUE(linhasCom(previews_[1], apagar).contains(QStringLiteral("301|10/12/2026||270,00")));
    EXPECT_TRUE(linhasCom(previews_[2], {QStringLiteral("NEMPG"), QStringLiteral("ANULAPROCESSADO"),
                                         QStringLiteral("ANULANAOPROCESSADO")})
                    .contains(QStringLiteral("301||50,00")));

    previews_.clear();
    Tdm_Extrato extrato;
    extrato.CONTA = QStringLiteral("12345-6");
    extrato.chordem = QStringLiteral("Cheque");
    extrato.datainicial = QStringLiteral("01/12/2026");
    extrato.datafinal = QStringLiteral("31/12/2026");
    extrato.IMPRIMIR();
    ASSERT_EQ(previews_.size(), 1u);
    const QStringList historicos = linhasCom(previews_[0], {QStringLiteral("HISTO")});
    EXPECT_TRUE(historicos.contains(QStringLiteral("REPASSE FPM - FUNDO DE PARTICIPAÇÃO DOS MUNICÍPIOS")))
        << historicos.join(u'\n').toStdString();
}

}  // namespace
