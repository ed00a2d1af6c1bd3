#pragma once

#include "registers/RegisterFormBase.h"

class QGridLayout;
class QHBoxLayout;
class QLabel;
class TDBEdit;
class TDBText;
class TEvDBDateEdit;

// "Cadastro de Gestores por Unidade Orçamentária": which political agent
// manages each budget unit in a period (KALDO_GESTOR through cdsGESTOR).
// TFrmAgPoliticoOrdenador is the same form for the spending authorizers.
class TFrmAgPoliticoGestorUnidade : public RegisterFormBase {
    Q_OBJECT
public:
    explicit TFrmAgPoliticoGestorUnidade(QWidget* parent = nullptr);

    TRzBitBtn* BitExcluirTodos;
    TDBEdit* DBEdit1;  // CODIGO_AG
    TDBText* lblCPF;
    TDBText* lblNome;
    TDBEdit* DBEdit2;  // UNIDADE
    TDBText* lblUnidade;
    TEvDBDateEdit* DBDTINI;
    TEvDBDateEdit* DBDTFIM;
    TRzBitBtn* btnPasta;
    TRzBitBtn* btnPasta1;
    TRzBitBtn* btnPasta2;

    void BitInsirirClick();
    void BitAlterarClick();
    void BitOkClick();
    void BitCancelarClick();
    void BitExcluirClick();
    void BitExcluirTodosClick();
    void DBEdit1Exit();
    void DBEdit2Exit();
    void btnPastaClick();
    void btnPasta1Click();
    void btnPasta2Click();

    // The lookups are shown through this (tests answer them without a window).
    static std::function<int(QDialog*)> mostraPesquisa;

protected:
    struct Textos {
        QString caption;
        QString titulo;
        QString tituloLista;
        QStringList aviso;
        QString botaoTodas;
        QString tabela;
        QString perguntaExcluirTodos;
        QString perguntaTodas;
        QString sucessoTodas;
    };
    TFrmAgPoliticoGestorUnidade(marovia::dataset::ClientDataSet* registro, const Textos& textos, QWidget* parent);

    QString listaCompleta() const override;
    void mostraColunas() override;

private:
    QHBoxLayout* montaTopo();
    void criaCampos();
    QGridLayout* montaPainel();
    void ligaBotoes();
    void escreveDigitado();
    bool validaObrigatorios();
    Textos textos_;
};

class TFrmAgPoliticoOrdenador : public TFrmAgPoliticoGestorUnidade {
    Q_OBJECT
public:
    explicit TFrmAgPoliticoOrdenador(QWidget* parent = nullptr);
};
