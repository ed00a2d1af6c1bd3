// The court code tables and their pick list, the funding-source
// relationship and the entity-to-unit relationship.

#include "RegistersFixture.h"
#include "app/Caminhos.h"
#include "app/UFundo.h"
#include "platform/sys/SafeSave.h"
#include "platform/ui/DBGridEdit.h"
#include "registers/CourtCodeTable.h"
#include "registers/UFLista.h"
#include "registers/URelacionarFonte.h"
#include "registers/USagreEntidade.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

using marovia::dataset::ClientDataSet;
using marovia::test::MessageRecorder;

namespace {

QByteArray conteudo(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A revenue table of CODIGO, DESCRICAO and TIPO rows written to `path`.
void escreveTabelaReceita(const QString& path, const QList<QStringList>& linhas) {
    ClientDataSet t;
    for (const char* nome : {"CODIGO", "DESCRICAO", "TIPO"}) {
        marovia::dataset::FieldDef def;
        def.name = QString::fromLatin1(nome);
        def.size = 256;
        t.addField(def);
    }
    t.createDataSet();
    for (const QStringList& l : linhas) {
        t.append();
        for (int i = 0; i < 3; ++i) t.field(i).setValue(l.value(i));
        t.post();
    }
    t.saveToFile(path);
}

class CodeRelationships : public ::testing::Test {
protected:
    QString pasta() const {
        const QString p = CaminhoSistema(QStringLiteral("TD"));
        QDir().mkpath(p);
        return p;
    }
    RegistersInstallation inst;
    MessageRecorder msgs;
};

}  // namespace

TEST_F(CodeRelationships, MissingFundingTableIsWrittenOnceWhenItsListOpens) {
    const QString arquivo = pasta() + QStringLiteral("MAROVIA_FONTE_RECURSO_2020.XML");
    QFile::remove(arquivo);
    CourtCodeTable leitura;
    EXPECT_FALSE(leitura.load(QStringLiteral("MAROVIA_FONTE_RECURSO_2020.XML")));
    EXPECT_FALSE(QFile::exists(arquivo));  // a lookup never writes

    TFLista lista;
    lista.LISTA = QStringLiteral("01");
    lista.BitPesquisarClick();
    ASSERT_TRUE(QFile::exists(arquivo));
    EXPECT_EQ(lista.cdsDados()->recordCount(), 23);
    EXPECT_EQ(lista.codigoEscolhido(), QStringLiteral("05"));
    const QByteArray primeiro = conteudo(arquivo);
    EXPECT_TRUE(primeiro.contains("attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"256\""));
    EXPECT_TRUE(primeiro.contains("attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"256\""));
    lista.BitPesquisarClick();
    EXPECT_EQ(conteudo(arquivo), primeiro);
    EXPECT_TRUE(msgs.texts().isEmpty());

    ASSERT_TRUE(leitura.load(QStringLiteral("marovia_fonte_recurso_2020.xml")));
    EXPECT_EQ(leitura.description(QStringLiteral("99")), QStringLiteral("Outras Fontes"));
    EXPECT_EQ(leitura.description(QStringLiteral("22   ")),
              QStringLiteral("Recursos do Programa Dinheiro Direto na Escola – PDDE"));
    EXPECT_FALSE(leitura.contains(QStringLiteral("5")));
}

// A disk that fills up while a missing table is written: the list says why,
// naming the file, and leaves no partial table for the next reader.
TEST_F(CodeRelationships, MissingTableOnAFullDiskSaysWhyAndLeavesNoPartialFile) {
    const QString arquivo = pasta() + QStringLiteral("MAROVIA_FONTE_RECURSO_2020.XML");
    QFile::remove(arquivo);
    TFLista lista;
    lista.LISTA = QStringLiteral("01");
    {
        const marovia::sys::ForcedWriteFault disco(marovia::sys::ForcedWriteFault::Kind::ShortWrite, 500);
        try {
            lista.BitPesquisarClick();
            ADD_FAILURE() << "a full disk was reported as written";
        } catch (const marovia::Error& e) {
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(arquivo))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("não há espaço livre no disco")))
                << e.message().toStdString();
        }
    }
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_TRUE(QDir(pasta()).entryList({QStringLiteral(".~*")}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(CodeRelationships, ExtraBudgetDescriptionsKeepTheirDashes) {
    struct Caso {
        const char* nn;
        QString receita;
        QString despesa;
    };
    const Caso casos[] = {
        {"53", QStringLiteral("Consignações – ISS"), QStringLiteral("Consignações – ISS")},
        {"60", QStringLiteral("Restos a Pagar – Saúde"), QStringLiteral("Restos a Pagar - Saúde")},
        {"67", QStringLiteral("Consignações – INSS (Educação – demais)"),
         QStringLiteral("Consignações - INSS (Educação - demais)")},
        {"70", QStringLiteral("Consignações Previdenciárias – Saúde"),
         QStringLiteral("Consignações - Previdência Própria (Saúde)")},
        {"79", QStringLiteral("Cauções"), QStringLiteral("Cauções")},
    };
    const auto receita = CourtCodeTable::builtInRows(QStringLiteral("08"));
    const auto despesa = CourtCodeTable::builtInRows(QStringLiteral("03"));
    ASSERT_EQ(receita.size(), 26);
    ASSERT_EQ(despesa.size(), 26);
    for (const Caso& c : casos) {
        const QString nn = QString::fromLatin1(c.nn);
        const auto r = std::find_if(receita.begin(), receita.end(),
                                    [&](const auto& p) { return p.first == QStringLiteral("100000") + nn; });
        const auto d = std::find_if(despesa.begin(), despesa.end(),
                                    [&](const auto& p) { return p.first == QStringLiteral("200000") + nn; });
        ASSERT_NE(r, receita.end());
        ASSERT_NE(d, despesa.end());
        EXPECT_EQ(r->second, c.receita);
        EXPECT_EQ(d->second, c.despesa);
    }
}

// OK refuses a synthetic revenue code; Voltar always leaves.
TEST_F(CodeRelationships, SyntheticCodeRefusedOnlyByOk) {
    escreveTabelaReceita(pasta() + QStringLiteral("MAROVIA_RECEITAORC_2018.XML"),
                         {{"9000000", "DEDUCOES", "S"}, {"9111000", "DEDUCAO JUROS", "A"}});
    TFLista lista;
    lista.LISTA = QStringLiteral("15");
    lista.edCodigo->setText(QStringLiteral("9"));
    lista.show();
    QApplication::processEvents();
    ASSERT_EQ(lista.cdsDados()->recordCount(), 2);
    lista.btnOK->click();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Conta Sintética não pode ser Relacionada!")});
    EXPECT_TRUE(lista.isVisible());
    lista.btncancelar->click();
    EXPECT_FALSE(lista.isVisible());
    EXPECT_EQ(lista.result(), mrCancel);

    lista.edPesquisa->setText(QStringLiteral("juros"));
    lista.BitPesquisarClick();
    EXPECT_EQ(lista.codigoEscolhido(), QStringLiteral("9111000"));
    EXPECT_EQ(lista.cdsDados()->recordCount(), 1);
}

// Each key typed in the code box filters the rows already read; a table
// replaced on disk since (another size, or the same size at another time) is
// read again on the next key.
TEST_F(CodeRelationships, TypingFiltersTheRowsReadAndATableChangedOnDiskIsReadAgain) {
    const QString arquivo = pasta() + QStringLiteral("MAROVIA_RECEITAORC_2018.XML");
    escreveTabelaReceita(arquivo, {{"9000000", "DEDUCOES", "S"}, {"9111000", "DEDUCAO JUROS", "A"}});
    const auto datar = [&](const QDateTime& quando) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(quando, QFileDevice::FileModificationTime));
    };
    const QDateTime hora(QDate(2024, 5, 1), QTime(10, 0));
    datar(hora);
    TFLista lista;
    lista.LISTA = QStringLiteral("15");
    lista.show();
    QApplication::processEvents();
    ASSERT_EQ(lista.cdsDados()->recordCount(), 2);

    // The same size and time: what was read stands.
    const qint64 tamanho = QFileInfo(arquivo).size();
    escreveTabelaReceita(arquivo, {{"9000000", "DEDUCOES", "S"}, {"9111000", "DEDUCAO MULTA", "A"}});
    ASSERT_EQ(QFileInfo(arquivo).size(), tamanho);
    datar(hora);
    lista.edCodigo->setText(QStringLiteral("9"));
    EXPECT_EQ(lista.tabela.description(QStringLiteral("9111000")), QStringLiteral("DEDUCAO JUROS"));
    EXPECT_EQ(lista.codigoEscolhido(), QStringLiteral("9000000"));

    datar(hora.addSecs(60));
    lista.edCodigo->setText(QStringLiteral("91"));
    EXPECT_EQ(lista.tabela.description(QStringLiteral("9111000")), QStringLiteral("DEDUCAO MULTA"));

    escreveTabelaReceita(
        arquivo, {{"9000000", "DEDUCOES", "S"}, {"9111000", "DEDUCAO MULTA", "A"}, {"9112000", "DEDUCAO TAXAS", "A"}});
    datar(hora.addSecs(60));
    lista.edCodigo->setText(QStringLiteral("9"));
    EXPECT_EQ(lista.cdsDados()->recordCount(), 3);
    EXPECT_EQ(lista.tabela.description(QStringLiteral("9112000")), QStringLiteral("DEDUCAO TAXAS"));
}

// The list's table is a member and its grid a child widget, destroyed after
// it: a list destroyed while shown (its modal loop left by an error) keeps a
// grid whose table is gone. From then on the grid offers no column and reads
// nothing from the gone table.
TEST_F(CodeRelationships, PickListDestroyedWhileShown) {
    auto* lista = new TFLista;
    lista->LISTA = QStringLiteral("01");
    lista->show();
    QApplication::processEvents();
    QAbstractItemModel* modelo = lista->DBGrid1->model();
    ASSERT_GT(modelo->columnCount(), 0);
    int colunas = -1;
    QVariant titulo = QStringLiteral("não lido");
    QObject::connect(lista->cdsDados(), &QObject::destroyed, [&] {
        colunas = modelo->columnCount();
        titulo = modelo->headerData(0, Qt::Horizontal);
    });
    delete lista;
    EXPECT_EQ(colunas, 0);
    EXPECT_FALSE(titulo.isValid());
}

// One refused link: its message, the others written, the refused one still
// pending, no success message.
TEST_F(CodeRelationships, FundingLinksKeepWhatTheServerAccepted) {
    inst.execute({
        QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('01', '001', 'PROPRIOS')"),
        QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('01', '002', 'SUS')"),
    });
    inst.refuse(QStringLiteral("VINCODIGO"), QStringLiteral("VINCODIGO_TCE"), QStringLiteral("99"));
    TFrmRelacionarFonte f;
    mostra(f);
    const auto lista = TFLista::mostra;
    QString escolha = QStringLiteral("13");
    TFLista::mostra = [&escolha](TFLista* l) {
        l->BitPesquisarClick();
        l->cdsDados()->locate(QStringLiteral("CODIGO"), escolha);
        return mrOk;
    };
    f.cdsFonte->first();
    f.relaciona();
    f.cdsFonte->next();
    escolha = QStringLiteral("99");
    f.relaciona();
    TFLista::mostra = lista;
    EXPECT_EQ(f.cdsFonte->fieldByName(QStringLiteral("VINCODIGO_TCE")).asString(), QStringLiteral("99"));
    f.btnOKClick();
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_TRUE(msgs.last().text.contains(QStringLiteral("Recusado pelo teste")));
    EXPECT_EQ(inst.value(QStringLiteral("SELECT VINCODIGO_TCE FROM VINCODIGO WHERE VINCODIGO = '001'")).toString(),
              QStringLiteral("13"));
    EXPECT_TRUE(inst.value(QStringLiteral("SELECT VINCODIGO_TCE FROM VINCODIGO WHERE VINCODIGO = '002'")).isNull());
    EXPECT_EQ(f.cdsFonte->changeCount(), 1);
    EXPECT_TRUE(inst.value(QStringLiteral("SELECT VINCODIGONOME FROM VINCODIGO WHERE VINCODIGO = '001'")).toString() ==
                QStringLiteral("PROPRIOS"));
}

// The code changes and both lock dates come back as they were, in every
// combination; a refused code leaves code and dates unchanged.
TEST_F(CodeRelationships, EntityCodeKeepsTheJournalLock) {
    // Changing the code while the journal is locked is refused: the save
    // must lift the lock to get through.
    inst.execute({QStringLiteral("CREATE EXCEPTION E_TRAVADO 'Entidade travada'"),
                  QStringLiteral("CREATE TRIGGER TESTE_TRAVA FOR TABEMPRESA BEFORE UPDATE AS BEGIN "
                                 "IF (NEW.CODAUDESP IS DISTINCT FROM OLD.CODAUDESP AND (OLD.TRAVA IS NOT NULL OR "
                                 "OLD.TRAVADIARIO IS NOT NULL)) THEN EXCEPTION E_TRAVADO; "
                                 "IF (NEW.CODAUDESP = '666') THEN EXCEPTION E_TRAVADO 'Codigo recusado'; END")});
    struct Caso {
        QVariant trava;
        QVariant diario;
    };
    const Caso casos[] = {
        {QDate(2026, 2, 28), QDate(2026, 3, 31)},
        {QDate(2026, 2, 28), QVariant()},
        {QVariant(), QVariant()},
    };
    for (const Caso& c : casos) {
        inst.execute({QStringLiteral("UPDATE TABEMPRESA SET TRAVA = NULL, TRAVADIARIO = NULL WHERE EMPRESA = 1"),
                      QStringLiteral("UPDATE TABEMPRESA SET CODAUDESP = '1' WHERE EMPRESA = 1"),
                      QStringLiteral("UPDATE TABEMPRESA SET TRAVA = %1, TRAVADIARIO = %2 WHERE EMPRESA = 1")
                          .arg(c.trava.isValid() ? u'\'' + c.trava.toDate().toString(Qt::ISODate) + u'\''
                                                 : QStringLiteral("NULL"),
                               c.diario.isValid() ? u'\'' + c.diario.toDate().toString(Qt::ISODate) + u'\''
                                                  : QStringLiteral("NULL"))});
        msgs.clear();
        TFSagreEntidade f;
        mostra(f);
        f.cdsEntidade->edit();
        f.cdsEntidade->fieldByName(QStringLiteral("CODAUDESP")).setValue(QStringLiteral("201001"));
        f.cdsEntidade->post();  // posting saves at once
        EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(u'|').toStdString();
        EXPECT_EQ(inst.value(QStringLiteral("SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = 1")).toString(),
                  QStringLiteral("201001"));
        EXPECT_EQ(inst.value(QStringLiteral("SELECT TRAVA FROM TABEMPRESA WHERE EMPRESA = 1")), c.trava);
        EXPECT_EQ(inst.value(QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = 1")), c.diario);

        f.cdsEntidade->edit();
        f.cdsEntidade->fieldByName(QStringLiteral("CODAUDESP")).setValue(QStringLiteral("666"));
        f.btnOK->click();
        ASSERT_EQ(msgs.count(), 1);
        EXPECT_TRUE(msgs.last().text.contains(QStringLiteral("Codigo recusado"))) << msgs.last().text.toStdString();
        EXPECT_EQ(inst.value(QStringLiteral("SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = 1")).toString(),
                  QStringLiteral("201001"));
        EXPECT_EQ(inst.value(QStringLiteral("SELECT TRAVA FROM TABEMPRESA WHERE EMPRESA = 1")), c.trava);
        EXPECT_EQ(inst.value(QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = 1")), c.diario);
        EXPECT_EQ(f.cdsEntidade->changeCount(), 1);
    }
}
