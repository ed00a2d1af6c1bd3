#include "registers/UPesqAgentePublico.h"

#include "app/funcoes.h"
#include "platform/dataset/ClientDataSet.h"

#include <QLineEdit>

const QString& ListaAgentesPoliticos() {
    static const QString kListaAgentes = QStringLiteral(R"sql(SELECT CODIGO, CPF, NOME,
  TRIM(CASE TIPO
    WHEN '1' THEN 'PREFEITO'
    WHEN '2' THEN 'VICE-PREFEITO'
    WHEN '3' THEN 'VEREADOR'
    WHEN '4' THEN 'VEREADOR-PRESIDENTE'
    WHEN '5' THEN 'SECRETARIO MUNICIPAL'
    WHEN '6' THEN 'OUTROS'
  END) AS TIPO
FROM KALDO_AGENTEPOLITICO)sql");
    return kListaAgentes;
}

TFrmPesqAgentePublico::TFrmPesqAgentePublico(QWidget* parent)
    : OptionSearchDialog(QStringLiteral("Pesquisa de Agentes Políticos"), ListaAgentesPoliticos(), parent) {
    setObjectName(QStringLiteral("FrmPesqAgentePublico"));
}

void TFrmPesqAgentePublico::preparaBusca() {
    const QString t = MaskEdit1->text();
    QString condicao;
    if (!t.trimmed().isEmpty()) {
        switch (opcao()) {
            case 0: {
                // The code is bound as a whole number; any other text names no agent.
                bool ok = false;
                const qlonglong codigo = t.trimmed().toLongLong(&ok);
                condicao = ok ? QStringLiteral("CODIGO = :CODIGO ") : QStringLiteral("1 = 0 ");
                Query1->setParam(QStringLiteral("CODIGO"), ok ? QVariant(codigo) : QVariant());
                break;
            }
            case 2:
                condicao = FiltroLike(QStringLiteral("NOME"), u';' + t);
                break;
            default:
                condicao = FiltroLike(QStringLiteral("NOME"), t);
        }
    }
    QString sql = ListaAgentesPoliticos();
    if (!condicao.isEmpty()) sql += QStringLiteral(" WHERE ") + condicao;
    Query1->setCommandText(sql + QStringLiteral(" ORDER BY CODIGO "));
}

void TFrmPesqAgentePublico::mostraColunas() {
    MostraColunas(DBGrid1, dsQuery1,
                  {QStringLiteral("CODIGO"), QStringLiteral("CPF"), QStringLiteral("NOME"), QStringLiteral("TIPO")},
                  {QStringLiteral("COD")});
}
