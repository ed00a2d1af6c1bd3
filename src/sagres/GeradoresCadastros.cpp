// Generators of the register files. Until a file's generator is written it
// ends the run as a failing generator does, so a run can never lock the
// journal without having written every file.

#include "sagres/uDm_GeraArquivoTxt.h"

void TdmGeraArquivoTxt::AgentePolitico(Erros&, TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("AgentePolitico.txt")); }

void TdmGeraArquivoTxt::Ordenador(TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("Ordenador.txt")); }

void TdmGeraArquivoTxt::Gestor(TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("Gestor.txt")); }

void TdmGeraArquivoTxt::TecnicoResponsavel(Erros&, TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("TecnicoResponsavel.txt")); }
