// Every form of the registers and relationships opens on the demo database
// with nothing to complain about, each relationship with rows to relate, and
// its main-window command is registered.

#include "AppInstallation.h"
#include "CutTexts.h"
#include "MessageRecorder.h"
#include "QtTestApplication.h"
#include "app/BaseDados.h"
#include "app/Commands.h"
#include "controls/ColorRef.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/report/Report.h"
#include "platform/ui/DBGridEdit.h"
#include "registers/ComandosRegistros.h"
#include "registers/UAcertaFornecedorPI.h"
#include "registers/UAcerto.h"
#include "registers/UAgPolitico.h"
#include "registers/UAgPoliticoGestorUnidade.h"
#include "registers/UCaminhoNotas.h"
#include "registers/UContaCorrentePI.h"
#include "registers/UContrPrev.h"
#include "registers/UM9.h"
#include "registers/URelUnidade.h"
#include "registers/URelacionarFonte.h"
#include "registers/USagreEntidade.h"
#include "registers/UTecnicoResponsavel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTabWidget>

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

::testing::Environment* const ambiente =
    ::testing::AddGlobalTestEnvironment(new marovia::test::QtApplicationEnvironment<>);

marovia::test::AppInstallation::Layout demo() {
    marovia::test::AppInstallation::Layout l;
    l.extraAccountingScripts = {marovia::test::sourceDir() + QStringLiteral("/db/demo/accounting")};
    return l;
}

}  // namespace

TEST(DemoForms, EveryFormOpensAndEveryCommandIsRegistered) {
    marovia::test::AppInstallation inst(demo());
    dm = new Tdm();
    marovia::test::MessageRecorder msgs;
    const std::pair<const char*, std::function<QDialog*()>> formularios[] = {
        {"agentes", [] { return new TFrmAgPolitico; }},
        {"tecnico", [] { return new TFrmTecnicoResponsavel; }},
        {"gestores", [] { return new TFrmAgPoliticoGestorUnidade; }},
        {"ordenadores", [] { return new TFrmAgPoliticoOrdenador; }},
        {"previdencia", [] { return new TFrmContrPrev; }},
        {"fornecedores", [] { return new TfrmAcertaFornecedorPI; }},
        {"acertos", [] { return new TfrmAcerto; }},
        {"contas", [] { return new TfrmContaCorrentePI; }},
        {"editor", [] { return new TfrmCaminhoNotas; }},
        {"entidades", [] { return new TFSagreEntidade; }},
        {"vinculos", [] { return new TFrmRelacionarFonte; }},
        {"deducoes", [] { return new TFM9(TFM9::Modo::Deducao); }},
        {"receitas extra", [] { return new TFM9(TFM9::Modo::ReceitaExtra); }},
        {"despesas extra", [] { return new TFM9(TFM9::Modo::DespesaExtra); }},
        {"unidades", [] { return new TfrmRelUnidade; }},
    };
    // As the program does: no dialog narrower than its title.
    marovia::ui::keepTitlesWhole();
    for (const auto& [nome, cria] : formularios) {
        std::unique_ptr<QDialog> f(cria());
        f->show();
        QApplication::processEvents();
        EXPECT_TRUE(msgs.texts().isEmpty()) << nome << ": " << msgs.texts().join(u'|').toStdString();
        msgs.clear();
        // Nothing is cut while there is room, on every page of the form.
        QStringList cortados = marovia::test::cutTexts(f.get());
        for (QTabWidget* abas : f->findChildren<QTabWidget*>()) {
            for (int i = 0; i < abas->count(); ++i) {
                abas->setCurrentIndex(i);
                QApplication::processEvents();
                cortados << marovia::test::cutTexts(f.get());
            }
        }
        cortados.removeDuplicates();
        EXPECT_EQ(cortados, QStringList()) << nome;
    }
    // Every relationship form lists the demo's rows to relate.
    {
        TFSagreEntidade entidades;
        entidades.show();
        TFrmRelacionarFonte fontes;
        fontes.show();
        TFM9 deducoes(TFM9::Modo::Deducao);
        deducoes.show();
        TFM9 receitas(TFM9::Modo::ReceitaExtra);
        receitas.show();
        TFM9 despesas(TFM9::Modo::DespesaExtra);
        despesas.show();
        QApplication::processEvents();
        EXPECT_GT(entidades.cdsEntidade->recordCount(), 0);
        EXPECT_GT(fontes.cdsFonte->recordCount(), 0);
        EXPECT_GT(deducoes.dados->recordCount(), 0);
        EXPECT_GT(receitas.dados->recordCount(), 0);
        EXPECT_GT(despesas.dados->recordCount(), 0);
        // Every extra-budget ficha of the demo has its court code, so neither
        // extra list saves on opening ("Informações Salvas Com Sucesso!").
        EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(u'|').toStdString();
    }
    delete dm;
    dm = nullptr;

    RegistraComandosRegistros();
    using namespace marovia::app::commands;
    for (const QString& comando : {AgPolitico, TecnicoResponsavel, AgPoliticoOrdenador, AgPoliticoGestorUnidade,
                                   ContrPrev, SagreEntidade, RelacionarFonte, M9Deducao, M9ReceitaExtra, M9DespesaExtra,
                                   AcertaFornecedorPI, ContaCorrentePI, Acerto, RelUnidade, CaminhoNotas})
        EXPECT_TRUE(marovia::app::CommandRegistry::contains(comando)) << comando.toStdString();
}

// With the demo's court tables in the court-tables folder, as the demo
// installs them, every funding-source link, extra-budget ficha and deduction
// of the demo carries a code of those tables: no relationship opens with a
// code drawn in red.
TEST(DemoForms, EveryDemoCodeIsInTheDemoCourtTables) {
    marovia::test::AppInstallation inst(marovia::test::AppInstallation::Layout::demo());
    const QDir tabelas(marovia::test::sourceDir() + QStringLiteral("/db/demo/tabdef"));
    for (const QString& nome : tabelas.entryList({QStringLiteral("*.XML")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(tabelas.filePath(nome), inst.tabdef() + nome)) << nome.toStdString();
    dm = new Tdm();
    marovia::test::MessageRecorder msgs;
    const QColor vermelho = colorFromRef(0x8080FF);
    const auto semVermelho = [&](const char* nome, TDBGridEdit* grade, marovia::dataset::ClientDataSet* dados,
                                 const QString& campo) {
        const marovia::dataset::Field* codigo = dados->findField(campo);
        ASSERT_NE(codigo, nullptr) << nome;
        ASSERT_GT(dados->recordCount(), 0) << nome;
        for (int r = 0; r < dados->recordCount(); ++r)
            EXPECT_NE(grade->cellColor(r, codigo->index(), false), vermelho)
                << nome << ": \"" << dados->valueAt(r, codigo->index()).toString().toStdString() << '"';
    };
    {
        TFrmRelacionarFonte fontes;
        fontes.show();
        QApplication::processEvents();
        semVermelho("vinculos", fontes.DBGrid1, fontes.cdsFonte, QStringLiteral("VINCODIGO_TCE"));
    }
    const std::pair<const char*, TFM9::Modo> modos[] = {{"deducoes", TFM9::Modo::Deducao},
                                                        {"receitas extra", TFM9::Modo::ReceitaExtra},
                                                        {"despesas extra", TFM9::Modo::DespesaExtra}};
    for (const auto& [nome, modo] : modos) {
        TFM9 f(modo);
        f.show();
        QApplication::processEvents();
        semVermelho(nome, f.grade, f.dados, QStringLiteral("COD_TCE"));
    }
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(u'|').toStdString();
    delete dm;
    dm = nullptr;
}

// A municipality that has exported before has every bank account and
// supplier stamped with the month it was first sent in: the two re-send
// utilities open with no row drawn in the warning colour.
TEST(DemoForms, TheResendUtilitiesOpenWithEveryRowDated) {
    marovia::test::AppInstallation inst(demo());
    dm = new Tdm();
    marovia::test::MessageRecorder msgs;
    const QColor vermelho = colorFromRef(0x8080FF);
    const auto semVermelho = [&](const char* nome, TDBGridEdit* grade, marovia::dataset::ClientDataSet* dados,
                                 const QString& campo, const QString& chave) {
        ASSERT_GT(dados->recordCount(), 0) << nome;
        const int data = dados->findField(campo)->index();
        const int linha = dados->findField(chave)->index();
        for (int r = 0; r < dados->recordCount(); ++r)
            EXPECT_NE(grade->cellColor(r, data, false), vermelho)
                << nome << ": " << dados->valueAt(r, linha).toString().toStdString();
    };
    {
        TfrmContaCorrentePI contas;
        contas.show();
        QApplication::processEvents();
        semVermelho("contas", contas.DBGrid1, contas.cdsConta, QStringLiteral("DT_INSERIR"), QStringLiteral("CONTA"));
    }
    {
        TfrmAcertaFornecedorPI fornecedores;
        fornecedores.show();
        QApplication::processEvents();
        semVermelho("fornecedores", fornecedores.DBGrid1, fornecedores.cdsFOR, QStringLiteral("REF"),
                    QStringLiteral("CPFCNPJ"));
    }
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(u'|').toStdString();
    delete dm;
    dm = nullptr;
}

// Each entity keeps its fichas in its own budget units: the report of
// units with different entities finds nothing to list for the city hall's
// administration nor for the pension institute's unit.
TEST(DemoForms, NoBudgetUnitServesTwoEntities) {
    marovia::test::AppInstallation inst(demo());
    dm = new Tdm();
    marovia::test::MessageRecorder msgs;
    std::vector<marovia::report::Document> documentos;
    marovia::report::Report::setPreviewHook([&](const marovia::report::Document& d) { documentos.push_back(d); });
    for (const QString& unidade : {QStringLiteral("05101"), QStringLiteral("09101")}) {
        SCOPED_TRACE(unidade.toStdString());
        documentos.clear();
        TfrmRelUnidade f;
        f.edUO->setText(unidade);
        f.btnprintClick();
        EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(u'|').toStdString();
        ASSERT_EQ(documentos.size(), 1u);
        QStringList empenhos;
        for (const auto& p : documentos[0].pages)
            for (const auto* i : p.itemsNamed(QStringLiteral("dbEMPENHO"))) empenhos << i->text.trimmed();
        EXPECT_EQ(empenhos, QStringList());
    }
    marovia::report::Report::resetPreviewHook();
    delete dm;
    dm = nullptr;
}
