// The annex menu: what a click hands to the report of its line, the messages
// that stop it, and the printed mark; the entity list; the two small menus.
#include "GuardedSlotFailures.h"
#include "MessageRecorder.h"
#include "RelatorioFixture.h"

#include "app/Commands.h"
#include "app/UFiltroEntidade.h"
#include "controls/EDateEd.h"
#include "platform/Error.h"
#include "reports/uPE_ANEXOS.h"
#include "reports/uPE_LC101.h"
#include "reports/uPE_REGIONAIS.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <QComboBox>
#include <QGroupBox>
#include <QPointer>
#include <QTreeWidget>

#include <memory>

namespace {

using marovia::test::MessageRecorder;

QStringList entidades() {
    return {
        QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, 'PREFEITURA', '201')"),
        QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (2, 'CÂMARA', '202')"),
        QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (105, 'FUNDO DE SAÚDE', '00201')"),
        QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (7, 'SEM UNIDADE', '')"),
    };
}

// Each test gets a fresh menu from SetUp, while the entity data is shared by the whole suite.
class MenuAnexos : public ::testing::Test {
protected:
    static void SetUpTestSuite() { instalacao_ = new RelatorioInstallation(entidades()); }
    static void TearDownTestSuite() {
        delete instalacao_;
        instalacao_ = nullptr;
    }
    // Tests that loop over cases call SetUp again by hand. That replaces the menu, freeing the old
    // one through the unique_ptr, and clears the previews.
    void SetUp() override {
        instalacao_->previews.clear();
        menu_ = std::make_unique<TfrmPE_ANEXOS>();
        // The unique_ptr owns the form, so closing it must not also delete it.
        menu_->setAttribute(Qt::WA_DeleteOnClose, false);
        menu_->show();
    }

    // Puts the texts straight into both date edits, empty or impossible ones included.
    void periodo(const QString& inicio, const QString& fim) {
        menu_->evDTINI->setText(inicio);
        menu_->evDTFIM->setText(fim);
    }

    static RelatorioInstallation* instalacao_;
    std::unique_ptr<TfrmPE_ANEXOS> menu_;
};
RelatorioInstallation* MenuAnexos::instalacao_ = nullptr;

// Position of annex II's line in ListView1, the index ListView1Click takes.
constexpr int kAnexoII = 1;

// A click of annex II's line: the period texts it received (as its header
// prints them), or the message that stopped it with the focus it left.
struct CasoPeriodo {
    // Shown through SCOPED_TRACE when a case fails.
    const char* nome;
    // Index in cbMesRef: 0 is no month, 1 to 12 are January to December.
    int mes;
    const char* inicio;
    const char* fim;
    const char* periodoImpresso;  // empty: nothing printed
    const char* mensagem;         // empty: no message
    // objectName of the widget that must hold the focus after a refusal.
    const char* foco;
};

// Whenever a month is chosen it wins over the typed dates, even unreadable ones. A January period,
// chosen or typed, starts on the 2nd.
TEST_F(MenuAnexos, PeriodHandedToTheReportOrRefused) {
    // Both empty dates and one empty date with no month give the same message, but the focus goes
    // to the edit that is empty. Every unreadable or reversed period puts the focus on the start
    // date.
    const CasoPeriodo casos[] = {
        {"a month replaces a typed period, January starts on the 2nd", 1, "10/05/2021", "20/05/2021",
         "02/01/2021 até 31/01/2021", "", ""},
        {"a month ends on its last day", 2, "", "", "01/02/2021 até 28/02/2021", "", ""},
        {"a typed period without a month", 0, "01/03/2021", "15/03/2021", "01/03/2021 até 15/03/2021", "", ""},
        {"a typed January start also moves to the 2nd", 0, "01/01/2021", "31/01/2021", "02/01/2021 até 31/01/2021", "",
         ""},
        {"an unreadable typed date is not looked at once a month is chosen", 4, "31/02/2021", "",
         "01/04/2021 até 30/04/2021", "", ""},
        {"no month and no start date", 0, "", "15/03/2021", "",
         "Especifique um Periodo ou Escolha o Mês de Referência!", "evDTINI"},
        {"no month and no end date", 0, "01/03/2021", "", "", "Especifique um Periodo ou Escolha o Mês de Referência!",
         "evDTFIM"},
        {"a reversed typed period", 0, "20/03/2021", "10/03/2021", "",
         "Data final : 10/03/2021é menor que data inicial : 20/03/2021\r\r** Verifique período informado **",
         "evDTINI"},
        {"an unreadable start date", 0, "31/02/2021", "10/03/2021", "", "Data inicial : 31/02/2021 inválida",
         "evDTINI"},
        {"an unreadable end date", 0, "01/03/2021", "32/03/2021", "", "Data final : 32/03/2021 inválida", "evDTINI"},
    };
    for (const CasoPeriodo& c : casos) {
        SCOPED_TRACE(c.nome);
        // Gives each case a new menu and empty previews, as the loop runs inside one test.
        SetUp();
        MessageRecorder mensagens;
        menu_->cbMesRef->setCurrentIndex(c.mes);
        periodo(QString::fromUtf8(c.inicio), QString::fromUtf8(c.fim));
        menu_->ListView1Click(kAnexoII);
        const QString esperado = QString::fromUtf8(c.periodoImpresso);
        // An empty expected period marks a refused case.
        if (esperado.isEmpty()) {
            EXPECT_TRUE(instalacao_->previews.empty());
            ASSERT_EQ(mensagens.count(), 1);
            EXPECT_EQ(mensagens.last().text, QString::fromUtf8(c.mensagem));
            ASSERT_NE(menu_->focusWidget(), nullptr);
            EXPECT_EQ(menu_->focusWidget()->objectName(), QString::fromLatin1(c.foco));
            EXPECT_FALSE(menu_->Marcada(kAnexoII));
        } else {
            // A printed case shows no message at all.
            EXPECT_EQ(mensagens.count(), 0) << mensagens.texts().join(u'|').toStdString();
            ASSERT_EQ(instalacao_->previews.size(), 1u);
            EXPECT_EQ(instalacao_->previews[0].pages[0].textOf(QStringLiteral("MesRef")), esperado);
            EXPECT_TRUE(menu_->Marcada(kAnexoII));
            // moduloEmImpressao holds the report module only while it prints.
            EXPECT_TRUE(menu_->moduloEmImpressao.isNull()) << "the module is freed after its preview";
        }
    }
}

// The working year comes from CADCLI.MEXER: with 2024, February's last day is the 29th.
TEST_F(MenuAnexos, FebruaryOfALeapWorkingYearEndsOnThe29th) {
    instalacao_->execute({QStringLiteral("UPDATE CADCLI SET MEXER = '2024'")});
    menu_->cbMesRef->setCurrentIndex(2);
    menu_->ListView1Click(kAnexoII);
    // Annex XV's reference day and its term follow the same last day.
    menu_->cboEnt->setCurrentIndex(0);
    // Annex XV is clicked twice, so with annex II the previews hold three documents, and the term
    // is read from the last one.
    menu_->ListView1Click(14);
    menu_->ListView1Click(14);
    // Restored before any ASSERT, so a failing check cannot leave 2024 for later tests.
    instalacao_->execute({QStringLiteral("UPDATE CADCLI SET MEXER = '2021'")});
    ASSERT_EQ(instalacao_->previews.size(), 3u);
    EXPECT_EQ(instalacao_->previews[0].pages[0].textOf(QStringLiteral("MesRef")),
              QStringLiteral("01/02/2024 até 29/02/2024"));
    QStringList termo;
    // The term is split over several ppMemo1 items; they are joined and simplified so line breaks
    // do not matter.
    for (const auto* item : instalacao_->previews[2].pages[0].itemsNamed(QStringLiteral("ppMemo1")))
        termo << item->text;
    EXPECT_TRUE(termo.join(u' ').simplified().startsWith(QStringLiteral("Em 29 de fevereiro de 2024,")))
        << termo.join(u' ').toStdString();
}

// Both refusals print nothing and leave their lines unmarked.
TEST_F(MenuAnexos, LinesThatStopBeforeAnyReport) {
    MessageRecorder mensagens;
    periodo(QStringLiteral("01/03/2021"), QStringLiteral("31/03/2021"));

    // A month line without a month.
    menu_->ListView1Click(2);
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("É Necessário Escolher o Mês de Referência para Esse Relatório!"));
    EXPECT_EQ(menu_->focusWidget(), menu_->cbMesRef);
    EXPECT_FALSE(menu_->Marcada(2));

    // The separator of the entity list.
    menu_->cboEnt->setCurrentIndex(menu_->cboEnt->findText(QStringLiteral("--"), Qt::MatchStartsWith));
    // The separator row of the entity list is not an entity, so even annex II, which accepts a
    // typed period, stops.
    menu_->ListView1Click(kAnexoII);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Escolha um filtro de Entidade válido!"));
    EXPECT_EQ(menu_->focusWidget(), menu_->cboEnt);
    EXPECT_FALSE(menu_->Marcada(kAnexoII));
    EXPECT_TRUE(instalacao_->previews.empty());
}

TEST_F(MenuAnexos, TheLineThatTakesTheTypedDatesBesideTheMonthChecksThem) {
    constexpr int kXVIII = 29;
    struct Caso {
        const char* inicio;
        const char* fim;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"", "", "É Necessário informar o período para esse Relatório!"},
        {"20/03/2021", "10/03/2021",
         "Data final : 10/03/2021é menor que data inicial : 20/03/2021\r\r** Verifique período informado **"},
        {"31/02/2021", "10/03/2021", "Data inicial : 31/02/2021 inválida"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        SetUp();
        MessageRecorder mensagens;
        // March is chosen in every case; the refusals come from the typed dates alone.
        menu_->cbMesRef->setCurrentIndex(3);
        periodo(QString::fromUtf8(c.inicio), QString::fromUtf8(c.fim));
        menu_->ListView1Click(kXVIII);
        EXPECT_EQ(mensagens.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        // Every one of these refusals sends the focus to the start date.
        EXPECT_EQ(menu_->focusWidget(), menu_->evDTINI);
        EXPECT_FALSE(menu_->Marcada(kXVIII));
    }
}

// A closed chooser returns false and empties the filter. OK with the consolidated choice gives an
// empty filter. OK with entity 105 gives an SQL condition on d.EMPRESA.
TEST_F(MenuAnexos, EntityChooserPrintsOnlyWhenClosedWithOk) {
    // Answers the chooser once it is up: `acao` runs on it.
    auto responde = [](std::function<void(TFrmFiltroEntidade&)> acao) {
        // EscolheFiltroEntidade blocks while the chooser is up. The zero-delay timer runs from
        // inside that loop and finds the visible chooser among the top-level widgets.
        QTimer::singleShot(0, [acao] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = qobject_cast<TFrmFiltroEntidade*>(w); f && f->isVisible()) acao(*f);
        });
    };
    // Starting from a non-empty text shows that a cancelled choice also clears the filter.
    QString filtro = QStringLiteral("antigo");
    responde([](TFrmFiltroEntidade& f) { f.reject(); });
    // reject() closes the chooser without OK, so nothing prints.
    EXPECT_FALSE(menu_->EscolheFiltroEntidade(filtro));
    EXPECT_TRUE(filtro.isEmpty());

    // OK with the chooser's default choice.
    responde([](TFrmFiltroEntidade& f) { f.btnImprimir->click(); });
    EXPECT_TRUE(menu_->EscolheFiltroEntidade(filtro));
    EXPECT_TRUE(filtro.isEmpty()) << "the consolidated choice filters nothing";

    // Item 1 with company 105 typed in.
    responde([](TFrmFiltroEntidade& f) {
        f.escolheItem(1);
        f.editempresa->setText(QStringLiteral("105"));
        f.btnImprimir->click();
    });
    EXPECT_TRUE(menu_->EscolheFiltroEntidade(filtro));
    // simplified() so spacing around the condition does not matter.
    EXPECT_EQ(filtro.simplified(), QStringLiteral("and d.EMPRESA = 105"));
}

// A layout file with that name in the layouts folder is read in place of the built-in layout.
// Garbage in it makes the print throw marovia::Error.
TEST_F(MenuAnexos, AFailedPrintFreesItsModuleAndWaitWindowAndLeavesTheLineUnmarked) {
    // Only annex II's layout is replaced, so only its line fails.
    const QString arquivo = instalacao_->pastaLayouts() + QStringLiteral("MAROVIA_FrmAnexo_II.RTM");
    {
        // The file is closed at the end of this block, before the click reads it.
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("isto nao e um layout");
    }
    periodo(QStringLiteral("01/03/2021"), QStringLiteral("31/03/2021"));
    // A direct call has no slot guard, so the error reaches the test.
    EXPECT_THROW(menu_->ListView1Click(kAnexoII), marovia::Error);
    EXPECT_FALSE(menu_->Marcada(kAnexoII));
    EXPECT_TRUE(menu_->moduloEmImpressao.isNull());
    // The wait window shown while a report prints must be gone after the failure.
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<TFrmAguardeAnexo*>(w), nullptr);
    EXPECT_TRUE(instalacao_->previews.empty());

    // The menu stays usable: without the file the built-in layout prints.
    QFile::remove(arquivo);
    // Same line, same period: once the file is gone the click prints and marks the line.
    menu_->ListView1Click(kAnexoII);
    EXPECT_EQ(instalacao_->previews.size(), 1u);
    EXPECT_TRUE(menu_->Marcada(kAnexoII));
}

// The same failure reached by a click on the line: the slot guard hands it
// to the exception handler, which shows it, and the menu goes on.
TEST_F(MenuAnexos, AClickedLineWhosePrintFailsIsShownAndTheMenuGoesOn) {
    // The file is the same broken layout as in the previous test.
    const QString arquivo = instalacao_->pastaLayouts() + QStringLiteral("MAROVIA_FrmAnexo_II.RTM");
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("isto nao e um layout");
    }
    // Removes the broken layout on every way out of the test, so it cannot break later tests.
    const auto remove = qScopeGuard([&] { QFile::remove(arquivo); });
    periodo(QStringLiteral("01/03/2021"), QStringLiteral("31/03/2021"));
    // Counts the failures that reach the slot guard during the test.
    marovia::test::GuardedSlotFailures falhas;
    MessageRecorder mensagens;
    QTreeWidgetItem* linha = menu_->ListView1->topLevelItem(kAnexoII);
    // Emitting the signal goes through the connected slot as a real click does; the guard catches
    // the error, so nothing escapes.
    EXPECT_NO_THROW(emit menu_->ListView1->itemClicked(linha, 0));
    EXPECT_EQ(falhas.count(), 1);
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_TRUE(mensagens.last().text.contains(QStringLiteral("MAROVIA_FrmAnexo_II.RTM")))
        << mensagens.last().text.toStdString();
    EXPECT_FALSE(menu_->Marcada(kAnexoII));
    EXPECT_TRUE(instalacao_->previews.empty());

    // Removed by hand so the second click prints; the guard then finds no file to remove.
    QFile::remove(arquivo);
    emit menu_->ListView1->itemClicked(linha, 0);
    EXPECT_EQ(instalacao_->previews.size(), 1u);
    EXPECT_TRUE(menu_->Marcada(kAnexoII));
}

// Leaving the end date checks the period; a start date left empty is an
// unreadable start, named by the edit's empty masked text.
TEST_F(MenuAnexos, LeavingTheEndDateChecksTheStartDate) {
    // Shown through SCOPED_TRACE when a case fails.
    struct Caso {
        const char* nome;
        const char* inicio;
        const char* fim;
        const char* mensagem;  // empty: none
    };
    // The empty start date appears as the edit's masked text, slashes and blanks, inside the
    // message.
    const Caso casos[] = {
        {"an empty start date", "", "15/03/2021", "Data inicial :   /  /     inválida"},
        {"a readable period", "01/03/2021", "15/03/2021", ""},
        {"an empty end date is not checked", "", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        SetUp();
        // Focus changes take effect only in an active window, and without them leaving the end
        // date would check nothing.
        menu_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(menu_.get()));
        // The user passes through the start date on the way to the end date.
        menu_->evDTINI->setFocus();
        menu_->evDTFIM->setFocus();
        MessageRecorder mensagens;
        // The texts are set while the end date has the focus, so they are what gets checked on
        // leaving it.
        periodo(QString::fromUtf8(c.inicio), QString::fromUtf8(c.fim));
        // Leaving the end date for the month box starts the check; with no message the focus stays
        // on the month box.
        menu_->cbMesRef->setFocus();
        const QString esperada = QString::fromUtf8(c.mensagem);
        if (esperada.isEmpty()) {
            EXPECT_EQ(mensagens.count(), 0) << mensagens.texts().join(u'|').toStdString();
            EXPECT_EQ(menu_->focusWidget(), menu_->cbMesRef);
            continue;
        }
        ASSERT_EQ(mensagens.count(), 1);
        EXPECT_EQ(mensagens.last().text, esperada);
        EXPECT_EQ(menu_->focusWidget(), menu_->evDTINI);
    }
}

// Return acts as Tab in the start date.
TEST_F(MenuAnexos, EnterInTheStartDateMovesToTheEndDate) {
    menu_->evDTINI->setFocus();
    // sendEvent delivers the key right away, so the focus can be checked on the next line.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(menu_->evDTINI, &enter);
    EXPECT_EQ(menu_->focusWidget(), menu_->evDTFIM);
}

TEST_F(MenuAnexos, SeparatorLineIsMarkedAndDoesNothingElse) {
    MessageRecorder mensagens;
    periodo(QStringLiteral("01/03/2021"), QStringLiteral("31/03/2021"));
    // A valid period is typed, yet no report runs.
    menu_->ListView1Click(21);
    EXPECT_EQ(mensagens.count(), 0);
    EXPECT_TRUE(menu_->Marcada(21));
    EXPECT_TRUE(instalacao_->previews.empty());
}

// A line's mark takes a place every line keeps from the start: rows do not
// grow, nor texts move, under the mouse once a line has run.
TEST_F(MenuAnexos, MarkingALineMovesNoRow) {
    // Rows 0, 20, 21 and 22 surround the separator; their rectangles are taken before and after
    // marking.
    QTreeWidget* lista = menu_->ListView1;
    // Returns the visual rectangles, so a row that grows or shifts changes the list.
    const auto lugares = [&] {
        QList<QRect> r;
        for (int linha : {0, 20, 21, 22}) {
            const QModelIndex i = lista->model()->index(linha, 0);
            r << lista->visualRect(i);
        }
        return r;
    };
    // Taken before any line has run, while no mark is shown.
    const QList<QRect> antes = lugares();
    MessageRecorder mensagens;
    periodo(QStringLiteral("01/03/2021"), QStringLiteral("31/03/2021"));
    menu_->ListView1Click(21);
    ASSERT_TRUE(menu_->Marcada(21));
    EXPECT_EQ(lugares(), antes);

    // The regional menu shows the same behaviour on its smaller list.
    TfrmPE_REGIONAIS regionais;
    regionais.show();
    auto* pequena = regionais.findChild<QTreeWidget*>();
    ASSERT_TRUE(pequena);
    // Taken before the click that marks row 1.
    const QRect linha = pequena->visualItemRect(pequena->topLevelItem(1));
    regionais.ListView3Click(1);
    ASSERT_EQ(regionais.EstadoLinha(1), TfrmPE_Base::Estado::Marcado);
    EXPECT_EQ(pequena->visualItemRect(pequena->topLevelItem(1)), linha);
}

// The upper group pads codes to two digits and keeps 105 as is. Below the separator the court
// codes are padded to five digits with one row per code, so 201 and 00201 share the fund's row,
// and entity 7, with no code, is left out.
TEST_F(MenuAnexos, EntityListKeepsLongCodesAndGroupsByCourtUnit) {
    QStringList linhas;
    // Every item text, in combo order.
    for (int i = 0; i < menu_->cboEnt->count(); ++i) linhas << menu_->cboEnt->itemText(i);
    // "00 - CONSOLIDADO" comes first, and the upper group is sorted by company number.
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("00 - CONSOLIDADO"), QStringLiteral("01 - PREFEITURA"),
                                   QStringLiteral("02 - CÂMARA"), QStringLiteral("07 - SEM UNIDADE"),
                                   QStringLiteral("105 - FUNDO DE SAÚDE"),
                                   QStringLiteral("--------------------CONSOLIDADO SAGRES--------------------"),
                                   QStringLiteral("00201 - FUNDO DE SAÚDE"), QStringLiteral("00202 - CÂMARA")}));
}

// Each command creates its form through createChild. The global frmPE_ANEXOS points at the newest
// menu, stays on it when an older one is freed, and goes back to nullptr when the live one is
// freed.
TEST_F(MenuAnexos, CommandsOpenTheThreeMenusAndTheGlobalFollowsTheLiveForm) {
    RegistraComandosRelatorios();
    using marovia::app::CommandRegistry;
    namespace commands = marovia::app::commands;
    // All three commands must be registered with a factory before the global is tested.
    for (const QString& nome : {commands::PE_ANEXOS, commands::PE_REGIONAIS, commands::PE_LC101}) {
        const auto* comando = CommandRegistry::find(nome);
        ASSERT_NE(comando, nullptr);
        ASSERT_TRUE(bool(comando->createChild));
    }
    // QPointer becomes null if a form is deleted elsewhere, so .data() is never left dangling.
    QPointer<QWidget> primeiro = CommandRegistry::find(commands::PE_ANEXOS)->createChild();
    QPointer<QWidget> segundo = CommandRegistry::find(commands::PE_ANEXOS)->createChild();
    // The second form takes over the global from the first.
    EXPECT_EQ(frmPE_ANEXOS, segundo.data());
    // Freeing the older form leaves the global on the live one.
    delete primeiro.data();
    EXPECT_EQ(frmPE_ANEXOS, segundo.data());
    // Freeing the last live form clears the global.
    delete segundo.data();
    EXPECT_EQ(frmPE_ANEXOS, nullptr);
}

TEST_F(MenuAnexos, SmallMenusNeedAMonthExceptTheAnnualLines) {
    MessageRecorder mensagens;
    TfrmPE_LC101 lc101;
    lc101.ListView2Click(0);
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Escolha o Mês de Referência !"));
    // Nenhum: the refusal left no mark on the line.
    EXPECT_EQ(lc101.EstadoLinha(0), TfrmPE_Base::Estado::Nenhum);

    // The message list is emptied so only the regional menu's messages are counted.
    TfrmPE_REGIONAIS regionais;
    mensagens.clear();
    // A table line without a month: checked, then the message.
    regionais.ListView3Click(1);
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Escolha o Mês de Referência !")});
    EXPECT_EQ(regionais.EstadoLinha(1), TfrmPE_Base::Estado::Marcado);
    // An annual line goes on without a month, to its form.
    mensagens.clear();
    QString aberta;
    QTimer fecha;
    // ListView3Click(4) blocks while the annual form is modal. The timer fires from inside that
    // loop, records the dialog's name and rejects it so the call returns.
    QObject::connect(&fecha, &QTimer::timeout, [&] {
        if (auto* f = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            aberta = f->objectName();
            f->reject();
        }
    });
    // A repeating 10 ms timer, since the dialog may not be up on the first tick.
    fecha.start(10);
    regionais.ListView3Click(4);
    fecha.stop();
    // The dialog opened is the annual annexes form, and no message was shown before it.
    EXPECT_EQ(aberta, QStringLiteral("FRMANEXO_ANUAIS"));
    EXPECT_TRUE(mensagens.texts().isEmpty());
}

}  // namespace
