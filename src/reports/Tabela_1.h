#pragma once

#include "platform/report/Report.h"
#include "platform/report/RowSet.h"

#include <QDialog>

class QPushButton;
namespace marovia::db {
class Query;
}  // namespace marovia::db

// Table 1, general information on the suppliers of the year's commitments
// up to the month's end: name, full address, tax number and the licitation
// of origin.
class TTabela_I : public QDialog {
    Q_OBJECT
public:
    explicit TTabela_I(QWidget* parent = nullptr);

    int Tag = 0;  // the reference month
    marovia::db::Query* qrTabela = nullptr;
    marovia::report::RowSet linhas;
    marovia::report::Report relatorio{QStringLiteral("relatorio")};
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    void BitBtn1Click();
    // The calculated texts of a row.
    static QString Endereco(const QString& ender, const QString& compl_, const QString& cepci, const QString& uf,
                            const QString& cep);
    static QString Licitacao(const QString& licit, const QString& numlic);

private:
    void montaRelatorio();
};
