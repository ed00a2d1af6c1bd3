#pragma once

#include "reports/uDm_Relatorio.h"

#include <array>
#include <vector>

namespace marovia::db {
class Query;
}  // namespace marovia::db

// Personnel expense by category for the twelve months ending at the chosen
// month, net of its deductions, and the expense with inactive staff and
// pensioners net of the insured's contributions: a 24-month table built from
// the working and the previous year's databases at every run.
class Tdm_Anexo10 : public TdmRelatorio {
    Q_OBJECT
public:
    explicit Tdm_Anexo10(QObject* owner = nullptr);

    QString COMBOMES;  // the menu's month text, "03 - Março"
    QString nome;      // the entity's name
    QString Ano, AnoAnt;
    int exercicio = 0;

    marovia::db::Query* sqlAux = nullptr;
    marovia::db::Query* sqlAuxAnt = nullptr;  // on the previous year's connection
    marovia::report::RowSet cdsDP1, cdsDP2, secoes;
    marovia::report::Report relatorio1{QStringLiteral("relatorio1")};

    struct Linha {
        QString id, nomeLinha, titulo, filtro;
        int seq = 0;
        std::array<marovia::db::Decimal, 24> valores{};
    };
    std::vector<Linha> linhas;

    static QString Pasta();
    // Whether the entity is the municipal chamber: its name begins with
    // "CAM" or "CÂM" in any letter case.
    static bool Camara(const QString& nome);
    int Mes() const;

    // Builds the table; false when it could not (the message was shown and
    // nothing is to be printed).
    bool Prepara_impressao();
    // After the preview: the month's snapshot for 04, 08 and 12, and the
    // working copy removed.
    void relatorio1PreviewFormClose();

private:
    void Anexo10_Conteudo_Despesa();
    bool Calcula_Dados();
    void Totaliza();
    void TITMeses();
    void gravaCopia(const QString& arquivo);
    void montaRelatorio();
    Linha* linha(const QString& id);
};
