#include "reports/uDm_Anexo_anuais_II.h"

#include "platform/db/Query.h"
#include "reports/AnnualSheet.h"
#include "sagres/funcoes_tce.h"

#include <set>
#include <tuple>

using marovia::db::Query;

namespace {

// The annulment is the latest negative entry of the same number, so that two
// annulments do not stop the sheet. The health share is 15 % of the entry's
// own amount (the day's total stays the same when summed). The entries of one
// day are ordered by number so that a deduction lands on the first of them.
const char* const kReceita = R"(SELECT RCD.CODRE, R.DTREC, R.DTLAN,
(SELECT MAX(Z.DTLAN) FROM RECEIT Z WHERE Z.VAREC < 0 AND Z.NLANC = R.NLANC) AS DTANULA,
CAST(SUBSTRING((R.HISTO) FROM 1 FOR 255) AS VARCHAR(255)) AS HISTO,
R.VAREC,
CASE WHEN R.VAREC < 0 THEN -R.VAREC END AS VARECANULA,
(SELECT COALESCE(SUM(REC.VAREC)*-1,0) FROM RECEIT REC
  WHERE REC.FICHADEDUZ = R.FICHA AND REC.DTLAN = R.DTLAN AND REC.CONTA = R.CONTA) AS VLR_FUNDEB,
CASE WHEN RCD.CODRE LIKE '1721.01.02%' THEN 0.15 * COALESCE(R.VAREC, 0) END AS VLR_SAUDE,
COALESCE(R.VAREC, 0)
  - CASE WHEN EXISTS (SELECT 1 FROM RECORC_DEDUCOES D WHERE D.CODRE = RCD.CODRE)
         THEN 0.2 * COALESCE(R.VAREC, 0) ELSE 0 END
  - CASE WHEN RCD.CODRE LIKE '1721.01.02%' THEN 0.15 * COALESCE(R.VAREC, 0) ELSE 0 END AS VLR_LIQPG,
DSC.BANCO, DSC.AGENCIA, DSC.CONTA, RCD.FONINDUSO, RCD.FONGRUPO, RCD.FONCODIGO, RCD.EMPRESA,
R.FICHA AS CHAVE_FICHA, R.CONTA AS CHAVE_CONTA
FROM RECEIT R
LEFT JOIN RECDIS RCD ON RCD.FICHA = R.FICHA
LEFT JOIN DESCON DSC ON DSC.CONTA = R.CONTA
WHERE R.DTLAN >= :INICIO AND R.DTLAN <= :FIM AND RCD.CODRE NOT LIKE '9510%'
ORDER BY RCD.EMPRESA, R.DTREC, R.DTLAN, RCD.CODRE, R.NLANC, R.ID)";

QString Texto(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

}  // namespace

Tdm_Anexo_anuais_II::Tdm_Anexo_anuais_II(QObject* owner) : TdmBase(owner) {
    QRECEITA = new Query(nullptr, QStringLiteral("QRECEITA"), this);
    ConectaSessao();
}

QList<QVariantList> Tdm_Anexo_anuais_II::GERAR_PLANILHA(const QDate& inicio, const QDate& fim) {
    using anuais::TextoData;
    using anuais::TextoValor;
    QRECEITA->close();
    QRECEITA->setConnection(Conexao());
    QRECEITA->setSql(QString::fromLatin1(kReceita));
    QRECEITA->setParam(QStringLiteral("INICIO"), inicio);
    QRECEITA->setParam(QStringLiteral("FIM"), fim);
    QList<QVariantList> linhas;
    // The deduction of a ficha, day and account goes on the first entry of
    // that key only; repeating it on every entry would count it again.
    std::set<std::tuple<QString, QString, QString>> deduzidas;
    try {
        for (QRECEITA->open(); !QRECEITA->eof(); QRECEITA->next()) {
            const auto v = [this](const char* campo) { return QRECEITA->value(QString::fromLatin1(campo)); };
            QVariant fundeb = v("VLR_FUNDEB");
            const auto chave = std::make_tuple(Texto(v("CHAVE_FICHA")), Texto(v("DTLAN")), Texto(v("CHAVE_CONTA")));
            if (!deduzidas.insert(chave).second) fundeb = 0.0;
            const QVariant empresa = v("EMPRESA");
            linhas << QVariantList{Texto(v("CODRE")),
                                   QVariant(TextoData(v("DTREC"))),
                                   TextoData(v("DTLAN")),
                                   TextoData(v("DTANULA")),
                                   funcoes_tce::RemoveQuebraLinha(Texto(v("HISTO"))),
                                   TextoValor(v("VAREC")),
                                   TextoValor(v("VARECANULA")),
                                   TextoValor(fundeb),
                                   TextoValor(v("VLR_SAUDE")),
                                   TextoValor(v("VLR_LIQPG")),
                                   Texto(v("BANCO")),
                                   Texto(v("AGENCIA")),
                                   Texto(v("CONTA")),
                                   Texto(v("FONINDUSO")) + QStringLiteral("_") + Texto(v("FONGRUPO")) +
                                       QStringLiteral("_") + Texto(v("FONCODIGO")),
                                   empresa.isNull() ? QVariant() : QVariant(anuais::Numero(empresa))};
        }
        QRECEITA->close();
    } catch (...) {
        QRECEITA->close();
        throw;
    }
    return linhas;
}
