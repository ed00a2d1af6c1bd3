// Annex XV and its cash verification term: the accounts' balances on the
// last day of the month by bank, the term's total in figures and words, the
// entity filter, and the menu's entity choice that feeds them.
#include "MessageRecorder.h"
#include "RelatorioFixture.h"

#include "platform/Error.h"
#include "reports/uDm_Anexo_XV.h"
#include "reports/uPE_ANEXOS.h"

#include <QComboBox>
#include <QGroupBox>

#include <memory>

namespace {

using Linha = std::map<QString, QString>;

// Accounts (entity, bank) and their movements up to 31/03/2021:
//   100-1 (1, 001 BB)        +1000 in January, -300 on the 31st  =  700; +5000 on 1 April (after)
//   200-2 (2, 001 BB)        +200 -50                             =  150
//   300-3 (1, 999 not in BANCOS)  +80                             =   80
//   400-4 (105, 104 CEF)     +120 +30, debits null                =  150
//   500-5 (3, 104 CEF)       -250.75, credit null                 = -250.75
QStringList movimento() {
    // Entities 1 and 105 share CODAUDESP 201; the menu's "00201" line relies on this to cover
    // both.
    QStringList s{
        QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, 'PREFEITURA', '201')"),
        QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (2, 'CÂMARA', '202')"),
        QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (3, 'INSTITUTO', '203')"),
        QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (105, 'FUNDO DE SAÚDE', '201')"),
        QStringLiteral("INSERT INTO BANCOS (BANCO, SIGLA) VALUES ('001', 'BB')"),
        QStringLiteral("INSERT INTO BANCOS (BANCO, SIGLA) VALUES ('104', 'CEF')"),
    };
    // Columns: account, entity, bank, RECUR. Every account gets BALCO 111201.
    const char* contas[][4] = {{"100-1", "1", "001", "MOVIMENTO"},
                               {"200-2", "2", "001", "CÂMARA"},
                               {"300-3", "1", "999", "SEM CADASTRO"},
                               {"400-4", "105", "104", "SAÚDE"},
                               {"500-5", "3", "104", "INSTITUTO"}};
    for (const auto& c : contas)
        s << QStringLiteral(
                 "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO, RECUR) VALUES ('%1', %2, '%3', "
                 "'111201', '%4')")
                 .arg(QString::fromUtf8(c[0]), QString::fromUtf8(c[1]), QString::fromUtf8(c[2]),
                      QString::fromUtf8(c[3]));
    // Columns: account, date, debit, credit. "NULL" goes into the SQL text unquoted, so it stores
    // a null, not zero. A balance is credits less debits, e.g. 100-1: 1000 − 300 = 700 by 31
    // March.
    const char* mov[][4] = {
        {"100-1", "2021-01-10", "0", "1000"},  {"100-1", "2021-03-31", "300", "0"},
        {"100-1", "2021-04-01", "0", "5000"},  {"200-2", "2021-02-01", "50", "200"},
        {"300-3", "2021-03-15", "0", "80"},    {"400-4", "2021-03-10", "NULL", "120"},
        {"400-4", "2021-03-11", "NULL", "30"}, {"500-5", "2021-03-20", "250.75", "NULL"},
    };
    // REG numbers the movements from 1 in array order.
    int reg = 0;
    for (const auto& m : mov)
        s << QStringLiteral("INSERT INTO ORDCAI (REG, CONTA, DTLAN, DEBIT, CREDI) VALUES (%1, '%2', '%3', %4, %5)")
                 .arg(++reg)
                 .arg(QString::fromLatin1(m[0]), QString::fromLatin1(m[1]), QString::fromLatin1(m[2]),
                      QString::fromLatin1(m[3]));
    return s;
}

// Same pattern as the other annex suites: one installation for the suite, previews cleared before
// each test.
class AnexoXV : public ::testing::Test {
protected:
    static void SetUpTestSuite() { instalacao_ = new RelatorioInstallation(movimento()); }
    static void TearDownTestSuite() {
        delete instalacao_;
        instalacao_ = nullptr;
    }
    void SetUp() override { instalacao_->previews.clear(); }

    static RelatorioInstallation* instalacao_;
};
RelatorioInstallation* AnexoXV::instalacao_ = nullptr;

// A memo's text as printed over its lines, blanks folded.
QString memo(const marovia::report::Page& pagina, const QString& nome) {
    QStringList partes;
    for (const auto* item : pagina.itemsNamed(nome)) partes << item->text;
    return partes.join(u' ').simplified();
}

// A missing field reads as an empty string, so the joined rows keep their column positions.
QString em(const Linha& l, const char* campo) {
    const auto it = l.find(QString::fromLatin1(campo));
    return it == l.end() ? QString() : it->second;
}

// Consolidated ("00") at the end of March: the 5000 of 1 April is left out. Banks come in code
// order with a header, accounts and a subtotal. 001: 700 + 150 = 850; 104: 150 − 250.75 = −100.75;
// 999: 80. The grand total is 850 − 100.75 + 80 = 829.25.
TEST_F(AnexoXV, DetailAndTermAgreeOnEveryAccount) {
    TdmAnexo_XV xv;
    xv.FormTag = 3;
    xv.mes = QStringLiteral("Março");
    xv.Empresa = QStringLiteral("00");
    xv.NomeEmpresa = QStringLiteral("MUNICÍPIO DE TESTE (CONSOLIDADO)");
    xv.imprime();
    // The term is the second preview; both must come from one imprime call.
    ASSERT_EQ(instalacao_->previews.size(), 2u) << "the detail, then the term";
    const auto& detalhe = instalacao_->previews[0];
    const auto& pagina = detalhe.pages[0];
    EXPECT_EQ(pagina.textOf(QStringLiteral("Nome")), QStringLiteral("MUNICÍPIO DE TESTE (CONSOLIDADO)"));
    EXPECT_EQ(pagina.textOf(QStringLiteral("MesRef")), QStringLiteral("Março/2021"));

    const auto linhas =
        linhasDetalhe(detalhe, {QStringLiteral("BANCO"), QStringLiteral("SIGLA"), QStringLiteral("CONTA"),
                                QStringLiteral("TOTAL"), QStringLiteral("SomaBanco"), QStringLiteral("TotalGeral")});
    QStringList impresso;
    for (const Linha& l : linhas)
        impresso << QStringList{em(l, "BANCO"), em(l, "SIGLA"),     em(l, "CONTA"),
                                em(l, "TOTAL"), em(l, "SomaBanco"), em(l, "TotalGeral")}
                        .join(u'|');
    EXPECT_EQ(impresso, (QStringList{
                            QStringLiteral("001|BB||||"),
                            QStringLiteral("||100-1|700,00||"),
                            QStringLiteral("||200-2|150,00||"),
                            QStringLiteral("|BB|||850,00|"),
                            QStringLiteral("104|CEF||||"),
                            QStringLiteral("||400-4|150,00||"),
                            QStringLiteral("||500-5|-250,75||"),
                            QStringLiteral("|CEF|||-100,75|"),
                            // A bank missing from the bank table is listed under its code.
                            QStringLiteral("999|||||"),
                            QStringLiteral("||300-3|80,00||"),
                            QStringLiteral("||||80,00|"),
                            QStringLiteral("|||||829,25"),
                        }));

    const auto& termo = instalacao_->previews[1].pages[0];
    EXPECT_EQ(termo.textOf(QStringLiteral("Nome2")), QStringLiteral("MUNICÍPIO DE TESTE (CONSOLIDADO)"));
    EXPECT_EQ(termo.textOf(QStringLiteral("MesRef2")), QStringLiteral("Março/2021"));
    // The term repeats the detail's grand total in figures and in words.
    EXPECT_EQ(memo(termo, QStringLiteral("ppMemo1")),
              QStringLiteral("Em 31 de março de 2021, procedeu-se a apuração de saldo das operações "
                             "registradas até a data, que acusa a existência de R$ 829,25 ( oitocentos e vinte e "
                             "nove reais e vinte e cinco centavos ), conforme discriminamos no ANEXO TC-15 - Quadro "
                             "de Detalhamento por Conta Bancária que integra o PRESENTE TERMO."));
    // The date printed is the month's last day, with its weekday.
    EXPECT_EQ(termo.textOf(QStringLiteral("ppData")), QStringLiteral("PB, quarta-feira, 31 de março de 2021"));
    EXPECT_EQ(termo.textOf(QStringLiteral("TR")), QStringLiteral("RUI TESOUREIRO"));
    EXPECT_EQ(termo.textOf(QStringLiteral("PRC")), QStringLiteral("Prefeito"));
}

// Entity list "1,105" adds accounts 100-1, 300-3 and 400-4: 700 + 80 + 150 = 930. A negative total
// is written in words with "devedor". Entity 2 in January has no movement yet (its account moves
// in February), so the total is 0,00 and the words are empty.
TEST_F(AnexoXV, EntityFilterAndOverdrawnTotal) {
    struct Caso {
        const char* empresa;
        int mes;
        const char* total;
        const char* palavras;
    };
    const Caso casos[] = {
        {"1,105", 3, "930,00", "( novecentos e trinta reais )"},
        {"2", 3, "150,00", "( cento e cinquenta reais )"},
        {"3", 3, "-250,75", "( duzentos e cinquenta reais e setenta e cinco centavos \"devedor\" )"},
        {"2", 1, "0,00", "( )"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.empresa);
        instalacao_->previews.clear();
        TdmAnexo_XV xv;
        xv.FormTag = c.mes;
        xv.Empresa = QString::fromLatin1(c.empresa);
        xv.imprime();
        ASSERT_EQ(instalacao_->previews.size(), 2u);
        const QString termo = memo(instalacao_->previews[1].pages[0], QStringLiteral("ppMemo1"));
        EXPECT_TRUE(
            termo.contains(QStringLiteral("R$ ") + QString::fromLatin1(c.total) + u' ' + QString::fromUtf8(c.palavras)))
            << termo.toStdString();
        // The grand total is read from the detail's last page, where it prints.
        EXPECT_EQ(instalacao_->previews[0].pages.back().textOf(QStringLiteral("TotalGeral")),
                  QString::fromLatin1(c.total));
    }
}

// The same object is reused after the first throw. A parenthesised entity text and a month of 0
// are both refused, and neither leaves a preview.
TEST_F(AnexoXV, RefusesAnEntityTextThatIsNotCodesAndAMissingMonth) {
    TdmAnexo_XV xv;
    xv.FormTag = 3;
    xv.Empresa = QStringLiteral("1) or (1=1");
    EXPECT_THROW(xv.imprime(), marovia::Error);
    xv.Empresa = QStringLiteral("00");
    xv.FormTag = 0;
    EXPECT_THROW(xv.imprime(), marovia::Error);
    EXPECT_TRUE(instalacao_->previews.empty());
}

// The recorder counts any message boxes raised during the test. The menu lives on the stack, so it
// must not delete itself when closed.
TEST_F(AnexoXV, MenuShowsTheEntityBoxFirstThenPrintsForTheChosenLine) {
    marovia::test::MessageRecorder mensagens;
    TfrmPE_ANEXOS menu;
    menu.setAttribute(Qt::WA_DeleteOnClose, false);
    menu.show();
    // The totals expected below are the 31 March balances.
    menu.cbMesRef->setCurrentIndex(3);
    // kXV names the list line for Annex XV.
    constexpr int kXV = 14;
    // The first click only shows the entity box and marks the line; nothing prints yet.
    menu.ListView1Click(kXV);
    EXPECT_TRUE(menu.RzGroupBox4->isVisibleTo(&menu));
    EXPECT_TRUE(menu.Marcada(kXV));
    EXPECT_TRUE(instalacao_->previews.empty());

    struct Caso {
        const char* linha;
        const char* nome;
        const char* total;
    };
    // The chosen line sets both the printed name and the entities. "105" alone is account 400-4's
    // 150. "00201" takes every entity with CODAUDESP 201 (1 and 105), giving 930. "00" takes all,
    // giving 829,25.
    const Caso casos[] = {
        {"105 - FUNDO DE SAÚDE", "FUNDO DE SAÚDE", "150,00"},
        {"00201 - PREFEITURA", "00201 - PREFEITURA (CONSOLIDADO SAGRES)", "930,00"},
        {"00 - CONSOLIDADO", "MUNICÍPIO DE TESTE (CONSOLIDADO)", "829,25"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linha);
        instalacao_->previews.clear();
        menu.cboEnt->setCurrentIndex(menu.cboEnt->findText(QString::fromUtf8(c.linha)));
        // Fails here if the box lacks the line, rather than printing for whatever stayed selected.
        ASSERT_GE(menu.cboEnt->currentIndex(), 0);
        // With the box already showing, a click on the same line prints the detail and the term
        // for the chosen entity.
        menu.ListView1Click(kXV);
        ASSERT_EQ(instalacao_->previews.size(), 2u);
        EXPECT_EQ(instalacao_->previews[0].pages[0].textOf(QStringLiteral("Nome")), QString::fromUtf8(c.nome));
        EXPECT_EQ(instalacao_->previews[0].pages.back().textOf(QStringLiteral("TotalGeral")),
                  QString::fromLatin1(c.total));
    }
    // Another line hides the box again.
    menu.ListView1Click(2);
    EXPECT_FALSE(menu.RzGroupBox4->isVisibleTo(&menu));
    // None of the clicks may have raised a message.
    EXPECT_EQ(mensagens.count(), 0);
}

}  // namespace
