// Typed output folders and new folder names: where a folder really lands,
// and what is refused before anything is created or written.
#include "app/FolderInput.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(FolderInput, TypedFolderIsAbsoluteFromHomeOrRefused) {
    QTemporaryDir dir;
    const QString home = dir.path() + QStringLiteral("/casa");
    QDir().mkpath(home);
    QFile arquivo(home + QStringLiteral("/nota.txt"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();

    struct Case {
        QString typed;
        QString path;     // empty: refused
        QString refusal;  // the start of the message
    };
    const QString parent = QDir::cleanPath(home + QStringLiteral("/.."));
    const std::vector<Case> cases{
        {QStringLiteral("sagres"), home + QStringLiteral("/sagres"), {}},
        {QStringLiteral("  sagres/dez  "), home + QStringLiteral("/sagres/dez"), {}},
        {QStringLiteral("../x"), parent + QStringLiteral("/x"), {}},
        {QStringLiteral("~"), home, {}},
        {QStringLiteral("~/saida/"), home + QStringLiteral("/saida"), {}},
        {QStringLiteral("/tmp//a/./b/"), QStringLiteral("/tmp/a/b"), {}},
        {QStringLiteral(""), {}, QStringLiteral("Informe a pasta")},
        {QStringLiteral("   "), {}, QStringLiteral("Informe a pasta")},
        {QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"), {}, QStringLiteral("A pasta informada contém")},
        {QStringLiteral("/tmp/") + QString(5000, u'x'), {}, QStringLiteral("O caminho da pasta é longo demais")},
        {QStringLiteral("nota.txt"), {}, u'"' + home + QStringLiteral("/nota.txt\" é um arquivo")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.left(40).toStdString());
        const TypedFolder r = resolveTypedFolder(c.typed, home);
        EXPECT_EQ(r.path, c.path);
        EXPECT_EQ(r.accepted(), c.refusal.isEmpty());
        EXPECT_TRUE(r.refusal.startsWith(c.refusal)) << r.refusal.toStdString();
    }
}

// The annual spreadsheets, the COP file: a typed file lands where the user
// reads it in full, never beside the program.
TEST(FolderInput, TypedFileIsAbsoluteFromHomeOrRefused) {
    QTemporaryDir dir;
    const QString home = dir.path() + QStringLiteral("/casa");
    QDir().mkpath(home + QStringLiteral("/planilhas"));
    const QString parent = QDir::cleanPath(home + QStringLiteral("/.."));

    struct Case {
        QString typed;
        QString path;     // empty: refused
        QString refusal;  // the start of the message
    };
    const std::vector<Case> cases{
        {QStringLiteral("../anuais_rel.xls"), parent + QStringLiteral("/anuais_rel.xls"), {}},
        {QStringLiteral("Lei4320.txt"), home + QStringLiteral("/Lei4320.txt"), {}},
        {QStringLiteral(" planilhas/./anual.xls "), home + QStringLiteral("/planilhas/anual.xls"), {}},
        {QStringLiteral("~/planilhas/anual.xls"), home + QStringLiteral("/planilhas/anual.xls"), {}},
        {parent + QStringLiteral("//casa/x.txt"), home + QStringLiteral("/x.txt"), {}},
        {QStringLiteral(""), {}, QStringLiteral("Informe o caminho do arquivo")},
        {QStringLiteral("a") + QChar(u'\0') + QStringLiteral(".xls"), {}, QStringLiteral("O caminho informado contém")},
        {QStringLiteral("~"), {}, QStringLiteral("Informe também o nome do arquivo")},
        {QStringLiteral("planilhas/"), {}, QStringLiteral("Informe também o nome do arquivo")},
        {QStringLiteral("planilhas"), {}, u'"' + home + QStringLiteral("/planilhas\" é uma pasta")},
        {QStringLiteral(".."), {}, u'"' + parent + QStringLiteral("\" é uma pasta")},
        {QStringLiteral("falta/anual.xls"),
         {},
         QStringLiteral("A pasta \"") + home + QStringLiteral("/falta\" não existe")},
        {QStringLiteral("/tmp/") + QString(5000, u'x'), {}, QStringLiteral("O caminho do arquivo é longo demais")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.left(40).toStdString());
        const TypedFile r = resolveTypedFile(c.typed, home);
        EXPECT_EQ(r.path, c.path);
        EXPECT_EQ(r.accepted(), c.refusal.isEmpty());
        EXPECT_TRUE(r.refusal.startsWith(c.refusal)) << r.refusal.toStdString();
    }
}

TEST(FolderInput, NewFolderNameIsOneComponent) {
    for (const char* ok : {"Nova Pasta", "dez.2026", "...", "a b"})
        EXPECT_TRUE(newFolderNameRefusal(QString::fromUtf8(ok)).isEmpty()) << ok;
    for (const char* bad : {"", "  ", ".", "..", "../x", "a/b", "/abs", "a\\b"})
        EXPECT_FALSE(newFolderNameRefusal(QString::fromUtf8(bad)).isEmpty()) << bad;
    EXPECT_FALSE(newFolderNameRefusal(QStringLiteral("a") + QChar(u'\0')).isEmpty());
}

}  // namespace
