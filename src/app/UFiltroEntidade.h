#pragma once

#include <QDialog>

class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// Entity chooser of the annex reports: consolidated, one entity or one entity
// group. The caller sets TABELA_ENT (the alias its query gives the entity
// table), shows the dialog and reads FILTRO_RETORNO: " WHERE <condition> ",
// a single blank for no condition, or empty when the entity was missing.
class TFrmFiltroEntidade : public QDialog {
    Q_OBJECT
public:
    explicit TFrmFiltroEntidade(QWidget* parent = nullptr);

    QString TABELA_ENT;
    QString FILTRO_RETORNO;
    QString TABELA_CAMPO_ORGAO;  // not used by the dialog
    bool ANALITICO = false;      // not used by the dialog

    // Items 0 "Consolidado", 1 "Entidade", 2 "Grupo".
    QButtonGroup* REntidade;
    QFrame* PAINELEMPRESA;
    QLineEdit* editempresa;
    QLabel* LABELEMPRESA;
    QToolButton* SpeedButton4;
    QFrame* PAINELGRUPO;
    QLineEdit* edgrupo;
    QLabel* LBLGRUPO;
    QToolButton* spGrupo;
    QPushButton* btnImprimir;

    int itemEscolhido() const;
    void escolheItem(int item);

    void REntidadeClick();
    void editempresaExit();
    void edgrupoExit();
    void SpeedButton4Click();
    void spGrupoClick();
    void btnImprimirClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
