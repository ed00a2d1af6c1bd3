#pragma once

#include "app/uDm_Base.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

// The annual expense spreadsheet's data: every commitment movement of the
// commitments issued in a period, with the supplier and the withholdings of
// its sub-commitment split by kind; and the withholding flags of the
// revenue fichas used in deductions, each change written at once.
class Tdm_Anexo_anuais_III : public TdmBase {
    Q_OBJECT
public:
    explicit Tdm_Anexo_anuais_III(QObject* owner = nullptr);

    marovia::db::Query* QSITUACAO = nullptr;
    marovia::db::Query* SqlQ_FICHA_INSS = nullptr;

    // One withholding ficha of the flag grid.
    struct FichaRetencao {
        int FICHA = 0;
        QString NOMRE;
        QString flags[4];  // INSS, PREV, IRRF, ISSQN as stored ("S", "N" or empty)
    };
    static const char* const kFlags[4];

    QList<QVariantList> GERAR_PLANILHA(const QDate& inicio, const QDate& fim);

    QList<FichaRetencao> Q_FICHA_INSS();
    // The ficha's stored flags.
    FichaRetencao LeFicha(int ficha);
    // Writes the four flags of the ficha's existing row at once; throws the
    // database's error, leaving the row as it was.
    void GravaFlags(const FichaRetencao& f);
};

// The flags after a click on flag `coluna` (0 INSS, 1 PREV, 2 IRRF,
// 3 ISSQN): a flag at "S" clears all four, any other sets it alone.
void ClicaFlag(QString (&flags)[4], int coluna);
