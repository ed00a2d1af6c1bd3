#pragma once

#include "platform/report/Report.h"
#include "platform/report/RowSet.h"

#include <QDialog>

class QPushButton;
namespace marovia::db {
class Query;
}  // namespace marovia::db

// Table 2, the commitments per supplier up to the month's end: the list of
// their numbers and what is committed and not liquidated, liquidated and not
// paid, and paid.
class TTabela_II : public QDialog {
    Q_OBJECT
public:
    explicit TTabela_II(QWidget* parent = nullptr);

    int Tag = 0;  // the reference month
    marovia::db::Query* qrTabela = nullptr;
    marovia::db::Query* cdsEmpenhos = nullptr;
    marovia::report::RowSet linhas;
    marovia::report::Report relatorio{QStringLiteral("relatorio")};
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    void BitBtn1Click();
    // The commitment numbers joined by ", ": numbers of digits only by their
    // value, any other text after them in text order.
    static QString LISTA(QStringList numeros);

private:
    void montaRelatorio();
};
