#include "registers/ComandosRegistros.h"

#include "app/Commands.h"
#include "app/UFundo.h"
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

#include <memory>

namespace {

// Creates the form, shows it over a background form and frees it after.
template <typename Form>
marovia::app::Command sobreFundo() {
    marovia::app::Command comando;
    comando.run = [](QWidget* principal) {
        std::unique_ptr<Form> form(new Form(principal));
        MostraModalComFundo(form.get());
    };
    return comando;
}

// The relationship form in one of its modes, over a background form or, for
// the deductions, as a plain modal form without the entity filter.
marovia::app::Command relacionamento(TFM9::Modo modo) {
    marovia::app::Command comando;
    comando.run = [modo](QWidget* principal) {
        std::unique_ptr<TFM9> form(new TFM9(modo, principal));
        if (modo != TFM9::Modo::Deducao) {
            MostraModalComFundo(form.get());
            return;
        }
        form->Panel1->hide();
        form->exec();
    };
    return comando;
}

}  // namespace

void RegistraComandosRegistros() {
    using namespace marovia::app;
    CommandRegistry::add(commands::AgPolitico, sobreFundo<TFrmAgPolitico>());
    CommandRegistry::add(commands::TecnicoResponsavel, sobreFundo<TFrmTecnicoResponsavel>());
    CommandRegistry::add(commands::AgPoliticoOrdenador, sobreFundo<TFrmAgPoliticoOrdenador>());
    CommandRegistry::add(commands::AgPoliticoGestorUnidade, sobreFundo<TFrmAgPoliticoGestorUnidade>());
    CommandRegistry::add(commands::CaminhoNotas, sobreFundo<TfrmCaminhoNotas>());
    CommandRegistry::add(commands::Acerto, sobreFundo<TfrmAcerto>());
    CommandRegistry::add(commands::AcertaFornecedorPI, sobreFundo<TfrmAcertaFornecedorPI>());
    CommandRegistry::add(commands::ContaCorrentePI, sobreFundo<TfrmContaCorrentePI>());
    CommandRegistry::add(commands::ContrPrev, sobreFundo<TFrmContrPrev>());
    CommandRegistry::add(commands::RelacionarFonte, sobreFundo<TFrmRelacionarFonte>());
    CommandRegistry::add(commands::SagreEntidade, sobreFundo<TFSagreEntidade>());
    CommandRegistry::add(commands::RelUnidade, sobreFundo<TfrmRelUnidade>());
    CommandRegistry::add(commands::M9Deducao, relacionamento(TFM9::Modo::Deducao));
    CommandRegistry::add(commands::M9ReceitaExtra, relacionamento(TFM9::Modo::ReceitaExtra));
    CommandRegistry::add(commands::M9DespesaExtra, relacionamento(TFM9::Modo::DespesaExtra));
}
