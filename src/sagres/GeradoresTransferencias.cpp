// Generators of the transfer, funding-source and pension files. Until a file's generator is written it
// ends the run as a failing generator does, so a run can never lock the
// journal without having written every file.

#include "sagres/uDm_GeraArquivoTxt.h"

void TdmGeraArquivoTxt::TransferenciaRecebida(TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("TransferenciaRecebida.txt")); }

void TdmGeraArquivoTxt::TransferenciaConcedida(TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("TransferenciaConcedida.txt")); }

void TdmGeraArquivoTxt::RelacionamentoFonteRecurso(Erros&, TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("RelacionamentoFonteRecurso.txt")); }

void TdmGeraArquivoTxt::ContribuicaoPrevidenciariaPatronal(TEvGauge*) { geradorIndisponivel(QStringLiteral("ContribuicaoPrevidenciariaPatronal.txt")); }

void TdmGeraArquivoTxt::ContribuicaoPrevidenciariaSegurado(TEvGauge*) { geradorIndisponivel(QStringLiteral("ContribuicaoPrevidenciariaSegurado.txt")); }
