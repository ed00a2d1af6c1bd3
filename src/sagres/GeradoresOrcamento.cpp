// Generators of the budget and planning files. Until a file's generator is written it
// ends the run as a failing generator does, so a run can never lock the
// journal without having written every file.

#include "sagres/uDm_GeraArquivoTxt.h"

void TdmGeraArquivoTxt::Orcamento(Erros&, TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("Orcamento.txt")); }

void TdmGeraArquivoTxt::UnidadeOrcamentaria(Erros&, TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("UnidadeOrcamentaria.txt")); }

void TdmGeraArquivoTxt::Programas(Erros&, TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("Programas.txt")); }

void TdmGeraArquivoTxt::Acao(Erros&, TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("Acao.txt")); }

void TdmGeraArquivoTxt::Dotacao(Erros&, TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("Dotacao.txt")); }
