// Esc on the register forms: while a row is being inserted or altered it
// leaves the form and the typed values alone (only Ok and Cancelar end that
// mode); while browsing it closes the form, as Voltar does.

#include "RegistersFixture.h"
#include "registers/UAgPolitico.h"
#include "registers/UAgPoliticoGestorUnidade.h"
#include "registers/UTecnicoResponsavel.h"

#include <QDate>
#include <QPushButton>

#include <functional>
#include <memory>

using marovia::dataset::DataSetState;
using marovia::test::MessageRecorder;

namespace {

struct Formulario {
    const char* nome;
    std::function<RegisterFormBase*()> cria;
    int codigoExistente;  // a row of the seed, loaded to alter it
    QString campo;        // a field typed while inserting or altering
    QVariant valor;
};

const Formulario formularios[] = {
    {"agente", [] { return new TFrmAgPolitico; }, 900, QStringLiteral("NOME"), QStringLiteral("DIGITADO")},
    {"tecnico", [] { return new TFrmTecnicoResponsavel; }, 901, QStringLiteral("NOME"), QStringLiteral("DIGITADO")},
    {"gestores", [] { return new TFrmAgPoliticoGestorUnidade; }, 902, QStringLiteral("DTFIM"), QDate(2026, 6, 30)},
    {"ordenadores", [] { return new TFrmAgPoliticoOrdenador; }, 903, QStringLiteral("DTFIM"), QDate(2026, 6, 30)},
};

enum class Modo { Consulta, Insercao, Alteracao };

class RegisterEscape : public ::testing::TestWithParam<std::tuple<Formulario, Modo>> {
protected:
    // Nothing here writes to the database: one installation serves every case.
    static void SetUpTestSuite() {
        inst_ = new RegistersInstallation;
        inst_->execute({
            QStringLiteral("INSERT INTO KALDO_RESPOSANVEL (CODIGO, CPF, NOME, TIPO) VALUES (901, '52998224725', "
                           "'TECNICO SEMENTE', '1')"),
            QStringLiteral("INSERT INTO KALDO_GESTOR (CODIGO, CODIGO_AG, UNIDADE, DTINI) VALUES (902, 900, '01001', "
                           "'2026-01-01')"),
            QStringLiteral("INSERT INTO KALDO_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI) VALUES (903, 900, '01001', "
                           "'2026-01-01')"),
        });
    }
    static void TearDownTestSuite() {
        delete inst_;
        inst_ = nullptr;
    }

    static RegistersInstallation* inst_;
    MessageRecorder msgs;
};
RegistersInstallation* RegisterEscape::inst_ = nullptr;

// Esc as the user presses it: to the control that has the focus (the date
// edit right after Inserir or Alterar), from where it reaches the form.
void pressionaEsc(QWidget& form) {
    QWidget* alvo = QApplication::focusWidget();
    tecla(alvo && form.isAncestorOf(alvo) ? alvo : &form, Qt::Key_Escape);
    QApplication::processEvents();
}

}  // namespace

TEST_P(RegisterEscape, EscClosesOnlyABrowsingForm) {
    const auto& [formulario, modo] = GetParam();
    std::unique_ptr<RegisterFormBase> f(formulario.cria());
    mostra(*f);
    ASSERT_TRUE(f->isVisible());
    auto* registro = f->registro();

    if (modo == Modo::Insercao) {
        f->BitInsirir->click();
        ASSERT_EQ(registro->state(), DataSetState::Insert);
    } else if (modo == Modo::Alteracao) {
        ASSERT_TRUE(f->cdsLista->locate(QStringLiteral("CODIGO"), formulario.codigoExistente));
        f->DBGrid1DblClick();
        f->BitAlterar->click();
        ASSERT_EQ(registro->state(), DataSetState::Edit);
    }
    if (modo != Modo::Consulta) define(registro, formulario.campo, formulario.valor);

    pressionaEsc(*f);

    if (modo == Modo::Consulta) {
        EXPECT_FALSE(f->isVisible()) << "Esc while browsing closes the form";
        return;
    }
    ASSERT_TRUE(f->isVisible()) << "Esc dropped the row being typed";
    EXPECT_EQ(registro->state(), modo == Modo::Insercao ? DataSetState::Insert : DataSetState::Edit);
    EXPECT_EQ(registro->fieldByName(formulario.campo).value(), formulario.valor);
    EXPECT_TRUE(f->BitOk->isEnabled());
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join(u'|').toStdString();

    // Cancelar ends the mode; from then on Esc closes the form again.
    f->BitCancelar->click();
    pressionaEsc(*f);
    EXPECT_FALSE(f->isVisible());
}

namespace {

std::string nomeDoCaso(const ::testing::TestParamInfo<RegisterEscape::ParamType>& info) {
    static const char* const modos[] = {"consulta", "insercao", "alteracao"};
    return std::string(std::get<0>(info.param).nome) + "_" + modos[int(std::get<1>(info.param))];
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Registers, RegisterEscape,
                         ::testing::Combine(::testing::ValuesIn(formularios),
                                            ::testing::Values(Modo::Consulta, Modo::Insercao, Modo::Alteracao)),
                         nomeDoCaso);
