// Generators of the bank-account register, revenue and budget-update files. Until a file's generator is written it
// ends the run as a failing generator does, so a run can never lock the
// journal without having written every file.

#include "sagres/uDm_GeraArquivoTxt.h"

void TdmGeraArquivoTxt::CadastroContas(Erros&, TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("CadastroContas.txt")); }

void TdmGeraArquivoTxt::RelacionamentoReceitaOrcamentaria(TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("RelacionamentoReceitaOrcamentaria.txt")); }

void TdmGeraArquivoTxt::PrevisaoReceita(TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("PrevisaoReceita.txt")); }

void TdmGeraArquivoTxt::AtualizacaoOrcamentaria(Erros&, TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("AtualizacaoOrcamentaria.txt")); }

void TdmGeraArquivoTxt::NormaAtualizacao(Erros&, TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("NormaAtualizacao.txt")); }
