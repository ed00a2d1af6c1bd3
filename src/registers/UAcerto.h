#pragma once

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

// "Acerta Informações Gerais para Importação": moves one row of six
// cadastres (programs, actions, budget units, appropriations, funding links,
// revenue fichas) into another sending month by setting its DT_INSERIR to the
// first day of that month; each adjustment takes effect at once.
class TfrmAcerto : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAcerto(QWidget* parent = nullptr);

    enum Ajuste { Programa, Acao, Unidade, Ficha, Vinculo, Receita, QuantidadeAjustes };

    QTabWidget* PageControl1;
    QLineEdit* chave[QuantidadeAjustes];       // Edit1 ... Edit6
    QComboBox* referencia[QuantidadeAjustes];  // the month combos
    QPushButton* pesquisa[QuantidadeAjustes];
    QPushButton* executa[QuantidadeAjustes];
    QPushButton* btncancelar;

    void FormShow();
    // "Executar" of one adjustment.
    void executaAjuste(Ajuste ajuste);
    // The search button beside a key edit.
    void pesquisaChave(Ajuste ajuste);

    // Shows the search dialog (tests answer it without a window).
    static std::function<int(QDialog*)> mostraConsulta;

protected:
    void showEvent(QShowEvent* event) override;
};
