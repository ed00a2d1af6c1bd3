#pragma once

#include "registers/CourtCodeTable.h"

#include <QDateTime>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TDBGridEdit;

// "LISTA": the pick list of a court code table. The caller sets LISTA, the
// title pNome, lblStatus and, where it needs, a code in edCodigo; shows the
// list over a background form; on OK with rows, reads CODIGO of cdsDados.
// The extra-budget and funding-source tables ("08", "03", "01") are written
// from built-in rows when their file is missing and the list opens.
class TFLista : public QDialog {
    Q_OBJECT
public:
    explicit TFLista(QWidget* parent = nullptr);

    QString LISTA;
    QLabel* pNome;
    QLineEdit* edCodigo;
    QLineEdit* edPesquisa;
    QPushButton* BitPesquisar;
    TDBGridEdit* DBGrid1;
    QLabel* lblStatus;
    QPushButton* btnOK;
    QPushButton* btncancelar;
    CourtCodeTable tabela;
    marovia::dataset::ClientDataSet* cdsDados() const { return &tabela.data(); }

    void FormShow();
    void BitPesquisarClick();
    void btnOKClick();

    // True when the list's current row holds a code (OK then picks it).
    bool temEscolha() const;
    QString codigoEscolhido() const;

    // Shows a pick list (tests answer it without a window).
    static std::function<int(TFLista*)> mostra;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool listaReceita() const;
    bool sintetica() const;
    // Loads the table unless the file read last is the same and unchanged
    // on disk (its size and time stamp): each key typed in the code box
    // filters the rows already read.
    void carrega(const QString& caminho);

    QString caminhoLido_;
    qint64 tamanhoLido_ = -1;
    QDateTime alteracaoLida_;
};
