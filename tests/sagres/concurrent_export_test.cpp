// Two accountants of one municipality (the city hall's and the chamber's)
// export December at the same time on one database server, as they do at
// every month's end. What the two runs write to rows they share (the bank
// accounts' class, the suppliers' send history) must not make either fail:
// both complete, and each writes the files it writes alone. Against the test
// server (scripts/fbserver.sh); skipped without it.

#include "DemoInstallation.h"
#include "MessageRecorder.h"
#include "QtTestApplication.h"
#include "app/BaseDados.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "sagres/UGeraArquivoTXT.h"
#include "sagres/uDm_GeraArquivoTxt.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <future>
#include <memory>
#include <thread>

using marovia::test::MessageRecorder;

namespace {

inline ::testing::Environment* const appEnvironment =
    ::testing::AddGlobalTestEnvironment(new marovia::test::QtApplicationEnvironment<>);

const QStringList kCleanRunMessages{QStringLiteral("Arquivos Gerados Com Sucesso!"),
                                    QStringLiteral("Trava Diário adicionada com sucesso! Data('31/12/2026').")};

// The flag statement the run makes on every bank account without a class.
const QString kClassFlag = QStringLiteral("update descon set CLASSPI = 1 where CLASSPI is null");

// What the run's status line says while it waits for the suppliers' send
// history, and what it says when it stops waiting.
const QString kWaitingForHistory = QStringLiteral(
    "Aguardando outro usuário (outra exportação, por exemplo) terminar de gravar o histórico dos fornecedores...");
const QString kHistoryKept = QStringLiteral(
    "A geração dos arquivos foi interrompida: outro usuário está gravando o histórico de envio dos fornecedores há "
    "mais tempo do que uma exportação leva (outra exportação para o SAGRES, por exemplo, que parou no meio).\rQuando "
    "a outra exportação terminar ou for fechada, gere os arquivos novamente.");

// The demo installation, its databases reached through the test server with
// the server's login.
class ServedDemo : public DemoInstallation {
public:
    explicit ServedDemo(const QString& host) {
        qputenv("MAROVIA_DB_USER",
                qEnvironmentVariable("MAROVIA_TEST_SERVER_USER", QStringLiteral("TRQVOLM8")).toUtf8());
        qputenv("MAROVIA_DB_PASSWORD",
                qEnvironmentVariable("MAROVIA_TEST_SERVER_PASSWORD", QStringLiteral("wumb")).toUtf8());
        serveThrough(host);
    }

    // A session of its own on the working year, as isql opens one.
    std::unique_ptr<marovia::db::Connection> session(const QString& name) const {
        auto c = std::make_unique<marovia::db::Connection>(name);
        c->params() = params();
        c->open();
        return c;
    }
    // A session that holds the suppliers' send history as a run does in its
    // supplier step, until it ends its transaction: a run frozen there.
    std::unique_ptr<marovia::db::Connection> historyHolder() const {
        auto c = session(QStringLiteral("Historico"));
        c->startTransaction({QStringLiteral("SAGRES_FORNECEDOR")}, [] { QThread::msleep(50); });
        return c;
    }
    QDate lock(int entity) const {
        return value(QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = %1").arg(entity)).toDate();
    }
    void setLock(int entity, const QDate& date) const {
        const QString text =
            date.isValid() ? QStringLiteral("'%1'").arg(date.toString(Qt::ISODate)) : QStringLiteral("NULL");
        execute({QStringLiteral("UPDATE TABEMPRESA SET TRAVADIARIO = %1 WHERE EMPRESA = %2").arg(text).arg(entity)});
    }
};

// How many statements of other sessions that contain `text` are running
// (a statement waiting on a row another transaction holds is running).
int running(marovia::db::Connection& monitor, const QString& text) {
    marovia::db::Query q(&monitor);
    q.setSql(
        QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE = 1 AND MON$ATTACHMENT_ID <> "
                       "CURRENT_CONNECTION AND MON$SQL_TEXT CONTAINING :TEXTO"));
    q.setParam(QStringLiteral("TEXTO"), text);
    q.open();
    const int n = q.value(0).toInt();
    q.close();
    return n;
}

// Waits until `count` statements of other sessions containing `text` run.
bool waitForRunning(marovia::db::Connection& monitor, const QString& text, int count) {
    QDeadlineTimer limit(120000);
    while (!limit.hasExpired()) {
        if (running(monitor, text) >= count) return true;
        QThread::msleep(100);
    }
    return false;
}

// The files a run wrote, by name, with their bytes.
QMap<QString, QByteArray> filesIn(const QString& folder) {
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile f(QDir(folder).filePath(name));
        if (f.open(QIODevice::ReadOnly)) files.insert(name, f.readAll());
    }
    return files;
}

// The export of one entity's December through the window, in this process.
// `meanwhile`, when given, runs once before the run and then every 50 ms
// while the run lets events run.
QStringList exportDecember(int entity, const QString& folder,
                           const std::function<void(TfrmGeraArquivoTXT&)>& meanwhile = {}) {
    QDir().mkpath(folder);
    marovia::report::Report::setPreviewHook([](const marovia::report::Document&) {});
    MessageRecorder recorder;
    QPointer<TfrmGeraArquivoTXT> form = new TfrmGeraArquivoTXT();
    form->show();
    form->cboMesSAGRES->setCurrentIndex(11);
    form->edEmpresa->setText(QString::number(entity));
    form->edUnidade->setText(QStringLiteral("20100%1").arg(entity));
    form->edCaminho->setText(folder);
    QTimer tick;
    if (meanwhile) {
        meanwhile(*form);
        QObject::connect(&tick, &QTimer::timeout, [&] { meanwhile(*form); });
        tick.start(50);
    }
    QStringList said;
    try {
        form->btnGeraArqClick();
    } catch (const std::exception& e) {
        // What the program's handler would show.
        said << QString::fromUtf8(e.what());
    }
    delete form.data();
    marovia::report::Report::resetPreviewHook();
    return recorder.texts() + said;
}

// The session in isql: it flags the accounts without a class and
// keeps its transaction open; the export of December waits for those rows
// and, once the session commits, finds them flagged and goes on, as a run
// alone does.
TEST(ConcurrentExport, AnExportWaitsForTheClassFlagsAnotherSessionHoldsAndCompletes) {
    const QString host = qEnvironmentVariable("MAROVIA_TEST_SERVER");
    if (host.isEmpty()) GTEST_SKIP() << "MAROVIA_TEST_SERVER not set";
    ServedDemo inst(host);
    dm = new Tdm();
    const std::unique_ptr<Tdm> module(dm);

    const QString quiet = inst.root() + QStringLiteral("sozinha/");
    EXPECT_EQ(exportDecember(2, quiet), kCleanRunMessages);

    // New accounts have no class yet; the run gives them class 1.
    inst.execute({QStringLiteral("UPDATE DESCON SET CLASSPI = NULL WHERE CLASSPI = '1'")});
    std::promise<void> holding;
    std::atomic<bool> sawTheWait{false};
    std::thread isql([&] {
        const auto session = inst.session(QStringLiteral("Isql"));
        session->startTransaction();
        session->execute(kClassFlag);
        holding.set_value();
        const auto monitor = inst.session(QStringLiteral("Monitor"));
        sawTheWait = waitForRunning(*monitor, QStringLiteral("CLASSPI"), 1);
        session->commit();
    });
    holding.get_future().wait();
    const QString together = inst.root() + QStringLiteral("junto/");
    const QStringList said = exportDecember(2, together);
    isql.join();

    EXPECT_TRUE(sawTheWait);
    EXPECT_EQ(said, kCleanRunMessages);
    const QMap<QString, QByteArray> alone = filesIn(quiet);
    EXPECT_EQ(alone.size(), 43);
    EXPECT_EQ(filesIn(together), alone);
    EXPECT_EQ(inst.value(QStringLiteral("SELECT COUNT(*) FROM DESCON WHERE CLASSPI IS NULL")).toInt(), 0);
}

// One run of the program, driven as a user drives it, exporting an entity's
// December into a folder; its announcements are read as they come.
class DrivenRun {
public:
    DrivenRun(const ServedDemo& inst, int entity, const QString& folder) : folder_(folder) {
        QDir().mkpath(folder);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("MAROVIA_EXPORTA"), QStringLiteral("12;%1;20100%1;%2").arg(entity).arg(folder));
        p_.setProcessEnvironment(env);
        p_.setWorkingDirectory(inst.root());
        p_.start(inst.bin() + QStringLiteral("marovia"), {QStringLiteral("mp"), QStringLiteral("ANA")});
        p_.waitForStarted(30000);
    }
    ~DrivenRun() {
        if (p_.state() == QProcess::NotRunning) return;
        p_.kill();
        p_.waitForFinished();
    }

    // What the run has said so far ("mensagem: ..." lines).
    const QStringList& said() {
        if (p_.state() != QProcess::NotRunning) p_.waitForReadyRead(20);
        while (p_.canReadLine()) said_ << QString::fromUtf8(p_.readLine()).trimmed();
        return said_;
    }
    // The messages of the run once it has ended, or what it said so far.
    QStringList messages() {
        QStringList m;
        for (const QString& l : said())
            if (l.startsWith(QStringLiteral("mensagem: "))) m << l.mid(10);
        return m;
    }
    // Whether the run has shown its last word: the lock notice, or any
    // message that is not the success it precedes.
    bool ended() {
        const QStringList m = messages();
        return (!m.isEmpty() && m.last() != kCleanRunMessages.first()) || p_.state() == QProcess::NotRunning;
    }
    bool wroteFile(const QString& subject) const {
        return !QDir(folder_).entryList({QStringLiteral("*") + subject}, QDir::Files).isEmpty();
    }
    // Ends the program as the system does at logout; whether it ended so,
    // by itself and with code 0.
    bool end() {
        ::kill(pid_t(p_.processId()), SIGTERM);
        const bool ended = p_.waitForFinished(30000);
        if (!ended) p_.kill();
        said();
        return ended && p_.exitStatus() == QProcess::NormalExit && p_.exitCode() == 0;
    }
    QString story() { return said().join(u'\n') + u'\n' + QString::fromUtf8(p_.readAllStandardError()); }

private:
    QProcess p_;
    QString folder_;
    QStringList said_;
};

void waitUntil(const std::function<bool()>& done, int ms = 180000) {
    QDeadlineTimer limit(ms);
    while (!done() && !limit.hasExpired()) QThread::msleep(100);
}

// The chamber and the city hall export December at once. Both meet at the
// class flag (another session holds the accounts without a class until both
// wait there) and at the suppliers' send history (another session holds a
// row of the month until both have written their bank files): both runs
// complete with the messages of a run alone and write, byte for byte, the
// files each wrote alone before. The city hall sends a supplier in December,
// which the chamber's run deletes from the month's history before it stores
// its own, as a run alone does.
TEST(ConcurrentExport, TwoEntitiesExportAtOnceAsEachDoesAlone) {
    const QString host = qEnvironmentVariable("MAROVIA_TEST_SERVER");
    if (host.isEmpty()) GTEST_SKIP() << "MAROVIA_TEST_SERVER not set";
    ServedDemo inst(host);
    ASSERT_TRUE(QFile::copy(QStringLiteral(MAROVIA_DRIVEN_PROGRAM), inst.bin() + QStringLiteral("marovia")));
    inst.execute({QStringLiteral("DELETE FROM SAGRES_FORNECEDOR WHERE CPFCNPJ = '11222333000181'")});

    // Each alone, one after the other.
    for (int entity : {1, 2}) {
        DrivenRun alone(inst, entity, inst.root() + QStringLiteral("sozinha%1/").arg(entity));
        waitUntil([&] { return alone.ended(); });
        EXPECT_EQ(alone.messages(), kCleanRunMessages) << alone.story().toStdString();
        alone.end();
    }
    EXPECT_FALSE(filesIn(inst.root() + QStringLiteral("sozinha1/"))
                     .value(QStringLiteral("201001122026Fornecedores.txt"))
                     .isEmpty());

    inst.execute({QStringLiteral("UPDATE DESCON SET CLASSPI = NULL WHERE CLASSPI = '1'"),
                  QStringLiteral("INSERT INTO SAGRES_FORNECEDOR (CPFCNPJ, REF, NOME) VALUES ('00000000000191', "
                                 "'12.2026', 'OUTRA SESSAO')")});
    const auto flags = inst.session(QStringLiteral("Classes"));
    flags->startTransaction();
    flags->execute(kClassFlag);
    const auto history = inst.session(QStringLiteral("Historico"));
    history->startTransaction();
    history->execute(QStringLiteral("DELETE FROM SAGRES_FORNECEDOR WHERE REF = '12.2026'"));
    const auto monitor = inst.session(QStringLiteral("Monitor"));

    DrivenRun cityHall(inst, 1, inst.root() + QStringLiteral("junto1/"));
    DrivenRun chamber(inst, 2, inst.root() + QStringLiteral("junto2/"));
    EXPECT_TRUE(waitForRunning(*monitor, QStringLiteral("CLASSPI"), 2));
    flags->commit();
    waitUntil([&] {
        return (cityHall.ended() || cityHall.wroteFile(QStringLiteral("SaldoMensal.txt"))) &&
               (chamber.ended() || chamber.wroteFile(QStringLiteral("SaldoMensal.txt")));
    });
    QThread::msleep(1000);
    // Both wait there for the history.
    EXPECT_FALSE(cityHall.wroteFile(QStringLiteral("Fornecedores.txt")));
    EXPECT_FALSE(chamber.wroteFile(QStringLiteral("Fornecedores.txt")));
    history->commit();
    waitUntil([&] { return cityHall.ended() && chamber.ended(); });
    cityHall.end();
    chamber.end();

    EXPECT_EQ(cityHall.messages(), kCleanRunMessages) << cityHall.story().toStdString();
    EXPECT_EQ(chamber.messages(), kCleanRunMessages) << chamber.story().toStdString();
    for (int entity : {1, 2}) {
        SCOPED_TRACE(entity);
        const QMap<QString, QByteArray> alone = filesIn(inst.root() + QStringLiteral("sozinha%1/").arg(entity));
        EXPECT_EQ(alone.size(), 43);
        const QMap<QString, QByteArray> together = filesIn(inst.root() + QStringLiteral("junto%1/").arg(entity));
        EXPECT_EQ(together.keys(), alone.keys());
        for (const QString& name : alone.keys())
            EXPECT_TRUE(together.value(name) == alone.value(name)) << name.toStdString();
    }
}

// Another session holds the suppliers' send history, as a run stopped in
// its supplier step does (its program frozen, its machine asleep). The run
// that reaches its own supplier step says in its status line what it waits
// for, and its window stays alive: the holder letting go in time lets the
// run complete as a run alone does; "Cancelar" stops it as it stops between
// files; a holder that never lets go stops it, once the wait is over, with
// the message that says so. Stopped, the run keeps the files it wrote
// before, writes none after and sets no journal lock.
TEST(ConcurrentExport, ARunWaitsVisiblyForTheSuppliersHistoryAndTheWaitEnds) {
    const QString host = qEnvironmentVariable("MAROVIA_TEST_SERVER");
    if (host.isEmpty()) GTEST_SKIP() << "MAROVIA_TEST_SERVER not set";
    ServedDemo inst(host);
    dm = new Tdm();
    const std::unique_ptr<Tdm> module(dm);
    const QDate lockBefore = inst.lock(2);

    const QString quiet = inst.root() + QStringLiteral("sozinha/");
    ASSERT_EQ(exportDecember(2, quiet), kCleanRunMessages);
    const QMap<QString, QByteArray> alone = filesIn(quiet);
    ASSERT_EQ(alone.size(), 43);
    // What a run writes before its supplier step.
    QMap<QString, QByteArray> beforeSuppliers;
    for (const CourtFile& file : monthlyFiles()) {
        if (file.gerador == QStringLiteral("Fornecedores")) break;
        for (auto it = alone.cbegin(); it != alone.cend(); ++it)
            if (it.key().endsWith(file.nome)) beforeSuppliers.insert(it.key(), it.value());
    }
    ASSERT_TRUE(beforeSuppliers.size() > 20);

    enum class Then { HolderLetsGo, Cancelar, Nothing };
    const struct {
        const char* name;
        Then then;
        QStringList said;
    } cases[] = {
        {"the holder lets go", Then::HolderLetsGo, kCleanRunMessages},
        {"Cancelar", Then::Cancelar, {QStringLiteral("Operação Cancelada pelo Usuário!")}},
        {"the holder never lets go", Then::Nothing, {kHistoryKept}},
    };
    constexpr std::chrono::seconds kWait(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        inst.setLock(2, lockBefore);
        const auto holder = inst.historyHolder();
        const QString folder = inst.root() + QString::fromLatin1(c.name).replace(u' ', u'_') + u'/';
        QElapsedTimer waiting;
        QElapsedTimer sinceTick;
        qint64 longestPause = 0;
        const QStringList said = exportDecember(2, folder, [&](TfrmGeraArquivoTXT& form) {
            form.dmGeraArquivoTxt->supplierHistoryWait = kWait;
            if (form.lblStatus->text() != kWaitingForHistory) return;
            if (sinceTick.isValid()) longestPause = std::max(longestPause, sinceTick.restart());
            if (waiting.isValid()) return;
            waiting.start();
            sinceTick.start();
            if (c.then == Then::HolderLetsGo) holder->commit();
            if (c.then == Then::Cancelar) form.BitParar->click();
        });
        const qint64 waited = waiting.isValid() ? waiting.elapsed() : -1;
        if (holder->inTransaction()) holder->rollback();

        EXPECT_TRUE(waiting.isValid()) << "the status line never said what the run waits for";
        EXPECT_LT(longestPause, 500);
        EXPECT_EQ(said, c.said);
        if (c.then == Then::HolderLetsGo) {
            EXPECT_EQ(filesIn(folder), alone);
            EXPECT_EQ(inst.lock(2), QDate(2026, 12, 31));
            continue;
        }
        EXPECT_EQ(filesIn(folder), beforeSuppliers);
        EXPECT_EQ(inst.lock(2), lockBefore);
        if (c.then == Then::Nothing) {
            EXPECT_GE(waited, std::chrono::milliseconds(kWait).count() - 100);
        }
    }
}

// The case as it is met: a run frozen in its supplier step holds the
// history, and the program that waits for it is asked to end (logout,
// shutdown). It ends at once with code 0, keeping the files it wrote,
// writing no other, saying nothing and setting no journal lock.
TEST(ConcurrentExport, AProgramWaitingForTheSuppliersHistoryEndsOnTheSignal) {
    const QString host = qEnvironmentVariable("MAROVIA_TEST_SERVER");
    if (host.isEmpty()) GTEST_SKIP() << "MAROVIA_TEST_SERVER not set";
    ServedDemo inst(host);
    ASSERT_TRUE(QFile::copy(QStringLiteral(MAROVIA_DRIVEN_PROGRAM), inst.bin() + QStringLiteral("marovia")));
    const QDate lockBefore = inst.lock(2);
    const auto holder = inst.historyHolder();

    DrivenRun run(inst, 2, inst.root() + QStringLiteral("esperando/"));
    const QString waitSaid = QStringLiteral("estado: ") + kWaitingForHistory;
    waitUntil([&] { return run.said().contains(waitSaid) || run.ended(); });
    ASSERT_TRUE(run.said().contains(waitSaid)) << run.story().toStdString();
    EXPECT_TRUE(run.end()) << run.story().toStdString();
    holder->rollback();

    EXPECT_EQ(run.messages(), QStringList()) << run.story().toStdString();
    EXPECT_TRUE(run.wroteFile(QStringLiteral("SaldoMensal.txt")));
    EXPECT_FALSE(run.wroteFile(QStringLiteral("Fornecedores.txt")));
    EXPECT_EQ(inst.lock(2), lockBefore);
}

}  // namespace
