#include "app/funcoes.h"
#include "MessageRecorder.h"
#include "ShellTestSupport.h"
#include "controls/ColorRef.h"
#include "controls/EDBDate.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/db/Query.h"
#include "platform/ui/ComponentTag.h"
#include "platform/ui/DataAwareControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

#include <clocale>
#include <cstdio>
#include <string>

namespace {

using marovia::dataset::ClientDataSet;
using marovia::dataset::DataSetTableModel;
using marovia::dataset::FieldDef;

TEST(funcoes, TextRoutines) {
    EXPECT_EQ(TrocaEspacos(QStringLiteral(" a b ")), QStringLiteral("_a_b_"));
    EXPECT_EQ(SoNumeros(QStringLiteral("08.888.888/0001-01")), QStringLiteral("08888888000101"));
    EXPECT_EQ(SemPontos(QStringLiteral("1.2.3")), QStringLiteral("123"));
    EXPECT_EQ(RepeteCaractere(3, u'*'), QStringLiteral("***"));
    EXPECT_EQ(RepeteCaractere(0, u'*'), QString());
    EXPECT_EQ(RepeteCaractere(-2, u'*'), QString());
    EXPECT_EQ(MaiusculasAZ(QStringLiteral("ação b")), QStringLiteral("AçãO B"));

    const struct {
        const char* texto;
        int n;
        const char* zeros;
        const char* direita;
    } casos[] = {
        {"7", 2, "07", "7"},        {"A-123", 2, "23", "23"}, {"", 2, "00", ""},
        {"abc", 5, "00000", "abc"}, {"12345", 0, "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(NumeroZerosEsquerda(QString::fromUtf8(c.texto), c.n), QString::fromUtf8(c.zeros));
        EXPECT_EQ(DireitaN(QString::fromUtf8(c.texto), c.n), QString::fromUtf8(c.direita));
    }

    EXPECT_TRUE(EhDigito(QStringLiteral("12")));
    EXPECT_TRUE(EhDigito(QStringLiteral("7")));
    EXPECT_FALSE(EhDigito(QStringLiteral("a")));
    EXPECT_FALSE(EhDigito(QString()));
    EXPECT_FALSE(EhDigito(QStringLiteral("13")));

    EXPECT_TRUE(SoEspacos(QString()));
    EXPECT_TRUE(SoEspacos(QStringLiteral("   ")));
    EXPECT_FALSE(SoEspacos(QStringLiteral("  a")));
    EXPECT_TRUE(SoEspacos(QString(255, u' ') + u'x'));  // only the first 255 count
}

TEST(funcoes, ArredondaWritesFixedNotationAndReadsBack) {
    const struct {
        double valor;
        int casas;
        double esperado;
    } casos[] = {
        {2.675, 2, 2.67}, {1.005, 2, 1.00}, {0.125, 2, 0.13},        {-0.125, 2, -0.13},
        {2.5, 0, 3.0},    {99.5, 0, 100.0}, {1234.5678, 2, 1234.57}, {0.0, 2, 0.0},
        {0.005, 2, 0.01}, {9.995, 2, 9.99}, {0.4, 0, 0.0},           {123456789.125, 2, 123456789.13},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(Arredonda(c.valor, c.casas), c.esperado);
    }
    // The same on a Brazilian machine, whose C library writes and reads
    // numbers with a decimal comma.
    const std::string antes = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "pt_BR.UTF-8")) GTEST_SKIP() << "no pt_BR.UTF-8 locale on this machine";
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(Arredonda(c.valor, c.casas), c.esperado);
    }
    std::setlocale(LC_NUMERIC, antes.c_str());
}

TEST(funcoes, FiltroLikeAndFiltroCheckListKeepTheirForm) {
    EXPECT_EQ(FiltroLike(QStringLiteral("NOME"), QStringLiteral("ab;cd")),
              QStringLiteral(" (Upper(NOME) like 'AB%') AND  (Upper(NOME) like '%CD%')"));
    EXPECT_EQ(FiltroLike(QStringLiteral("NOME"), QStringLiteral("ab")), QStringLiteral(" (Upper(NOME) like 'AB%')"));
    EXPECT_EQ(FiltroLike(QStringLiteral("NOME"), QStringLiteral(";são ;x")),
              QStringLiteral(" (Upper(NOME) like '%') AND  (Upper(NOME) like '%SãO%') AND  (Upper(NOME) like '%X%')"));

    QListWidget lista;
    for (const char* t : {"FM", "FO", "EI", "EF"}) {
        auto* item = new QListWidgetItem(QString::fromLatin1(t), &lista);
        item->setCheckState(Qt::Unchecked);
    }
    EXPECT_EQ(FiltroCheckList(&lista, QStringLiteral("DESCON.TIPO")), QString());
    lista.item(0)->setCheckState(Qt::Checked);
    lista.item(2)->setCheckState(Qt::Checked);
    EXPECT_EQ(FiltroCheckList(&lista, QStringLiteral("DESCON.TIPO")),
              QStringLiteral("(  DESCON.TIPO = 'FM' or   DESCON.TIPO = 'EI')"));
    lista.item(0)->setText(QString());
    lista.item(2)->setText(QStringLiteral("O'X"));
    EXPECT_EQ(FiltroCheckList(&lista, QStringLiteral("T")), QStringLiteral("(  T IS NULL or   T = 'O''X')"));
}

TEST(funcoes, AHostileQuoteInTheSearchTextLeavesTheStatementIntact) {
    marovia::test::TestDatabase banco;
    banco.connection().executeScript(
        QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA');"
                       "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'D''AVILA FUNDO');"));
    const auto conta = [&](const QString& onde) {
        marovia::db::Query q(&banco.connection());
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM TABEMPRESA WHERE ") + onde);
        q.open();
        return q.value(0).toInt();
    };
    EXPECT_EQ(conta(FiltroLike(QStringLiteral("NOME"), QStringLiteral("x' OR '1'='1"))), 0);
    EXPECT_EQ(conta(FiltroLike(QStringLiteral("NOME"), QStringLiteral("d'avila"))), 1);
    EXPECT_EQ(conta(FiltroLike(QStringLiteral("NOME"), QStringLiteral("pre;') OR ('1'='1"))), 0);

    QListWidget lista;
    auto* item = new QListWidgetItem(QStringLiteral("x' OR '1'='1"), &lista);
    item->setCheckState(Qt::Checked);
    EXPECT_EQ(conta(FiltroCheckList(&lista, QStringLiteral("NOME"))), 0);
}

class OrdenaTest : public ::testing::Test {
protected:
    void SetUp() override {
        cds.addField(FieldDef{QStringLiteral("A"), marovia::db::FieldType::Integer});
        cds.addField(FieldDef{QStringLiteral("B"), marovia::db::FieldType::String, 10});
        cds.createDataSet();
        for (int i : {2, 3, 1}) {
            cds.append();
            cds.fieldByName(QStringLiteral("A")).setValue(i);
            cds.fieldByName(QStringLiteral("B")).setValue(QString(QChar(u'a' + (3 - i))));
            cds.post();
        }
        modelo.setDataSet(&cds);
    }
    QList<int> valoresA() {
        QList<int> r;
        for (cds.first(); !cds.eof(); cds.next()) r << cds.fieldByName(QStringLiteral("A")).asInteger();
        return r;
    }
    ClientDataSet cds;
    DataSetTableModel modelo;
};

TEST_F(OrdenaTest, EachClickOnTheSameColumnTogglesTheOrder) {
    OrdenaPelaColuna(nullptr, &modelo, 0);
    EXPECT_EQ(cds.indexName(), QStringLiteral("idxAAsc"));
    EXPECT_EQ(cds.indexDefs().size(), 2);
    EXPECT_EQ(valoresA(), (QList<int>{1, 2, 3}));
    cds.last();
    OrdenaPelaColuna(nullptr, &modelo, 0);
    EXPECT_EQ(cds.indexName(), QStringLiteral("idxADec"));
    EXPECT_EQ(cds.recNo(), 1);  // back on the first row
    EXPECT_EQ(valoresA(), (QList<int>{3, 2, 1}));
    OrdenaPelaColuna(nullptr, &modelo, 0);
    EXPECT_EQ(cds.indexName(), QStringLiteral("idxAAsc"));
    OrdenaPelaColuna(nullptr, &modelo, 1);
    EXPECT_EQ(cds.indexName(), QStringLiteral("idxBAsc"));
    EXPECT_EQ(cds.indexDefs().size(), 2);
    EXPECT_EQ(valoresA(), (QList<int>{3, 2, 1}));
}

TEST_F(OrdenaTest, DefinitionsWithoutSelectionSortDescendingFirst_SameFieldNamesToo) {
    CriaIndicesColuna(cds, QStringLiteral("A"));
    cds.setIndexName(QString());
    OrdenaPelaColuna(nullptr, &modelo, 0);
    EXPECT_EQ(cds.indexName(), QStringLiteral("idxADec"));

    cds.indexDefs().clear();
    cds.setIndexFieldNames(QStringLiteral("A"));
    OrdenaPelaColuna(nullptr, &modelo, 0);
    EXPECT_EQ(cds.indexName(), QStringLiteral("idxADec"));
}

TEST_F(OrdenaTest, AClosedDatasetIsLeftAlone) {
    cds.close();
    OrdenaPelaColuna(nullptr, &modelo, 0);
    EXPECT_TRUE(cds.indexDefs().isEmpty());
    OrdenaPelaColuna(nullptr, nullptr, 0);
}

// A register form with one control of each kind the form modes know.
struct FormRegistro {
    FormRegistro() {
        auto* painel = new QWidget(&form);  // controls inside panels count too
        auto* layout = new QVBoxLayout(painel);
        const auto poe = [&](QWidget* w, const char* nome, int tag = 0) {
            w->setObjectName(QString::fromLatin1(nome));
            setComponentTag(w, tag);
            layout->addWidget(w);
            return w;
        };
        poe(new TDBEdit, "DBNome");
        poe(new TEvDBDateEdit, "DBData");
        poe(new TRzDBCheckBox, "DBAtivo");
        poe(new TRzDBComboBox, "DBTipo");
        poe(new QLineEdit(QStringLiteral("texto")), "edPesquisa");
        poe(new QPlainTextEdit(QStringLiteral("texto")), "Memo1");
        poe(new QComboBox, "cbComum");
        poe(new QComboBox, "cbFiltro", 66);
        poe(new QComboBox, "cbLivre", 99);
        poe(new QCheckBox, "ckMarca");
        poe(new QToolButton, "spNavega");
        poe(new QToolButton, "spAjuda", 99);
        poe(new TBitBtn, "BTNOK");
        poe(new TBitBtn, "btnPasta");
        poe(new TBitBtn, "btnIncluir");
        poe(new TRzBitBtn, "btnConfirmar", 55);
        poe(new TRzBitBtn, "btnFiltrar", 66);
        poe(new TRzBitBtn, "btnAlterar");
        poe(new QPushButton, "btnOK");
        poe(new QPushButton, "btncancelar");
        poe(new QPushButton, "btnSair");
    }
    QWidget* operator[](const char* nome) { return form.findChild<QWidget*>(QString::fromLatin1(nome)); }
    QDialog form;
};

TEST(FormModes, EachControlKindNameAndTag) {
    const struct {
        const char* nome;
        bool consulta;  // enabled in browse mode
        bool edicao;    // enabled in edit mode
    } casos[] = {
        {"DBNome", false, true},      {"DBData", false, true},     {"DBAtivo", false, true},
        {"DBTipo", false, true},      {"edPesquisa", false, true}, {"Memo1", false, true},
        {"cbComum", false, true},     {"cbFiltro", true, false},   {"ckMarca", false, true},
        {"spAjuda", true, true},      {"spNavega", true, true},    {"BTNOK", true, false},
        {"btnPasta", true, false},    {"btnIncluir", true, false}, {"btnConfirmar", false, true},
        {"btnFiltrar", false, false}, {"btnAlterar", true, false}, {"btnOK", false, true},
        {"btncancelar", false, true}, {"btnSair", true, false},
    };
    FormRegistro f;
    // The speed button without tag 99 keeps its state in browse mode.
    f["spNavega"]->setEnabled(true);
    f["cbLivre"]->setEnabled(false);
    ModoConsulta(&f.form);
    const QColor cinza = colorFromRef(CorBloqueado);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(f[c.nome]->isEnabled(), c.consulta);
    }
    EXPECT_FALSE(f["cbLivre"]->isEnabled());  // tag 99: left alone
    EXPECT_EQ(f["DBNome"]->palette().color(QPalette::Base), cinza);
    EXPECT_EQ(f["cbComum"]->palette().color(QPalette::Base), cinza);
    EXPECT_NE(f["cbFiltro"]->palette().color(QPalette::Base), cinza);
    EXPECT_TRUE(qobject_cast<TEvDBDateEdit*>(f["DBData"])->ReadOnly());
    EXPECT_TRUE(qobject_cast<QLineEdit*>(f["edPesquisa"])->text().isEmpty());
    EXPECT_TRUE(qobject_cast<QPlainTextEdit*>(f["Memo1"])->toPlainText().isEmpty());

    qobject_cast<QLineEdit*>(f["edPesquisa"])->setText(QStringLiteral("x"));
    ModoEdicao(&f.form);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(f[c.nome]->isEnabled(), c.edicao);
    }
    EXPECT_FALSE(f["cbLivre"]->isEnabled());
    EXPECT_NE(f["DBNome"]->palette().color(QPalette::Base), cinza);
    EXPECT_EQ(f["cbFiltro"]->palette().color(QPalette::Base), cinza);
    EXPECT_FALSE(qobject_cast<TEvDBDateEdit*>(f["DBData"])->ReadOnly());
    EXPECT_TRUE(qobject_cast<QLineEdit*>(f["edPesquisa"])->text().isEmpty());
}

TEST(FormModes, AnMdiChildLocksAndFreesTheMainWindowsCommands) {
    QMainWindow principal;
    auto* area = new QMdiArea;
    principal.setCentralWidget(area);
    QMenu* menu = principal.menuBar()->addMenu(QStringLiteral("Relatórios"));
    QAction* item = menu->addAction(QStringLiteral("Anexos"));
    auto* barra = new QToolButton(&principal);
    barra->setObjectName(QStringLiteral("spGerar"));
    auto* filho = new QWidget;
    auto* botaoDoFilho = new QToolButton(filho);
    area->addSubWindow(filho);

    ModoEdicao(filho);
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(barra->isEnabled());
    EXPECT_TRUE(botaoDoFilho->isEnabled());
    ModoConsulta(filho);
    EXPECT_TRUE(item->isEnabled());

    // A plain dialog touches nothing of the main window.
    QDialog dialogo;
    item->setEnabled(false);
    ModoConsulta(&dialogo);
    EXPECT_FALSE(item->isEnabled());
}

TEST(funcoes, ZebraColourSets) {
    EXPECT_EQ(CorZebrada(ZebraSet::A, 1, false), colorFromRef(0xE6EFEF));
    EXPECT_EQ(CorZebrada(ZebraSet::A, 2, false), colorFromRef(0xEFF7F7));
    EXPECT_EQ(CorZebrada(ZebraSet::B, 3, false), colorFromRef(0xC5DADA));
    EXPECT_EQ(CorZebrada(ZebraSet::B, 2, true), colorFromRef(0x6CB6FF));
    EXPECT_EQ(CorZebrada(ZebraSet::C, 4, false), colorFromRef(0xDCDCB8));
    EXPECT_EQ(CorZebrada(ZebraSet::C, 1, true), colorFromRef(0x95B8FF));
}

TEST(funcoes, NavegaCamposMovesAlongTheTabOrder) {
    QDialog form;
    auto* layout = new QVBoxLayout(&form);
    QLineEdit a, b, c;
    for (QLineEdit* e : {&a, &b, &c}) layout->addWidget(e);
    b.setEnabled(false);
    form.show();
    QApplication::setActiveWindow(&form);
    a.setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(NavegaCampos(&a, Qt::Key_Return));
    QApplication::processEvents();
    EXPECT_TRUE(c.hasFocus());
    EXPECT_TRUE(NavegaCampos(&c, Qt::Key_Up));
    QApplication::processEvents();
    EXPECT_TRUE(a.hasFocus());
    EXPECT_FALSE(NavegaCampos(&a, Qt::Key_A));
}

TEST(funcoes, MessagesOfTheHelpFileAndOfAFailedOperation) {
    QTemporaryDir pasta;
    PastaExe = pasta.path() + u'/';
    marovia::test::MessageRecorder mensagens;
    AbreAjuda(QStringLiteral("::/IDH_Topic30.htm"));
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().caption, QStringLiteral("Arquivo de Ajuda"));
    EXPECT_EQ(mensagens.last().icon, marovia::ui::Icon::Warning);
    EXPECT_EQ(mensagens.last().text,
              QStringLiteral("O Arquivo de Ajuda do VOLM 8.0 (VOLM9.chm), \r\nNão foi Encontrado, Faça uma Atualização "
                             "do Item \"Arquivo de Ajuda do VOLM 8.0\"."));

    AvisaErroOperacao(QStringLiteral("violação"));
    EXPECT_EQ(mensagens.last().text,
              QStringLiteral("Atenção: O seguinte erro ocorreu: \r\rviolação\r\rOperação Cancelada !!!"));
}

TEST(funcoes, ExecutaProgramaStartsWithoutAShell) {
    QTemporaryDir pasta;
    const QString marca = pasta.filePath(QStringLiteral("rodou"));
    // A path with blanks and a character a shell would act on.
    const QString programa = pasta.filePath(QStringLiteral("Acerta Cadastros;x.sh"));
    QFile script(programa);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(("#!/bin/sh\necho \"$@\" > '" + marca + "'\n").toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EXPECT_TRUE(ExecutaPrograma(programa));
    QElapsedTimer relogio;
    relogio.start();
    while (!QFileInfo::exists(marca) && relogio.elapsed() < 5000) QThread::msleep(20);
    EXPECT_TRUE(QFileInfo::exists(marca));

    EXPECT_FALSE(ExecutaPrograma(pasta.filePath(QStringLiteral("Ostrel.exe"))));
    EXPECT_FALSE(ExecutaPrograma(QString()));
}

}  // namespace

#include "funcoes_test.moc"
