/*
 * Tests the folder picker on a temporary folder. selecionaPasta shows a folder with a trailing
 * slash. "Nova Pasta" asks for a name through the replaceable InputQuery and creates that folder
 * under the shown one. "Deletar Pasta" removes only an empty folder. "Selecionar" first checks
 * that the shown folder still exists. Every refusal is a message box caught by MessageRecorder.
 * Run over a background, the picker leaves the chosen folder in DiretorioSelecionado, or an empty
 * string after Sair.
 */
#include "app/UOpenDiretorio.h"
#include "MessageRecorder.h"
#include "ShellTestSupport.h"
#include "app/UFundo.h"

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

    // "Nova Pasta" creates the folder under the shown one, once; a name
    // that is a path creates nothing, inside or outside.
    QString digitado;
    // Replaces the input box. It checks the title and prompt, then answers with digitado, or with
    // the offered default while digitado is empty. So the first two clicks both ask for "Nova
    // Pasta", and the second finds it already there.
    picker.InputQuery = [&digitado](const QString& titulo, const QString& pergunta, const QString& padrao) {
        EXPECT_EQ(titulo, QStringLiteral("Nova Pasta"));
        EXPECT_EQ(pergunta, QStringLiteral("Digite o Nome:"));
        return std::optional<QString>(digitado.isEmpty() ? padrao : digitado);
    };
    picker.btnNovaPastaClick();
    EXPECT_TRUE(QFileInfo(pasta + QStringLiteral("/Nova Pasta")).isDir());
    picker.btnNovaPastaClick();
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Diretório Já Existe!"));
    // Each path-like name must add exactly one message, either about the folder name or calling it
    // invalid, and the checks after the loop confirm nothing was created inside or outside.
    for (const char* caminho : {"../fora", "a/b", ".."}) {
        digitado = QString::fromLatin1(caminho);
        const qsizetype antes = mensagens.count();
        picker.btnNovaPastaClick();
        EXPECT_EQ(mensagens.count(), antes + 1) << caminho;
        EXPECT_TRUE(mensagens.last().text.startsWith(QStringLiteral("O nome da pasta")) ||
                    mensagens.last().text.endsWith(QStringLiteral("não é um nome de pasta válido.")))
            << caminho;
    }
    EXPECT_FALSE(QFileInfo::exists(pasta + QStringLiteral("/../fora")));
    EXPECT_FALSE(QFileInfo::exists(pasta + QStringLiteral("/a")));
    picker.selecionaPasta(pasta + QStringLiteral("/Nova Pasta"));
    digitado = QStringLiteral("sub");
    picker.btnNovaPastaClick();
    EXPECT_TRUE(QFileInfo(pasta + QStringLiteral("/Nova Pasta/sub")).isDir());

    // "Deletar Pasta" removes only an empty folder, silently.
    picker.selecionaPasta(pasta + QStringLiteral("/Nova Pasta"));
    // Nova Pasta still holds sub, so it is not removed, and no message is checked for this
    // refusal.
    picker.btnDeletarPastaClick();
    EXPECT_TRUE(QFileInfo(pasta + QStringLiteral("/Nova Pasta")).isDir());
    picker.selecionaPasta(pasta + QStringLiteral("/Nova Pasta/sub"));
    picker.btnDeletarPastaClick();
    EXPECT_FALSE(QFileInfo::exists(pasta + QStringLiteral("/Nova Pasta/sub")));
    const qsizetype antes = mensagens.count();
    // The shown folder is sub, which has just been deleted, so Selecionar refuses with a message.
    picker.btnSelecionarClick();  // the shown folder is gone
    ASSERT_EQ(mensagens.count(), antes + 1);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("Diretório Selecionado Não Existe ou Caminho Inválido!"));

    // "Selecionar" over a background: the caller reads the folder.
    picker.selecionaPasta(pasta);
    quandoVisivel(&picker, [&] { picker.btnSelecionar->click(); });
    // The result of the modal call is not checked; only DiretorioSelecionado is. It keeps the
    // trailing slash of the shown folder.
    MostraModalComFundo(&picker);
    EXPECT_EQ(picker.DiretorioSelecionado, pasta + u'/');

    // "Sair" leaves it empty.
    quandoVisivel(&picker, [&] { picker.btnSair->click(); });
    MostraModalComFundo(&picker);
    EXPECT_TRUE(picker.DiretorioSelecionado.isEmpty());
}

}  // namespace
