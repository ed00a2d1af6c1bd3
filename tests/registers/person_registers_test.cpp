// The political agents and technical responsible registers: confirm,
// required fields, the CPF check, deletes, refused rows, the search and
// navigation.

#include "Contrast.h"
#include "RegistersFixture.h"
#include "controls/EDBDate.h"
#include "controls/EXPStyle.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/DataAwareControls.h"
#include "registers/UAgPolitico.h"
#include "registers/UTecnicoResponsavel.h"

#include <QComboBox>
#include <QDate>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using marovia::dataset::ClientDataSet;
using marovia::dataset::DataSetState;
using marovia::test::MessageRecorder;
using marovia::ui::Answer;

namespace {

QString obrigatorio(const QString& nome) {
    return QStringLiteral("Campo \"") + nome + QStringLiteral("\" de Preenchimento Obrigatório");
}

void preencheAgente(ClientDataSet* c, const QString& nome = QStringLiteral("JOAO NOVO")) {
    define(c, QStringLiteral("DATA"), QDate(2026, 3, 1));
    define(c, QStringLiteral("CPF"), QStringLiteral("529.982.247-25"));
    define(c, QStringLiteral("RG"), QStringLiteral("123"));
    define(c, QStringLiteral("ORGAO"), QStringLiteral("SSP"));
    define(c, QStringLiteral("NOME"), nome);
    define(c, QStringLiteral("MUNICIPIO"), QStringLiteral("CIDADE"));
    define(c, QStringLiteral("UF"), QStringLiteral("PB"));
    define(c, QStringLiteral("EMAIL"), QStringLiteral("a@b.c"));
    define(c, QStringLiteral("TIPO"), QStringLiteral("3"));
}

void preencheTecnico(ClientDataSet* c, const QString& nome = QStringLiteral("JOAO NOVO")) {
    define(c, QStringLiteral("CPF"), QStringLiteral("52998224725"));
    define(c, QStringLiteral("NOME"), nome);
    define(c, QStringLiteral("EMAIL"), QStringLiteral("a@b.c"));
    define(c, QStringLiteral("MUNICIPIO"), QStringLiteral("CIDADE"));
    define(c, QStringLiteral("ESTADO"), QStringLiteral("PB"));
    define(c, QStringLiteral("TIPO"), QStringLiteral("1"));
}

struct Registro {
    const char* nome;
    QString tabela;
    std::function<PersonRegisterForm*()> cria;
    std::function<void(ClientDataSet*, const QString&)> preenche;
};

const Registro registros[] = {
    {"agente", QStringLiteral("KALDO_AGENTEPOLITICO"), [] { return new TFrmAgPolitico; },
     [](ClientDataSet* c, const QString& n) { preencheAgente(c, n); }},
    {"tecnico", QStringLiteral("KALDO_RESPOSANVEL"), [] { return new TFrmTecnicoResponsavel; },
     [](ClientDataSet* c, const QString& n) { preencheTecnico(c, n); }},
};

class PersonRegisters : public ::testing::TestWithParam<Registro> {
protected:
    RegistersInstallation inst;
    MessageRecorder msgs;
};

// Loads the listed row of that name, as a double click in the list does.
void carrega(PersonRegisterForm& f, const QString& nome) {
    f.BitPesquisarClick();
    ASSERT_TRUE(f.cdsLista->locate(QStringLiteral("NOME"), nome));
    f.DBGrid1DblClick();
}

}  // namespace

TEST_P(PersonRegisters, InsertAlterDeleteAndCancel) {
    const Registro& r = GetParam();
    std::unique_ptr<PersonRegisterForm> f(r.cria());
    mostra(*f);
    const int antes = inst.count(r.tabela);

    f->BitInsirir->click();
    r.preenche(f->registro(), QStringLiteral("JOAO NOVO"));
    f->BitOk->click();
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(u'|').toStdString();
    ASSERT_EQ(inst.count(r.tabela), antes + 1);
    // The row went with code 0 and the server numbered it.
    EXPECT_GT(inst.value(QStringLiteral("SELECT CODIGO FROM %1 WHERE NOME = 'JOAO NOVO'").arg(r.tabela)).toInt(), 0);
    EXPECT_FALSE(f->BitOk->isEnabled());
    EXPECT_TRUE(f->BitInsirir->isEnabled());

    carrega(*f, QStringLiteral("JOAO NOVO"));
    f->BitAlterar->click();
    define(f->registro(), QStringLiteral("NOME"), QStringLiteral("JOAO ALTERADO"));
    f->BitOk->click();
    EXPECT_EQ(inst.count(r.tabela, QStringLiteral("WHERE NOME = 'JOAO ALTERADO'")), 1);

    // Cancel leaves the table as it was.
    f->BitInsirir->click();
    r.preenche(f->registro(), QStringLiteral("CANCELADO"));
    f->BitCancelar->click();
    EXPECT_EQ(inst.count(r.tabela), antes + 1);

    carrega(*f, QStringLiteral("JOAO ALTERADO"));
    msgs.queueAnswer(Answer::No);
    f->BitExcluir->click();
    EXPECT_EQ(inst.count(r.tabela), antes + 1);
    msgs.queueAnswer(Answer::Yes);
    f->BitExcluir->click();
    EXPECT_EQ(inst.count(r.tabela), antes);
    EXPECT_EQ(msgs.count(), 2);
    EXPECT_EQ(msgs.last().text, QStringLiteral("Deseja Realmente Excluir o Agente Político?"));
    EXPECT_EQ(msgs.last().caption, QStringLiteral("MAROVIA"));
}

// A row the server refuses is announced, stays pending as edited, and the
// table keeps what it had; once the refusal is gone, Alterar and Ok send it.
TEST_P(PersonRegisters, RefusedRowIsAnnouncedAndStaysPending) {
    const Registro& r = GetParam();
    inst.refuse(r.tabela, QStringLiteral("NOME"), QStringLiteral("RECUSADO"));
    std::unique_ptr<PersonRegisterForm> f(r.cria());
    mostra(*f);
    const int antes = inst.count(r.tabela);

    f->BitInsirir->click();
    r.preenche(f->registro(), QStringLiteral("RECUSADO"));
    f->BitOk->click();
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_TRUE(msgs.last().text.contains(QStringLiteral("Recusado pelo teste"))) << msgs.last().text.toStdString();
    EXPECT_EQ(inst.count(r.tabela), antes);
    EXPECT_EQ(f->registro()->changeCount(), 1);

    inst.execute({QStringLiteral("DROP TRIGGER TESTE_RECUSA")});
    f->BitAlterar->click();
    f->BitOk->click();
    EXPECT_EQ(inst.count(r.tabela, QStringLiteral("WHERE NOME = 'RECUSADO'")), 1);
    EXPECT_EQ(f->registro()->changeCount(), 0);
}

// The search binds what is typed: hostile texts find nothing or the rows
// they name, a quote is just a character, and the table stays whole.
TEST_P(PersonRegisters, SearchTextsAreValuesNotSql) {
    const Registro& r = GetParam();
    std::unique_ptr<PersonRegisterForm> f(r.cria());
    mostra(*f);
    f->BitInsirir->click();
    r.preenche(f->registro(), QStringLiteral("O'BRIEN"));
    f->BitOk->click();
    const int total = inst.count(r.tabela);

    struct Caso {
        bool codigo;
        QString texto;
        int linhas;
    };
    const Caso casos[] = {
        {false, QStringLiteral("O'BRIEN"), 1},
        {false, QStringLiteral("x'; DELETE FROM KALDO_AGENTEPOLITICO; --"), 0},
        {true, QStringLiteral("1 OR 1=1"), 0},
        {true, QStringLiteral("abc"), 0},
        {true, QString(), total},
        {false, QString(), total},
    };
    for (const Caso& c : casos) {
        (c.codigo ? f->rdCodigo : f->rdDescricao)->setChecked(true);
        f->edPesquisar->setText(c.texto);
        f->BitPesquisarClick();
        EXPECT_EQ(f->cdsLista->recordCount(), c.linhas) << c.texto.toStdString();
        EXPECT_EQ(f->pnMsg->text(), QStringLiteral(".: %1 Registros encontrados.").arg(c.linhas));
    }
    EXPECT_TRUE(msgs.texts().isEmpty());
    EXPECT_EQ(inst.count(r.tabela), total);
    EXPECT_EQ(inst.count(QStringLiteral("KALDO_AGENTEPOLITICO"), QStringLiteral("WHERE CODIGO = 900")), 1);

    // A text the database cannot store, set where typing did not see it, is
    // refused naming the box by its caption; the last list stays.
    f->rdDescricao->setChecked(true);
    f->edPesquisar->setText(QStringLiteral("O'BRI\u0151N"));
    f->BitPesquisarClick();
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_EQ(
        msgs.last().text,
        QStringLiteral("O texto digitado no campo \"Compo para Pesquisa\" contém o caractere \"ő\" (U+0151), que o "
                       "banco de dados não armazena.\nA pesquisa não foi feita."));
    EXPECT_EQ(f->cdsLista->recordCount(), total);
}

// The search is usable while browsing: its box takes typing there, where
// Pesquisar is enabled, and still does after an edit ends. While a row is
// being edited the box stays open but Pesquisar is not.
TEST_P(PersonRegisters, SearchBoxIsOpenInBrowseMode) {
    const Registro& r = GetParam();
    std::unique_ptr<PersonRegisterForm> f(r.cria());
    mostra(*f);
    const auto buscaPorDigitacao = [&](const char* quando) {
        EXPECT_TRUE(f->edPesquisar->isEnabled()) << quando;
        EXPECT_TRUE(f->BitPesquisar->isEnabled()) << quando;
        f->PagMan->setCurrentWidget(f->TabVis);
        f->rdDescricao->setChecked(true);
        f->edPesquisar->setFocus();
        QTest::keyClicks(f->edPesquisar, QStringLiteral("NINGUEM"));
        EXPECT_EQ(f->edPesquisar->text(), QStringLiteral("NINGUEM")) << quando;
        QTest::mouseClick(f->BitPesquisar, Qt::LeftButton);
        EXPECT_EQ(f->cdsLista->recordCount(), 0) << quando;
    };
    buscaPorDigitacao("ao abrir");
    // The locked grey is for the record's values, not for the search box.
    EXPECT_NE(f->edPesquisar->palette().color(QPalette::Base), QColor(0xE8, 0xE8, 0xE8));

    f->BitInsirir->click();
    EXPECT_TRUE(f->edPesquisar->isEnabled());
    EXPECT_FALSE(f->BitPesquisar->isEnabled());
    f->BitCancelar->click();
    buscaPorDigitacao("depois de cancelar");
    f->spFirst->click();
    buscaPorDigitacao("depois de navegar");
    EXPECT_TRUE(msgs.texts().isEmpty());
}

// Browse mode greys the record's controls but their values stay readable:
// the skin draws disabled text at 4.5:1 or more against the locked grey.
TEST_P(PersonRegisters, LockedValuesAreReadable) {
    TEvXPStyle skin;
    const Registro& r = GetParam();
    std::unique_ptr<PersonRegisterForm> f(r.cria());
    mostra(*f);
    f->spFirst->click();
    int bloqueados = 0;
    for (QWidget* w : f->TabCad->findChildren<QWidget*>()) {
        if (w->isEnabled() || !w->isVisibleTo(f.get()) || !w->objectName().startsWith(QStringLiteral("DB"))) continue;
        ++bloqueados;
        const QPalette& p = w->palette();
        const QColor fundo = p.color(QPalette::Disabled, QPalette::Base);
        EXPECT_GE(marovia::test::contrastRatio(p.color(QPalette::Disabled, QPalette::Text), fundo), 4.5)
            << w->objectName().toStdString();
        EXPECT_GE(marovia::test::contrastRatio(p.color(QPalette::Disabled, QPalette::WindowText),
                                               p.color(QPalette::Disabled, QPalette::Window)),
                  4.5)
            << w->objectName().toStdString();
    }
    EXPECT_GE(bloqueados, 5);
    // The type drop-down draws its value so as well.
    auto* tipo = qobject_cast<QComboBox*>(f->controle(QStringLiteral("TIPO")));
    if (tipo && !tipo->currentText().isEmpty()) {
        EXPECT_FALSE(tipo->isEnabled());
        const QImage imagem = tipo->grab().toImage();
        const QColor fundo = imagem.pixelColor(imagem.width() / 2, 3);
        const QRect texto(4, 3, imagem.width() / 2, imagem.height() - 6);
        EXPECT_GE(marovia::test::strongestContrast(imagem.copy(texto), fundo), 4.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Registers, PersonRegisters, ::testing::ValuesIn(registros),
                         [](const auto& info) { return std::string(info.param.nome); });

class AgentForm : public ::testing::Test {
protected:
    RegistersInstallation inst;
    MessageRecorder msgs;
};

// Ok names the first empty field in the form's order and focuses it.
TEST_F(AgentForm, RequiredFieldsInOrder) {
    struct Caso {
        QString vazio;
        QString nome;
    };
    const Caso agente[] = {
        {QStringLiteral("DATA"), QStringLiteral("Data de Cadastro")},
        {QStringLiteral("CPF"), QStringLiteral("CPF do Agente")},
        {QStringLiteral("ORGAO"), QStringLiteral("Orgão Expedidor")},
        {QStringLiteral("EMAIL"), QStringLiteral("e-mail")},
        {QStringLiteral("TIPO"), QStringLiteral("Tipo de Agente Político")},
    };
    TFrmAgPolitico f;
    mostra(f);
    for (const Caso& c : agente) {
        f.BitInsirir->click();
        preencheAgente(f.registro());
        define(f.registro(), c.vazio, QVariant());
        msgs.clear();
        f.BitOk->click();
        ASSERT_EQ(msgs.count(), 1) << c.vazio.toStdString();
        EXPECT_EQ(msgs.last().text, obrigatorio(c.nome));
        EXPECT_EQ(f.focusWidget(), f.controle(c.vazio)) << c.vazio.toStdString();
        EXPECT_EQ(f.registro()->state(), DataSetState::Insert);
        EXPECT_TRUE(f.BitOk->isEnabled());
        f.BitCancelar->click();
    }
    // Everything blank: only the first message.
    f.BitInsirir->click();
    msgs.clear();
    f.BitOk->click();
    EXPECT_EQ(msgs.texts(), QStringList{obrigatorio(QStringLiteral("Data de Cadastro"))});
    EXPECT_EQ(inst.count(QStringLiteral("KALDO_AGENTEPOLITICO")), 1);
}

TEST_F(AgentForm, TechnicalRequiredFieldsInOrder) {
    const QPair<QString, QString> casos[] = {
        {QStringLiteral("CPF"), QStringLiteral("CPF do Agente")},
        {QStringLiteral("NOME"), QStringLiteral("Nome do Responsável")},
        {QStringLiteral("ESTADO"), QStringLiteral("UF")},
        {QStringLiteral("TIPO"), QStringLiteral("Tipo do Responsável")},
    };
    TFrmTecnicoResponsavel f;
    mostra(f);
    for (const auto& [vazio, nome] : casos) {
        f.BitInsirir->click();
        preencheTecnico(f.registro());
        define(f.registro(), vazio, QVariant());
        msgs.clear();
        f.BitOk->click();
        ASSERT_EQ(msgs.count(), 1);
        EXPECT_EQ(msgs.last().text, obrigatorio(nome));
        EXPECT_EQ(f.focusWidget(), f.controle(vazio));
        f.BitCancelar->click();
    }
    EXPECT_EQ(inst.count(QStringLiteral("KALDO_RESPOSANVEL")), 0);
}

// The CPF key check on Enter, Down and Up, and the same check at Ok (a CPF
// left with Tab or a click is not saved when invalid).
TEST_F(AgentForm, CpfCheck) {
    struct Caso {
        QString cpf;
        bool valido;
    };
    const Caso casos[] = {
        {QStringLiteral("...-"), true},
        {QStringLiteral("111.111.111-11"), false},
        {QStringLiteral("529.982.247-2"), false},
        {QStringLiteral("529.982.247-25"), true},
        {QStringLiteral("529.982.247-24"), false},
    };
    TFrmAgPolitico f;
    mostra(f);
    f.BitInsirir->click();
    auto* cpf = qobject_cast<QLineEdit*>(f.controle(QStringLiteral("CPF")));
    for (const Caso& c : casos) {
        for (int key : {int(Qt::Key_Return), int(Qt::Key_Down), int(Qt::Key_Up)}) {
            cpf->setFocus();
            cpf->setText(c.cpf);
            msgs.clear();
            tecla(cpf, key);
            EXPECT_EQ(msgs.count(), c.valido ? 0 : 1) << c.cpf.toStdString();
            if (!c.valido) {
                EXPECT_EQ(msgs.last().text, QStringLiteral("CPF do Agente Político Inválido!"));
            }
            EXPECT_EQ(f.focusWidget() == cpf, !c.valido) << c.cpf.toStdString() << " key " << key;
        }
    }

    preencheAgente(f.registro());
    define(f.registro(), QStringLiteral("CPF"), QStringLiteral("111.111.111-11"));
    msgs.clear();
    f.BitOk->click();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("CPF do Agente Político Inválido!")});
    EXPECT_EQ(f.focusWidget(), cpf);
    EXPECT_EQ(f.registro()->state(), DataSetState::Insert);
    EXPECT_EQ(inst.count(QStringLiteral("KALDO_AGENTEPOLITICO")), 1);
}

// Delete without a loaded row: the agent form says so without asking; the
// technical form asks and then does nothing.
TEST_F(AgentForm, DeleteWithoutSelection) {
    {
        TFrmAgPolitico f;
        mostra(f);
        f.BitExcluir->click();
        ASSERT_EQ(msgs.count(), 1);
        EXPECT_TRUE(msgs.last().text.startsWith(QStringLiteral("Nenhum Agente Político foi selecionado!!!")));
    }
    msgs.clear();
    TFrmTecnicoResponsavel t;
    mostra(t);
    msgs.queueAnswer(Answer::Yes);
    t.BitExcluir->click();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Deseja Realmente Excluir o Agente Político?")});
}

// After a search next and prior stay within the rows found; first and last
// go back to the whole table. While a row is being inserted the buttons do
// nothing and the typed row stays.
TEST_F(AgentForm, Navigation) {
    inst.execute(
        {QStringLiteral("INSERT INTO KALDO_AGENTEPOLITICO (CODIGO, NOME, TIPO) VALUES (901, 'ANA SILVA', '1')"),
         QStringLiteral("INSERT INTO KALDO_AGENTEPOLITICO (CODIGO, NOME, TIPO) VALUES (902, 'BETO', '2')"),
         QStringLiteral("INSERT INTO KALDO_AGENTEPOLITICO (CODIGO, NOME, TIPO) VALUES (903, 'CARLA SILVA', "
                        "'3')")});
    TFrmAgPolitico f;
    mostra(f);
    const auto codigo = [&f] { return f.registro()->fieldByName(QStringLiteral("CODIGO")).asInteger(); };

    f.spFirst->click();
    EXPECT_EQ(codigo(), 900);
    f.rdDescricao->setChecked(true);
    f.edPesquisar->setText(QStringLiteral("SILVA"));
    f.BitPesquisarClick();
    f.spNext->click();
    EXPECT_EQ(codigo(), 903);  // 900 is not among the rows found: the list moves from its first row
    f.spPrior->click();
    EXPECT_EQ(codigo(), 901);
    f.spPrior->click();
    EXPECT_EQ(codigo(), 901);
    f.spLast->click();
    EXPECT_EQ(codigo(), 903);
    f.spNext->click();
    EXPECT_EQ(codigo(), 903);
    f.spPrior->click();
    EXPECT_EQ(codigo(), 902);

    f.BitInsirir->click();
    define(f.registro(), QStringLiteral("NOME"), QStringLiteral("DIGITADO"));
    for (QToolButton* b : {f.spFirst, f.spPrior, f.spNext, f.spLast}) b->click();
    f.DBGrid1DblClick();
    EXPECT_EQ(f.registro()->state(), DataSetState::Insert);
    EXPECT_EQ(f.registro()->fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("DIGITADO"));
    EXPECT_TRUE(f.BitOk->isEnabled());
    EXPECT_TRUE(msgs.texts().isEmpty());
}

// The type combo shows the name and stores the digit; the technical form's
// check box stores "N" when checked.
TEST_F(AgentForm, ComboAndCheckBoxStoreTheirValues) {
    TFrmAgPolitico f;
    mostra(f);
    f.spFirst->click();
    auto* combo = qobject_cast<TRzDBComboBox*>(f.controle(QStringLiteral("TIPO")));
    EXPECT_EQ(combo->currentText(), QStringLiteral("OUTROS"));
    f.BitAlterar->click();
    combo->setCurrentIndex(2);
    emit combo->activated(2);
    EXPECT_EQ(f.registro()->fieldByName(QStringLiteral("TIPO")).asString(), QStringLiteral("3"));

    TFrmTecnicoResponsavel t;
    mostra(t);
    t.BitInsirir->click();
    auto* ativo = qobject_cast<TRzDBCheckBox*>(t.controle(QStringLiteral("ATIVO")));
    ativo->click();
    EXPECT_EQ(t.registro()->fieldByName(QStringLiteral("ATIVO")).asString(), QStringLiteral("N"));
    ativo->click();
    EXPECT_EQ(t.registro()->fieldByName(QStringLiteral("ATIVO")).asString(), QStringLiteral("S"));
}

// An agent still named by a manager row cannot be deleted: the server's
// refusal is shown, the agent stays, and so does the row in the form.
TEST_F(AgentForm, RefusedDeleteIsShown) {
    inst.execute({QStringLiteral("INSERT INTO KALDO_GESTOR (CODIGO, CODIGO_AG, UNIDADE) VALUES (1, 900, '01001')")});
    TFrmAgPolitico f;
    mostra(f);
    f.spFirst->click();
    msgs.queueAnswer(Answer::Yes);
    f.BitExcluir->click();
    ASSERT_EQ(msgs.count(), 2);
    EXPECT_NE(msgs.last().text, msgs.messages().first().text);
    EXPECT_EQ(inst.count(QStringLiteral("KALDO_AGENTEPOLITICO"), QStringLiteral("WHERE CODIGO = 900")), 1);
    EXPECT_EQ(f.registro()->fieldByName(QStringLiteral("CODIGO")).asInteger(), 900);
    EXPECT_FALSE(f.BitOk->isEnabled());
}
