#pragma once

#include <QDialog>

#include <functional>
#include <optional>

class QFileSystemModel;
class QPushButton;
class QStatusBar;
class QTreeView;

// Folder picker of the export form, shown over a background form. None of
// its buttons ends it with OK: the caller uses DiretorioSelecionado when it
// names an existing folder.
class TfrmOpenDiretorio : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOpenDiretorio(QWidget* parent = nullptr);

    QString DiretorioSelecionado;

    QTreeView* RzShellTree1;
    QFileSystemModel* modeloPastas;
    QStatusBar* RzStatusBar1;
    QPushButton* btnNovaPasta;
    QPushButton* btnDeletarPasta;
    QPushButton* btnSelecionar;
    QPushButton* btnSair;

    // Asks for the new folder's name (title, prompt, default); none when the
    // user cancels. Tests answer it.
    std::function<std::optional<QString>(const QString&, const QString&, const QString&)> InputQuery;

    // The folder the status bar shows.
    QString pastaMostrada() const;
    // Selects a folder in the tree (the status bar follows).
    void selecionaPasta(const QString& pasta);

    void RzShellTree1Change();
    void btnSelecionarClick();
    void btnSairClick();
    void btnNovaPastaClick();
    void btnDeletarPastaClick();
};
