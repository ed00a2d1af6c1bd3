// Extra-budget annexes IV and XVII: one line per account (and entity), its
// amounts summed over every entry whatever their titles, the latest title,
// and the two processing choices of XVII.
#include "RelatorioFixture.h"

#include "reports/uDm_Anexo_IV.h"
#include "reports/uFrmAnexo_XVII.h"

#include <QAbstractButton>
#include <QButtonGroup>

#include <algorithm>
#include <map>

namespace {

// March 2021. Extra-budget accounts of expense fichas: 218801 (two titles,
// entries before, in and after March), 218802 (moved only in April), 218803
// (more debits than credits); 218801 is titled by its April entry. XVII's groups: 313101 for entities 1 (two
// titles) and 2, 321110 without entity.
QStringList diario() {
    // Ties each journal account to an expense ficha. Accounts 218801 to 218803 are flagged 'S',
    // while 111111 is flagged 'N', and its CAIXA entry shows in no annex IV row.
    QStringList s{
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (10, 1, 'S', '218801')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (11, 1, 'S', '218802')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (12, 1, 'S', '218803')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (13, 1, 'N', '111111')"),
    };
    // Journal entries, given as account, title, debit, credit, date and entity. The entity goes in
    // unquoted, so "NULL" leaves 321110's entry without an entity.
    const char* linhas[][6] = {
        {"218801", "CONSIGNAÇÕES", "0", "500", "2021-02-01", "1"},
        {"218801", "CONSIGNAÇÕES INSS", "100", "0", "2021-02-15", "1"},
        {"218801", "CONSIGNAÇÕES", "50", "0", "2021-03-05", "1"},
        {"218801", "CONSIGNAÇÕES INSS", "0", "300", "2021-03-20", "1"},
        {"218801", "CONSIGNAÇÕES", "0", "999", "2021-04-01", "1"},
        {"218802", "CAUÇÕES", "0", "10", "2021-04-02", "1"},
        {"218803", "DEPÓSITOS", "80", "0", "2021-01-20", "1"},
        {"111111", "CAIXA", "0", "7", "2021-03-01", "1"},
        {"313101", "INSS", "30", "100", "2021-01-05", "1"},
        {"313101", "INSS RETIDO", "10", "40", "2021-03-10", "1"},
        {"313101", "INSS", "0", "20", "2021-03-11", "2"},
        {"321110", "RESTOS", "0", "200", "2021-02-10", "NULL"},
    };
    int id = 0;
    // Account and title go through fromUtf8 because the titles are accented. .arg(++id) fills %1
    // first, then %2 to %7 in order.
    for (const auto& l : linhas)
        s << QStringLiteral(
                 "INSERT INTO CONDIA (ID, BALCO, TITCO, DEBIT, CREDI, DATAE, EMPRESA) "
                 "VALUES (%1, '%2', '%3', %4, %5, '%6', %7)")
                 .arg(++id)
                 .arg(QString::fromUtf8(l[0]), QString::fromUtf8(l[1]), QString::fromLatin1(l[2]),
                      QString::fromLatin1(l[3]), QString::fromLatin1(l[4]), QString::fromLatin1(l[5]));
    return s;
}

// One installation built from diario() is shared by the whole suite, and SetUp clears its previews
// before each test.
class AnexosExtra : public ::testing::Test {
protected:
    static void SetUpTestSuite() { instalacao_ = new RelatorioInstallation(diario()); }
    static void TearDownTestSuite() {
        delete instalacao_;
        instalacao_ = nullptr;
    }
    void SetUp() override { instalacao_->previews.clear(); }
    static RelatorioInstallation* instalacao_;
};
RelatorioInstallation* AnexosExtra::instalacao_ = nullptr;

// Joins the named fields of each printed line with '|', here passing LinhasVazias::Mantidas.
QStringList linhas(const marovia::report::Document& doc, const QStringList& campos) {
    return linhasComCampos(doc, campos, LinhasVazias::Mantidas);
}

TEST_F(AnexosExtra, AnnexIVOneLinePerAccount) {
    TdmAnexo_IV iv;
    iv.DTAINICIO = QStringLiteral("01.03.2021");
    iv.DTAFIM = QStringLiteral("31.03.2021");
    iv.imprime();
    ASSERT_EQ(instalacao_->previews.size(), 1u);
    const auto& doc = instalacao_->previews[0];
    // The header prints the DTAINICIO to DTAFIM period as dd/MM/yyyy.
    EXPECT_EQ(doc.pages[0].textOf(QStringLiteral("MesRef")), QStringLiteral("01/03/2021 até 31/03/2021"));
    // Before March, 218801 had 500 credited and 100 debited. In March it had 300 credited
    // (Inscricao) and 50 debited (Baixa), giving 500-100+300-50 = 650,00. Its 999 April credit
    // adds nothing, yet the April entry's title, CONSIGNAÇÕES, is the one shown. 218802, moved
    // only in April, still prints a titled line with blank amounts.
    EXPECT_EQ(linhas(doc, {QStringLiteral("titco"), QStringLiteral("AntCre"), QStringLiteral("AntDeb"),
                           QStringLiteral("Inscricao"), QStringLiteral("Baixa"), QStringLiteral("AtuCred"),
                           QStringLiteral("AtuDev")}),
              (QStringList{QStringLiteral("CONSIGNAÇÕES|500,00|100,00|300,00|50,00||650,00"),
                           QStringLiteral("CAUÇÕES||||||"), QStringLiteral("DEPÓSITOS||80,00|||80,00|")}));
    // Previous debits total 100+80 = 180,00. The current 80,00 and 650,00 total separately, each
    // on its own side.
    EXPECT_EQ(
        linhas(doc, {QStringLiteral("TotalAntCre"), QStringLiteral("TotalAntDeb"), QStringLiteral("TotalInscricao"),
                     QStringLiteral("TotalBaixa"), QStringLiteral("TotalAtuCred"), QStringLiteral("TotalAtuDev")}),
        QStringList{QStringLiteral("500,00|180,00|300,00|50,00|80,00|650,00")});
}

// The amounts printed on the line that starts with `rotulo`, each under the
// headings above it ("Saldo Anterior/Credor/Passivo Financ.").
std::map<QString, QString> sobCabecalhos(const marovia::report::Page& p, const QString& rotulo) {
    // Only these texts count as headings when building a key, so row labels and amounts never
    // enter one.
    static const QStringList cabecalhos{QStringLiteral("Saldo Anterior"),  QStringLiteral("Movimento do Período"),
                                        QStringLiteral("Saldo Atual"),     QStringLiteral("Devedor"),
                                        QStringLiteral("Credor"),          QStringLiteral("Débito"),
                                        QStringLiteral("Crédito"),         QStringLiteral("Ativo Realizado"),
                                        QStringLiteral("Passivo Financ."), QStringLiteral("Receita"),
                                        QStringLiteral("Despesa")};
    // The first item whose text equals the label fixes the line by its top.
    const auto linha = std::find_if(p.items.begin(), p.items.end(), [&](const auto& i) { return i.text == rotulo; });
    std::map<QString, QString> r;
    // With no such label the map is empty, and it then fails any comparison with expected columns.
    if (linha == p.items.end()) return r;
    for (const marovia::report::PageItem& valor : p.items) {
        // Skips the label item itself (compared by address), blank cells, and anything whose top
        // differs from the label's by more than 0.01.
        if (&valor == &*linha || valor.text.isEmpty() || qAbs(valor.rect.top() - linha->rect.top()) > 0.01) continue;
        // Headings are keyed by their top, so the map orders them by increasing top. A heading
        // counts when its bottom is at or above the value's top and it spans the value's
        // horizontal centre. For example, 650,00 under Saldo Atual, Credor and Passivo Financ.
        // becomes "Saldo Atual/Credor/Passivo Financ.". Headings that share a top keep only the
        // last one found.
        std::map<double, QString> acima;
        for (const marovia::report::PageItem& c : p.items)
            if (cabecalhos.contains(c.text) && c.rect.bottom() <= valor.rect.top() &&
                c.rect.left() <= valor.rect.center().x() && valor.rect.center().x() <= c.rect.right())
                acima[c.rect.top()] = c.text;
        QStringList nomes;
        for (const auto& [y, texto] : acima) nomes << texto;
        // Two values under the same stack of headings keep only the later one.
        r[nomes.join(u'/')] = valor.text;
    }
    return r;
}

// A liability reads on the credit side from start to end: its credits before
// the period under the previous balance's "Credor", its debits under
// "Devedor", so that credits - debits + the period's movement is the
// current "Credor"; the totals alike.
TEST_F(AnexosExtra, AnnexIVLiabilityReadsOnTheCreditSideFromStartToEnd) {
    TdmAnexo_IV iv;
    iv.DTAINICIO = QStringLiteral("01.03.2021");
    iv.DTAFIM = QStringLiteral("31.03.2021");
    iv.imprime();
    ASSERT_EQ(instalacao_->previews.size(), 1u);
    const auto& pagina = instalacao_->previews[0].pages.back();
    using Colunas = std::map<QString, QString>;
    // Before March, 218801's 500,00 credits sit under Saldo Anterior/Credor and its 100,00 debits
    // under Devedor. March prints 300,00 under Débito/Receita and 50,00 under Crédito/Despesa. The
    // 650,00 sits under Saldo Atual/Credor. The blank current debit cell has no key.
    EXPECT_EQ(sobCabecalhos(pagina, QStringLiteral("CONSIGNAÇÕES")),
              (Colunas{{QStringLiteral("Saldo Anterior/Devedor/Ativo Realizado"), QStringLiteral("100,00")},
                       {QStringLiteral("Saldo Anterior/Credor/Passivo Financ."), QStringLiteral("500,00")},
                       {QStringLiteral("Movimento do Período/Débito/Receita"), QStringLiteral("300,00")},
                       {QStringLiteral("Movimento do Período/Crédito/Despesa"), QStringLiteral("50,00")},
                       {QStringLiteral("Saldo Atual/Credor/Passivo Financ."), QStringLiteral("650,00")}}));
    // An account with more debits than credits stays on the debit side.
    EXPECT_EQ(sobCabecalhos(pagina, QStringLiteral("DEPÓSITOS")),
              (Colunas{{QStringLiteral("Saldo Anterior/Devedor/Ativo Realizado"), QStringLiteral("80,00")},
                       {QStringLiteral("Saldo Atual/Devedor/Ativo Realizado"), QStringLiteral("80,00")}}));
    // Total Geral keeps both sides at the end rather than one net figure: 80,00 debit from 218803
    // and 650,00 credit from 218801.
    EXPECT_EQ(sobCabecalhos(pagina, QStringLiteral("Total Geral")),
              (Colunas{{QStringLiteral("Saldo Anterior/Devedor/Ativo Realizado"), QStringLiteral("180,00")},
                       {QStringLiteral("Saldo Anterior/Credor/Passivo Financ."), QStringLiteral("500,00")},
                       {QStringLiteral("Movimento do Período/Débito/Receita"), QStringLiteral("300,00")},
                       {QStringLiteral("Movimento do Período/Crédito/Despesa"), QStringLiteral("50,00")},
                       {QStringLiteral("Saldo Atual/Devedor/Ativo Realizado"), QStringLiteral("80,00")},
                       {QStringLiteral("Saldo Atual/Credor/Passivo Financ."), QStringLiteral("650,00")}}));
}

// Prints XVII once per processing choice through the form's print button.
TEST_F(AnexosExtra, AnnexXVIIPerAccountAndEntityForBothChoices) {
    const QStringList campos{QStringLiteral("balco"),     QStringLiteral("titco"),     QStringLiteral("Anterior"),
                             QStringLiteral("Inscricao"), QStringLiteral("ppDBText2"), QStringLiteral("Atual")};
    const QStringList totais{QStringLiteral("TotalAnterior"), QStringLiteral("TotalInscricao"),
                             QStringLiteral("ppDBCalc4"), QStringLiteral("TotalAtual")};
    struct Caso {
        int escolha;
        QStringList linhas;
        QString totais;
    };
    // Under choice 1, entity 1 of 313101 starts at 100-30 = 70,00, takes 40,00 credited and 10,00
    // debited in March, and ends at 70+40-10 = 100,00. It is titled INSS RETIDO, its latest entry.
    // Entity 2 gets a line of its own. The totals are 70+0+200 = 270,00 and 100+20+200 = 320,00.
    const Caso casos[] = {
        {1,
         {QStringLiteral("313101|INSS RETIDO|70,00|40,00|10,00|100,00"), QStringLiteral("313101|INSS||20,00||20,00"),
          QStringLiteral("321110|RESTOS|200,00|||200,00")},
         QStringLiteral("270,00|60,00|10,00|320,00")},
        // Inscriptions only: credits alone, no write-off column.
        {0,
         {QStringLiteral("313101|INSS RETIDO|100,00|40,00||140,00"), QStringLiteral("313101|INSS||20,00||20,00"),
          QStringLiteral("321110|RESTOS|200,00|||200,00")},
         QStringLiteral("300,00|60,00||360,00")},
    };
    // Under choice 0, entity 1's previous balance counts its 100 credits alone, so 100+40 = 140,00
    // and the totals become 300,00 and 360,00.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.escolha);
        // Clears the previews inside the loop, because SetUp runs only once for the whole test.
        instalacao_->previews.clear();
        TFrmAnexo_XVII f;
        f.DTAINICIO = QStringLiteral("01.03.2021");
        f.DTAFIM = QStringLiteral("31.03.2021");
        // Checks the radio button whose group id is the case's choice, then clicks print.
        f.RadioGroup1->button(c.escolha)->setChecked(true);
        f.BitImprimirClick();
        ASSERT_EQ(instalacao_->previews.size(), 1u);
        const auto& doc = instalacao_->previews[0];
        EXPECT_EQ(linhas(doc, campos), c.linhas);
        EXPECT_EQ(linhas(doc, totais), QStringList{c.totais});
        // On the last page ppVariable1 is blank and the city name is printed.
        EXPECT_EQ(doc.pages.back().textOf(QStringLiteral("ppVariable1")), QString());
        EXPECT_EQ(doc.pages.back().textOf(QStringLiteral("cidade")), QStringLiteral("CIDADE DE TESTE"));
    }
}

}  // namespace
