// The demo installation that scripts/run-demo.sh builds (the project's schema
// and demo scripts, the demo court code tables in the court-tables folder)
// exports every month of the year for each demo entity: December and
// January, which the README names, and the months between.

#include "ClosesModals.h"
#include "DemoInstallation.h"
#include "MessageRecorder.h"
#include "QtTestApplication.h"
#include "app/BaseDados.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/report/Report.h"
#include "sagres/CourtFileWriter.h"
#include "sagres/UGeraArquivoTXT.h"
#include "sagres/uDm_GeraArquivoTxt.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QTreeWidget>

#include <map>

using marovia::test::MessageRecorder;

namespace {

inline ::testing::Environment* const demoEnvironment =
    ::testing::AddGlobalTestEnvironment(new marovia::test::QtApplicationEnvironment<>);

// The main data module over the demo installation, as start-up leaves it.
class DemoModule {
public:
    DemoModule() { dm = new Tdm(); }
    ~DemoModule() {
        delete dm;
        dm = nullptr;
    }
};

struct Outcome {
    QStringList messages;
    QStringList errors;  // "file id error" rows of the error list
    QStringList withRecords;
    int files = 0;
    QDate lock;
    QString prefix;  // folder and file-name prefix of the written files

    // The records of one written file, without their line ends.
    QStringList records(const QString& subject) const {
        QFile f(prefix + subject);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList r;
        for (const QByteArray& l : f.readAll().split('\n'))
            if (!l.trimmed().isEmpty()) r << QString::fromLatin1(l.trimmed());
        return r;
    }
};

Outcome exportMonth(const DemoInstallation& inst, int entity, const QString& unit, int month,
                    const QString& folder = {}) {
    const QString out = inst.root() + (folder.isEmpty() ? QStringLiteral("saida%1/").arg(entity) : folder);
    QDir().mkpath(out);
    marovia::report::Report::setPreviewHook([](const marovia::report::Document&) {});
    MessageRecorder recorder;
    QPointer<TfrmGeraArquivoTXT> form = new TfrmGeraArquivoTXT();
    form->resize(1200, 900);
    form->show();
    form->cboMesSAGRES->setCurrentIndex(month - 1);
    form->edEmpresa->setText(QString::number(entity));
    form->edUnidade->setText(unit);
    form->edCaminho->setText(out);
    form->btnGeraArqClick();

    Outcome run;
    run.messages = recorder.texts();
    auto& l = *form->dmGeraArquivoTxt->cdsXML_Erros;
    for (l.active() ? l.first() : void(); l.active() && !l.eof(); l.next())
        run.errors << l.fieldByName(QStringLiteral("SEQ")).asString() + u' ' +
                          l.fieldByName(QStringLiteral("ID")).asString() + u' ' +
                          l.fieldByName(QStringLiteral("ERRO")).asString();
    const QDate end = QDate(2026, month, 1).addMonths(1).addDays(-1);
    const QString prefix = CourtFileWriter::prefix(unit, u'\'' + end.toString(QStringLiteral("dd.MM.yyyy")) + u'\'');
    run.prefix = out + prefix;
    for (const CourtFile& a : monthlyFiles()) {
        QFile f(out + prefix + a.nome);
        if (!f.exists()) continue;
        ++run.files;
        if (f.size() > 0) run.withRecords << a.nome;
    }
    run.lock = inst.value(QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = %1").arg(entity)).toDate();
    delete form.data();
    marovia::report::Report::resetPreviewHook();
    return run;
}

// What a clean run says: its outcome and the journal lock, and nothing else
// (no check warned, asked or stopped on the way).
const QStringList kCleanRunMessages{QStringLiteral("Arquivos Gerados Com Sucesso!"),
                                    QStringLiteral("Trava Diário adicionada com sucesso! Data('31/12/2026').")};

// The same of a January run, which ends by reminding the user to relate the
// cash account, with a picture.
const QStringList kCleanJanuaryMessages{
    QStringLiteral("Arquivos Gerados Com Sucesso!"),
    QStringLiteral("Trava Diário adicionada com sucesso! Data('31/01/2026')."),
    QStringLiteral("Não Esqueça de Relacionar a Conta Caixa no Sagres \r\ncomo Mostra a Figura a Seguir!")};

// The first column of each row of a statement on a database of the
// installation, keyed by the second's text.
std::map<QString, QVariant> porChave(const QString& banco, const QString& sql) {
    marovia::db::Connection c(QStringLiteral("Verificacao"));
    c.params() = marovia::test::AppInstallation::params(banco);
    c.open();
    std::map<QString, QVariant> linhas;
    {
        marovia::db::Query q(&c);
        q.setSql(sql);
        for (q.open(); !q.eof(); q.next()) linhas[q.value(1).toString().trimmed()] = q.value(0);
    }
    c.close();
    return linhas;
}

// An amount as the court's files write it (sixteen characters, comma).
QString valorNoArquivo(const QVariant& v) {
    return QString::number(v.toDouble(), 'f', 2).replace(u'.', u',').rightJustified(16, u'0');
}

// The month the README names: the city hall runs through every check without
// a warning (its journal agrees with its revenue and expense registers),
// writes all 43 files with most of them holding records and locks its
// journal; the chamber and the fund export the same month cleanly too.
TEST(DemoExport, DecemberOfEveryDemoEntity) {
    DemoInstallation inst;
    DemoModule module;
    const Outcome run = exportMonth(inst, 1, QStringLiteral("201001"), 12);
    const std::string said = run.messages.join(u'\n').toStdString();
    EXPECT_EQ(run.files, 43) << said;
    EXPECT_TRUE(run.errors.isEmpty()) << run.errors.join(u'\n').toStdString();
    EXPECT_EQ(run.messages, kCleanRunMessages) << said;
    EXPECT_EQ(run.lock, QDate(2026, 12, 31));
    // clang-format off
    EXPECT_EQ(run.withRecords,
              (QStringList{"RelacionamentoReceitaOrcamentaria.txt", "AtualizacaoOrcamentaria.txt", "Empenhos.txt", "EmpenhoEstorno.txt",
                           "EmpenhoReforco.txt", "Liquidacao.txt", "Pagamentos.txt", "ItemPagamento.txt",
                           "Retencao.txt", "ReceitaOrcamentaria.txt", "ReceitaExtra.txt", "DespesaExtra.txt",
                           "EstornoRestos.txt", "PagamentosRestos.txt", "ItemPagamentosRestos.txt",
                           "RetencaoRestos.txt", "ConciliacaoBancaria.txt", "SaldoMensal.txt",
                           "PagamentoEstorno.txt", "LiquidacaoEstorno.txt", "PagamentoRestoEstorno.txt",
                           "AgentePolitico.txt", "Ordenador.txt", "Gestor.txt", "TecnicoResponsavel.txt",
                           "TransferenciaConcedida.txt", "LiquidacaoRestos.txt", "LiquidacaoRestosEstorno.txt",
                           "ContribuicaoPrevidenciariaPatronal.txt", "ContribuicaoPrevidenciariaSegurado.txt"}));
    // clang-format on

    // Every commitment of the month that was paid was settled: the
    // commitment and settlement numbers of each payment (characters 21 to
    // 34 of a payment and of a settlement record) are among the month's
    // settlements, also for a commitment settled and paid on itself.
    QSet<QString> empenhados, liquidados;
    for (const QString& r : run.records(QStringLiteral("Empenhos.txt"))) empenhados << r.mid(53, 7);
    for (const QString& r : run.records(QStringLiteral("Liquidacao.txt"))) liquidados << r.mid(20, 14);
    int pagos = 0;
    for (const QString& r : run.records(QStringLiteral("Pagamentos.txt"))) {
        if (!empenhados.contains(r.mid(20, 7))) continue;
        ++pagos;
        EXPECT_TRUE(liquidados.contains(r.mid(20, 14))) << r.toStdString();
    }
    EXPECT_GE(pagos, 4);

    for (const auto& [entity, unit] : {std::pair{2, "201002"}, std::pair{3, "201003"}}) {
        SCOPED_TRACE(entity);
        const Outcome other = exportMonth(inst, entity, QString::fromLatin1(unit), 12);
        EXPECT_EQ(other.files, 43) << other.messages.join(u'\n').toStdString();
        EXPECT_EQ(other.messages, kCleanRunMessages) << other.messages.join(u'\n').toStdString();
        EXPECT_TRUE(other.errors.isEmpty()) << other.errors.join(u'\n').toStdString();
        EXPECT_EQ(other.lock, QDate(2026, 12, 31));
        EXPECT_TRUE(other.withRecords.contains(QStringLiteral("TransferenciaRecebida.txt")));
    }

    // The pension institute answers for its own budget unit: its December
    // files name that unit's authorizer and manager, whose terms end with
    // the year, and no unit of the city hall.
    const Outcome instituto = exportMonth(inst, 4, QStringLiteral("201004"), 12);
    EXPECT_EQ(instituto.files, 43) << instituto.messages.join(u'\n').toStdString();
    EXPECT_EQ(instituto.messages, kCleanRunMessages) << instituto.messages.join(u'\n').toStdString();
    EXPECT_TRUE(instituto.errors.isEmpty()) << instituto.errors.join(u'\n').toStdString();
    // CPF, unit and term's start of each record, as each file places them.
    const QStringList proprios{QStringLiteral("73120458635 0000009101 01012026")};
    QStringList ordenadores, gestores;
    for (const QString& r : instituto.records(QStringLiteral("Ordenador.txt")))
        ordenadores << r.mid(6, 11) + u' ' + r.mid(17, 10) + u' ' + r.mid(27, 8);
    for (const QString& r : instituto.records(QStringLiteral("Gestor.txt")))
        gestores << r.mid(6, 11) + u' ' + r.mid(26, 10) + u' ' + r.mid(17, 8);
    EXPECT_EQ(ordenadores, proprios);
    EXPECT_EQ(gestores, proprios);

    // Its payables of the year: the month's two commitments on its unit, to a
    // consulting firm new to the court, authorized by the unit's authorizer
    // (unit, number, date, amount, creditor, authorizer as the record places
    // them); the one settled in the month with its settlement; and the firm,
    // the month's one new supplier.
    QStringList empenhos;
    for (const QString& r : instituto.records(QStringLiteral("Empenhos.txt")))
        empenhos << QStringList{r.mid(10, 10), r.mid(53, 7),   r.mid(61, 8),
                                r.mid(69, 16), r.mid(595, 14), r.mid(624, 11)}
                        .join(u' ');
    EXPECT_EQ(empenhos,
              (QStringList{QStringLiteral("0000009101 0009306 01122026 0000000009800,00 27065431000192 73120458635"),
                           QStringLiteral("0000009101 0009307 21122026 0000000004500,00 27065431000192 73120458635")}));
    QStringList liquidacoes;
    for (const QString& r : instituto.records(QStringLiteral("Liquidacao.txt")))
        liquidacoes << QStringList{r.mid(10, 10), r.mid(20, 7), r.mid(27, 7), r.mid(34, 8), r.mid(42, 16)}.join(u' ');
    EXPECT_EQ(liquidacoes, QStringList{QStringLiteral("0000009101 0009306 0000001 18122026 0000000009800,00")});
    QStringList fornecedores;
    for (const QString& r : instituto.records(QStringLiteral("Fornecedores.txt"))) fornecedores << r.mid(6, 14);
    EXPECT_EQ(fornecedores, QStringList{QStringLiteral("27065431000192")});
}

// January, the court's first export of the year: each entity runs through
// every check (its opening and routine entries in the court's journal, its
// trial balance of the month, an authorizer for every unit that answers for
// a payable) and writes its 43 files without a data error. The files that
// only January sends, and the register of bank accounts, which sends them
// all in January, hold what the demo has of each entity: the budget laws,
// programmes and actions, the units and allocations of the year, the revenue
// forecast, the payables the year opens with and the bank accounts with
// their opening balances, these as the previous year's database closes the
// year.
TEST(DemoExport, JanuaryOfEveryDemoEntity) {
    DemoInstallation inst({}, true);
    DemoModule module;
    marovia::test::ClosesModals fecha;
    // What each entity has in those files.
    const QStringList soDeJaneiro{
        "Orcamento.txt",      "UnidadeOrcamentaria.txt", "Programas.txt",       "Acao.txt",        "Dotacao.txt",
        "CadastroContas.txt", "PrevisaoReceita.txt",     "RestosInscritos.txt", "SaldoInicial.txt"};
    const QStringList budget{QStringLiteral("Orcamento.txt"), QStringLiteral("Programas.txt"),
                             QStringLiteral("Acao.txt")};
    const std::map<int, QStringList> iniciais{
        {1, budget + QStringList{"UnidadeOrcamentaria.txt", "Dotacao.txt", "CadastroContas.txt", "PrevisaoReceita.txt",
                                 "RestosInscritos.txt", "SaldoInicial.txt"}},
        {2, budget + QStringList{"CadastroContas.txt", "SaldoInicial.txt"}},
        {3, budget + QStringList{"CadastroContas.txt", "SaldoInicial.txt"}},
        {4, budget + QStringList{"UnidadeOrcamentaria.txt", "Dotacao.txt", "RestosInscritos.txt"}}};
    // The payables each entity left unpaid when 2025 closed, and each bank
    // account's balance then, by the court's account key.
    const auto restos =
        porChave(inst.previousYear(),
                 QStringLiteral("SELECT CAST(SUM(A.NPROCESSADO + A.PROCESSADO) AS DOUBLE PRECISION), D.EMPRESA "
                                "FROM CALCULA_APAGAR('2025-12-31') A "
                                "INNER JOIN DESDIS D ON D.FICHA = A.FICHA GROUP BY 2"));
    const auto saldos =
        porChave(inst.previousYear(),
                 QStringLiteral("SELECT CAST(SUM(COALESCE(O.CREDI, 0) - COALESCE(O.DEBIT, 0)) AS DOUBLE PRECISION), "
                                "LPAD(REPLACE(O.CONTA, '-', ''), 12, '0') FROM ORDCAI O "
                                "INNER JOIN DESCON C ON C.CONTA = O.CONTA "
                                "WHERE C.BALCO NOT LIKE '3111%' GROUP BY 2"));
    ASSERT_EQ(restos.size(), 2u);
    for (const auto& [entity, janeiro] : iniciais) {
        SCOPED_TRACE(entity);
        const Outcome run = exportMonth(inst, entity, QStringLiteral("20100%1").arg(entity), 1);
        const std::string said = run.messages.join(u'\n').toStdString();
        EXPECT_EQ(run.files, 43) << said;
        EXPECT_TRUE(run.errors.isEmpty()) << run.errors.join(u'\n').toStdString();
        EXPECT_EQ(run.messages, kCleanJanuaryMessages) << said;
        EXPECT_EQ(run.lock, QDate(2026, 1, 31));
        QStringList comDados;
        for (const QString& a : soDeJaneiro)
            if (run.withRecords.contains(a)) comDados << a;
        comDados.sort();
        QStringList esperados = janeiro;
        esperados.sort();
        EXPECT_EQ(comDados, esperados);

        // The payables the year opens with: each with the CPF of its unit's
        // authorizer on 1 January, their sum what 2025 left unpaid.
        double aPagar = 0;
        for (const QString& r : run.records(QStringLiteral("RestosInscritos.txt"))) {
            SCOPED_TRACE(r.mid(53, 10).toStdString());
            EXPECT_EQ(r.mid(650, 11).trimmed().size(), 11);
            aPagar += QString(r.mid(618, 16)).replace(u',', u'.').toDouble() +
                      QString(r.mid(634, 16)).replace(u',', u'.').toDouble();
        }
        if (restos.count(QString::number(entity))) {
            EXPECT_DOUBLE_EQ(aPagar, restos.at(QString::number(entity)).toDouble());
        }

        // The bank accounts' opening balances (account, balance), each of
        // an account the register sends.
        QStringList contas;
        for (const QString& r : run.records(QStringLiteral("CadastroContas.txt"))) contas << r.mid(6, 12);
        for (const QString& r : run.records(QStringLiteral("SaldoInicial.txt"))) {
            const QString conta = r.mid(6, 12);
            if (conta == QLatin1String("000000000000")) continue;
            EXPECT_TRUE(contas.contains(conta)) << conta.toStdString();
            const QVariant fechamento = saldos.count(conta) ? saldos.at(conta) : QVariant(0.0);
            EXPECT_EQ(r.mid(18, 16), valorNoArquivo(fechamento)) << conta.toStdString();
        }
        if (entity == 1) {
            EXPECT_TRUE(run.records(QStringLiteral("SaldoInicial.txt"))
                            .contains(QStringLiteral("000000000000123456") + valorNoArquivo(140000.0) +
                                      QStringLiteral("1000000")));
            // The health department's unit, whose payables of 2025 are
            // carried over, has its authorizer and manager from 1 January
            // (CPF, unit, start of the term as each file places them).
            QStringList ordenadores, gestores;
            for (const QString& r : run.records(QStringLiteral("Ordenador.txt")))
                ordenadores << r.mid(6, 11) + u' ' + r.mid(17, 10) + u' ' + r.mid(27, 8);
            for (const QString& r : run.records(QStringLiteral("Gestor.txt")))
                gestores << r.mid(6, 11) + u' ' + r.mid(26, 10) + u' ' + r.mid(17, 8);
            const QString saude = QStringLiteral("41827365919 0000008101 01012026");
            EXPECT_TRUE(ordenadores.contains(saude)) << ordenadores.join(u'|').toStdString();
            EXPECT_TRUE(gestores.contains(saude)) << gestores.join(u'|').toStdString();
        }
        if (entity == 4) {
            // Its own budget: the allocation of its unit (unit, allocation).
            QStringList dotacoes;
            for (const QString& r : run.records(QStringLiteral("Dotacao.txt")))
                dotacoes << r.mid(10, 10) + r.mid(54, 16);
            EXPECT_EQ(dotacoes, QStringList{QStringLiteral("0000009101") + valorNoArquivo(60000.0)});
        }
    }
}

// The months between, exported one after the other as a municipality sends
// them: in each, every entity runs through every check without a warning
// (the month's opening entries in the court's journal, its routine entries
// equal to the entity's revenue and commitments of the month, its trial
// balance of the month), writes its 43 files without a data error and locks
// its journal at the month's last day. The city hall's payment files send
// what its registers paid in the month (the payroll and the employer
// contribution of the month before): each payment by commitment and
// settlement, with its date and, as its item, its amount.
TEST(DemoExport, EveryMonthBetweenJanuaryAndDecember) {
    DemoInstallation inst;
    DemoModule module;
    for (int month = 2; month <= 11; ++month) {
        const QDate start(2026, month, 1);
        const QDate end = start.addMonths(1).addDays(-1);
        const QStringList clean{QStringLiteral("Arquivos Gerados Com Sucesso!"),
                                QStringLiteral("Trava Diário adicionada com sucesso! Data('%1').")
                                    .arg(end.toString(QStringLiteral("dd/MM/yyyy")))};
        for (int entity = 1; entity <= 4; ++entity) {
            SCOPED_TRACE(QStringLiteral("mês %1, entidade %2").arg(month).arg(entity).toStdString());
            const Outcome run = exportMonth(inst, entity, QStringLiteral("20100%1").arg(entity), month);
            EXPECT_EQ(run.files, 43);
            EXPECT_TRUE(run.errors.isEmpty()) << run.errors.join(u'\n').toStdString();
            EXPECT_EQ(run.messages, clean) << run.messages.join(u'\n').toStdString();
            EXPECT_EQ(run.lock, end);
            if (entity != 1) continue;

            // Commitment, settlement and date of each payment as the file
            // places them, with its amount.
            const auto pagos =
                porChave(inst.workingYear(),
                         QStringLiteral("SELECT CAST(V.VAPAG AS DOUBLE PRECISION), LPAD(TRIM(P.NEMPG), 7, '0') || "
                                        "LPAD(V.NUMSUB, 7, '0') || LPAD(EXTRACT(DAY FROM V.DTPAG), 2, '0') || "
                                        "LPAD(EXTRACT(MONTH FROM V.DTPAG), 2, '0') || EXTRACT(YEAR FROM V.DTPAG) "
                                        "FROM VIEWVAPAG V INNER JOIN DESPES P ON P.PKEMP = V.PKEMP "
                                        "INNER JOIN DESDIS D ON D.FICHA = V.FICHA "
                                        "WHERE D.EMPRESA = 1 AND D.EXTRA = 'N' AND V.DTPAG BETWEEN '%1' AND '%2'")
                             .arg(start.toString(Qt::ISODate), end.toString(Qt::ISODate)));
            QStringList registrados, itens;
            for (const auto& [chave, valor] : pagos) {
                registrados << chave;
                itens << chave.left(14) + valorNoArquivo(valor);
            }
            QStringList enviados, itensEnviados;
            for (const QString& r : run.records(QStringLiteral("Pagamentos.txt"))) enviados << r.mid(20, 22);
            for (const QString& r : run.records(QStringLiteral("ItemPagamento.txt"))) itensEnviados << r.mid(20, 30);
            enviados.sort();
            itens.sort();
            itensEnviados.sort();
            EXPECT_FALSE(registrados.isEmpty());
            EXPECT_EQ(enviados, registrados);
            EXPECT_EQ(itensEnviados, itens);
        }
    }
}

// A municipality keeps its databases and its court files in folders named
// after the city: the run reads the one and writes the other as it does
// anywhere else.
TEST(DemoExport, FromAndIntoFoldersNamedWithAccents) {
    DemoInstallation inst(QStringLiteral("ação/"));
    DemoModule module;
    const Outcome run = exportMonth(inst, 1, QStringLiteral("201001"), 12, QStringLiteral("saída/SÃO JOÃO/"));
    EXPECT_EQ(run.files, 43) << run.messages.join(u'\n').toStdString();
    EXPECT_EQ(run.messages, kCleanRunMessages) << run.messages.join(u'\n').toStdString();
    EXPECT_EQ(run.lock, QDate(2026, 12, 31));
}

}  // namespace
