// The demo's books agree as the reports show them, in every month of the
// year: the journal is double entry, every entity's day balanced on the
// chart's accounts; annex I balances in each of its kinds, its journal's
// revenue and cash those of the registers and the cash book, and annexes I,
// IV and XVII show the same extra-budget accounts with the same movements;
// the pension fund's balance sheet and variations balance; the bank-account
// detail (annex XV) and its term close with annex I's cash, and the bank and
// cash ledger (annex VII) moves it as much as annex I does. In December the
// expense balance (annex VI) and regional table II pay nothing they have not
// settled, the revenue annexes (II and VIII) print each level once with its
// title, and the expense annexes (V and IX) and the pension fund's budget
// execution print every code under its title, annex V counting each
// commitment against its unit's allocation; the payables annexes show what
// is left to pay, the expense annexes agreeing with them on the pension
// institute's payables of the year and annex I's commitments to pay with
// December's, and the bank statement prints a long history in its column's
// width.
#include "AppInstallation.h"
#include "QtTestApplication.h"

#include "app/BaseDados.h"
#include "platform/report/Report.h"
#include "reports/Tabela_2.h"
#include "reports/uDm_Anexo_I.h"
#include "reports/uDm_Anexo_II.h"
#include "reports/uDm_Anexo_IV.h"
#include "reports/uDm_Anexo_IX.h"
#include "reports/uDm_Anexo_TC5A.h"
#include "reports/uDm_Anexo_TC5B.h"
#include "reports/uDm_Anexo_TC5C.h"
#include "reports/uDm_Anexo_TC6.h"
#include "reports/uDm_Anexo_V.h"
#include "reports/uDm_Anexo_VI.h"
#include "reports/uDm_Anexo_VII.h"
#include "reports/uDm_Anexo_VIII.h"
#include "reports/uDm_Anexo_XI.h"
#include "reports/uDm_Anexo_XV.h"
#include "reports/uDm_Anexo_XVII.h"
#include "reports/uDm_Extrato.h"
#include "reports/uDm_FunPrev_I.h"
#include "reports/uDm_FunPrev_II.h"

#include <map>
#include <ostream>

namespace {

using marovia::db::Decimal;

inline ::testing::Environment* const ambiente =
    ::testing::AddGlobalTestEnvironment(new marovia::test::QtApplicationEnvironment<>);

// A month of the demo year as the annex menu hands a report its month and
// period: from the month's first day (January's from the 2nd, the year's
// opening entries staying before it) to its last.
template <class Modulo>
Modulo& mesDoAno(Modulo& m, int mes) {
    const QDate inicio(2026, mes, mes == 1 ? 2 : 1);
    m.DTAINICIO = inicio.toString(QStringLiteral("dd.MM.yyyy"));
    m.DTAFIM = QDate(2026, mes, inicio.daysInMonth()).toString(QStringLiteral("dd.MM.yyyy"));
    m.FormTag = mes;
    m.mes = TdmRelatorio::NomeMes(mes);
    return m;
}

class DemoBooks : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // With the previous year's database, which the same script posts.
        demo_ = new marovia::test::AppInstallation(marovia::test::AppInstallation::Layout::demo(true));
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

    // Annex I's financial-budget balance of a month of the demo year.
    static void balanceDoMes(TdmAnexo_I& m, int mes) {
        mesDoAno(m, mes);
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

// A printed amount ("12.420,00", "-530,00"; blank for zero).
Decimal valorImpresso(const QString& texto) {
    QString t = texto.trimmed();
    if (t.isEmpty()) return {};
    t.remove(u'.');
    t.replace(u',', u'.');
    return Decimal::fromString(t);
}

// The sum of the section totals (third column) of a side's rows with those
// codes.
Decimal soma(const std::vector<TdmAnexo_I::Linha>& lado, const QStringList& codigos) {
    Decimal s;
    for (const auto& l : lado)
        if (codigos.contains(l.balco)) s = s + l.valor[2];
    return s;
}

// Annex I balances in every month and in each of its kinds: the
// financial-budget balance, from the journal (its rows of commitments to pay
// from the month's commitments and payments), and the balances by function
// and by economic group, from the revenue and payment registers and the cash
// book. The journal's revenue is the registers' and its cash the cash
// book's, and each month opens with the cash the month before closed with.
TEST_F(DemoBooks, AnnexIBalancesInEveryMonthAndKind) {
    Decimal fechamentoAnterior;
    for (int mes = 1; mes <= 12; ++mes) {
        SCOPED_TRACE(mes);
        TdmAnexo_I orcamentario;
        balanceDoMes(orcamentario, mes);
        EXPECT_TRUE(Decimal() < orcamentario.TotRec);
        EXPECT_TRUE(Iguais(orcamentario.TotRec, orcamentario.TotDes));
        const Decimal abertura = total(orcamentario.qrReceita, QStringLiteral("25"));
        const Decimal fechamento = total(orcamentario.qrDespesa, QStringLiteral("25"));
        if (mes > 1) {
            EXPECT_TRUE(Iguais(abertura, fechamentoAnterior));
        }
        fechamentoAnterior = fechamento;

        for (const char* tipo : {"F", "G"}) {
            SCOPED_TRACE(tipo);
            TdmAnexo_I m;
            mesDoAno(m, mes).anexoI_financeiro_funcao_ou_grupo(QString::fromLatin1(tipo));
            EXPECT_TRUE(Decimal() < m.TotRec);
            EXPECT_TRUE(Iguais(m.TotRec, m.TotDes));
            EXPECT_TRUE(Iguais(total(orcamentario.qrReceita, QStringLiteral("22")),
                               soma(m.qrReceita, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("97")})));
            EXPECT_TRUE(Iguais(abertura, total(m.qrReceita, QStringLiteral("31"))));
            EXPECT_TRUE(Iguais(fechamento, total(m.qrDespesa, QStringLiteral("31"))));
        }
    }

    // The registers' kinds over the whole year, as typed dates hand it.
    for (const char* tipo : {"F", "G"}) {
        SCOPED_TRACE(tipo);
        TdmAnexo_I ano;
        ano.DTAINICIO = QStringLiteral("02.01.2026");
        ano.DTAFIM = QStringLiteral("31.12.2026");
        ano.anexoI_financeiro_funcao_ou_grupo(QString::fromLatin1(tipo));
        EXPECT_TRUE(Iguais(ano.TotRec, ano.TotDes));
        EXPECT_TRUE(Iguais(total(ano.qrDespesa, QStringLiteral("31")), fechamentoAnterior));
    }
}

// Each account's balance before the period and after its last entry, as
// annex VII prints them (only the accounts that moved in the period).
std::map<QString, std::pair<Decimal, Decimal>> razaoDoMes(int mes) {
    TdmAnexo_VII razao;
    mesDoAno(razao, mes).imprime();
    std::map<QString, std::pair<Decimal, Decimal>> contas;
    const auto& linhas = razao.qrContas;
    for (int r = 0; r < linhas.rowCount(); ++r) {
        const QString conta = linhas.value(r, QStringLiteral("CONTA")).toString().trimmed();
        const Decimal anterior = TdmRelatorio::ValorDecimal(linhas.value(r, QStringLiteral("SALDOANTERIOR")));
        const Decimal atual = TdmRelatorio::ValorDecimal(linhas.value(r, QStringLiteral("SALDOATUAL")));
        if (!contas.count(conta)) contas[conta].first = anterior;
        contas[conta].second = atual;
    }
    return contas;
}

// The cash of every month is one: annex XV's total and its term's amount
// are the cash annex I closes with, and annex VII moves each account from
// its balance before the month to its balance at the end as much as annex I
// moves the cash; when every account with a balance moved in the month, the
// ledger opens and closes with annex I's cash.
TEST_F(DemoBooks, TheCashAgreesInEveryMonth) {
    for (int mes = 1; mes <= 12; ++mes) {
        SCOPED_TRACE(mes);
        TdmAnexo_I anexoI;
        balanceDoMes(anexoI, mes);
        const Decimal abertura = total(anexoI.qrReceita, QStringLiteral("25"));
        const Decimal fechamento = total(anexoI.qrDespesa, QStringLiteral("25"));
        EXPECT_TRUE(Decimal() < fechamento);

        previews_.clear();
        TdmAnexo_XV xv;
        mesDoAno(xv, mes);
        xv.Empresa = QStringLiteral("00");
        xv.imprime();
        ASSERT_EQ(previews_.size(), 2u);
        QStringList contasXV;
        Decimal totalXV;
        for (const auto& p : previews_[0].pages) {
            for (const auto* item : p.itemsNamed(QStringLiteral("CONTA"))) contasXV << item->text.trimmed();
            for (const auto* item : p.itemsNamed(QStringLiteral("TotalGeral"))) totalXV = valorImpresso(item->text);
        }
        EXPECT_TRUE(Iguais(totalXV, fechamento));
        QString termo;
        for (const auto& p : previews_[1].pages)
            for (const auto* item : p.itemsNamed(QStringLiteral("ppMemo1"))) termo += item->text;
        const QString valor = termo.section(QStringLiteral("R$ "), 1).section(u' ', 0, 0);
        EXPECT_TRUE(Iguais(valorImpresso(valor), fechamento)) << termo.toStdString();

        Decimal antes, depois;
        QStringList contasVII;
        for (const auto& [conta, saldos] : razaoDoMes(mes)) {
            contasVII << conta;
            antes = antes + saldos.first;
            depois = depois + saldos.second;
        }
        EXPECT_TRUE(Iguais(depois - antes, fechamento - abertura));
        contasXV.sort();
        if (contasVII == contasXV) {
            EXPECT_TRUE(Iguais(antes, abertura));
            EXPECT_TRUE(Iguais(depois, fechamento));
        }
    }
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
    mesDoAno(v, 12).imprime();
    TdmAnexo_IX ix;
    mesDoAno(ix, 12).imprime();
    TdmFunPrev_I fundo;
    mesDoAno(fundo, 12).imprime();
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

// The rows of a statement on one of the demo's databases, each row's columns
// joined by " | ".
QStringList linhasDe(const QString& banco, const QString& sql) {
    marovia::db::Connection c(QStringLiteral("Verificacao"));
    c.params() = marovia::test::AppInstallation::params(banco);
    c.open();
    QStringList linhas;
    {
        marovia::db::Query q(&c);
        q.setSql(sql);
        for (q.open(); !q.eof(); q.next()) {
            QStringList colunas;
            for (int i = 0; i < q.fieldCount(); ++i) colunas << q.value(i).toString().trimmed();
            linhas << colunas.join(QStringLiteral(" | "));
        }
    }
    c.close();
    return linhas;
}

// The journal is double entry on both databases the posting script posts
// (the working year and the year before): each entity's entries of a day
// debit as much as they credit, every account is one of the chart's, and at
// the year's end each account stands on the side its nature gives (the net
// assets, 391101, and the result, 491101, which balance their systems, on
// either).
TEST_F(DemoBooks, TheJournalIsDoubleEntryOnTheChartsAccounts) {
    for (const QString& banco : {demo_->workingYear(), demo_->previousYear()}) {
        SCOPED_TRACE(banco.toStdString());
        EXPECT_FALSE(linhasDe(banco, QStringLiteral("SELECT FIRST 1 ID FROM CONDIA")).isEmpty());
        EXPECT_EQ(linhasDe(banco, QStringLiteral("SELECT EMPRESA, DATAE, SUM(DEBIT), SUM(CREDI) FROM CONDIA "
                                                 "GROUP BY 1, 2 HAVING SUM(DEBIT) <> SUM(CREDI)")),
                  QStringList());
        EXPECT_EQ(linhasDe(banco, QStringLiteral("SELECT DISTINCT C.BALCO FROM CONDIA C "
                                                 "WHERE NOT EXISTS (SELECT 1 FROM CONPLA P WHERE P.BALCO = C.BALCO)")),
                  QStringList());
        EXPECT_EQ(linhasDe(banco, QStringLiteral(R"sql(
SELECT C.BALCO, P.D_C, SUM(C.DEBIT) - SUM(C.CREDI) FROM CONDIA C INNER JOIN CONPLA P ON P.BALCO = C.BALCO
WHERE C.BALCO NOT IN ('391101', '491101') GROUP BY 1, 2
HAVING P.D_C IS NULL OR P.D_C NOT IN ('D', 'C') OR (P.D_C = 'D' AND SUM(C.DEBIT) < SUM(C.CREDI))
    OR (P.D_C = 'C' AND SUM(C.CREDI) < SUM(C.DEBIT)))sql")),
                  QStringList());
    }
}

// An extra-budget account as annexes IV and XVII print it for December:
// the balance before the month, the inscriptions, the write-offs and the
// balance at its end.
struct ContaExtra {
    Decimal anterior, inscricao, baixa, atual;
    bool operator==(const ContaExtra& o) const {
        return anterior == o.anterior && inscricao == o.inscricao && baixa == o.baixa && atual == o.atual;
    }
};
std::ostream& operator<<(std::ostream& os, const ContaExtra& c) {
    return os << c.anterior.toString().toStdString() << " + " << c.inscricao.toString().toStdString() << " - "
              << c.baixa.toString().toStdString() << " = " << c.atual.toString().toStdString();
}

// Annex XVII lists the same extra-budget accounts as annex IV with the same
// figures (its entities summed), and annex I's deposits received and paid
// are the consignments' inscriptions and write-offs, in every month.
TEST_F(DemoBooks, AnnexesIIVAndXVIIAgreeOnTheExtraBudgetAccounts) {
    Decimal depositosDoAno;
    for (int mes = 1; mes <= 12; ++mes) {
        SCOPED_TRACE(mes);
        previews_.clear();
        TdmAnexo_IV iv;
        mesDoAno(iv, mes).imprime();
        TdmAnexo_XVII xvii;
        mesDoAno(xvii, mes).imprime();
        ASSERT_EQ(previews_.size(), 2u);

        std::map<std::string, ContaExtra> porIV, porXVII;
        for (auto& l :
             linhasDetalhe(previews_[0], {QStringLiteral("titco"), QStringLiteral("AntCre"), QStringLiteral("AntDeb"),
                                          QStringLiteral("Inscricao"), QStringLiteral("Baixa"),
                                          QStringLiteral("AtuCred"), QStringLiteral("AtuDev")})) {
            ContaExtra& c = porIV[l[QStringLiteral("titco")].trimmed().toStdString()];
            c.anterior = valorImpresso(l[QStringLiteral("AntCre")]) - valorImpresso(l[QStringLiteral("AntDeb")]);
            c.inscricao = valorImpresso(l[QStringLiteral("Inscricao")]);
            c.baixa = valorImpresso(l[QStringLiteral("Baixa")]);
            c.atual = valorImpresso(l[QStringLiteral("AtuDev")]) - valorImpresso(l[QStringLiteral("AtuCred")]);
        }
        Decimal depositosRecebidos, depositosPagos;
        // XVII's write-off column is named as its layout file names it.
        for (auto& l : linhasDetalhe(
                 previews_[1], {QStringLiteral("balco"), QStringLiteral("titco"), QStringLiteral("Anterior"),
                                QStringLiteral("Inscricao"), QStringLiteral("ppDBText2"), QStringLiteral("Atual")})) {
            ContaExtra& c = porXVII[l[QStringLiteral("titco")].trimmed().toStdString()];
            const Decimal inscricao = valorImpresso(l[QStringLiteral("Inscricao")]);
            const Decimal baixa = valorImpresso(l[QStringLiteral("ppDBText2")]);
            c.anterior = c.anterior + valorImpresso(l[QStringLiteral("Anterior")]);
            c.inscricao = c.inscricao + inscricao;
            c.baixa = c.baixa + baixa;
            c.atual = c.atual + valorImpresso(l[QStringLiteral("Atual")]);
            if (l[QStringLiteral("balco")].trimmed().startsWith(QLatin1String("322"))) {
                depositosRecebidos = depositosRecebidos + inscricao;
                depositosPagos = depositosPagos + baixa;
            }
        }
        EXPECT_FALSE(porIV.empty());
        EXPECT_EQ(porXVII, porIV);

        TdmAnexo_I anexoI;
        balanceDoMes(anexoI, mes);
        const auto movimento = [](const std::vector<TdmAnexo_I::Linha>& lado, const char* codigo) {
            for (const auto& l : lado)
                if (l.balco == QLatin1String(codigo)) return l.valor[1];
            ADD_FAILURE() << "no row " << codigo;
            return Decimal();
        };
        EXPECT_TRUE(Iguais(movimento(anexoI.qrReceita, "243"), depositosRecebidos));
        EXPECT_TRUE(Iguais(movimento(anexoI.qrDespesa, "233"), depositosPagos));
        depositosDoAno = depositosDoAno + depositosRecebidos;
    }
    EXPECT_TRUE(Decimal() < depositosDoAno);
}

// The pension fund's accounting report balances for every month and up to
// it: each sum row shows as much on the debit side as on the credit side,
// and every account's balance up to the month, and every variation of the
// month, stands on its list's side (never negative).
TEST_F(DemoBooks, ThePensionFundsBooksBalanceForTheMonthAndToDate) {
    const QStringList campos{QStringLiteral("BALCO"),  QStringLiteral("TITCO"),  QStringLiteral("DEVMES"),
                             QStringLiteral("CREMES"), QStringLiteral("DEVACU"), QStringLiteral("CREACU")};
    for (int mes = 1; mes <= 12; ++mes) {
        SCOPED_TRACE(mes);
        previews_.clear();
        TdmFunPrev_II fundo;
        mesDoAno(fundo, mes).imprime();
        ASSERT_EQ(previews_.size(), 1u);
        int somas = 0, contas = 0;
        for (auto& l : linhasDetalhe(previews_[0], campos)) {
            const QString balco = l[QStringLiteral("BALCO")].trimmed();
            SCOPED_TRACE((balco + u' ' + l[QStringLiteral("TITCO")].trimmed()).toStdString());
            if (l[QStringLiteral("TITCO")].trimmed() == QLatin1String("SOMA:")) {
                ++somas;
                EXPECT_TRUE(Decimal() < valorImpresso(l[QStringLiteral("DEVACU")]));
                EXPECT_TRUE(
                    Iguais(valorImpresso(l[QStringLiteral("DEVMES")]), valorImpresso(l[QStringLiteral("CREMES")])));
                EXPECT_TRUE(
                    Iguais(valorImpresso(l[QStringLiteral("DEVACU")]), valorImpresso(l[QStringLiteral("CREACU")])));
                continue;
            }
            if (balco.isEmpty()) continue;
            ++contas;
            QStringList colunas{QStringLiteral("DEVACU"), QStringLiteral("CREACU")};
            if (balco.startsWith(u'4')) colunas << QStringLiteral("DEVMES") << QStringLiteral("CREMES");
            for (const QString& c : colunas) EXPECT_FALSE(valorImpresso(l[c]) < Decimal()) << c.toStdString();
        }
        EXPECT_EQ(somas, 2);
        EXPECT_GT(contas, 0);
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
// a processed one (annex V-A), among them the pension institute's, which its
// own list of the year's shows (V-B), the carried-over purchase less its
// cancellation and what was paid (V-C), that cancellation (VI-B); and the
// bank statement's 100-character history in its first 50 characters.
TEST_F(DemoBooks, PayablesLeftAndTheBankStatementOfDecember) {
    previews_.clear();
    TdmAnexo_TC5A va;
    mesDoAno(va, 12).imprime();
    TdmAnexo_TC5B vb;
    mesDoAno(vb, 12).imprime();
    TdmAnexo_TC5C vc;
    mesDoAno(vc, 12).imprime();
    TdmAnexo_TC6 vib;
    mesDoAno(vib, 12).imprime6B();
    ASSERT_EQ(previews_.size(), 4u);
    const QStringList apagar{QStringLiteral("NEMPG"), QStringLiteral("DATALIQ"), QStringLiteral("PROCESSADO"),
                             QStringLiteral("NPROCESSADO")};
    const QStringList doInstituto{QStringLiteral("9306|18/12/2026|9.800,00|"), QStringLiteral("9307|||4.500,00")};
    EXPECT_EQ(linhasCom(previews_[0], apagar),
              QStringList({QStringLiteral("54|||50,00"), QStringLiteral("56|20/12/2026|24.200,00|")}) + doInstituto);
    EXPECT_EQ(linhasCom(previews_[1], apagar), doInstituto);
    EXPECT_TRUE(linhasCom(previews_[2], apagar).contains(QStringLiteral("301|10/12/2026||270,00")));
    EXPECT_TRUE(linhasCom(previews_[3], {QStringLiteral("NEMPG"), QStringLiteral("ANULAPROCESSADO"),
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

// The texts a report prints for a category's line, by field: the fields
// placed after the category's code, up to the next code (the first of each
// name).
std::map<QString, QString> linhaDaCategoria(const marovia::report::Document& doc, const QString& catec) {
    std::map<QString, QString> campos;
    bool dela = false;
    for (const auto& page : doc.pages)
        for (const auto& item : page.items) {
            if (item.name.compare(QLatin1String("CATEC"), Qt::CaseInsensitive) == 0) {
                dela = item.text.trimmed() == catec;
                continue;
            }
            if (dela) campos.emplace(item.name, item.text);
        }
    return campos;
}

// The pension institute's payables of the year, as annex V-B lists them at
// December's end, are what the expense annexes leave to pay on its ficha
// (the only one of its category): committed less paid in annex V, the year's
// amount to pay in annexes VI and XI, and, of it, the settled part in annex
// VI; annex IX has committed what annex V has and both leave the same
// balance of the allocation. Annex I's commitments to pay of December are
// what annex V-A lists of the commitments made in December.
TEST_F(DemoBooks, TheYearsPayablesAgreeAcrossTheExpenseAnnexes) {
    previews_.clear();
    TdmAnexo_TC5B vb;
    mesDoAno(vb, 12).imprime();
    TdmAnexo_V v;
    mesDoAno(v, 12).imprime();
    TdmAnexo_VI vi;
    mesDoAno(vi, 12).imprime();
    TdmAnexo_IX ix;
    mesDoAno(ix, 12).imprime();
    TdmAnexo_XI xi;
    mesDoAno(xi, 12).imprime();
    TdmAnexo_TC5A va;
    mesDoAno(va, 12).imprime();
    ASSERT_EQ(previews_.size(), 6u);

    Decimal processados, naoProcessados;
    for (const QString& l : linhasCom(
             previews_[0], {QStringLiteral("NEMPG"), QStringLiteral("PROCESSADO"), QStringLiteral("NPROCESSADO")})) {
        processados = processados + valorImpresso(l.section(u'|', 1, 1));
        naoProcessados = naoProcessados + valorImpresso(l.section(u'|', 2, 2));
    }
    EXPECT_TRUE(Decimal() < processados);
    EXPECT_TRUE(Decimal() < naoProcessados);
    const Decimal apagar = processados + naoProcessados;

    const QString categoria = QStringLiteral("3.3.90.35.01");
    auto anexoV = linhaDaCategoria(previews_[1], categoria);
    auto anexoVI = linhaDaCategoria(previews_[2], categoria);
    auto anexoIX = linhaDaCategoria(previews_[3], categoria);
    auto anexoXI = linhaDaCategoria(previews_[4], categoria);
    const auto em = [](std::map<QString, QString>& linha, const char* campo) {
        EXPECT_TRUE(linha.count(QString::fromLatin1(campo))) << campo;
        return valorImpresso(linha[QString::fromLatin1(campo)]);
    };
    EXPECT_TRUE(Iguais(em(anexoV, "EmpAcu") - em(anexoV, "PagosAcu"), apagar));
    EXPECT_TRUE(Iguais(em(anexoVI, "PagtoEfetuar"), apagar));
    EXPECT_TRUE(Iguais(em(anexoVI, "LiquidadoAcu") - em(anexoVI, "PagosAcu"), processados));
    EXPECT_TRUE(Iguais(em(anexoXI, "RestosPagar"), apagar));
    EXPECT_TRUE(Iguais(em(anexoIX, "Realizada"), em(anexoV, "EmpAcu")));
    EXPECT_TRUE(Iguais(em(anexoIX, "Diferenca"), em(anexoV, "SaldoDisponivel")));
    EXPECT_TRUE(Iguais(em(anexoXI, "SaldoDisponivel"), em(anexoV, "SaldoDisponivel")));

    Decimal deDezembro;
    for (const QString& l : linhasCom(previews_[5], {QStringLiteral("NEMPG"), QStringLiteral("DATAE"),
                                                     QStringLiteral("PROCESSADO"), QStringLiteral("NPROCESSADO")}))
        if (l.section(u'|', 1, 1).endsWith(QLatin1String("/12/2026")))
            deDezembro = deDezembro + valorImpresso(l.section(u'|', 2, 2)) + valorImpresso(l.section(u'|', 3, 3));
    TdmAnexo_I anexoI;
    balanceDoMes(anexoI, 12);
    Decimal empenhosAPagar;
    for (const auto& l : anexoI.qrReceita)
        if (l.balco == QLatin1String("242")) empenhosAPagar = l.valor[1];
    EXPECT_TRUE(Decimal() < deDezembro);
    EXPECT_TRUE(Iguais(empenhosAPagar, deDezembro));
}

}  // namespace
