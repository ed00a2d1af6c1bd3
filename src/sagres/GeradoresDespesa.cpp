// Generators of the expense execution files. Until a file's generator is written it
// ends the run as a failing generator does, so a run can never lock the
// journal without having written every file.

#include "sagres/uDm_GeraArquivoTxt.h"

void TdmGeraArquivoTxt::Empenhos(Erros&, TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("Empenhos.txt")); }

void TdmGeraArquivoTxt::EmpenhoEstorno(TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("EmpenhoEstorno.txt")); }

void TdmGeraArquivoTxt::EmpenhoReforco(TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("EmpenhoReforco.txt")); }

void TdmGeraArquivoTxt::Liquidacao(TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("Liquidacao.txt")); }

void TdmGeraArquivoTxt::Pagamentos(TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("Pagamentos.txt")); }

void TdmGeraArquivoTxt::ItemPagamento(TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("ItemPagamento.txt")); }

void TdmGeraArquivoTxt::Retencao(TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("Retencao.txt")); }
