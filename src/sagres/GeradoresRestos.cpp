// Generators of the carried-over payables files: the payables inscribed at
// the start of the year, their cancellations, payments, payment items,
// withholdings, settlements and settlement reversals. The carried-over
// payables are the commitments on budget lines whose account begins "3211";
// they keep the previous year's unit in CODLO_ANT.

#include "sagres/uDm_GeraArquivoTxt.h"

#include "app/BaseDados.h"
#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/db/Query.h"
#include "sagres/GeradoresRestosEstornosComum.h"
#include "sagres/funcoes_tce.h"

using marovia::dataset::ClientDataSet;
using marovia::dataset::FieldDef;
using namespace funcoes_tce;
using restos_estornos::Ano;
using restos_estornos::Filtro;
using restos_estornos::Texto;

namespace {

const QString kValida = QStringLiteral("cdsValida");

QString historico(const QString& produ, int largura, const QString& vazio) {
    const QString h = LimpaTexto(RemoveQuebraLinha(produ)).left(largura);
    return h.isEmpty() ? vazio : h;
}

// The rows file 27 selected, kept for file 28 of the same run.
ClientDataSet* cdsValida(TdmGeraArquivoTxt& m) {
    return m.findChild<ClientDataSet*>(kValida, Qt::FindDirectChildrenOnly);
}

void guardaLinhasValidas(TdmGeraArquivoTxt& m, ClientDataSet& origem) {
    ClientDataSet* valida = cdsValida(m);
    if (!valida) valida = new ClientDataSet(kValida, &m);
    if (valida->active()) valida->emptyDataSet();
    QList<FieldDef> campos;
    for (int i = 0; i < origem.fieldCount(); ++i) campos << origem.field(i).def();
    QList<QVariantList> linhas;
    for (int r = 0; r < origem.viewCount(); ++r) {
        QVariantList linha;
        for (int i = 0; i < origem.fieldCount(); ++i) linha << origem.valueAt(r, i);
        linhas << linha;
    }
    valida->loadData(campos, linhas);
}

// The first of the commitment's payments in the month that file 27 sent;
// empty when it sent none of them.
QString pagamentoEnviado(TdmGeraArquivoTxt& m, const QVariant& pkemp) {
    ClientDataSet* valida = cdsValida(m);
    if (!valida || !valida->active())
        throw marovia::DatabaseError(kValida + QStringLiteral(": Cannot perform this operation on a closed dataset"));
    QSet<qlonglong> enviados;
    const int id = valida->fieldByName(QStringLiteral("ID")).index();
    for (int r = 0; r < valida->viewCount(); ++r) enviados.insert(valida->valueAt(r, id).toLongLong());

    ClientDataSet& ds = *dm->cdsAux2;
    ds.close();
    ds.setCommandText(
        QStringLiteral("SELECT R.ID FROM RATEIO_PAGAMENTO R INNER JOIN DESPES B ON B.PKEMP = R.PKEMP "
                       "INNER JOIN DESDIS C ON C.FICHA = B.FICHA INNER JOIN DESCON D ON R.CONTA = D.CONTA "
                       "WHERE     (R.DTLAN >= ") +
        m.sDtIni + QStringLiteral(" AND R.DTLAN <= ") + m.sDtFim + QStringLiteral(") ") + Filtro(m, QStringLiteral("C")) +
        QStringLiteral("AND (C.BALCO LIKE '3211%') ") + QStringLiteral("AND (R.VALOR > 0) ") +
        QStringLiteral("AND (R.PKEMP = :PKEMP)"));
    ds.setParam(QStringLiteral("PKEMP"), pkemp);
    ds.open();
    QString pagamento;
    for (ds.first(); !ds.eof(); ds.next()) {
        const qlonglong candidato = ds.fieldByName(QStringLiteral("ID")).asLargeInt();
        if (enviados.contains(candidato)) {
            pagamento = QString::number(candidato);
            break;
        }
    }
    ds.close();
    return pagamento;
}

// "1" income tax, "2" municipal service tax, "5" any other withholding, by
// the revenue code the commitment's withholdings were entered on.
QString tipoRetencao(const QVariant& pkemp) {
    marovia::db::Query& q = *dm->qrAtualiza;
    q.close();
    q.setSql(QStringLiteral("SELECT D.CODRE FROM RECEIT A LEFT JOIN RECDIS D ON D.FICHA = A.FICHA WHERE A.PKEMP = :PKEMP"));
    q.setParam(QStringLiteral("PKEMP"), pkemp);
    q.open();
    const QString codre = q.eof() ? QString() : q.text(QStringLiteral("CODRE"));
    q.close();
    if (codre.startsWith(QStringLiteral("1113.05"))) return QStringLiteral("1");
    if (codre.startsWith(QStringLiteral("1112.04"))) return QStringLiteral("2");
    return QStringLiteral("5");
}

}  // namespace

void TdmGeraArquivoTxt::RestosInscritos(Erros&, TEvGauge*, TEvGauge*) { geradorIndisponivel(QStringLiteral("RestosInscritos.txt")); }

void TdmGeraArquivoTxt::EstornoRestos(TEvGauge*, TEvGauge*) {
    ExecutaGerador([this] {
        const QString sql =
            QStringLiteral("SELECT DISTINCT      A.CODLO_ANT AS UNIDADE,     (SELECT D.NEMPG FROM DESPES D WHERE "
                           "D.PKEMP = A.PKEMPA) AS NUMEST,     (SELECT D.DATAE FROM DESPES D WHERE D.PKEMP = "
                           "A.PKEMPA) AS DATAE,     (SELECT D.DTLIQ FROM DESPES D WHERE D.PKEMP = A.PKEMPA) AS "
                           "DTLIQ,      A.NEMPG, A.DATAE AS DATAEST, (A.VADEM*-1) AS VALOR, A.PRODU, A.DTLIQ AS "
                           "DTLIQEST  FROM DESPES A  INNER JOIN DESDIS B ON B.FICHA = A.FICHA  WHERE      "
                           "(A.VADEM < 0)  AND (A.DATAE >= ") +
            sDtIni + QStringLiteral(" AND A.DATAE <= ") + sDtFim + QStringLiteral(")") + Filtro(*this, QStringLiteral("B")) +
            QStringLiteral(" AND (B.BALCO LIKE '3211%') ");
        restos_estornos::GeraArquivo(*this, QStringLiteral("EstornoRestos"), sql, [this](ClientDataSet& ds) {
            const QString produ = Texto(ds, QStringLiteral("PRODU"));
            const QString hist = produ.isEmpty() ? QStringLiteral("NAO INFORMADO")
                                                 : LimpaTexto(RemoveQuebraLinha(produ)).left(120);
            return QStringList{
                CampoTexto(4, Ano(ds.fieldByName(QStringLiteral("DATAE")).asDate())),
                CampoTexto(10, ZerosEsquerdaFixo(Texto(ds, QStringLiteral("UNIDADE")), 10)),
                CampoTexto(10, CampoNumerico(DEVOLVE_NEMPG(Texto(ds, QStringLiteral("NUMEST")), TipoNEMPG), 10)),
                CampoTexto(7, CampoNumerico(DEVOLVE_NEMPG(Texto(ds, QStringLiteral("NEMPG")), TipoNEMPG), 7)),
                CampoTexto(8, DataDDMMAAAA(ds.fieldByName(QStringLiteral("DATAEST")).asDate())),
                restos_estornos::Valor(ds.fieldByName(QStringLiteral("VALOR")).asDecimal()),
                CampoTexto(120, LimpaTexto(hist)),
                CampoTexto(1, QStringLiteral("0")),
            };
        });
    });
}

void TdmGeraArquivoTxt::PagamentosRestos(Erros& cdsXML_Erros, TEvGauge*, TEvGauge*) {
    ExecutaGerador([this, &cdsXML_Erros] {
        const QString periodo = sDtIni + QStringLiteral(" AND A.DTLAN <= ") + sDtFim + QStringLiteral(")") +
                                Filtro(*this, QStringLiteral("C"));
        const QString sql =
            QStringLiteral("SELECT DISTINCT B.CODLO_ANT AS UNIDADE, A.NEMPG, A.ID, B.DATAE, A.DTLAN     "
                           "FROM RATEIO_PAGAMENTO A        INNER JOIN DESPES B ON B.PKEMP = A.PKEMP        "
                           "INNER JOIN DESDIS C ON C.FICHA = B.FICHA        INNER JOIN DESCON D ON A.CONTA = D.CONTA "
                           "    WHERE         (A.DTLAN >= ") +
            periodo + QStringLiteral("    AND (C.BALCO LIKE  '3211%') ") + QStringLiteral("    AND (A.VALOR > 0) ") +
            QStringLiteral("    AND (NOT D.BALCO LIKE '3111%' OR D.BALCO IS NULL) ") + QStringLiteral("UNION ALL ") +
            QStringLiteral("SELECT DISTINCT B.CODLO_ANT AS UNIDADE, A.NEMPG, A.ID, B.DATAE, A.DTLAN ") +
            QStringLiteral("    FROM RATEIO_PAGAMENTO A ") +
            QStringLiteral("       INNER JOIN DESPES B ON B.PKEMP = A.PKEMP ") +
            QStringLiteral("       INNER JOIN DESDIS C ON C.FICHA = B.FICHA ") +
            QStringLiteral("       INNER JOIN DESCON D ON A.CONTA = D.CONTA ") + QStringLiteral("    WHERE ") +
            QStringLiteral("        (A.DTLAN >= ") + periodo + QStringLiteral("    AND (C.BALCO LIKE '3211%') ") +
            QStringLiteral("    AND (D.BALCO LIKE '3111%') ") + QStringLiteral("    AND (A.VALOR > 0) ") +
            QStringLiteral("ORDER BY 2");
        restos_estornos::GeraArquivo(
            *this, QStringLiteral("PagamentosRestos"), sql, [this, &cdsXML_Erros](ClientDataSet& ds) {
                const QString unidade = Texto(ds, QStringLiteral("UNIDADE"));
                const QString nempg = Texto(ds, QStringLiteral("NEMPG"));
                if (SoNumeros(unidade).trimmed().isEmpty()) {
                    GravaErro(cdsXML_Erros, 26, QStringLiteral("PAGAMENTOSRESTOS"), QStringLiteral("EMPENHO: ") + nempg,
                              QStringLiteral("UNINADE NÃO INFORMADA NO CADASTRO DO EMPENHO"),
                              QStringLiteral("INFORME NO MÓDULO CONTAS \"DESPESA\"> \"EMPENHO\"> CAMPO \"LOCAL\""));
                    STATUS_TXT = QStringLiteral("0");
                }
                return QStringList{
                    CampoTexto(4, Ano(ds.fieldByName(QStringLiteral("DATAE")).asDate())),
                    CampoTexto(10, ZerosEsquerdaFixo(unidade, 10)),
                    CampoTexto(10, CampoNumerico(DEVOLVE_NEMPG(nempg, TipoNEMPG), 10)),
                    CampoTexto(7, CampoNumerico(Texto(ds, QStringLiteral("ID")), 7)),
                    CampoTexto(8, DataDDMMAAAA(ds.fieldByName(QStringLiteral("DTLAN")).asDate())),
                };
            });
    });
}

// No failure handler of its own: an exception here reaches the run as it is.
void TdmGeraArquivoTxt::ItemPagamentosRestos(Erros& cdsXML_Erros, TEvGauge*, TEvGauge*) {
    const QString periodo = sDtIni + QStringLiteral(" AND A.DTLAN <= ") + sDtFim + QStringLiteral(")") +
                            Filtro(*this, QStringLiteral("C"));
    const QString sql =
        QStringLiteral("SELECT DISTINCT B.CODLO_ANT AS UNIDADE, A.NEMPG, A.ID, A.DTLAN, A.VALOR, A.CONTA, D.BALCO, "
                       "A.CHEQN, B.DATAE, D.CLASSPI,  CASE WHEN    A.NUMSUB = 0 THEN      (SELECT FIRST 1 G.DOCUM "
                       "FROM DESPES G WHERE G.PKEMP = A.PKEMP)    ELSE      (SELECT FIRST 1 H.DOC FROM DESSUB H "
                       "WHERE H.PKEMP = A.PKEMP)  END AS NRNOTA, (B.VINGRUPO||B.VINCODIGO) AS VINCODIGO_TCE     "
                       "FROM RATEIO_PAGAMENTO A        INNER JOIN DESPES B ON B.PKEMP = A.PKEMP        "
                       "INNER JOIN DESDIS C ON C.FICHA = B.FICHA        INNER JOIN DESCON D ON A.CONTA = D.CONTA    "
                       "    INNER JOIN VINCODIGO V ON V.VINGRUPO = B.VINGRUPO AND V.VINCODIGO = B.VINCODIGO     "
                       "WHERE         (A.DTLAN >= ") +
        periodo + QStringLiteral("    AND (C.BALCO LIKE  '3211%')") + QStringLiteral("    AND (A.VALOR > 0) ") +
        QStringLiteral("    AND (NOT D.BALCO LIKE '3111%' OR D.BALCO IS NULL) ") + QStringLiteral(" ") +
        QStringLiteral("UNION ALL ") + QStringLiteral(" ") +
        QStringLiteral("SELECT DISTINCT B.CODLO_ANT AS UNIDADE, A.NEMPG, A.ID, A.DTLAN, A.VALOR, "
                       "CAST('000000000000' AS VARCHAR(12)) AS CONTA, D.BALCO, A.CHEQN, B.DATAE, "
                       "CAST('1' AS VARCHAR(2)), ") +
        QStringLiteral(" CASE WHEN ") + QStringLiteral("   A.NUMSUB = 0 THEN ") +
        QStringLiteral("     (SELECT FIRST 1 G.DOCUM FROM DESPES G WHERE G.PKEMP = A.PKEMP) ") +
        QStringLiteral("   ELSE ") + QStringLiteral("     (SELECT FIRST 1 H.DOC FROM DESSUB H WHERE H.PKEMP = A.PKEMP) ") +
        QStringLiteral(" END AS NRNOTA, (B.VINGRUPO||B.VINCODIGO) AS VINCODIGO_TCE ") +
        QStringLiteral("    FROM RATEIO_PAGAMENTO A ") + QStringLiteral("       INNER JOIN DESPES B ON B.PKEMP = A.PKEMP ") +
        QStringLiteral("       INNER JOIN DESDIS C ON C.FICHA = B.FICHA ") +
        QStringLiteral("       INNER JOIN DESCON D ON A.CONTA = D.CONTA ") +
        QStringLiteral("       INNER JOIN VINCODIGO V ON V.VINGRUPO = B.VINGRUPO AND V.VINCODIGO = B.VINCODIGO ") +
        QStringLiteral("    WHERE ") + QStringLiteral("        (A.DTLAN >= ") + periodo +
        QStringLiteral("    AND (C.BALCO LIKE '3211%') ") + QStringLiteral("    AND (D.BALCO LIKE '3111%') ") +
        QStringLiteral("    AND (A.VALOR > 0) ") + QStringLiteral("ORDER BY 2");

    // Items count up over consecutive rows of one payment only, in the
    // statement's order.
    QString chaveAnterior;
    int item = 0;
    restos_estornos::GeraArquivo(
        *this, QStringLiteral("ItemPagamentosRestos"), sql,
        [&](ClientDataSet& ds) {
            const QString unidade = Texto(ds, QStringLiteral("UNIDADE"));
            const QString nempg = Texto(ds, QStringLiteral("NEMPG"));
            const QString id = Texto(ds, QStringLiteral("ID"));
            const QString chave = QStringList{unidade, nempg, id}.join(QChar(0x1f));
            const auto erro = [&](const QString& texto, const QString& solucao) {
                GravaErro(cdsXML_Erros, 27, QStringLiteral("PAGAMENTOS RESTOS"), QStringLiteral("EMPENHO: ") + nempg,
                          texto, solucao);
                STATUS_TXT = QStringLiteral("0");
            };
            if (SoNumeros(Texto(ds, QStringLiteral("VINCODIGO_TCE"))).trimmed().isEmpty())
                erro(QStringLiteral("RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO NÃO PREENCHIDOS"),
                     QStringLiteral("INFORME NESSE MÓDULO NO MENU \"RELACIONAMENTO DAS TABELAS\"> "
                                    "\"RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO\""));
            if (SoNumeros(unidade).trimmed().isEmpty())
                erro(QStringLiteral("UNINADE NÃO INFORMADA NO CADASTRO DO EMPENHO"),
                     QStringLiteral("INFORME NO MÓDULO CONTAS \"DESPESA\"> \"EMPENHO\"> CAMPO \"LOCAL\""));
            item = (item > 0 && chave == chaveAnterior) ? item + 1 : 1;
            chaveAnterior = chave;
            const QString conta = Texto(ds, QStringLiteral("BALCO")) == QStringLiteral("311101")
                                      ? QStringLiteral("000000000000")
                                      : CampoNumerico(Texto(ds, QStringLiteral("CONTA")).trimmed(), 12);
            return QStringList{
                CampoTexto(4, Ano(ds.fieldByName(QStringLiteral("DATAE")).asDate())),
                CampoTexto(10, ZerosEsquerdaFixo(unidade, 10)),
                CampoTexto(10, CampoNumerico(DEVOLVE_NEMPG(nempg, TipoNEMPG), 10)),
                CampoTexto(7, CampoNumerico(id, 7)),
                restos_estornos::ValorComSinal(ds.fieldByName(QStringLiteral("VALOR")).asDecimal()),
                CampoTexto(12, conta),
                CampoTexto(6, CampoNumerico(Texto(ds, QStringLiteral("CHEQN")), 6)),
                CampoTexto(11, CampoNumerico(QStringLiteral("0"), 11)),
                CampoTexto(3, CampoNumerico(QStringLiteral("0"), 3)),
                CampoTexto(6, CampoNumerico(QStringLiteral("0"), 6)),
                CampoTexto(12, CampoNumerico(QStringLiteral("0"), 12)),
                CampoTexto(6, CampoNumerico(Texto(ds, QStringLiteral("VINCODIGO_TCE")), 6)),
                CampoTexto(1, Texto(ds, QStringLiteral("CLASSPI"))),
                CampoTexto(7, CampoNumerico(QString::number(item), 7)),
            };
        },
        [this](ClientDataSet& ds) { guardaLinhasValidas(*this, ds); });
}

void TdmGeraArquivoTxt::RetencaoRestos(TEvGauge*, TEvGauge*) {
    ExecutaGerador([this] {
        const QString sql =
            QStringLiteral("SELECT DISTINCT B.CODLO_ANT AS UNIDADE, B.NEMPG, A.PKEMP, B.DATAE, SUM(A.VAREC) AS VAREC, "
                           "       CASE WHEN SUM(A.VAREC) > 0 THEN '1' WHEN SUM(A.VAREC) < 0 THEN '2' END AS "
                           "\"TIPOLANC\"        FROM RECEIT A        INNER JOIN DESPES B ON B.PKEMP = A.PKEMP        "
                           "LEFT JOIN DESDIS C ON C.FICHA = B.FICHA        LEFT JOIN RECDIS D ON D.FICHA = A.FICHA    "
                           "WHERE        (A.DTLAN >= ") +
            sDtIni + QStringLiteral(" AND A.DTLAN <= ") + sDtFim + QStringLiteral(")") + Filtro(*this, QStringLiteral("C")) +
            QStringLiteral("   AND (C.BALCO LIKE  '3211%') ") +
            QStringLiteral("  GROUP BY B.CODLO_ANT, B.NEMPG, A.PKEMP, B.DATAE ") +
            QStringLiteral("  HAVING SUM(A.VAREC) <> 0");
        restos_estornos::GeraArquivo(*this, QStringLiteral("RetencaoRestos"), sql, [this](ClientDataSet& ds) {
            const QVariant pkemp = ds.fieldByName(QStringLiteral("PKEMP")).value();
            return QStringList{
                CampoTexto(4, Ano(ds.fieldByName(QStringLiteral("DATAE")).asDate())),
                CampoTexto(10, ZerosEsquerdaFixo(Texto(ds, QStringLiteral("UNIDADE")), 10)),
                CampoTexto(10, CampoNumerico(DEVOLVE_NEMPG(Texto(ds, QStringLiteral("NEMPG")), TipoNEMPG), 10)),
                CampoTexto(7, CampoNumerico(pagamentoEnviado(*this, pkemp), 7)),
                restos_estornos::Valor(ds.fieldByName(QStringLiteral("VAREC")).asDecimal()),
                CampoTexto(2, CampoNumerico(tipoRetencao(pkemp), 2)),
                CampoTexto(1, CampoNumerico(Texto(ds, QStringLiteral("TIPOLANC")), 1)),
            };
        });
    });
}

void TdmGeraArquivoTxt::LiquidacaoRestos(TEvGauge*, TEvGauge*) {
    ExecutaGerador([this] {
        const QString sql =
            QStringLiteral("SELECT   EXTRACT(YEAR FROM P.DATAE) AS ANOEMPENHO,   P.CODLO_ANT AS UNIDADE,   P.NEMPG,   "
                           "A.NUMSUB,   A.DATAE,   A.PRODU,   (B.VINGRUPO||B.VINCODIGO) AS VINCODIGO_TCE,   "
                           "SUM(A.VADEM) AS VALOR FROM VIEWLIQ A   INNER JOIN DESPES P    ON P.PKEMP = A.PKEMP   "
                           "INNER JOIN DESDIS B    ON B.FICHA = P.FICHA   INNER JOIN DESFOR C    ON C.CODIF = P.CODIF   "
                           "INNER JOIN VINCODIGO V ON V.VINGRUPO = B.VINGRUPO AND V.VINCODIGO = B.VINCODIGO WHERE     "
                           "(A.DATAE >= ") +
            sDtIni + QStringLiteral(" AND A.DATAE <= ") + sDtFim + QStringLiteral(")") +
            QStringLiteral("AND (B.BALCO LIKE '3211%') ") + QStringLiteral("AND (A.VADEM > 0) ") +
            Filtro(*this, QStringLiteral("B")) +
            QStringLiteral("GROUP BY EXTRACT(YEAR FROM P.DATAE), P.CODLO_ANT, P.NEMPG, A.NUMSUB, A.DATAE, A.PRODU, "
                           "(B.VINGRUPO||B.VINCODIGO) ");
        restos_estornos::GeraArquivo(*this, QStringLiteral("LiquidacaoRestos"), sql, [this](ClientDataSet& ds) {
            return QStringList{
                CampoTexto(4, Texto(ds, QStringLiteral("ANOEMPENHO"))),
                CampoTexto(10, ZerosEsquerdaFixo(Texto(ds, QStringLiteral("UNIDADE")), 10)),
                CampoTexto(10, CampoNumerico(DEVOLVE_NEMPG(Texto(ds, QStringLiteral("NEMPG")), TipoNEMPG), 10)),
                CampoTexto(7, CampoNumerico(Texto(ds, QStringLiteral("NUMSUB")), 7)),
                CampoTexto(8, DataDDMMAAAA(ds.fieldByName(QStringLiteral("DATAE")).asDate())),
                restos_estornos::Valor(ds.fieldByName(QStringLiteral("VALOR")).asDecimal()),
                CampoTexto(1, QStringLiteral("9")),
                CampoTexto(44, CampoNumerico(QStringLiteral("0"), 44)),
                CampoTexto(6, Texto(ds, QStringLiteral("VINCODIGO_TCE"))),
                CampoTexto(510, historico(Texto(ds, QStringLiteral("PRODU")), 510, QStringLiteral("NADA INFORMADO"))),
            };
        });
    });
}

void TdmGeraArquivoTxt::LiquidacaoRestosEstorno(TEvGauge*, TEvGauge*) {
    ExecutaGerador([this] {
        const QString sql =
            QStringLiteral("SELECT DISTINCT       D.CODLO_ANT AS UNIDADE,       D.DATAE AS \"DTEMP\", D.NEMPG, "
                           "A.NUMSUB,       A.DATAE AS \"DTLIQ\",       SUM(A.VADEM*-1) AS \"VALOR\"  FROM VIEWLIQ A "
                           "   INNER JOIN DESPES D          ON D.PKEMP      = A.PKEMP    "
                           "INNER JOIN DESDIS B          ON B.FICHA      = D.FICHA    "
                           "INNER JOIN DESFOR C          ON C.CODIF      = D.CODIF    "
                           "LEFT  JOIN VIEWLIQ Q         ON Q.PKEMP      = A.PKEMP AND Q.NUMSUBA = A.NUMSUB  "
                           "WHERE      (A.DATAE >= ") +
            sDtIni + QStringLiteral(" AND A.DATAE <= ") + sDtFim + QStringLiteral(") ") +
            QStringLiteral(" AND (B.BALCO LIKE '3211%') ") + QStringLiteral(" AND (A.VADEM < 0) ") +
            Filtro(*this, QStringLiteral("B")) + QStringLiteral(" GROUP BY 1,2,3,4,5");
        restos_estornos::GeraArquivo(*this, QStringLiteral("LiquidacaoRestosEstorno"), sql, [this](ClientDataSet& ds) {
            return QStringList{
                CampoTexto(4, Ano(ds.fieldByName(QStringLiteral("DTEMP")).asDate())),
                CampoTexto(10, ZerosEsquerdaFixo(Texto(ds, QStringLiteral("UNIDADE")), 10)),
                CampoTexto(10, CampoNumerico(DEVOLVE_NEMPG(Texto(ds, QStringLiteral("NEMPG")), TipoNEMPG), 10)),
                CampoTexto(7, CampoNumerico(Texto(ds, QStringLiteral("NUMSUB")), 7)),
                CampoTexto(8, DataDDMMAAAA(ds.fieldByName(QStringLiteral("DTLIQ")).asDate())),
                restos_estornos::Valor(ds.fieldByName(QStringLiteral("VALOR")).asDecimal()),
                CampoTexto(150, QStringLiteral("NADA INFORMADO")),
            };
        });
    });
}
