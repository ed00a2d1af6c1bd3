#include "registers/UPesqUnidadeOrc.h"

#include "app/BaseDados.h"
#include "app/funcoes.h"
#include "platform/dataset/ClientDataSet.h"

#include <QDate>
#include <QLineEdit>
#include <QTimer>

using marovia::dataset::ClientDataSet;

QString ListaUnidadesOrcamentarias(UnitListJoin juncao, const QString& condicao) {
    static const QString kUnion = QStringLiteral(R"sql(SELECT DISTINCT T.PODER, T.CODLO, T.NOME
FROM TABUNIDADE T
INNER JOIN DESDIS D ON D.CODLO = T.CODLO
INNER JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA
WHERE D.EXTRA = 'N' AND T.CODLO IS NOT NULL AND T.CODLO <> '' %1
UNION
SELECT DISTINCT CAST(SUBSTRING(P.CODLO_ANT FROM 1 FOR 2) AS VARCHAR(2)), P.CODLO_ANT AS CODLO, T.NOME
FROM DESPES P
INNER JOIN TABUNIDADE T ON T.CODLO = P.CODLO_ANT
LEFT JOIN DESDIS D ON D.FICHA = P.FICHA
LEFT JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA
WHERE P.CODLO_ANT IS NOT NULL AND P.CODLO_ANT <> '' %1
UNION
SELECT DISTINCT CAST(SUBSTRING(P.CODLO_ANT FROM 1 FOR 2) AS VARCHAR(2)), P.CODLO_ANT AS CODLO, T.NOME
FROM CALCULA_APAGAR(:DATA) C
INNER JOIN DESDIS D ON D.FICHA = C.FICHA
INNER JOIN DESPES P ON P.PKEMP = C.PKEMP
%2 JOIN TABUNIDADE T ON T.CODLO = P.CODLO_ANT
LEFT JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA
WHERE (D.BALCO LIKE '3211%') AND (C.VADEM > 0) AND P.CODLO_ANT IS NOT NULL AND P.CODLO_ANT <> '' %1
ORDER BY 1)sql");
    return kUnion.arg(condicao, juncao == UnitListJoin::Left ? QStringLiteral("LEFT") : QStringLiteral("INNER"));
}

QVariant AberturaAnoTrabalho() {
    ClientDataSet& cliente = *dm->qrCliente;
    cliente.close();
    cliente.open();
    const QString ano = cliente.fieldByName(QStringLiteral("mexer")).asString().trimmed();
    cliente.close();
    bool ok = false;
    const int y = ano.toInt(&ok);
    const QDate dia(y, 1, 1);
    if (!ok || ano.size() != 4 || !dia.isValid()) return QVariant(QMetaType(QMetaType::QDate));
    return dia.addDays(-1);
}

TFrmPesqUnidadeOrc::TFrmPesqUnidadeOrc(QWidget* parent)
    : OptionSearchDialog(QStringLiteral("Pesquisa Unidade Orçamentária"),
                         ListaUnidadesOrcamentarias(UnitListJoin::Left), parent) {
    setObjectName(QStringLiteral("FrmPesqUnidadeOrc"));
}

void TFrmPesqUnidadeOrc::preparaBusca() {
    Query1->setParam(QStringLiteral("DATA"), AberturaAnoTrabalho());
    const QString texto = MaskEdit1->text().trimmed();
    QString c;
    if (!texto.isEmpty()) {
        switch (opcao()) {
            case 0:
                c = QStringLiteral(" AND T.CODLO STARTING WITH :CODLO ");
                Query1->setParam(QStringLiteral("CODLO"), texto);
                break;
            case 2:
                c = QStringLiteral(" AND ") + FiltroLike(QStringLiteral("T.NOME"), u';' + texto) + u' ';
                break;
            default:
                c = QStringLiteral(" AND ") + FiltroLike(QStringLiteral("T.NOME"), texto) + u' ';
        }
    }
    Query1->setCommandText(ListaUnidadesOrcamentarias(UnitListJoin::Left, c));
}

void TFrmPesqUnidadeOrc::mostraColunas() {
    MostraColunas(DBGrid1, dsQuery1, {QStringLiteral("CODLO"), QStringLiteral("NOME")},
                  {QStringLiteral("UNIDADE"), QStringLiteral("DESCRIÇÃO DA UNIDADE")});
}

void TFrmPesqUnidadeOrc::showEvent(QShowEvent* event) {
    OptionSearchDialog::showEvent(event);
    QTimer::singleShot(0, MaskEdit1, [this] { MaskEdit1->setFocus(); });
}
