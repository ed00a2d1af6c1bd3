// Generators of the transfers between the municipality's units, of the
// application links with their court funding-source codes and of the month's
// pension contributions.

#include "platform/dataset/ClientDataSet.h"
#include "platform/db/Decimal.h"
#include "sagres/CourtFileWriter.h"
#include "sagres/funcoes_tce.h"
#include "sagres/uDm_GeraArquivoTxt.h"

#include <QSet>

using marovia::dataset::ClientDataSet;
using namespace funcoes_tce;

namespace {

using Params = QList<QPair<QString, QVariant>>;

void abre(ClientDataSet& ds, const QString& sql, const Params& params = {}) {
    ds.close();
    ds.setCommandText(sql);
    for (const auto& [nome, valor] : params) ds.setParam(nome, valor);
    ds.open();
}

QString texto(const ClientDataSet& ds, const char* campo) {
    return ds.fieldByName(QString::fromLatin1(campo)).asString();
}

QString valor(const ClientDataSet& ds, const char* campo) {
    return CampoTexto(16, CampoNumerico(ValorFixo(2, ds.fieldByName(QString::fromLatin1(campo)).asDecimal()), 16));
}

// The transfers of the period between the chosen unit and the others, summed
// per unit pair, kind and application link: file 40 from the receiving side
// (the receiving account's link), file 41 from the giving side. The unit code
// comes from the run form's field, so it is bound, as a number like the checks
// compare it.
const QString kSelecaoRecebida = QStringLiteral(
    "SELECT      D.CODAUDESP AS \"ENT_BENEF\",      O.CODAUDESP AS \"ENT_TRANSF\",      CASE       WHEN O.TIPO = 2 "
    "THEN '1'       WHEN T.VALOR < 0 THEN '4'       ELSE '5'      END AS \"TIPO\",      (C.VINGRUPO||C.VINCODIGO) AS "
    "VINCODIGO_TCE,      SUM(T.VALOR) AS \"VALOR\" FROM TRANSFENTIDADE T INNER JOIN TABEMPRESA O ON O.EMPRESA  = "
    "T.ENTIDADEORIGEM INNER JOIN TABEMPRESA D ON D.EMPRESA  = T.ENTIDADEDESTINO INNER JOIN DESCON C     ON C.CONTA    "
    "= T.CONTADESTINO LEFT  JOIN VINCODIGO V  ON V.VINGRUPO = C.VINGRUPO AND V.VINCODIGO = C.VINCODIGO WHERE     "
    "(D.CODAUDESP = ");

const QString kSelecaoConcedida = QStringLiteral(
    "SELECT      O.CODAUDESP AS \"ENT_TRANSF\",      D.CODAUDESP AS \"ENT_BENEF\",      CASE       WHEN D.TIPO = 2 "
    "THEN '1'       WHEN T.VALOR < 0 THEN '4'       ELSE '5'      END AS \"TIPO\",      (C.VINGRUPO||C.VINCODIGO) AS "
    "VINCODIGO_TCE,      SUM(T.VALOR) AS \"VALOR\" FROM TRANSFENTIDADE T INNER JOIN TABEMPRESA O ON O.EMPRESA  = "
    "T.ENTIDADEORIGEM INNER JOIN TABEMPRESA D ON D.EMPRESA  = T.ENTIDADEDESTINO INNER JOIN DESCON C     ON C.CONTA    "
    "= T.CONTAORIGEM LEFT  JOIN VINCODIGO V  ON V.VINGRUPO = C.VINGRUPO AND V.VINCODIGO = C.VINCODIGO WHERE     "
    "(O.CODAUDESP = ");

QString selecaoTransferencia(const QString& inicio, const QString& sDtIni, const QString& sDtFim) {
    return inicio + QStringLiteral("CAST(:UNIDADE AS BIGINT)") + QStringLiteral(") ") + QStringLiteral("AND (T.DTLAN >= ") +
           sDtIni + QStringLiteral(" AND T.DTLAN <= ") + sDtFim + QStringLiteral(") ") +
           QStringLiteral("AND (D.CODAUDESP <> O.CODAUDESP) ") + QStringLiteral("GROUP BY 1, 2, 3, 4");
}

void escreveTransferencias(ClientDataSet& ds, CourtFileWriter& arquivo, const char* primeira, const char* segunda) {
    for (ds.first(); !ds.eof(); ds.next())
        arquivo.writeRecord({
            CampoTexto(6, CampoNumerico(texto(ds, primeira), 6)),
            CampoTexto(6, CampoNumerico(texto(ds, segunda), 6)),
            CampoTexto(1, texto(ds, "TIPO")),
            valor(ds, "VALOR"),
            CampoTexto(6, CampoNumerico(texto(ds, "VINCODIGO_TCE"), 6)),
        });
}

}  // namespace

// --- Files 40 and 41 -------------------------------------------------------

void TdmGeraArquivoTxt::TransferenciaRecebida(TEvGauge*, TEvGauge*) {
    ExecutaGerador([&] {
        STATUS_TXT = QStringLiteral("1");
        CourtFileWriter arquivo(CourtFileWriter::path(CaminhoTXT, QStringLiteral("TransferenciaRecebida")));
        abre(*cdsAux,
             selecaoTransferencia(kSelecaoRecebida, sDtIni, sDtFim),
             {{QStringLiteral("UNIDADE"), unidadeCodigo()}});
        if (cdsAux->isEmpty()) STATUS_TXT = QStringLiteral("3");
        else ARQUIVOEXPORTAR = true;
        escreveTransferencias(*cdsAux, arquivo, "ENT_BENEF", "ENT_TRANSF");
        cdsAux->close();
        arquivo.commit();
    });
}

void TdmGeraArquivoTxt::TransferenciaConcedida(TEvGauge*, TEvGauge*) {
    ExecutaGerador([&] {
        STATUS_TXT = QStringLiteral("1");
        CourtFileWriter arquivo(CourtFileWriter::path(CaminhoTXT, QStringLiteral("TransferenciaConcedida")));
        abre(*cdsAux,
             selecaoTransferencia(kSelecaoConcedida, sDtIni, sDtFim),
             {{QStringLiteral("UNIDADE"), unidadeCodigo()}});
        if (cdsAux->isEmpty()) STATUS_TXT = QStringLiteral("3");
        else ARQUIVOEXPORTAR = true;
        escreveTransferencias(*cdsAux, arquivo, "ENT_TRANSF", "ENT_BENEF");
        cdsAux->close();
        arquivo.commit();
    });
}

// --- File 42 ---------------------------------------------------------------

void TdmGeraArquivoTxt::RelacionamentoFonteRecurso(Erros& cdsXML_Erros, TEvGauge*, TEvGauge*) {
    ExecutaGerador([&] {
        STATUS_TXT = QStringLiteral("1");
        CourtFileWriter arquivo(CourtFileWriter::path(CaminhoTXT, QStringLiteral("RelacionamentoFonteRecurso")));
        // January sends every link (the run stamped them all); other months
        // the links whose sending date falls in the month.
        if (sDtIni.mid(4, 2) == QStringLiteral("01"))
            FILTRA_DATA.clear();
        else
            FILTRA_DATA = QStringLiteral(" WHERE (V.DT_INSERIR >= ") + sDtIni + QStringLiteral(" AND V.DT_INSERIR<= ") +
                          sDtFim + u')';
        abre(*cdsAux, QStringLiteral("SELECT (V.VINGRUPO||V.VINCODIGO) AS CODIGO, V.VINCODIGONOME, V.VINCODIGO_TCE "
                                     "FROM VINCODIGO V ") +
                          FILTRA_DATA + QStringLiteral(" ORDER BY 1"));
        // A month without links to send is a file without data like any
        // other: it does not by itself make the run count as having exported.
        if (cdsAux->isEmpty()) STATUS_TXT = QStringLiteral("3");
        else ARQUIVOEXPORTAR = true;

        QSet<QString> fontes;
        if (cdsXML_FONTE && cdsXML_FONTE->active()) {
            const int codigo = cdsXML_FONTE->fieldByName(QStringLiteral("CODIGO")).index();
            for (int i = 0; i < cdsXML_FONTE->viewCount(); ++i)
                fontes.insert(cdsXML_FONTE->valueAt(i, codigo).toString().trimmed());
        }
        const QString tipo = QStringLiteral("RELACIONAMENTO DAS FONTES DE RECURSO");
        for (cdsAux->first(); !cdsAux->eof(); cdsAux->next()) {
            const QString fonte = texto(*cdsAux, "VINCODIGO_TCE");
            const QString nome = LimpaTexto(texto(*cdsAux, "VINCODIGONOME"));
            if (SoNumeros(fonte).trimmed().isEmpty() || !fontes.contains(fonte.trimmed())) {
                GravaErro(cdsXML_Erros, 42, tipo, QStringLiteral("RELACIONAMENTO: ") + ValorOuVazio(fonte),
                          QStringLiteral("RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO NÃO PREENCHIDO OU INVÁLIDO"),
                          QStringLiteral("INFORME NESSE MÓDULO NO MENU \"RELACIONAMENTO DAS TABELAS\"> "
                                         "\"RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO\""));
                STATUS_TXT = QStringLiteral("0");
            }
            if (nome.size() < 5) {
                GravaErro(cdsXML_Erros, 42, tipo, QStringLiteral("DESCRIÇÃO: ") + ValorOuVazio(nome),
                          QStringLiteral("NOME DADO AO VINCULO É MUITO CURTO, DEVE TER DE 5 A 80 CARACTERES"),
                          QStringLiteral("INFORME NO MÓDULO CONTAS NO MENU \"CADASTROS AUXILIARES\"> \"6- "
                                         "VINCULOS(CÓDIGO DE APLICAÇÃO)\""));
                STATUS_TXT = QStringLiteral("0");
            }
            arquivo.writeRecord({
                CampoTexto(6, CampoNumerico(texto(*cdsAux, "CODIGO"), 6)),
                CampoTexto(80, nome),
                CampoTexto(3, fonte),
            });
        }
        cdsAux->close();
        arquivo.commit();
    });
}

// --- Files 51 and 52 -------------------------------------------------------

namespace {

const QString kSelecaoPatronal = QStringLiteral(
    " SELECT    a.TPREGIME, a.DESCREGIME, a.TPFOLHA, a.DESCFOLHA,    cast(coalesce(a.VLBASECALC, 0) as numeric(14,2)) "
    "as VLBASECALC,    cast(coalesce(a.VLREMUN, 0) as numeric(14,2)) as VLREMUN,    cast(coalesce(a.VLDEVIDO, 0) as "
    "numeric(14,2)) as VLDEVIDO,    cast(coalesce(a.VLCONTAB, 0) as numeric(14,2)) as VLCONTAB,    "
    "cast(coalesce(a.VLBENEFICIO, 0) as numeric(14,2)) as VLBENEFICIO,    cast(coalesce(a.VLRECOLHIDO, 0) as "
    "numeric(14,2)) as VLRECOLHIDO,    cast(coalesce(a.VLRECOLHIDO_MULTAS, 0) as numeric(14,2)) as VLRECOLHIDO_MULTAS "
    " FROM MAROVIA_CPP a  WHERE a.MES = ");

const QString kSelecaoSegurado = QStringLiteral(
    " SELECT    a.TPREGIME, a.DESCREGIME, a.TPFOLHA, a.DESCFOLHA,    cast(coalesce(a.VLBASECALC, 0) as numeric(14,2)) "
    "as VLBASECALC,    cast(coalesce(a.VLRETIDO, 0) as numeric(14,2)) as VLRETIDO,    cast(coalesce(a.VLCONTAB, 0) as "
    "numeric(14,2)) as VLCONTAB,    cast(coalesce(a.VLRECOPRIN, 0) as numeric(14,2)) as VLRECOPRIN,    "
    "cast(coalesce(a.VLRECOMTJUROS, 0) as numeric(14,2)) as VLRECOMTJUROS  FROM MAROVIA_CPS a  WHERE a.MES = ");

// The month's rows of a pension table: regime and payroll type (their first
// character, "0" when empty), then the amounts in the selection's order.
void contribuicao(TdmGeraArquivoTxt& m, const QString& assunto, const QString& selecao, const QStringList& valores) {
    m.STATUS_TXT = QStringLiteral("1");
    CourtFileWriter arquivo(CourtFileWriter::path(m.CaminhoTXT, assunto));
    ClientDataSet& ds = *m.cdsAux;
    abre(ds,
         selecao + QStringLiteral(":MES ") +
             QString(m.FILTRO_EMPRESA).replace(QStringLiteral("TABEMPRESA.EMPRESA"), QStringLiteral("a.EMPRESA")) +
             QStringLiteral(" ORDER BY a.TPREGIME, a.TPFOLHA"),
         {{QStringLiteral("MES"), m.vMES}});
    if (ds.isEmpty()) m.STATUS_TXT = QStringLiteral("3");
    else m.ARQUIVOEXPORTAR = true;
    for (ds.first(); !ds.eof(); ds.next()) {
        QStringList campos{CampoTexto(1, ZerosDireita(texto(ds, "TPREGIME"), 1)),
                           CampoTexto(1, ZerosDireita(texto(ds, "TPFOLHA"), 1))};
        for (const QString& v : valores) campos << valor(ds, v.toLatin1().constData());
        arquivo.writeRecord(campos);
    }
    ds.close();
    arquivo.commit();
}

}  // namespace

void TdmGeraArquivoTxt::ContribuicaoPrevidenciariaPatronal(TEvGauge*) {
    ExecutaGerador([&] {
        contribuicao(*this, QStringLiteral("ContribuicaoPrevidenciariaPatronal"), kSelecaoPatronal,
                     {QStringLiteral("VLBASECALC"), QStringLiteral("VLREMUN"), QStringLiteral("VLDEVIDO"),
                      QStringLiteral("VLCONTAB"), QStringLiteral("VLBENEFICIO"), QStringLiteral("VLRECOLHIDO"),
                      QStringLiteral("VLRECOLHIDO_MULTAS")});
    });
}

void TdmGeraArquivoTxt::ContribuicaoPrevidenciariaSegurado(TEvGauge*) {
    ExecutaGerador([&] {
        contribuicao(*this, QStringLiteral("ContribuicaoPrevidenciariaSegurado"), kSelecaoSegurado,
                     {QStringLiteral("VLBASECALC"), QStringLiteral("VLRETIDO"), QStringLiteral("VLCONTAB"),
                      QStringLiteral("VLRECOPRIN"), QStringLiteral("VLRECOMTJUROS")});
    });
}
