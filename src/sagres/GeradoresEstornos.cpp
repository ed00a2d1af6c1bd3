// Generators of the reversal files. Until a file's generator is written it
// ends the run as a failing generator does, so a run can never lock the
// journal without having written every file.

#include "sagres/uDm_GeraArquivoTxt.h"

void TdmGeraArquivoTxt::PagamentoEstorno(TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("PagamentoEstorno.txt")); }

void TdmGeraArquivoTxt::LiquidacaoEstorno(TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("LiquidacaoEstorno.txt")); }

void TdmGeraArquivoTxt::PagamentoRestoEstorno(Erros&, TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("PagamentoRestoEstorno.txt")); }
