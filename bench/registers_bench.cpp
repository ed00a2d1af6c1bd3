// "Alterar Todas" and Salvar over 5,000 suppliers and 5,000 bank accounts, and
// the extra-revenue relationship over 5,000 fichas (open, first paint, save),
// through their windows without a display, beside the time the database
// needs for the same statements alone (replayed on a copy of the database
// as the save found it, in one transaction). Prints the figures.
//
//   registers_bench [rows]

#include "app/AppSettings.h"
#include "app/BaseDados.h"
#include "app/Caminhos.h"
#include "controls/DateEntry.h"
#include "controls/EDateEd.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/SchemaBuilder.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DBGridEdit.h"
#include "platform/ui/MessageService.h"
#include "registers/CourtCodeTable.h"
#include "registers/UAcertaFornecedorPI.h"
#include "registers/UContaCorrentePI.h"
#include "registers/UM9.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

using marovia::db::Connection;
using marovia::db::ConnectionParams;
using marovia::db::Query;

namespace {

struct Statement {
    QString sql;
    QList<QPair<QString, QVariant>> params;
};

double seconds(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e9;
}

// Runs the statements alone on a database, in one transaction.
double replay(const ConnectionParams& params, const std::vector<Statement>& statements) {
    Connection c(QStringLiteral("Replay"));
    c.params() = params;
    c.open();
    QElapsedTimer t;
    t.start();
    c.startTransaction();
    for (const Statement& s : statements) {
        Query q(&c);
        q.setSql(s.sql);
        for (const auto& p : s.params) q.setParam(p.first, p.second);
        q.execSql();
    }
    c.commit();
    const double s = seconds(t);
    c.close();
    return s;
}

// Times the save of a form whose rows "Alterar Todas" changed, recording the
// writes it sent; then the same writes alone on a copy taken before the save.
void measure(const char* name, const ConnectionParams& params, const QString& root,
             const std::function<void()>& alterAll, const std::function<void()>& save) {
    QElapsedTimer t;
    t.start();
    alterAll();
    const double alterSeconds = seconds(t);
    dm->Conexao->close();
    const QString copy = root + QStringLiteral("replay.fdb");
    QFile::remove(copy);
    QFile::copy(params.database, copy);
    std::vector<Statement> writes;
    Query::setStatementObserver([&](const QString& sql, const QList<QPair<QString, QVariant>>& p, bool rows) {
        if (!rows) writes.push_back({sql, p});
    });
    t.restart();
    save();
    const double saveSeconds = seconds(t);
    Query::setStatementObserver({});
    ConnectionParams copyParams = params;
    copyParams.database = copy;
    const double alone = replay(copyParams, writes);
    std::printf("%-10s all rows %7.3f s   Salvar %7.3f s (%zu statements)   database alone %7.3f s\n", name,
                alterSeconds, saveSeconds, writes.size(), alone);
}

}  // namespace

int main(int argc, char** argv) {
    const int rows = argc > 1 ? std::atoi(argv[1]) : 5000;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString root = dir.path() + u'/';
    const QString ano = QStringLiteral("2026");
    QDir(root).mkpath(QStringLiteral("bin"));
    QDir(root).mkpath(QStringLiteral("dados/ARQ") + ano);
    PastaExe = root + QStringLiteral("bin/");
    {
        marovia::ini::IniFile ini(PastaExe + QStringLiteral("VOLM.INI"));
        ini.writeString(QStringLiteral("VOLM"), QStringLiteral("Ano"), ano);
        ini.writeString(QStringLiteral("VOLM"), QStringLiteral("Caminho_Base_Dados"), root + QStringLiteral("dados/"));
    }
    ConnectionParams params;
    params.database = root + QStringLiteral("dados/ARQ") + ano + QStringLiteral("/VOLM") + ano + QStringLiteral(".FDB");
    const marovia::app::DatabaseLogin login = marovia::app::databaseLogin();
    params.user = login.user;
    params.password = login.password;
    marovia::db::createFromScripts(params, {QStringLiteral(MAROVIA_BENCH_SOURCE_DIR "/db/accounting")});
    {
        Connection c(QStringLiteral("Gerador"));
        c.params() = params;
        c.open();
        c.startTransaction();
        c.execute(QStringLiteral("INSERT INTO CADCLI (EMPRESA, MEXER, CLNT1, EST) VALUES (1, '2026', 'BENCH', 'PB')"));
        c.execute(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA')"));
        Query fornecedor(&c);
        fornecedor.setSql(
            QStringLiteral("INSERT INTO SAGRES_FORNECEDOR (CPFCNPJ, REF, NOME, CIDADE) VALUES (:C, "
                           "'01.2026', :N, 'CIDADE')"));
        Query conta(&c);
        conta.setSql(
            QStringLiteral("INSERT INTO DESCON (CONTA, EMPRESA, BANCO, BALCO, RECUR) VALUES (:C, 1, '001', "
                           "'111111', :N)"));
        for (int i = 0; i < rows; ++i) {
            fornecedor.setParam(QStringLiteral("C"), QStringLiteral("%1").arg(i, 11, 10, QLatin1Char('0')));
            fornecedor.setParam(QStringLiteral("N"), QStringLiteral("FORNECEDOR %1").arg(i));
            fornecedor.execSql();
            conta.setParam(QStringLiteral("C"), QStringLiteral("C%1").arg(i, 8, 10, QLatin1Char('0')));
            conta.setParam(QStringLiteral("N"), QStringLiteral("CONTA %1").arg(i));
            conta.execSql();
        }
        c.execute(QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('R1', 'CONSIGNACAO', 'S')"));
        Query ficha(&c);
        ficha.setSql(
            QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, BALCO, BALCO_TCE, CODRE, COD_TCE, "
                           "EXP_TCE) VALUES (:F, 1, 'S', '21880101', :B, 'R1', :C, 'S')"));
        for (int i = 0; i < rows; ++i) {
            ficha.setParam(QStringLiteral("F"), 100000 + i);
            ficha.setParam(QStringLiteral("B"), QStringLiteral("2188%1").arg(i % 1000, 5, 10, QLatin1Char('0')));
            ficha.setParam(QStringLiteral("C"), QStringLiteral("100000%1").arg(51 + i % 29));
            ficha.execSql();
        }
        c.commit();
        c.close();
    }
    CourtCodeTable::writeBuiltIn(QStringLiteral("08"),
                                 CaminhoSistema(QStringLiteral("TD")) + QStringLiteral("MAROVIA_RECEITAEXT_2015.XML"));
    marovia::ui::MessageService::setResponder(
        [](const marovia::ui::MessageRequest& r) { return marovia::ui::defaultAnswer(r); });
    dm = new Tdm();
    std::printf("%d suppliers, %d bank accounts\n", rows, rows);
    {
        TfrmAcertaFornecedorPI f;
        f.FormShow();
        measure(
            "suppliers", params, root,
            [&f] {
                f.cboAno->setCurrentIndex(4);
                f.BitAlterarClick();
            },
            [&f] { f.btnOKClick(); });
    }
    {
        TfrmContaCorrentePI f;
        f.FormShow();
        measure(
            "accounts", params, root,
            [&f] {
                f.EvDateEdit1->setDateValue(DateToDays(QDate(2026, 5, 1)));
                f.BitAlterarClick();
            },
            [&f] { f.btnOKClick(); });
    }
    {
        QElapsedTimer t;
        t.start();
        TFM9 f(TFM9::Modo::ReceitaExtra);
        f.FormShow();
        const double abrir = seconds(t);
        f.resize(1280, 900);
        t.restart();
        f.grade->grab();  // the first screen, each court-code cell looked up
        const double pintar = seconds(t);
        std::printf("relation   open %7.3f s (%d fichas)   first paint %7.3f s\n", abrir, f.dados->recordCount(),
                    pintar);
        measure(
            "relation", params, root, [&f] { f.marcaTodos(false); }, [&f] { f.btnOKClick(); });
    }
    delete dm;
    dm = nullptr;
    return 0;
}
