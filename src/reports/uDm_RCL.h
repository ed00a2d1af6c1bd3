#pragma once

#include "reports/uDm_Relatorio.h"

#include <QHash>
#include <QPair>
#include <QStringList>

#include <array>
#include <vector>

namespace marovia::dataset {
class ClientDataSet;
}  // namespace marovia::dataset
namespace marovia::db {
class Query;
}  // namespace marovia::db

// The net current revenue: the current revenue and its deductions month by
// month over fourteen months crossing into the previous year, with the net
// revenue of the last twelve months and of the twelve ending a bimester
// earlier. The rows come from a layout table per year in the data folder,
// whose monthly amounts are added to the database's.
class Tdm_RCL : public TdmRelatorio {
    Q_OBJECT
public:
    explicit Tdm_RCL(QObject* owner = nullptr);

    // Set by the caller.
    QString MesRef;     // the menu's month text, "03 - Março"
    QString Exercicio;  // the working year
    bool Entidade = false;

    marovia::db::Query* sqlAtual = nullptr;
    marovia::db::Query* sqlAnt = nullptr;  // on the previous year's connection
    marovia::report::RowSet cdsImp;
    marovia::report::Report relatorio4{QStringLiteral("relatorio4")};

    // The month picked read as a bimester: its number and the window's last
    // month.
    int Bimestre() const;
    // Where a year's layout table lives.
    static QString ArquivoLayout(const QString& ano);

    void Prepara_impressao();

    // One row of the work table.
    struct Linha {
        QString receita, nome, tipo, titulo, id, filtro;
        std::array<QString, 14> meses;
        std::array<QVariant, 14> valores;  // null: never filled (prints blank)
    };
    std::vector<Linha> linhas;

private:
    void ReceitaLiquida();
    void Anexo3_Conteudo(const QString& ano);
    void Valores(const QString& id, const QString& prefixo);
    void LIQUIDO();
    void TOTALIZA(const QString& id, const QString& primeiro, const QString& ultimo);
    void montaRelatorio();
    bool anteriorAberto();
    Linha* linha(const QString& id);
    // The sum of the statement's receipts whose date column `data` falls in
    // month `mes`.
    marovia::db::Decimal soma(marovia::db::Query& q, const QString& sql, const QString& data, int mes);
    marovia::db::Decimal digitado(marovia::dataset::ClientDataSet* ds, const QString& receita, int mes);

    marovia::dataset::ClientDataSet* cdsDig = nullptr;
    marovia::dataset::ClientDataSet* cdsDigAnt = nullptr;
    bool anterior_ = false;
    // The month sums of each statement on each database, read in this run.
    QHash<QPair<const marovia::db::Query*, QString>, std::array<marovia::db::Decimal, 13>> somas_;
};
