// Every file the program writes on a disk that is full or turns read-only,
// or that loses or refuses bytes part-way: the write fails with the file's
// name and the reason in Portuguese, and an earlier file of the name stays
// as it was.

#include "ReportTestSupport.h"
#include "TinyFileSystem.h"
#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ini/IniFile.h"
#include "platform/report/PagePainter.h"
#include "platform/sys/SafeSave.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace {

using marovia::test::TinyFileSystem;

struct Writer {
    const char* name;
    const char* file;
    std::function<void(const QString&)> write;
};

const std::vector<Writer>& writers() {
    static const std::vector<Writer> list = {
        {"plain file", "LOG.TXT", [](const QString& path) { marovia::sys::saveFile(path, QByteArray(3000, 'x')); }},
        {"settings", "VOLM.INI",
         [](const QString& path) {
             marovia::ini::IniFile(path).writeString(QStringLiteral("VOLM"), QStringLiteral("caminho"),
                                                     QString(3000, u'c'));
         }},
        {"data packet", "LOG_ERROS.XML",
         [](const QString& path) {
             marovia::dataset::ClientDataSet ds;
             marovia::dataset::FieldDef f;
             f.name = QStringLiteral("ERRO");
             f.size = 4000;
             ds.addField(f);
             ds.createDataSet();
             ds.append();
             ds.fieldByName(QStringLiteral("ERRO")).setValue(QString(3000, u'e'));
             ds.post();
             ds.saveToFile(path);
         }},
        {"pdf", "ANEXO.PDF",
         [](const QString& path) {
             using namespace marovia::report;
             Report r(QStringLiteral("Anexo"));
             test::simplePage(r);
             writePdf(r.run(), path);
         }},
    };
    return list;
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(SafeSave, FullOrReadOnlyDiskFailsEveryWriterAndKeepsTheEarlierFile) {
    struct Caso {
        const char* state;
        const char* reason;
    };
    for (const Caso& c :
         {Caso{"full", "não há espaço livre no disco"}, Caso{"read-only", "o disco ou a pasta só permite leitura"}}) {
        TinyFileSystem fs(64);
        MAROVIA_REQUIRE_TINY_FS(fs);
        for (const Writer& w : writers()) {
            QFile earlier(fs.root() + QString::fromLatin1(w.file));
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier");
            earlier.close();
        }
        if (QByteArray(c.state) == "full")
            fs.fill();
        else
            fs.makeReadOnly();
        for (const Writer& w : writers()) {
            const QString path = fs.root() + QString::fromLatin1(w.file);
            try {
                w.write(path);
                ADD_FAILURE() << w.name << " on a " << c.state << " disk reported success";
            } catch (const marovia::Error& e) {
                EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(path))) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.reason))) << e.message().toStdString();
            }
            EXPECT_EQ(contents(path), QByteArray("earlier")) << w.name << " " << c.state;
        }
        // No temporary file is left beside the targets.
        EXPECT_EQ(QDir(fs.root()).entryList(QDir::Files).size(), int(writers().size())) << c.state;
    }
}

// The faults a small disk cannot show on demand: a write cut short, a write
// the file system took and lost, a sync that fails. Every writer, small or
// large, streamed or whole, through the same routine.
TEST(SafeSave, ForcedWriteFaultsFailEveryWriterAndKeepTheEarlierFile) {
    using Kind = marovia::sys::ForcedWriteFault::Kind;
    struct Caso {
        const char* name;
        Kind kind;
        qint64 room;
        int error;
        const char* reason;
    };
    const Caso casos[] = {
        {"short write", Kind::ShortWrite, 1000, ENOSPC, "não há espaço livre no disco"},
        {"nothing fits", Kind::ShortWrite, 0, ENOSPC, "não há espaço livre no disco"},
        {"lost write", Kind::LostWrite, 1000, 0, "o disco não recebeu o arquivo inteiro"},
        {"failed sync", Kind::FailedSync, 0, EIO, "erro de leitura ou gravação no dispositivo"},
        {"quota at sync", Kind::FailedSync, 0, EDQUOT, "a cota de disco do usuário foi excedida"},
    };
    std::vector<Writer> todos = writers();
    todos.push_back({"large file", "GRANDE.TXT",
                     [](const QString& path) { marovia::sys::saveFile(path, QByteArray(300000, 'g')); }});
    todos.push_back({"many small writes", "Empenhos.txt", [](const QString& path) {
                         marovia::sys::SafeSave file(path);
                         for (int i = 0; i < 20000; ++i) file.write("000000 registro 000000\r\n");
                         file.commit();
                     }});
    todos.push_back({"copy", "COPIA.XML", [](const QString& path) {
                         const QString origem = path + QStringLiteral(".origem");
                         QFile f(origem);
                         if (!f.exists()) {
                             f.open(QIODevice::WriteOnly);
                             f.write(QByteArray(5000, 'c'));
                             f.close();
                         }
                         marovia::sys::copyFile(origem, path);
                     }});
    for (const Caso& c : casos) {
        QTemporaryDir dir;
        const QString root = dir.path() + u'/';
        for (const Writer& w : todos) {
            QFile earlier(root + QString::fromLatin1(w.file));
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier");
        }
        const QStringList before = QDir(root).entryList(QDir::Files | QDir::Hidden);
        const marovia::sys::ForcedWriteFault fault(c.kind, c.room, c.error);
        for (const Writer& w : todos) {
            const QString path = root + QString::fromLatin1(w.file);
            try {
                w.write(path);
                ADD_FAILURE() << w.name << " under a " << c.name << " reported success";
            } catch (const marovia::Error& e) {
                EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(path))) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.reason))) << e.message().toStdString();
            }
            EXPECT_EQ(contents(path), QByteArray("earlier")) << w.name << " " << c.name;
        }
        QStringList after = QDir(root).entryList(QDir::Files | QDir::Hidden);
        after.removeAll(QStringLiteral("COPIA.XML.origem"));
        EXPECT_EQ(after, before) << c.name << ": no temporary file stays";
    }
}

// A file another program wrote beside the target (the office saving a
// workbook) takes the name only when it reached the disk and is not empty.
TEST(SafeSave, PlacedFileReplacesTheTargetOnlyWhenWhole) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("anual.xls"));
    const auto escreve = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    escreve(target, "earlier");
    const QString temporary = dir.filePath(QStringLiteral(".~planilha.xls"));
    struct Caso {
        const char* name;
        QByteArray written;
        bool failSync;
        const char* reason;  // empty: placed
    };
    const Caso casos[] = {
        {"empty", "", false, "o arquivo gravado ficou vazio"},
        {"sync fails", "planilha", true, "não há espaço livre no disco"},
        {"whole", "planilha", false, ""},
    };
    for (const Caso& c : casos) {
        escreve(temporary, c.written);
        std::unique_ptr<marovia::sys::ForcedWriteFault> fault;
        if (c.failSync)
            fault = std::make_unique<marovia::sys::ForcedWriteFault>(marovia::sys::ForcedWriteFault::Kind::FailedSync);
        try {
            marovia::sys::placeFile(temporary, target);
            EXPECT_EQ(QByteArray(c.reason), QByteArray()) << c.name << " was placed";
            EXPECT_EQ(contents(target), c.written) << c.name;
        } catch (const marovia::Error& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.reason))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(target)) << e.message().toStdString();
            EXPECT_EQ(contents(target), QByteArray("earlier")) << c.name;
        }
        EXPECT_FALSE(QFileInfo::exists(temporary)) << c.name;
    }
}

TEST(SafeSave, WritesTheWholeFileWhenTheDiskHasRoom) {
    TinyFileSystem fs(64);
    MAROVIA_REQUIRE_TINY_FS(fs);
    const QString path = fs.root() + QStringLiteral("a.txt");
    marovia::sys::saveFile(path, QByteArray(20000, 'a'));
    EXPECT_EQ(contents(path), QByteArray(20000, 'a'));
}

// A replaced file keeps its permissions (and, written by root, its owner
// and group: an administrator's write leaves the user's file the user's), a
// link keeps pointing at the file it names, and a folder is never taken for
// a file.
TEST(SafeSave, ReplacingKeepsPermissionsAndLinksAndRefusesAFolder) {
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("VOLM.INI"));
    marovia::sys::saveFile(real, "[VOLM]\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(QFile::encodeName(real).constData(), 65534, 4242), 0);
    }
    const QString link = dir.filePath(QStringLiteral("ligacao.ini"));
    ASSERT_TRUE(QFile::link(real, link));
    marovia::sys::saveFile(link, "[VOLM]\r\nano=2021\r\n");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contents(real), QByteArray("[VOLM]\r\nano=2021\r\n"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 4242u);
    }

    const QString pasta = dir.filePath(QStringLiteral("pasta"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    try {
        marovia::sys::saveFile(pasta, "x");
        ADD_FAILURE() << "a folder was written over";
    } catch (const marovia::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("o nome é de uma pasta"))) << e.message().toStdString();
    }
    EXPECT_TRUE(QFileInfo(pasta).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

}  // namespace
