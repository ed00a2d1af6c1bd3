#pragma once

#include "platform/report/Report.h"
#include "platform/report/RowSet.h"

#include <QDialog>

class QButtonGroup;
class QPushButton;
namespace marovia::db {
class Query;
}  // namespace marovia::db

// The extra annex: every commitment, liquidation and payment of the month of
// one kind (budget, extra-budget or carried-over payables), with its
// supplier, its appropriation and its object.
class TFRMANEXO_EXTRA : public QDialog {
    Q_OBJECT
public:
    explicit TFRMANEXO_EXTRA(QWidget* parent = nullptr);

    int Tag = 0;       // the reference month
    QString mesTexto;  // the menu's month picker text, "03 - Março"
    marovia::db::Query* QSITUACAO = nullptr;
    marovia::db::Query* LOOKUP = nullptr;
    QButtonGroup* rd;
    QPushButton* BTNIMPRIME;
    QPushButton* BTNFECHAR;
    marovia::report::RowSet linhas;
    marovia::report::Report relatorio{QStringLiteral("relatorio")};

    void BTNIMPRIMEClick();

private:
    void montaRelatorio();
};
