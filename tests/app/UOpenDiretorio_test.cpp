#include "MessageRecorder.h"
#include "ShellTestSupport.h"
#include "app/UFundo.h"
#include "app/UOpenDiretorio.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

namespace {

TEST(TfrmOpenDiretorio, SelectSairNewAndDeleteFolder) {
    QTemporaryDir raiz;
    const QString pasta = QDir(raiz.path()).absolutePath();
    marovia::test::MessageRecorder mensagens;

    TfrmOpenDiretorio picker;
    picker.selecionaPasta(pasta);
    EXPECT_EQ(picker.pastaMostrada(), pasta + u'/');

    // "Nova Pasta" creates the folder under the shown one, once.
    picker.InputQuery = [](const QString& titulo, const QString& pergunta, const QString& padrao) {
        EXPECT_EQ(titulo, QStringLiteral("Nova Pasta"));
        EXPECT_EQ(pergunta, QStringLiteral("Digite o Nome:"));
        return std::optional<QString>(padrao + QStringLiteral("/sub"));
    };
    picker.btnNovaPastaClick();
    EXPECT_TRUE(QFileInfo(pasta + QStringLiteral("/Nova Pasta/sub")).isDir());
    picker.btnNovaPastaClick();
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Diretório Já Existe!"));

    // "Deletar Pasta" removes only an empty folder, silently.
    picker.selecionaPasta(pasta + QStringLiteral("/Nova Pasta"));
    picker.btnDeletarPastaClick();
    EXPECT_TRUE(QFileInfo(pasta + QStringLiteral("/Nova Pasta")).isDir());
    picker.selecionaPasta(pasta + QStringLiteral("/Nova Pasta/sub"));
    picker.btnDeletarPastaClick();
    EXPECT_FALSE(QFileInfo::exists(pasta + QStringLiteral("/Nova Pasta/sub")));
    const qsizetype antes = mensagens.count();
    picker.btnSelecionarClick();  // the shown folder is gone
    ASSERT_EQ(mensagens.count(), antes + 1);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Diretório Selecionado Não Existe ou Caminho Inválido!"));

    // "Selecionar" over a background: the caller reads the folder.
    picker.selecionaPasta(pasta);
    quandoVisivel(&picker, [&] { picker.btnSelecionar->click(); });
    MostraModalComFundo(&picker);
    EXPECT_EQ(picker.DiretorioSelecionado, pasta + u'/');

    // "Sair" leaves it empty.
    quandoVisivel(&picker, [&] { picker.btnSair->click(); });
    MostraModalComFundo(&picker);
    EXPECT_TRUE(picker.DiretorioSelecionado.isEmpty());
}

}  // namespace
