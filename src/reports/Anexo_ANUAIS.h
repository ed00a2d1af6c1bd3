#pragma once

#include "reports/AnnualSheet.h"

class QButtonGroup;
class QLineEdit;
class TdmAnexo_ANUAIS;

// The annual commitments spreadsheet: the movements of a period of one kind
// and category, 29 columns. The path of the last workbook written is
// remembered in the data folder's parameters.
class TFRMANEXO_ANUAIS : public TFrmAnuaisBase {
    Q_OBJECT
public:
    explicit TFRMANEXO_ANUAIS(QWidget* parent = nullptr);
    ~TFRMANEXO_ANUAIS() override;

    QLineEdit* editcategoria;
    QButtonGroup* rd;
    TdmAnexo_ANUAIS* dmAnexoANUAIS = nullptr;

    // The category as typed, a blank for each position not filled.
    QString TextoCategoria() const;

    void FormShow();
    void FormClose();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int resultado) override;
    QStringList Titulos() const override;
    QList<QVariantList> CarregaLinhas(const QDate& inicio, const QDate& fim) override;
    void CaminhoGravado(const QString& caminho) override;

private:
    bool fechado_ = false;
};
