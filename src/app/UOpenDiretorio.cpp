#include "app/UOpenDiretorio.h"

#include "app/FolderInput.h"
#include "app/UFundo.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/SlotGuard.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeView>
#include <QVBoxLayout>

using namespace marovia;

namespace {
const QString kInvalido = QStringLiteral("Diretório Selecionado Não Existe ou Caminho Inválido!");
}

TfrmOpenDiretorio::TfrmOpenDiretorio(QWidget* parent)
    : QDialog(parent),
      RzShellTree1(new QTreeView(this)),
      modeloPastas(new QFileSystemModel(this)),
      RzStatusBar1(new QStatusBar(this)),
      btnNovaPasta(new QPushButton(QStringLiteral("Nova Pasta"), this)),
      btnDeletarPasta(new QPushButton(QStringLiteral("Deletar Pasta"), this)),
      btnSelecionar(new QPushButton(QStringLiteral("Selecionar"), this)),
      btnSair(new QPushButton(QStringLiteral("Sair"), this)) {
    setObjectName(QStringLiteral("frmOpenDiretorio"));
    setWindowTitle(QStringLiteral("Selecione o Diretório"));
    RzShellTree1->setObjectName(QStringLiteral("RzShellTree1"));
    RzStatusBar1->setObjectName(QStringLiteral("RzStatusBar1"));
    RzStatusBar1->setSizeGripEnabled(false);
    modeloPastas->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    modeloPastas->setRootPath(QDir::rootPath());
    RzShellTree1->setModel(modeloPastas);
    for (int c = 1; c < modeloPastas->columnCount(); ++c) RzShellTree1->hideColumn(c);
    RzShellTree1->setHeaderHidden(true);
    marovia::ui::connectGuarded(RzShellTree1->selectionModel(), &QItemSelectionModel::currentChanged, this,
                                &TfrmOpenDiretorio::RzShellTree1Change);

    for (QPushButton* b : {btnNovaPasta, btnDeletarPasta, btnSelecionar, btnSair}) b->setAutoDefault(false);
    marovia::ui::connectGuarded(btnNovaPasta, &QPushButton::clicked, this, &TfrmOpenDiretorio::btnNovaPastaClick);
    marovia::ui::connectGuarded(btnDeletarPasta, &QPushButton::clicked, this, &TfrmOpenDiretorio::btnDeletarPastaClick);
    marovia::ui::connectGuarded(btnSelecionar, &QPushButton::clicked, this, &TfrmOpenDiretorio::btnSelecionarClick);
    marovia::ui::connectGuarded(btnSair, &QPushButton::clicked, this, &TfrmOpenDiretorio::btnSairClick);

    InputQuery = [this](const QString& titulo, const QString& pergunta,
                        const QString& padrao) -> std::optional<QString> {
        bool ok = false;
        const QString nome = QInputDialog::getText(this, titulo, pergunta, QLineEdit::Normal, padrao, &ok);
        if (!ok) return std::nullopt;
        return nome;
    };

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RzShellTree1, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnNovaPasta);
    botoes->addWidget(btnDeletarPasta);
    botoes->addStretch();
    botoes->addWidget(btnSelecionar);
    botoes->addWidget(btnSair);
    layout->addLayout(botoes);
    layout->addWidget(RzStatusBar1);
    resize(420, 480);
}

QString TfrmOpenDiretorio::pastaMostrada() const {
    return RzStatusBar1->currentMessage();
}

void TfrmOpenDiretorio::selecionaPasta(const QString& pasta) {
    const QModelIndex indice = modeloPastas->index(QDir::cleanPath(pasta));
    RzShellTree1->setCurrentIndex(indice);
    RzShellTree1->scrollTo(indice);
    RzShellTree1Change();
}

void TfrmOpenDiretorio::RzShellTree1Change() {
    QString pasta = modeloPastas->filePath(RzShellTree1->currentIndex());
    if (!pasta.endsWith(u'\\') && !pasta.endsWith(u'/')) pasta += QDir::separator();
    RzStatusBar1->showMessage(pasta);
}

void TfrmOpenDiretorio::btnSelecionarClick() {
    const QString pasta = pastaMostrada();
    // A lone separator is what the tree shows when no folder is selected.
    if (pasta != QString(QDir::separator()) && !pasta.isEmpty() && QFileInfo(pasta).isDir()) {
        DiretorioSelecionado = pasta;
        done(mrCancel);
        return;
    }
    ui::showMessage(kInvalido);
}

void TfrmOpenDiretorio::btnSairClick() {
    DiretorioSelecionado.clear();
    done(mrCancel);
}

void TfrmOpenDiretorio::btnNovaPastaClick() {
    const auto nome =
        InputQuery(QStringLiteral("Nova Pasta"), QStringLiteral("Digite o Nome:"), QStringLiteral("Nova Pasta"));
    if (nome) {
        // The new folder goes inside the one shown: its name is one folder's
        // name, never a path that leads elsewhere.
        const QString nova = pastaMostrada() + *nome;
        if (const QString recusa = newFolderNameRefusal(*nome); !recusa.isEmpty())
            ui::showMessage(recusa);
        else if (QFileInfo::exists(nova))
            ui::showMessage(QStringLiteral("Diretório Já Existe!"));
        else if (!QDir().mkdir(nova))
            ui::showMessage(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(nova));
    }
    RzStatusBar1->repaint();
}

void TfrmOpenDiretorio::btnDeletarPastaClick() {
    const QString pasta = pastaMostrada();
    if (!pasta.isEmpty() && QFileInfo(pasta).isDir()) {
        // Only an empty folder goes; a failure is silent.
        QDir().rmdir(pasta);
        return;
    }
    ui::showMessage(kInvalido);
}
