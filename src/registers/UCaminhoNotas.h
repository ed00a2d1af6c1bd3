#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;

// "Selecione o Aplicativo de Edição de Texto para Visualizar os Arquivos":
// the program that opens generated text files (BLOCO_NOTAS of
// [MAROVIA_2014] in the family's settings file).
class TfrmCaminhoNotas : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCaminhoNotas(QWidget* parent = nullptr);

    QLineEdit* edCaminho;
    QPushButton* btnAbrir;
    QPushButton* btnOK;

    void FormShow();
    void btnAbrirClick();
    void btnOKClick();

    // Chooses an existing program; empty when the user cancels (tests
    // answer it without a window).
    static std::function<QString(QWidget* owner, const QString& current)> escolhePrograma;

protected:
    void showEvent(QShowEvent* event) override;
};
