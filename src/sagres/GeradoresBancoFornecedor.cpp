// Generators of the bank and supplier files. Until a file's generator is written it
// ends the run as a failing generator does, so a run can never lock the
// journal without having written every file.

#include "sagres/uDm_GeraArquivoTxt.h"

void TdmGeraArquivoTxt::ConciliacaoBancaria(TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("ConciliacaoBancaria.txt")); }

void TdmGeraArquivoTxt::SaldoInicial(TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("SaldoInicial.txt")); }

void TdmGeraArquivoTxt::SaldoMensal(TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("SaldoMensal.txt")); }

void TdmGeraArquivoTxt::Fornecedores(Erros&, TEvGauge*, TEvGauge*, QLabel*) { geradorIndisponivel(QStringLiteral("Fornecedores.txt")); }
