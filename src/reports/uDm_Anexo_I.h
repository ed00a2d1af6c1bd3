#pragma once

#include "reports/uDm_Relatorio.h"

#include <QList>
#include <QPair>
#include <QVariant>

namespace marovia::db {
class Query;
}  // namespace marovia::db

// Annex TC-01, the financial balance of the period: receipts on the left,
// payments on the right, each side closing with the cash balance. The
// builders fill the two sides row by row; its form prints them.
class TdmAnexo_I : public TdmRelatorio {
    Q_OBJECT
public:
    explicit TdmAnexo_I(QObject* owner = nullptr);

    // Which side a row goes to.
    enum class Lado { Receita, Despesa };

    // One row of a side: code, caption and the three amount columns
    // (detail, subtotal, section total).
    struct Linha {
        QString balco;
        QString nome;
        marovia::db::Decimal valor[3];
    };

    // A condition of the budget builder, its values bound by name.
    struct Condicao {
        QString sql;
        QList<QPair<QString, QVariant>> parametros;
    };

    marovia::db::Decimal TotRec, TotDes;
    std::vector<Linha> qrReceita, qrDespesa;
    marovia::db::Query* Query1 = nullptr;
    marovia::report::Report relatorio{QStringLiteral("relatorio")};

    // The financial-budget balance from the journal.
    void anexoI_financeiro_orcamentario();
    // By function ("F") or by economic group (anything else), from the
    // budget tables.
    void anexoI_financeiro_funcao_ou_grupo(const QString& TIPO);

    // One journal row: the accounts matching any of the patterns.
    void Incluir_Conta(const QStringList& Filtro, const QString& Codigo, const QString& Titulo, const QDate& Inicio,
                       const QDate& Fim, Lado Atualiza);
    // One budget row; an empty condition gives zero.
    void Incluir_Conta2(const Condicao& Filtro, const QString& Codigo, int coluna, const QString& Titulo,
                        const QDate& Inicio, const QDate& Fim, Lado Atualiza);
    // The rows "Empenhos a Pagar" of the financial-budget balance from the
    // commitments and payments of the reference month of the working year.
    void corrige_empenhos_a_pagar();

    void relatorioBeforePrint();
    // Binds the two sides, swaps in the layout file and fills the title,
    // the first "R$" captions and the totals; then shows the preview.
    void Imprime(const QString& titulo, bool colunasRS);

private:
    void montaRelatorio();
    void inicia();
    std::vector<Linha>& lado(Lado l) { return l == Lado::Receita ? qrReceita : qrDespesa; }
    marovia::db::Decimal soma(const QString& sql, const QList<QPair<QString, QVariant>>& parametros);
    void totaliza();

    QDate inicio_, fim_;
    marovia::report::RowSet receitas_, despesas_;
};
