// Generators of the revenue and extra-budget files. Until a file's generator is written it
// ends the run as a failing generator does, so a run can never lock the
// journal without having written every file.

#include "sagres/uDm_GeraArquivoTxt.h"

void TdmGeraArquivoTxt::ReceitaOrcamentaria(TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("ReceitaOrcamentaria.txt")); }

void TdmGeraArquivoTxt::ReceitaExtra(TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("ReceitaExtra.txt")); }

void TdmGeraArquivoTxt::DespesaExtra(Erros&, TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("DespesaExtra.txt")); }
