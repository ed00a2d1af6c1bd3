#include "startup_fixture.h"

#include "DatabaseHolder.h"
#include "MessageRecorder.h"
#include "PrivateFirebirdServer.h"
#include "app/AppIcons.h"
#include "app/BaseDados.h"
#include "app/Commands.h"
#include "app/DMImg.h"
#include "app/PrincipalPE.h"
#include "app/Startup.h"
#include "controls/EFocCol.h"
#include "controls/EXPStyle.h"
#include "platform/db/Query.h"
#include "platform/ui/ComponentTag.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>

#include <csignal>
#include <functional>
#include <memory>
#include <vector>

using marovia::app::CommandRegistry;
using marovia::app::Startup;
using marovia::test::MessageRecorder;
namespace ui = marovia::ui;

namespace {

const QString kRefused = QStringLiteral("Este programa só pode ser executado pelo Módulo Principal !");

QStringList args(std::initializer_list<const char*> list) {
    QStringList out{QStringLiteral("marovia")};
    for (const char* a : list) out << QString::fromUtf8(a);
    return out;
}

QString single(const Installation& inst, const QString& sql) {
    marovia::db::Connection c;
    c.params() = Installation::params(inst.workingYear());
    c.open();
    marovia::db::Query q(&c);
    q.setSql(sql);
    q.open();
    return q.eof() ? QStringLiteral("<none>") : q.text(q.fields().first().name);
}

}  // namespace

class StartupSequence : public ::testing::Test {
protected:
    void SetUp() override {
        inst_ = std::make_unique<Installation>();
        inst_->seedClient();
    }
    std::unique_ptr<Installation> inst_;
};

TEST_F(StartupSequence, LaunchTokenIsComparedExactly) {
    struct Case {
        QStringList arguments;
        bool starts;
        const char* user;
    };
    for (const Case& c :
         {Case{args({"mp", "ANA"}), true, "ANA"}, Case{args({"mp"}), true, ""}, Case{args({"MP", "ANA"}), false, ""},
          Case{args({"mp ", "ANA"}), false, ""}, Case{args({}), false, ""}}) {
        SCOPED_TRACE(c.arguments.join(u'|').toStdString());
        MessageRecorder messages;
        Startup startup;
        const int code = startup.start(c.arguments);
        if (!c.starts) {
            EXPECT_EQ(code, 1);
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.last().text, kRefused);
            EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção"));
            EXPECT_EQ(messages.last().icon, ui::Icon::Error);
            EXPECT_EQ(FrmPrincipalPE2018, nullptr);
            EXPECT_EQ(dm, nullptr);
            continue;
        }
        ASSERT_EQ(code, -1);
        EXPECT_EQ(messages.count(), 0);
        TFrmPrincipalPE2018* w = startup.mainWindow();
        ASSERT_TRUE(w && w->isVisible());
        EXPECT_TRUE(w->isMaximized());
        EXPECT_EQ(w->windowTitle(), QStringLiteral("MAROVIA"));
        EXPECT_EQ(w->panelText(0), QStringLiteral("2026"));
        EXPECT_EQ(w->panelText(1), QStringLiteral("MUNICÍPIO DE TESTE"));
        EXPECT_EQ(w->panelText(2), QString::fromUtf8(c.user));
        EXPECT_EQ(w->panelText(3), QStringLiteral("Versão : ") + VersaoExecutavel());
        EXPECT_EQ(NomesMeses[1], QStringLiteral("Janeiro"));
        EXPECT_EQ(NomesMeses[3], QStringLiteral("Março"));
        EXPECT_EQ(NomesMeses[12], QStringLiteral("Dezembro"));
        EXPECT_TRUE(DMImg && dm);
    }
}

TEST_F(StartupSequence, OldScriptEndsWithoutAWindow) {
    inst_->execute({QStringLiteral("UPDATE VERSAO SET NROSCRIPT = 10352")});
    MessageRecorder messages;
    Startup startup;
    EXPECT_EQ(startup.start(args({"mp", "ANA"})), 1);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.endsWith(QStringLiteral("O módulo será finalizado!")));
    EXPECT_EQ(FrmPrincipalPE2018, nullptr);
    EXPECT_EQ(dm, nullptr);
}

TEST_F(StartupSequence, MissingWorkingYearEndsBeforeAnythingElse) {
    inst_->writeIni(QStringLiteral("VOLM"), QStringLiteral("Ano"), QStringLiteral("2031"));
    MessageRecorder messages;
    Startup startup;
    EXPECT_EQ(startup.start(args({"mp", "ANA"})), 1);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().caption, QStringLiteral("Erro na Base de Dados"));
    EXPECT_EQ(FrmPrincipalPE2018, nullptr);
    EXPECT_EQ(DMImg, nullptr);
}

// A start that cannot attach its working year ends with a heading that names
// the cause: a database that is not there, a login the server refuses (for
// the user's name or password, or by a failure of its own), a database
// another running copy of the program holds (a second start), a folder name
// the server cannot read. The second line keeps the path, the cause in the
// user's words and the server's own text below it.
TEST_F(StartupSequence, EachRefusalIsHeadedByItsCause) {
    struct Caso {
        const char* causa;
        std::function<std::shared_ptr<void>()> prepara;  // what it returns is held while the start runs
        QString cabecalho;
        QString linha;    // the second line's cause, after the path; empty: the server's text alone
        QString tecnico;  // a piece of the server's own text
    };
    const QString servidor = qEnvironmentVariable("MAROVIA_TEST_SERVER");
    std::vector<Caso> casos{
        {"missing",
         [&] {
             inst_->writeIni(QStringLiteral("VOLM"), QStringLiteral("Ano"), QStringLiteral("2031"));
             return std::shared_ptr<void>();
         },
         QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado."),
         QStringLiteral("arquivo não encontrado"), QString()},
        {"in use by another program",
         [&] {
             auto primeira =
                 std::make_shared<marovia::test::DatabaseHolder>(Installation::params(inst_->workingYear()));
             EXPECT_TRUE(primeira->ready());
             return std::shared_ptr<void>(primeira);
         },
         QStringLiteral("Base de Dados do sistema em uso por outro programa !!! O Sistema será finalizado."),
         QStringLiteral("A base de dados já está aberta em outra janela do MAROVIA ou em outro programa."),
         QStringLiteral("Database already opened with engine instance")},
    };
    // Only a server checks the login.
    if (!servidor.isEmpty())
        casos.push_back(
            {"login refused",
             [&] {
                 inst_->writeIni(QStringLiteral("VOLM"), QStringLiteral("Servidor"), servidor);
                 inst_->writeIni(QStringLiteral("VOLM"), QStringLiteral("SO_Servidor"), QStringLiteral("LINUX"));
                 inst_->writeIni(QStringLiteral("MAROVIA"), QStringLiteral("USUARIO_BD"),
                                 qEnvironmentVariable("MAROVIA_TEST_SERVER_USER", QStringLiteral("TRQVOLM8")));
                 inst_->writeIni(QStringLiteral("MAROVIA"), QStringLiteral("SENHA_BD"), QStringLiteral("errada"));
                 return std::shared_ptr<void>();
             },
             QStringLiteral("Acesso à Base de Dados do sistema recusado !!! O Sistema será finalizado."),
             QStringLiteral("O servidor do banco de dados recusou o usuário ou a senha."),
             QStringLiteral("Your user name and password are not defined")});
    // Two answers the shared server never gives come from a server of the
    // test's own: one whose locale has no UTF-8 character type, asked for a
    // database under an accented folder, and one that fails the login by
    // itself (it has no security database), whatever the user and password.
    std::shared_ptr<marovia::test::PrivateFirebirdServer> privado;
    const auto usaPrivado = [&](const QString& pastaDados) {
        if (!privado) privado = std::make_shared<marovia::test::PrivateFirebirdServer>();
        EXPECT_TRUE(privado->failure().isEmpty()) << privado->failure().toStdString();
        inst_->writeIni(QStringLiteral("VOLM"), QStringLiteral("Servidor"), privado->host());
        inst_->writeIni(QStringLiteral("VOLM"), QStringLiteral("SO_Servidor"), QStringLiteral("LINUX"));
        inst_->writeIni(QStringLiteral("VOLM"), QStringLiteral("Caminho_Base_Dados"), pastaDados);
        return std::shared_ptr<void>(privado);
    };
    if (!servidor.isEmpty()) {
        casos.push_back(
            {"folder name the server cannot read",
             [&] {
                 const QString pasta = inst_->root() + QStringLiteral("SÃO JOÃO/");
                 EXPECT_TRUE(QDir().mkpath(pasta + QStringLiteral("ARQ2026")));
                 QFile::copy(inst_->workingYear(), pasta + QStringLiteral("ARQ2026/VOLM2026.FDB"));
                 return usaPrivado(pasta);
             },
             QStringLiteral("O servidor não consegue ler o nome da pasta da Base de Dados do sistema !!! O Sistema "
                            "será finalizado."),
             QStringLiteral("O servidor do banco de dados não lê nomes de pasta com acentos: dê ao serviço do "
                            "Firebird o ambiente LC_ALL=C.UTF-8 (systemctl edit firebird3.0, linha "
                            "Environment=LC_ALL=C.UTF-8) e reinicie-o."),
             QStringLiteral("Cannot transliterate character between character sets")});
        casos.push_back(
            {"login refused by the server itself", [&] { return usaPrivado(inst_->data()); },
             QStringLiteral("Acesso à Base de Dados do sistema recusado !!! O Sistema será finalizado."),
             QStringLiteral("O servidor do banco de dados recusou a entrada por uma falha dele, não do usuário ou "
                            "da senha: o registro do servidor (firebird.log) diz qual."),
             QStringLiteral("Error occurred during login")});
    }
    const QString ini = inst_->bin() + QStringLiteral("VOLM.INI");
    QFile original(ini);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray volm = original.readAll();
    original.close();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.causa);
        QFile volta(ini);
        ASSERT_TRUE(volta.open(QIODevice::WriteOnly | QIODevice::Truncate));
        volta.write(volm);
        volta.close();
        const std::shared_ptr<void> mantido = c.prepara();
        MessageRecorder messages;
        Startup startup;
        EXPECT_EQ(startup.start(args({"mp", "ANA"})), 1);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().caption, QStringLiteral("Erro na Base de Dados"));
        const QStringList linhas = messages.last().text.split(u'\r');
        ASSERT_EQ(linhas.size(), 2) << messages.last().text.toStdString();
        EXPECT_EQ(linhas[0], c.cabecalho);
        EXPECT_TRUE(linhas[1].section(u'\n', 0, 0).endsWith(QStringLiteral("VOLM2026.FDB: ") + c.linha) ||
                    linhas[1].section(u'\n', 0, 0).endsWith(QStringLiteral("VOLM2031.FDB: ") + c.linha))
            << linhas[1].toStdString();
        if (!c.tecnico.isEmpty()) {
            EXPECT_TRUE(linhas[1].section(u'\n', 1).contains(c.tecnico)) << linhas[1].toStdString();
        }
        EXPECT_EQ(FrmPrincipalPE2018, nullptr);
    }
}

// The court codes move from BALCO_TCE to COD_TCE once per table and database.
TEST_F(StartupSequence, ConversionsRunOncePerDatabase) {
    inst_->execute({QStringLiteral("INSERT INTO DESDIS (FICHA, COD_TCE, BALCO_TCE) VALUES (1, '319011', 'D-OLD')"),
                    QStringLiteral("INSERT INTO DESDIS (FICHA, BALCO_TCE) VALUES (2, 'D-2')"),
                    QStringLiteral("INSERT INTO RECDIS (FICHA, BALCO_TCE) VALUES (1, 'R-1')"),
                    QStringLiteral("INSERT INTO KALDO_AGENTEPOLITICO (CODIGO, NOME) VALUES (1, 'A')"),
                    QStringLiteral("INSERT INTO KALDO_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE) VALUES (1, 1, '')")});
    {
        MessageRecorder messages;
        Startup startup;
        ASSERT_EQ(startup.start(args({"mp", "ANA"})), -1);
        EXPECT_EQ(messages.count(), 0);
    }
    EXPECT_EQ(single(*inst_, QStringLiteral("SELECT COD_TCE FROM DESDIS WHERE FICHA = 2")), QString());
    EXPECT_EQ(single(*inst_, QStringLiteral("SELECT BALCO_TCE FROM DESDIS WHERE FICHA = 2")), QStringLiteral("D-2"));
    EXPECT_EQ(single(*inst_, QStringLiteral("SELECT COD_TCE FROM RECDIS WHERE FICHA = 1")), QStringLiteral("R-1"));
    EXPECT_EQ(single(*inst_, QStringLiteral("SELECT COUNT(*) FROM RECDIS WHERE BALCO_TCE IS NOT NULL")),
              QStringLiteral("0"));
    EXPECT_EQ(single(*inst_, QStringLiteral("SELECT COUNT(*) FROM KALDO_ORDENADOR WHERE UNIDADE IS NULL")),
              QStringLiteral("1"));

    // A second start finds codes in both tables and changes nothing.
    inst_->execute({QStringLiteral("INSERT INTO RECDIS (FICHA, BALCO_TCE) VALUES (2, 'R-2')")});
    {
        Startup startup;
        ASSERT_EQ(startup.start(args({"mp", "ANA"})), -1);
    }
    EXPECT_EQ(single(*inst_, QStringLiteral("SELECT BALCO_TCE FROM RECDIS WHERE FICHA = 2")), QStringLiteral("R-2"));
    EXPECT_EQ(single(*inst_, QStringLiteral("SELECT COD_TCE FROM RECDIS WHERE FICHA = 2")), QString());
}

TEST_F(StartupSequence, NavigationBarShowsEveryCommandAndEnablesTheRegisteredOnes) {
    int made = 0;
    CommandRegistry::add(marovia::app::commands::GeraArquivoTXT,
                         {[&made] {
                              ++made;
                              auto* w = new QWidget;
                              w->setObjectName(QStringLiteral("child%1").arg(made));
                              new QLineEdit(w);
                              return w;
                          },
                          {}});
    struct Unregister {
        ~Unregister() { CommandRegistry::remove(marovia::app::commands::GeraArquivoTXT); }
    } unregister;
    Startup startup;
    ASSERT_EQ(startup.start(args({"mp", "ANA"})), -1);
    TFrmPrincipalPE2018* w = startup.mainWindow();

    QStringList groups;
    for (int i = 0; i < w->RzGroupBar1->count(); ++i) groups << w->RzGroupBar1->itemText(i);
    EXPECT_EQ(groups, (QStringList{"S A G R E S", "Relacionamentos", "Cadastros", "Utilitários", "Outros"}));
    // Every group shows its commands whole, none scrolls sideways.
    for (int i = 0; i < w->RzGroupBar1->count(); ++i) {
        w->RzGroupBar1->setCurrentIndex(i);
        QCoreApplication::processEvents();
        QWidget* page = w->RzGroupBar1->widget(i);
        auto* area = qobject_cast<QScrollArea*>(page->parentWidget()->parentWidget());
        ASSERT_TRUE(area) << groups[i].toStdString();
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << groups[i].toStdString();
        for (QToolButton* b : page->findChildren<QToolButton*>()) {
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
            EXPECT_LE(b->mapTo(area->viewport(), QPoint(b->width(), 0)).x(), area->viewport()->width())
                << b->text().toStdString();
        }
    }
    w->RzGroupBar1->setCurrentIndex(0);

    auto* gerar = w->findChild<QToolButton*>(QStringLiteral("spGerar"));
    auto* agentes = w->findChild<QToolButton*>(QStringLiteral("spAgentes"));
    ASSERT_TRUE(gerar && agentes);
    EXPECT_EQ(gerar->text(), QStringLiteral(" Gerar Arquivos          "));
    EXPECT_EQ(gerar->toolTip(), QStringLiteral("Gerar Arquivos para o SAGRES"));
    EXPECT_EQ(componentTag(gerar), 99);
    EXPECT_TRUE(gerar->isEnabled());
    EXPECT_FALSE(agentes->isEnabled());
    EXPECT_FALSE(w->BitHelp->isVisibleTo(w));

    QStringList anexos;
    for (QAction* a : w->popAnexos->actions())
        anexos << a->objectName() + u'|' + (a->isSeparator() ? QStringLiteral("-") : a->text()) + u'|' +
                      QString::number(a->property("imageIndex").toInt()) + u'|' + (a->isVisible() ? u'v' : u'h');
    EXPECT_EQ(anexos,
              (QStringList{"ANEXOS1|Imprimir Relatórios [Anexos]|9|v", "REGIONAIS1|Imprimir Relatórios [Regionais]|9|v",
                           "N3|-|0|v", "LC1011|Impressão de Relatórios da LC 101|12|v", "N5|-|0|v",
                           "PLANILHA1|Gerar Planilha Excel para Tribunal de Contas|10|v", "N7|-|0|h",
                           "LAYOUTCOP43201|LAYOUT COP [ 4.320 ]|10|h"}));
    EXPECT_EQ(w->popUtil->actions().size(), 11);
    EXPECT_EQ(w->popRelacionameto->actions().size(), 8);
    EXPECT_FALSE(w->popAnexos->actions().first()->isEnabled());

    // An MDI command replaces the visible child; "Sair" closes the child, then the window.
    gerar->click();
    gerar->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(w->mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(w->mdiArea()->subWindowList().first()->widget()->objectName(), QStringLiteral("child2"));
    EXPECT_TRUE(w->mdiArea()->subWindowList().first()->isMaximized());
    // Esc ignored by a child's edit reaches the main window's parents, never
    // ending the program from inside a child.
    {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        auto* edit = w->mdiArea()->subWindowList().first()->widget()->findChild<QLineEdit*>();
        ASSERT_TRUE(edit);
        QCoreApplication::sendEvent(edit, &esc);
        EXPECT_TRUE(w->isVisible());
    }
    w->spSairClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w->mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(w->isVisible());
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &esc);
    EXPECT_FALSE(w->isVisible());
}

// The window's own commands and settings: the focus highlighter, the menus
// below their buttons, the help button and the duplicate-register fixer.
TEST_F(StartupSequence, MainWindowsOwnCommands) {
    Startup startup;
    ASSERT_EQ(startup.start(args({"mp", "ANA"})), -1);
    TFrmPrincipalPE2018* w = startup.mainWindow();

    // The skin, in place before the window's children were made, takes in
    // the forms opened in its area.
    ASSERT_TRUE(TEvXPStyle::Instance());
    QLineEdit* campo = new QLineEdit;
    w->mdiArea()->addSubWindow(campo);
    EXPECT_TRUE(TEvXPStyle::Instance()->IsSkinned(campo));
    // Every window shows the program's icon, never the toolkit's logo: the
    // main window, a child window and a dialog of its own.
    const QImage icone = programIcon().pixmap(16).toImage();
    EXPECT_EQ(w->windowIcon().pixmap(16).toImage(), icone);
    EXPECT_EQ(campo->parentWidget()->windowIcon().pixmap(16).toImage(), icone);
    EXPECT_EQ(QDialog().windowIcon().pixmap(16).toImage(), icone);
    delete campo->parentWidget();

    auto* foco = w->findChild<TEvFocusColor*>(QStringLiteral("EvFocusColor1"));
    ASSERT_TRUE(foco);
    EXPECT_EQ(foco->Color(), clMoneyGreen);
    EXPECT_FALSE(foco->ChangeFont());
    EXPECT_EQ(foco->SkipTag(), 99);

    // The pop-up opens at the button's left coordinate plus five, read as a
    // point of the button.
    w->RzGroupBar1->setCurrentIndex(3);
    QCoreApplication::processEvents();
    auto* util = w->findChild<QToolButton*>(QStringLiteral("spXML"));
    ASSERT_TRUE(util);
    ASSERT_GT(util->x(), 0);
    util->click();
    EXPECT_TRUE(w->popUtil->isVisible());
    EXPECT_EQ(w->popUtil->pos(), util->mapToGlobal(QPoint(util->x() + 5, util->height())));
    w->popUtil->hide();

    {
        MessageRecorder messages;
        w->BitHelp->click();
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().caption, QStringLiteral("Arquivo de Ajuda"));
    }

    QAction* fixer = w->popUtil->findChild<QAction*>(QStringLiteral("MenuItem5"));
    ASSERT_TRUE(fixer);
    EXPECT_TRUE(fixer->isEnabled());
    {
        // No address set: the message says so instead of quoting nothing.
        MessageRecorder messages;
        fixer->trigger();
        ASSERT_EQ(messages.count(), 1);
        EXPECT_FALSE(messages.last().text.contains(QStringLiteral("\"\""))) << messages.last().text.toStdString();
        EXPECT_TRUE(messages.last().text.contains(QStringLiteral("Nenhum endereço de download está configurado")))
            << messages.last().text.toStdString();
    }
    {
        inst_->writeIni(QStringLiteral("MAROVIA"), QStringLiteral("URL_OSTREL"),
                        QStringLiteral("http://downloads.example/Ostrel.exe"));
        MessageRecorder messages;
        fixer->trigger();
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção"));
        EXPECT_EQ(messages.last().icon, ui::Icon::Information);
        EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral(
            "O arquivo Necessário para Execução do Programa não foi Localizado\" !\r\r"
            "Arquivo: \"Ostrel.exe\"\r\rFaça um Donwload do Arquivo em: \"http://downloads.example/Ostrel.exe\"")))
            << messages.last().text.toStdString();
        EXPECT_TRUE(messages.last().text.endsWith(QStringLiteral("\"!\r\rSalve em: ") + inst_->bin()));
    }

    // Present in the program's folder, it is started and left running.
    const QString ran = inst_->root() + QStringLiteral("fixer-ran");
    QFile script(inst_->bin() + QStringLiteral("Ostrel.exe"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(ran).toUtf8());
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    MessageRecorder messages;
    fixer->trigger();
    for (QDeadlineTimer limit(10000); !QFile::exists(ran) && !limit.hasExpired();) QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(ran));
    EXPECT_EQ(messages.count(), 0);
}

// A fatal database message while the window is up ends the program: the
// window's handlers do not show it as an error; the event loop is asked to
// end with the code, without an exception through Qt's frames.
TEST_F(StartupSequence, FatalMessageDuringACommandEndsTheProgram) {
    CommandRegistry::add(marovia::app::commands::AgPoliticoGestorUnidade, {{}, [](QWidget*) {}});
    struct Unregister {
        ~Unregister() { CommandRegistry::remove(marovia::app::commands::AgPoliticoGestorUnidade); }
    } unregister;
    Startup startup;
    ASSERT_EQ(startup.start(args({"mp", "ANA"})), -1);
    TFrmPrincipalPE2018* w = startup.mainWindow();
    auto* gestores = w->findChild<QToolButton*>(QStringLiteral("spUnidadeOrc"));
    ASSERT_TRUE(gestores && gestores->isEnabled());

    // The connection was lost and the database has gone meanwhile.
    dm->Conexao->close();
    inst_->writeIni(QStringLiteral("VOLM"), QStringLiteral("Ano"), QStringLiteral("2031"));
    MessageRecorder messages;
    QTimer::singleShot(0, gestores, [gestores] { EXPECT_NO_THROW(gestores->click()); });
    QTimer limite;  // the program did not end
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    limite.start(20000);
    EXPECT_EQ(QCoreApplication::exec(), 1);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.startsWith(
        QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.\r")));
}

// The built program itself, started as the main module would start it.
TEST(StartupProgram, RefusesAWrongTokenAndReachesTheMainWindowWithDemoSettings) {
    const QString built = qEnvironmentVariable("MAROVIA_BINARY_DIR") + QStringLiteral("/marovia");
    if (!QFile::exists(built)) GTEST_SKIP() << "the program is not built";
    Installation inst(true, true);
    // The program reads VOLM.INI from its own folder, so it runs from a copy there.
    const QString program = inst.bin() + QStringLiteral("marovia");
    ASSERT_TRUE(QFile::copy(built, program));

    const auto run = [&](const QStringList& arguments, QString* errors) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("MAROVIA_EXIT_AFTER_SHOW"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.start(program, arguments);
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            return -999;
        }
        *errors = QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -998;
    };
    QString errors;
    EXPECT_EQ(run({QStringLiteral("xx"), QStringLiteral("ANA")}, &errors), 1);
    EXPECT_TRUE(errors.contains(kRefused)) << errors.toStdString();
    EXPECT_EQ(run({QStringLiteral("mp"), QStringLiteral("ANA")}, &errors), 0);
    EXPECT_FALSE(errors.contains(QStringLiteral("Message box not shown"))) << errors.toStdString();
}

// A logout or shutdown sends the program SIGTERM: it ends as if its window
// were closed, and leaves the database free, instead of going on with an
// engine the database client shut down under it.
TEST(StartupProgram, EndsWhenTheSystemAsksItTo) {
    const QString built = qEnvironmentVariable("MAROVIA_BINARY_DIR") + QStringLiteral("/marovia");
    if (!QFile::exists(built)) GTEST_SKIP() << "the program is not built";
    Installation inst(true, true);
    const QString program = inst.bin() + QStringLiteral("marovia");
    ASSERT_TRUE(QFile::copy(built, program));

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(program, {QStringLiteral("mp"), QStringLiteral("ANA")});
    ASSERT_TRUE(p.waitForStarted(10000));
    // Once the program holds the database file, its engine (and the client's
    // own signal handlers) are in place.
    const QString database = QFileInfo(inst.workingYear()).canonicalFilePath();
    const auto holdsDatabase = [&] {
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(p.processId()));
        for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System))
            if (fd.symLinkTarget() == database) return true;
        return false;
    };
    QDeadlineTimer limit(30000);
    while (!holdsDatabase() && !limit.hasExpired() && p.state() == QProcess::Running) QThread::msleep(50);
    ASSERT_TRUE(holdsDatabase()) << p.readAllStandardError().toStdString();
    QThread::msleep(500);

    ::kill(pid_t(p.processId()), SIGTERM);
    const bool ended = p.waitForFinished(30000);
    if (!ended) {
        p.kill();
        p.waitForFinished();
    }
    ASSERT_TRUE(ended) << "the program went on after SIGTERM";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(single(inst, QStringLiteral("SELECT 1 AS UM FROM RDB$DATABASE")), QStringLiteral("1"));
}
