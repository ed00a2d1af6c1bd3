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

TEST(FolderInput, NewFolderNameIsOneComponent) {
    for (const char* ok : {"Nova Pasta", "dez.2026", "...", "a b"})
        EXPECT_TRUE(newFolderNameRefusal(QString::fromUtf8(ok)).isEmpty()) << ok;
    for (const char* bad : {"", "  ", ".", "..", "../x", "a/b", "/abs", "a\\b"})
        EXPECT_FALSE(newFolderNameRefusal(QString::fromUtf8(bad)).isEmpty()) << bad;
    EXPECT_FALSE(newFolderNameRefusal(QStringLiteral("a") + QChar(u'\0')).isEmpty());
}

}  // namespace
