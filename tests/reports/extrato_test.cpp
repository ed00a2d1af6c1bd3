// The bank statement: what the form's choices print, the order letters, the
// cash and discount filters, the page per account, and the refusals.
#include "MessageRecorder.h"
#include "RelatorioFixture.h"

#include "app/BaseDados.h"
#include "controls/EDateEd.h"
#include "platform/db/Query.h"
#include "reports/uFrmExtrato.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

using Linha = std::map<QString, QString>;

// Accounts: 100-1 and 200-2 of bank 001 (BB), the cash account 000-1.
// 100-1 has +1000 in February; in March two cheques of 05/03 (850001 of
// order 12 for 200, 850002 of order 13 for 30), a credit order 7 of 50 the
// same day and a transfer 3 of 100 on 20/03; +9 in April.
QStringList movimento() {
    return {
        QStringLiteral("INSERT INTO BANCOS (BANCO, SIGLA, NOME) VALUES ('001', 'BB', 'BANCO DO BRASIL')"),
        QStringLiteral("INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, BALCO, RECUR) "
                       "VALUES ('100-1', 1, '001', '1234', '111201', 'MOVIMENTO')"),
        QStringLiteral("INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, BALCO, RECUR) "
                       "VALUES ('200-2', 1, '001', '1234', '111202', 'FUNDEB')"),
        QStringLiteral("INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO, RECUR) "
                       "VALUES ('000-1', 1, '999', '311101', 'CAIXA')"),
        QStringLiteral("INSERT INTO CHEQORD (CHEQORD, CONTA, CHEQN, ORDPG) VALUES (1, '100-1', '850001', 12)"),
        QStringLiteral("INSERT INTO CHEQORD (CHEQORD, CONTA, CHEQN, ORDPG) VALUES (2, '100-1', '850002', 13)"),
        QStringLiteral("INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, DEBIT, CREDI) "
                       "VALUES (1, '100-1', '2021-02-10', 'SALDO', 0, 1000)"),
        QStringLiteral("INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, DEBIT, CREDI, CHEQORD) "
                       "VALUES (2, '100-1', '2021-03-05', 'FORNECEDOR A', 200, 0, 1)"),
        QStringLiteral("INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, DEBIT, CREDI, CHEQORD) "
                       "VALUES (3, '100-1', '2021-03-05', 'FORNECEDOR B', 30, 0, 2)"),
        QStringLiteral("INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, DEBIT, CREDI, ORDCRE) "
                       "VALUES (4, '100-1', '2021-03-05', 'RECEITA', 0, 50, 7)"),
        QStringLiteral("INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, DEBIT, CREDI, NTRANSF) "
                       "VALUES (5, '100-1', '2021-03-20', 'TRANSFERENCIA', 100, 0, 3)"),
        QStringLiteral("INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, DEBIT, CREDI) "
                       "VALUES (6, '100-1', '2021-04-02', 'DEPOIS', 0, 9)"),
        QStringLiteral("INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, DEBIT, CREDI) "
                       "VALUES (7, '200-2', '2021-03-10', 'FUNDEB', 0, 300)"),
        QStringLiteral("INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, DEBIT, CREDI, ORDCRE) "
                       "VALUES (8, '000-1', '2021-03-15', 'DESCONTO INSS', 0, 40, 8)"),
        QStringLiteral("INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, DEBIT, CREDI) "
                       "VALUES (9, '000-1', '2021-03-16', 'SUPRIMENTO', 10, 0)"),
    };
}

// One installation serves the whole suite and is built once from movimento(). Tests must therefore
// only read its tables, or restore what they change.
class Extrato : public ::testing::Test {
protected:
    static void SetUpTestSuite() { instalacao_ = new RelatorioInstallation(movimento()); }
    static void TearDownTestSuite() {
        delete instalacao_;
        instalacao_ = nullptr;
    }
    // previews collects every document the reports preview. Emptying it before each test lets the
    // size checks start from zero.
    void SetUp() override { instalacao_->previews.clear(); }

    static RelatorioInstallation* instalacao_;
};
RelatorioInstallation* Extrato::instalacao_ = nullptr;

// The printed lines of a statement, each as its non-empty fields "NAME=text".
QStringList impressas(const marovia::report::Document& doc) {
    // The order of this list is the order in which each printed line joins its fields, so every
    // expected string below must follow it.
    const QStringList campos{
        QStringLiteral("CONTA"),      QStringLiteral("SALDOA"),      QStringLiteral("DOCUMENTO"),
        QStringLiteral("CHEQN"),      QStringLiteral("DEBIT"),       QStringLiteral("CREDIT"),
        QStringLiteral("SALDO"),      QStringLiteral("TotalDebito"), QStringLiteral("TotalCredito"),
        QStringLiteral("SaldoAtual"), QStringLiteral("GeralDebito"), QStringLiteral("GeralCredito")};
    QStringList linhas;
    // Only the detail lines that carry at least one of these fields come back. Fields left empty
    // are skipped, so an entry with no order prints no DOCUMENTO part.
    for (const Linha& l : linhasDetalhe(doc, campos)) {
        QStringList partes;
        for (const QString& c : campos)
            if (auto it = l.find(c); it != l.end() && !it->second.isEmpty()) partes << c + u'=' + it->second;
        // A line whose fields are all empty is dropped rather than kept as an empty string, so
        // blank bands never appear in the expectations.
        if (!partes.isEmpty()) linhas << partes.join(u' ');
    }
    return linhas;
}

struct Caso {
    const char* nome;
    bool porBanco;
    const char* texto;  // the account or bank edit
    // Set into chordem as its visible text; the cases use "Cheque" and "Valor".
    const char* ordem;
    // These set CHCAIXA, checkdesconto and chpage in that order.
    bool semCaixa, semDescontos, paginaPorConta;
    // The whole output of impressas(), in print order, with the general totals last.
    QStringList linhas;
    // Compared with pageCount() of the single preview.
    int paginas;
};

TEST_F(Extrato, ChoicesOfTheFormAndWhatPrints) {
    // The opening balance of 1.000,00 is February's credit, the only entry of 100-1 before 01/03.
    const QStringList conta100{QStringLiteral("CONTA=100-1"), QStringLiteral("SALDOA=1.000,00")};
    // 200 + 30 + 100 = 330 debited and 50 credited, so 1000 - 330 + 50 = 720.
    const QStringList fim100{QStringLiteral("TotalDebito=330,00 TotalCredito=50,00"),
                             QStringLiteral("SaldoAtual=720,00")};
    // Running balance in cheque order: 1000 + 50 = 1050, then - 200 = 850, - 30 = 820, and the
    // transfer of 20/03 gives - 100 = 720.
    const QStringList porCheque{QStringLiteral("DOCUMENTO=OC 00007 DEBIT=0,00 CREDIT=50,00 SALDO=1.050,00"),
                                QStringLiteral("DOCUMENTO=OP 00012 CHEQN=850001 DEBIT=200,00 CREDIT=0,00 SALDO=850,00"),
                                QStringLiteral("DOCUMENTO=OP 00013 CHEQN=850002 DEBIT=30,00 CREDIT=0,00 SALDO=820,00"),
                                QStringLiteral("DOCUMENTO=TR 00003 DEBIT=100,00 CREDIT=0,00 SALDO=720,00")};
    // In value order the three entries of 05/03 come as 30, 50, 200, yet the transfer of 100 on
    // 20/03 stays last, so amounts order within a day. Balances: 1000 - 30 = 970, + 50 = 1020, -
    // 200 = 820, - 100 = 720.
    const QStringList porValor{QStringLiteral("DOCUMENTO=OP 00013 CHEQN=850002 DEBIT=30,00 CREDIT=0,00 SALDO=970,00"),
                               QStringLiteral("DOCUMENTO=OC 00007 DEBIT=0,00 CREDIT=50,00 SALDO=1.020,00"),
                               QStringLiteral("DOCUMENTO=OP 00012 CHEQN=850001 DEBIT=200,00 CREDIT=0,00 SALDO=820,00"),
                               QStringLiteral("DOCUMENTO=TR 00003 DEBIT=100,00 CREDIT=0,00 SALDO=720,00")};
    // 200-2 has nothing before March, so it opens at 0,00. Its one credit has no order number, so
    // its line has no DOCUMENTO.
    const QStringList conta200{QStringLiteral("CONTA=200-2"), QStringLiteral("SALDOA=0,00"),
                               QStringLiteral("DEBIT=0,00 CREDIT=300,00 SALDO=300,00"),
                               QStringLiteral("TotalDebito=0,00 TotalCredito=300,00"),
                               QStringLiteral("SaldoAtual=300,00")};
    // The cash account: credit order 8 of 40 gives 40, then the debit of 10 gives 30.
    const QStringList caixa{QStringLiteral("CONTA=000-1"),
                            QStringLiteral("SALDOA=0,00"),
                            QStringLiteral("DOCUMENTO=OC 00008 DEBIT=0,00 CREDIT=40,00 SALDO=40,00"),
                            QStringLiteral("DEBIT=10,00 CREDIT=0,00 SALDO=30,00"),
                            QStringLiteral("TotalDebito=10,00 TotalCredito=40,00"),
                            QStringLiteral("SaldoAtual=30,00")};
    // With discounts off, order 8 disappears: only the debit of 10 remains, so the balance goes
    // negative to -10 and credits total 0.
    const QStringList caixaSemDesconto{QStringLiteral("CONTA=000-1"), QStringLiteral("SALDOA=0,00"),
                                       QStringLiteral("DEBIT=10,00 CREDIT=0,00 SALDO=-10,00"),
                                       QStringLiteral("TotalDebito=10,00 TotalCredito=0,00"),
                                       QStringLiteral("SaldoAtual=-10,00")};
    // General totals: bank 001 alone gives 330 debit and 50 + 300 = 350 credit. Every account adds
    // the cash account: 330 + 10 = 340 debit and 350 + 40 = 390 credit, or 350 when its discount
    // is dropped. The cash account prints before 100-1, and a page per account gives two pages for
    // the two bank accounts.
    const Caso casos[] = {
        {"one account, cheque order", false, "100-1", "Cheque", false, false, false,
         conta100 + porCheque + fim100 + QStringList{QStringLiteral("GeralDebito=330,00 GeralCredito=50,00")}, 1},
        {"value order", false, "100-1", "Valor", false, false, false,
         conta100 + porValor + fim100 + QStringList{QStringLiteral("GeralDebito=330,00 GeralCredito=50,00")}, 1},
        {"the accounts of a bank, a page each", true, "001", "Cheque", false, false, true,
         conta100 + porCheque + fim100 + conta200 +
             QStringList{QStringLiteral("GeralDebito=330,00 GeralCredito=350,00")},
         2},
        {"every account without the cash box", false, "", "Cheque", true, false, false,
         conta100 + porCheque + fim100 + conta200 +
             QStringList{QStringLiteral("GeralDebito=330,00 GeralCredito=350,00")},
         1},
        {"every account, the cash account without its discounts", false, "", "Cheque", false, true, false,
         caixaSemDesconto + conta100 + porCheque + fim100 + conta200 +
             QStringList{QStringLiteral("GeralDebito=340,00 GeralCredito=350,00")},
         1},
        {"every account", false, "", "Cheque", false, false, false,
         caixa + conta100 + porCheque + fim100 + conta200 +
             QStringList{QStringLiteral("GeralDebito=340,00 GeralCredito=390,00")},
         1},
    };
    // All cases run inside one test, so SetUp runs only once for them.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Cleared per case so previews[0] is this case's statement.
        instalacao_->previews.clear();
        // A new form per case keeps the choices of one case from carrying into the next.
        TFrmextrato f;
        f.DataInicial->setDateText(QStringLiteral("01/03/2021"));
        f.DataFinal->setDateText(QStringLiteral("31/03/2021"));
        (c.porBanco ? f.checkbanco : f.checkconta)->setChecked(true);
        (c.porBanco ? f.editbanco : f.editconta)->setText(QString::fromLatin1(c.texto));
        // The order combo is chosen by its visible text.
        f.chordem->setCurrentText(QString::fromLatin1(c.ordem));
        f.CHCAIXA->setChecked(c.semCaixa);
        f.checkdesconto->setChecked(c.semDescontos);
        f.chpage->setChecked(c.paginaPorConta);
        // The print button reads every control set above and previews the statement.
        f.BitBtn1Click();
        // Exactly one document per click; with none, previews[0] below would be out of range.
        ASSERT_EQ(instalacao_->previews.size(), 1u);
        const auto& doc = instalacao_->previews[0];
        // The title repeats the two typed dates in day/month/year form.
        EXPECT_EQ(doc.pages[0].textOf(QStringLiteral("TITPERIODO")),
                  QStringLiteral("Periodo de 01/03/2021 ate 31/03/2021"));
        EXPECT_EQ(impressas(doc), c.linhas);
        EXPECT_EQ(doc.pageCount(), c.paginas);
    }
}

// Counts the rows of a table through the shared auxiliary query. It is closed before the SQL is
// replaced and again after reading, so it is left as found. Only fixed table names are passed.
int linhasDe(const char* tabela) {
    marovia::db::Query& q = *dm->qrAux;
    // A query still open from other code would otherwise keep its old result set.
    q.close();
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabela));
    q.open();
    // COUNT(*) returns a single row with a single column, read as an int.
    const int n = q.value(0).toInt();
    q.close();
    return n;
}

// Each refusal must show one message and preview nothing.
TEST_F(Extrato, RefusalsAndAHostileAccountText) {
    struct Recusa {
        const char* inicio;
        const char* fim;
        const char* conta;
        const char* mensagem;
    };
    // A day 32 is treated like a missing end date, with the same message. January has no rows for
    // 100-1 (its first entry is in February), so it reaches "no movement", as does the text that
    // matches no account.
    const Recusa casos[] = {
        {"", "31/03/2021", "100-1", "Entre com a data inicial"},
        {"01/03/2021", "", "100-1", "Entre com a data final"},
        {"01/03/2021", "32/03/2021", "100-1", "Entre com a data final"},
        // Typed text only ever reaches the statement as a value.
        {"01/03/2021", "31/03/2021", "1' OR '1'='1", "Não existe movimentação no periodo especificado!"},
        {"01/01/2021", "31/01/2021", "100-1", "Não existe movimentação no periodo especificado!"},
    };
    const int descon = linhasDe("DESCON"), ordcai = linhasDe("ORDCAI");
    for (const Recusa& c : casos) {
        SCOPED_TRACE(c.mensagem);
        marovia::test::MessageRecorder mensagens;
        TFrmextrato f;
        // setText, not setDateText, puts the text in as given, so empty and impossible dates reach
        // the form.
        f.DataInicial->setText(QString::fromLatin1(c.inicio));
        f.DataFinal->setText(QString::fromLatin1(c.fim));
        f.editconta->setText(QString::fromLatin1(c.conta));
        f.BitBtn1Click();
        // The list must hold this one message and nothing more.
        EXPECT_EQ(mensagens.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        // previews was emptied by SetUp and never cleared in the loop, so any statement from any
        // case would fail here.
        EXPECT_TRUE(instalacao_->previews.empty());
    }
    EXPECT_EQ(linhasDe("DESCON"), descon);
    EXPECT_EQ(linhasDe("ORDCAI"), ordcai);
}

}  // namespace
