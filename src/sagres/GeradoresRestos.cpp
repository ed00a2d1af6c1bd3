// Generators of the carried-over payables files. Until a file's generator is written it
// ends the run as a failing generator does, so a run can never lock the
// journal without having written every file.

#include "sagres/uDm_GeraArquivoTxt.h"

void TdmGeraArquivoTxt::RestosInscritos(Erros&, TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("RestosInscritos.txt")); }

void TdmGeraArquivoTxt::EstornoRestos(TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("EstornoRestos.txt")); }

void TdmGeraArquivoTxt::PagamentosRestos(Erros&, TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("PagamentosRestos.txt")); }

void TdmGeraArquivoTxt::ItemPagamentosRestos(Erros&, TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("ItemPagamentosRestos.txt")); }

void TdmGeraArquivoTxt::RetencaoRestos(TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("RetencaoRestos.txt")); }

void TdmGeraArquivoTxt::LiquidacaoRestos(TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("LiquidacaoRestos.txt")); }

void TdmGeraArquivoTxt::LiquidacaoRestosEstorno(TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("LiquidacaoRestosEstorno.txt")); }
