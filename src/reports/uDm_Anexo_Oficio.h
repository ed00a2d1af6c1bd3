#pragma once

#include "reports/uDm_Relatorio.h"

// The cover letter that goes with the month's reports to the court's
// regional inspector.
class Tdm_Anexo_Oficio : public TdmRelatorio {
    Q_OBJECT
public:
    explicit Tdm_Anexo_Oficio(QObject* owner = nullptr);

    // The letter form's values.
    int tag = 0;            // reference month 1 to 12
    QString oficio;         // letter number
    QString Memo1;          // addressee block
    QString cbMesRef;       // the annex menu's month text, "01 - Janeiro"
    QString MaskEdit1;      // the letter's date, "dd/mm/yyyy"
    bool CheckBox1 = true;  // letterhead paper: no printed header

    marovia::report::Report relatorio{QStringLiteral("relatorio")};

    // Fills the letter and shows the preview. Without a month or with a
    // letter date that cannot be read it raises before filling anything.
    void imprime();
    void relatorioBeforePrint();

    // The letter's date read day/month/year; invalid when it is not a date.
    static QDate DataOficio(const QString& texto);

private:
    void montaRelatorio();
};
