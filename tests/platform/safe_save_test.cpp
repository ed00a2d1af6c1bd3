// Every file the program writes on a disk that is full or turns read-only:
// the write fails with the file's name and the system's reason in
// Portuguese, and an earlier file of the name stays as it was.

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

TEST(SafeSave, WritesTheWholeFileWhenTheDiskHasRoom) {
    TinyFileSystem fs(64);
    MAROVIA_REQUIRE_TINY_FS(fs);
    const QString path = fs.root() + QStringLiteral("a.txt");
    marovia::sys::saveFile(path, QByteArray(20000, 'a'));
    EXPECT_EQ(contents(path), QByteArray(20000, 'a'));
}

}  // namespace
