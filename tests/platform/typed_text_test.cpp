// Typed text on its way to the database: taken in its composed form as the
// user types or pastes it, and a character the databases cannot store
// refused at once, naming the field the user typed in.

#include "MessageRecorder.h"
#include "QtTestApplication.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/DataAwareControls.h"
#include "platform/ui/TypedText.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <functional>
#include <memory>

using marovia::test::MessageRecorder;

namespace {

::testing::Environment* const ambiente =
    ::testing::AddGlobalTestEnvironment(new marovia::test::QtApplicationEnvironment<>);

// Each character as the keyboard delivers it (a surrogate pair as one key).
void digita(QWidget* campo, const QString& texto) {
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const qsizetype n = texto[i].isHighSurrogate() && i + 1 < texto.size() ? 2 : 1;
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, texto.mid(i, n));
        QApplication::sendEvent(campo, &tecla);
        i += n - 1;
    }
}

QString recusa(const QString& campo, const QString& caractere) {
    return QStringLiteral(
               "O texto digitado%1 contém o caractere %2, que o banco de dados não armazena.\n"
               "O campo ficou com o texto que tinha antes.")
        .arg(campo.isEmpty() ? QString() : QStringLiteral(" no campo \"%1\"").arg(campo), caractere);
}

class TypedText : public ::testing::Test {
protected:
    void SetUp() override { marovia::ui::keepTypedTextStorable(); }
};

// A letter followed by its combining accent becomes the accented letter, typed
// or pasted, with the cursor where the user left it.
TEST_F(TypedText, AccentsTypedApartAreComposed) {
    QLineEdit campo;
    campo.show();
    digita(&campo, QStringLiteral("JOSE\u0301"));
    EXPECT_EQ(campo.text(), QStringLiteral("JOSÉ"));
    EXPECT_EQ(campo.cursorPosition(), 4);

    campo.setCursorPosition(0);
    campo.insert(QStringLiteral("SA\u0303O "));
    EXPECT_EQ(campo.text(), QStringLiteral("SÃO JOSÉ"));
    EXPECT_EQ(campo.cursorPosition(), 4);
    EXPECT_EQ(marovia::ui::composedText(QStringLiteral("C\u0327A\u0303O")), QStringLiteral("ÇÃO"));
}

// The refusal names the field by the caption the form shows for it, wherever
// the form puts that caption; the field keeps what it had.
TEST_F(TypedText, RefusalNamesTheFieldTheUserTypedIn) {
    auto tabela = std::make_unique<marovia::dataset::ClientDataSet>(QStringLiteral("cds"));
    marovia::dataset::FieldDef nome;
    nome.name = QStringLiteral("NOME");
    nome.type = marovia::db::FieldType::String;
    nome.size = 20;
    tabela->addField(nome);
    tabela->createDataSet();
    tabela->append();

    struct Caso {
        const char* forma;
        std::function<QLineEdit*(QWidget*)> monta;  // the field, on the given form
        QString campo;
    } const casos[] = {
        {"label with the field as its buddy",
         [](QWidget* f) {
             auto* e = new QLineEdit(f);
             (new QLabel(QStringLiteral("&Município:"), f))->setBuddy(e);
             return e;
         },
         QStringLiteral("Município")},
        {"form layout",
         [](QWidget* f) {
             auto* l = new QFormLayout(f);
             auto* e = new QLineEdit(f);
             l->addRow(QStringLiteral("Nome do Agente:"), e);
             return e;
         },
         QStringLiteral("Nome do Agente")},
        {"caption on the left in a grid",
         [](QWidget* f) {
             auto* g = new QGridLayout(f);
             auto* e = new QLineEdit(f);
             g->addWidget(new QLabel(QStringLiteral("CPF"), f), 0, 0);
             g->addWidget(e, 0, 1);
             return e;
         },
         QStringLiteral("CPF")},
        {"caption above in a grid, a named value label on the left",
         [](QWidget* f) {
             auto* g = new QGridLayout(f);
             g->addWidget(new QLabel(QStringLiteral("Selecione a Unidade Orçamentária:"), f), 0, 0, 1, 3);
             auto* valor = new QLabel(QStringLiteral("PREFEITURA"), f);
             valor->setObjectName(QStringLiteral("LGRUPO"));
             auto* e = new QLineEdit(f);
             g->addWidget(valor, 1, 0);
             g->addWidget(e, 1, 1);
             return e;
         },
         QStringLiteral("Selecione a Unidade Orçamentária")},
        {"caption before it in a row",
         [](QWidget* f) {
             auto* l = new QHBoxLayout(f);
             auto* e = new QLineEdit(f);
             l->addWidget(new QLabel(QStringLiteral("Compo para Pesquisa:"), f));
             l->addWidget(e);
             return e;
         },
         QStringLiteral("Compo para Pesquisa")},
        {"editable drop-down",
         [](QWidget* f) {
             auto* l = new QFormLayout(f);
             auto* c = new QComboBox(f);
             c->setEditable(true);
             l->addRow(QStringLiteral("Modalidade"), c);
             return c->lineEdit();
         },
         QStringLiteral("Modalidade")},
        {"data-aware edit without a caption",
         [&](QWidget* f) {
             auto* e = new TDBEdit(f);
             e->setDataSource(tabela.get());
             e->setDataField(QStringLiteral("NOME"));
             return e;
         },
         QStringLiteral("NOME")},
        {"no caption at all", [](QWidget* f) { return new QLineEdit(f); }, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.forma);
        QWidget forma;
        QLineEdit* campo = c.monta(&forma);
        forma.show();
        EXPECT_EQ(marovia::ui::fieldCaption(campo), c.campo);
        digita(campo, QStringLiteral("JO"));
        MessageRecorder mensagens;
        digita(campo, QStringLiteral("ő"));
        ASSERT_EQ(mensagens.count(), 1);
        EXPECT_EQ(mensagens.last().text, recusa(c.campo, QStringLiteral("\"ő\" (U+0151)")));
        EXPECT_EQ(campo->text(), QStringLiteral("JO"));
        EXPECT_EQ(campo->cursorPosition(), 2);
    }
}

// A NUL or a character past the basic plane pasted into the middle goes the
// same way; one the field already held (a folder shown in full) does not stop
// the user from editing the rest; the file chooser's own fields are free.
TEST_F(TypedText, WhatThePasteBringsInIsJudgedNotWhatTheFieldHeld) {
    QWidget forma;
    auto* l = new QFormLayout(&forma);
    auto* campo = new QLineEdit(&forma);
    l->addRow(QStringLiteral("Pasta"), campo);
    forma.show();
    campo->setText(QStringLiteral("/home/łukasz/"));
    MessageRecorder mensagens;
    campo->insert(QStringLiteral("SÃO JOÃO"));
    EXPECT_EQ(campo->text(), QStringLiteral("/home/łukasz/SÃO JOÃO"));
    EXPECT_EQ(mensagens.count(), 0);

    const QString antes = campo->text();
    for (const QString& colado : {QStringLiteral("A") + QChar(0) + QStringLiteral("B"), QStringLiteral("😀")}) {
        campo->setCursorPosition(6);
        campo->insert(colado);
        EXPECT_EQ(campo->text(), antes);
        EXPECT_EQ(campo->cursorPosition(), 6);
    }
    ASSERT_EQ(mensagens.count(), 2);
    EXPECT_EQ(mensagens.messages()[0].text,
              QStringLiteral("O texto digitado no campo \"Pasta\" contém um caractere nulo (código 0), que não é "
                             "aceito.\nO campo ficou com o texto que tinha antes."));
    EXPECT_EQ(mensagens.messages()[1].text, recusa(QStringLiteral("Pasta"), QStringLiteral("\"😀\" (U+1F600)")));

    QFileDialog escolha(nullptr, QStringLiteral("Salvar"));
    escolha.setOption(QFileDialog::DontUseNativeDialog);
    escolha.show();
    int digitados = 0;
    for (QLineEdit* nomeDoArquivo : escolha.findChildren<QLineEdit*>()) {
        if (!nomeDoArquivo->isVisible()) continue;
        digita(nomeDoArquivo, QStringLiteral("Łódź.pdf"));
        EXPECT_EQ(nomeDoArquivo->text(), QStringLiteral("Łódź.pdf"));
        ++digitados;
    }
    EXPECT_GE(digitados, 1);
    EXPECT_EQ(mensagens.count(), 2);
}

}  // namespace
