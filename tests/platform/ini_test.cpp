#include "platform/Cp1252.h"
#include "platform/Error.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

using marovia::Error;
using marovia::ini::findFileCaseInsensitive;
using marovia::ini::IniFile;

namespace {

class IniFileTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir_.filePath(name); }

    void writeBytes(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray readBytes(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList entries() const {
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir dir_;
};

const QByteArray kVolm =
    "; settings of the family\r\n"
    "[VOLM]\r\n"
    "Ano=2021\r\n"
    "  DLL = fbclient.dll  \r\n"
    "Servidor=\r\n"
    "Caminho_Base_Dados=\"D:\\VOLM_8\\CIDADES\\X\\\"\r\n"
    "linha sem igual\r\n"
    "TERMINAL_SERVICES=N\r\n"
    "\r\n"
    "[MAROVIA_2014]\r\n"
    "BLOCO_NOTAS=notepad.exe\r\n"
    "ANO=1999\r\n";

TEST_F(IniFileTest, ReadsSectionsAndKeysWithoutRegardToCase) {
    writeBytes("VOLM.INI", kVolm);
    const IniFile ini(path("VOLM.INI"));
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"VOLM", "ano", "2021"},
        {"volm", "ANO", "2021"},
        {"VoLm", "Dll", "fbclient.dll"},                             // blanks around key and value go
        {"VOLM", "Servidor", ""},                                    // present but empty: not the default
        {"VOLM", "Caminho_Base_Dados", "D:\\VOLM_8\\CIDADES\\X\\"},  // quotes removed
        {"marovia_2014", "bloco_notas", "notepad.exe"},
        {"MAROVIA_2014", "Ano", "1999"},  // the key of this section, not [VOLM]'s
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.readString(c.section, c.key, "?"), QString::fromUtf8(c.expected)) << c.section << "/" << c.key;
    EXPECT_EQ(ini.readString("VOLM", "linha sem igual", "def"), "def");
    EXPECT_TRUE(ini.valueExists("VOLM", "servidor"));
    EXPECT_FALSE(ini.valueExists("VOLM", "bloco_notas"));
    EXPECT_TRUE(ini.sectionExists("marovia_2014"));
    EXPECT_EQ(ini.readSection("volm"),
              QStringList({"Ano", "DLL", "Servidor", "Caminho_Base_Dados", "TERMINAL_SERVICES"}));
}

TEST_F(IniFileTest, MissingFileSectionOrKeyGiveTheDefault) {
    const IniFile missing(path("NADA.INI"));
    EXPECT_EQ(missing.readString("VOLM", "ano", "x"), "x");
    EXPECT_EQ(missing.readInteger("VOLM", "ano", 7), 7);
    EXPECT_TRUE(missing.readBool("VOLM", "ano", true));
    EXPECT_FALSE(missing.sectionExists("VOLM"));
    EXPECT_TRUE(missing.readSection("VOLM").isEmpty());
    EXPECT_FALSE(QFile::exists(path("NADA.INI")));  // reading creates nothing

    writeBytes("a.ini", kVolm);
    const IniFile ini(path("a.ini"));
    EXPECT_EQ(ini.readString("OUTRA", "ano", "d"), "d");
    EXPECT_EQ(ini.readString("VOLM", "inexistente", "d"), "d");
}

TEST_F(IniFileTest, IntegersAndBooleansReadLikeTheWindowsCallers) {
    writeBytes("n.ini", "[S]\r\nDec= 42 \r\nNeg=-3\r\nHex=0x1F\r\nDollar=$10\r\nText=12abc\r\nZero=0\r\nTrue=true\r\n");
    const IniFile ini(path("n.ini"));
    EXPECT_EQ(ini.readInteger("S", "Dec", 0), 42);
    EXPECT_EQ(ini.readInteger("S", "Neg", 0), -3);
    EXPECT_EQ(ini.readInteger("S", "Hex", 0), 31);
    EXPECT_EQ(ini.readInteger("S", "Dollar", 0), 16);
    EXPECT_EQ(ini.readInteger("S", "Text", 5), 5);
    EXPECT_FALSE(ini.readBool("S", "Zero", true));
    EXPECT_TRUE(ini.readBool("S", "Dec", false));
    EXPECT_FALSE(ini.readBool("S", "True", false));  // not a number: the default
}

TEST_F(IniFileTest, WriteChangesOnlyTheLineOfItsKey) {
    writeBytes("VOLM.INI", kVolm);
    IniFile ini(path("VOLM.INI"));

    ini.writeString("volm", "TERMINAL_services", "S");
    QByteArray expected = kVolm;
    expected.replace("TERMINAL_SERVICES=N", "TERMINAL_SERVICES=S");  // the file's spelling of the key stays
    EXPECT_EQ(readBytes("VOLM.INI"), expected);

    // A new key goes after the section's last line, before the blank line.
    ini.writeInteger("VOLM", "Novo", 12);
    expected.replace("TERMINAL_SERVICES=S\r\n", "TERMINAL_SERVICES=S\r\nNovo=12\r\n");
    EXPECT_EQ(readBytes("VOLM.INI"), expected);

    // A new section at the end.
    ini.writeString("MAROVIALICON", "BLOCO_NOTAS", "gedit");
    expected += "[MAROVIALICON]\r\nBLOCO_NOTAS=gedit\r\n";
    EXPECT_EQ(readBytes("VOLM.INI"), expected);

    ini.eraseKey("VOLM", "novo");
    expected.replace("Novo=12\r\n", "");
    EXPECT_EQ(readBytes("VOLM.INI"), expected);
    ini.eraseKey("VOLM", "nao existe");
    EXPECT_EQ(readBytes("VOLM.INI"), expected);
    EXPECT_EQ(entries(), QStringList{"VOLM.INI"});  // no temporary file left behind
}

TEST_F(IniFileTest, LfOnlyFileIsReadAndKeepsItsLinesOnWrite) {
    writeBytes("lf.ini", "[A]\nx=1\ny=2");
    IniFile ini(path("lf.ini"));
    EXPECT_EQ(ini.readString("A", "y"), "2");
    ini.writeString("A", "z", "3");
    EXPECT_EQ(readBytes("lf.ini"), QByteArray("[A]\nx=1\ny=2\r\nz=3\r\n"));
}

TEST_F(IniFileTest, CreatesTheFileOnFirstWriteAsWindows1252WithCrLf) {
    IniFile ini(path("MAROVIAPARAM.INI"));
    ini.writeString("MAROVIA_2014", "CAMINHO", QString::fromUtf8("/dados/exportação"));
    ini.writeString("MAROVIA_2014", "UNIDADE", "000123");
    EXPECT_EQ(readBytes("MAROVIAPARAM.INI"),
              QByteArray("[MAROVIA_2014]\r\nCAMINHO=/dados/exporta\xE7\xE3o\r\nUNIDADE=000123\r\n"));
    EXPECT_EQ(ini.readString("marovia_2014", "caminho"), QString::fromUtf8("/dados/exportação"));
}

// A settings file comes in Windows-1252 (as the family's programs write it),
// in UTF-8 (as a Linux editor saves it, with or without a byte-order mark),
// or in both (another program wrote a line of its own into a UTF-8 file).
// Each line reads in its own encoding; a write changes the bytes of its own
// line alone and writes it in the file's encoding, so no character of the
// file or of the value is lost.
TEST_F(IniFileTest, EachLineReadsInItsEncodingAndAWriteKeepsTheOthersBytes) {
    const QString pasta = QStringLiteral("/dados/VOLM_8/CIDADES/SÃO JOÃO/");
    const QString anuais = QStringLiteral("/home/ana/Relação anual");
    const struct {
        const char* file;
        QByteArray before;
        QByteArray after;  // once Ano is set to 2026 and CAMINHO_ANUAIS to `anuais`
    } cases[] = {
        {"Windows-1252", "[VOLM]\r\nCaminho_Base_Dados=/dados/VOLM_8/CIDADES/S\xC3O JO\xC3O/\r\nAno=2025\r\n",
         "[VOLM]\r\nCaminho_Base_Dados=/dados/VOLM_8/CIDADES/S\xC3O JO\xC3O/\r\nAno=2026\r\n"
         "[MAROVIA_2014]\r\nCAMINHO_ANUAIS=/home/ana/Rela\xE7\xE3o anual\r\n"},
        {"UTF-8", "[VOLM]\nCaminho_Base_Dados=/dados/VOLM_8/CIDADES/S\xC3\x83O JO\xC3\x83O/\nAno=2025\n",
         "[VOLM]\nCaminho_Base_Dados=/dados/VOLM_8/CIDADES/S\xC3\x83O JO\xC3\x83O/\nAno=2026\n"
         "[MAROVIA_2014]\r\nCAMINHO_ANUAIS=/home/ana/Rela\xC3\xA7\xC3\xA3o anual\r\n"},
        // A character Windows-1252 has not, in a comment, is kept and
        // refuses nothing.
        {"UTF-8 with an arrow in a comment",
         "; pasta \xE2\x86\x92 exportação\r\n[VOLM]\r\nCaminho_Base_Dados=/dados/VOLM_8/CIDADES/S\xC3\x83O "
         "JO\xC3\x83O/\r\n"
         "Ano=2025",
         "; pasta \xE2\x86\x92 exportação\r\n[VOLM]\r\nCaminho_Base_Dados=/dados/VOLM_8/CIDADES/S\xC3\x83O "
         "JO\xC3\x83O/\r\n"
         "Ano=2026\r\n[MAROVIA_2014]\r\nCAMINHO_ANUAIS=/home/ana/Rela\xC3\xA7\xC3\xA3o anual\r\n"},
        {"UTF-8 with a byte-order mark",
         "\xEF\xBB\xBF[VOLM]\r\nCaminho_Base_Dados=/dados/VOLM_8/CIDADES/S\xC3\x83O JO\xC3\x83O/\r\nAno=2025\r\n",
         "\xEF\xBB\xBF[VOLM]\r\nCaminho_Base_Dados=/dados/VOLM_8/CIDADES/S\xC3\x83O JO\xC3\x83O/\r\nAno=2026\r\n"
         "[MAROVIA_2014]\r\nCAMINHO_ANUAIS=/home/ana/Rela\xC3\xA7\xC3\xA3o anual\r\n"},
        // One stray Windows-1252 line does not turn the UTF-8 path into
        // "SÃƒO JOÃƒO", and stays as it was written.
        {"UTF-8 with a Windows-1252 line",
         "[VOLM]\r\n; revisado em S\xE3o Paulo\r\nCaminho_Base_Dados=/dados/VOLM_8/CIDADES/S\xC3\x83O JO\xC3\x83O/\r\n"
         "Ano=2025\r\n",
         "[VOLM]\r\n; revisado em S\xE3o Paulo\r\nCaminho_Base_Dados=/dados/VOLM_8/CIDADES/S\xC3\x83O JO\xC3\x83O/\r\n"
         "Ano=2026\r\n[MAROVIA_2014]\r\nCAMINHO_ANUAIS=/home/ana/Rela\xC3\xA7\xC3\xA3o anual\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        writeBytes("VOLM.INI", c.before);
        IniFile ini(path("VOLM.INI"));
        EXPECT_EQ(ini.readString("VOLM", "Caminho_Base_Dados"), pasta);
        EXPECT_TRUE(ini.valueRefusal("CAMINHO_ANUAIS", anuais).isEmpty());
        ini.writeString("VOLM", "Ano", "2026");
        ini.writeString("MAROVIA_2014", "CAMINHO_ANUAIS", anuais);
        EXPECT_EQ(readBytes("VOLM.INI"), c.after);
        EXPECT_EQ(ini.readString("VOLM", "Caminho_Base_Dados"), pasta);
        EXPECT_EQ(ini.readString("MAROVIA_2014", "CAMINHO_ANUAIS"), anuais);
    }
}

// Written back in Windows-1252, "VOCÊ”" became the bytes CA 94, which are
// valid UTF-8 for "ʔ": a write of another key changed this one.
TEST_F(IniFileTest, WritingAKeyLeavesEveryOtherValueAsItWas) {
    const QByteArray before =
        "[MAROVIA_2014]\r\nTITULO=VOC\xC3\x8A\xE2\x80\x9D\r\nCAMINHO=/dados/S\xC3\x83O JO\xC3\x83O\r\n";
    writeBytes("MAROVIAPARAM.INI", before);
    IniFile ini(path("MAROVIAPARAM.INI"));
    ini.writeString("MAROVIA_2014", "UNIDADE", "000123");
    ini.writeString("MAROVIA_2014", "UNIDADE", "000124");
    ini.eraseKey("MAROVIA_2014", "CAMINHO");
    EXPECT_EQ(readBytes("MAROVIAPARAM.INI"), QByteArray("[MAROVIA_2014]\r\nTITULO=VOC\xC3\x8A\xE2\x80\x9D\r\n"
                                                        "UNIDADE=000124\r\n"));
    EXPECT_EQ(ini.readString("MAROVIA_2014", "TITULO"), QStringLiteral("VOCÊ”"));
}

// A Windows-1252 file (or a new one, or one of ASCII alone, which are
// written so) cannot take a value whose bytes would read back otherwise:
// refused before anything is written, the file as it was. A UTF-8 file takes
// every one.
TEST_F(IniFileTest, Windows1252FileRefusesWhatWouldReadBackOtherwise) {
    const struct {
        QString value;
        QString refusal;  // a piece of the message in a Windows-1252 file
    } cases[] = {
        {QStringLiteral("/home/ana/a → b"), QStringLiteral("contém o caractere \"→\" (U+2192)")},
        {QStringLiteral("VOCÊ”"), QStringLiteral("seria lido de volta como \"VOCʔ\"")},
    };
    for (const auto& [encoding, bytes] : {std::pair{"Windows-1252", QByteArray("[S]\r\nX=S\xE3o\r\n")},
                                          std::pair{"ASCII", QByteArray("[S]\r\nX=1\r\n")},
                                          std::pair{"UTF-8", QByteArray("[S]\r\nX=S\xC3\xA3o\r\n")}}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(encoding) + ": " + c.value.toStdString());
            writeBytes("s.ini", bytes);
            IniFile ini(path("s.ini"));
            const bool utf8 = std::string(encoding) == "UTF-8";
            EXPECT_EQ(ini.valueRefusal("CAMINHO", c.value).contains(c.refusal), !utf8);
            try {
                ini.writeString("S", "CAMINHO", c.value);
                EXPECT_TRUE(utf8) << "accepted";
                EXPECT_EQ(ini.readString("S", "CAMINHO"), c.value);
            } catch (const Error& e) {
                EXPECT_FALSE(utf8) << e.what();
                EXPECT_TRUE(e.message().contains(c.refusal)) << e.what();
                EXPECT_EQ(readBytes("s.ini"), bytes);
            }
        }
    }
}

TEST_F(IniFileTest, WriteIntoAMissingFolderIsAClearError) {
    IniFile ini(path("nao/existe/COP4320.ini"));
    try {
        ini.writeString("S", "k", "v");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(path("nao/existe")))) << e.message().toStdString();
    }
}

TEST_F(IniFileTest, ValueWithALineBreakIsRefusedBeforeItCanAddKeys) {
    writeBytes("a.ini", "[S]\r\nk=1\r\n");
    IniFile ini(path("a.ini"));
    EXPECT_THROW(ini.writeString("S", "k", "x\r\n[VOLM]\r\nano=1900"), Error);
    EXPECT_EQ(readBytes("a.ini"), QByteArray("[S]\r\nk=1\r\n"));
}

// A folder with a character Windows-1252 has no byte for would read back
// with "?" in its place: refused, named in the message, the file untouched.
TEST_F(IniFileTest, CharacterTheFileCannotHoldIsRefusedByName) {
    writeBytes("p.ini", "[MAROVIA_2014]\r\nCAMINHO=/dados\r\n");
    IniFile ini(path("p.ini"));
    const struct {
        QString value;
        QString named;  // empty: accepted
    } cases[] = {
        {QString::fromUtf8("/home/ana/relatórios 日本"), QString::fromUtf8("\"日\" (U+65E5)")},
        {QString::fromUtf8("/home/ana/😀"), QString::fromUtf8("\"😀\" (U+1F600)")},
        {QString::fromUtf8("/home/ana/Ωmega"), QString::fromUtf8("\"Ω\" (U+03A9)")},
        {QString::fromUtf8("/home/ana/exportação €"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        const QByteArray before = readBytes("p.ini");
        try {
            ini.writeString("MAROVIA_2014", "CAMINHO", c.value);
            EXPECT_TRUE(c.named.isEmpty()) << "accepted";
            EXPECT_EQ(ini.readString("MAROVIA_2014", "CAMINHO"), c.value);
        } catch (const Error& e) {
            EXPECT_FALSE(c.named.isEmpty()) << e.what();
            EXPECT_TRUE(e.message().contains(QStringLiteral("contém o caractere ") + c.named)) << e.what();
            EXPECT_TRUE(e.message().contains(c.value)) << e.what();
            EXPECT_EQ(readBytes("p.ini"), before);
        }
        EXPECT_EQ(ini.valueRefusal("CAMINHO", c.value).isEmpty(), c.named.isEmpty());
    }
}

TEST_F(IniFileTest, FindsTheFileWhateverTheCaseOfItsName) {
    writeBytes("Volm.ini", "[VOLM]\r\nano=2020\r\n");
    EXPECT_EQ(findFileCaseInsensitive(dir_.path(), "VOLM.INI"), path("Volm.ini"));
    EXPECT_EQ(findFileCaseInsensitive(dir_.path(), "volm.ini"), path("Volm.ini"));
    EXPECT_TRUE(findFileCaseInsensitive(dir_.path(), "VOLM.IN").isEmpty());

    IniFile ini(path("VOLM.INI"));
    EXPECT_EQ(ini.readInteger("volm", "ANO", 0), 2020);
    ini.writeString("VOLM", "ano", "2021");  // writes the existing file, makes no second one
    EXPECT_EQ(entries(), QStringList{"Volm.ini"});
    EXPECT_EQ(readBytes("Volm.ini"), QByteArray("[VOLM]\r\nano=2021\r\n"));

    // The exact spelling wins when both exist.
    writeBytes("VOLM.INI", "[VOLM]\r\nano=1\r\n");
    EXPECT_EQ(findFileCaseInsensitive(dir_.path(), "VOLM.INI"), path("VOLM.INI"));
}

TEST_F(IniFileTest, UnreadableFileIsAnErrorWithItsCause) {
    QDir(dir_.path()).mkdir("pasta.ini");  // a folder where the file should be
    const IniFile ini(path("pasta.ini"));
    EXPECT_THROW(ini.readString("S", "k"), Error);
}

// A write that fails half way (here the file-size limit of the process stops
// it) leaves the old file as it was and no temporary file.
TEST_F(IniFileTest, FailedWriteLeavesTheOldFileWhole) {
    const QByteArray original = "[S]\r\nk=1\r\n";
    writeBytes("a.ini", original);
    IniFile ini(path("a.ini"));

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    try {
        ini.writeString("S", "k", QString(100000, u'x'));
    } catch (const Error&) {
        threw = true;
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(threw);
    EXPECT_EQ(readBytes("a.ini"), original);
    EXPECT_EQ(entries(), QStringList{"a.ini"});
}

// What a write did in a child process that runs as another user.
struct ChildWrite {
    enum class End { Wrote, Failed, CannotDrop, CannotReach } end;
    QString message;  // the error's text when it failed
};

// Runs `write` in a child process. Root, who may write any file, drops to
// `uid` and `gid` with `groups` beside them first; any other user runs as
// itself. The child reaches `folder` before it writes, or says it cannot.
ChildWrite writeAs(uid_t uid, gid_t gid, const std::vector<gid_t>& groups, const QString& folder,
                   const std::function<void()>& write) {
    int channel[2];
    if (::pipe(channel) != 0) return {ChildWrite::End::CannotDrop, QStringLiteral("pipe")};
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return {ChildWrite::End::CannotDrop, QStringLiteral("fork")};
    }
    if (pid == 0) {
        ::close(channel[0]);
        if (::geteuid() == 0 &&
            (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
            ::_exit(3);
        if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0) ::_exit(4);
        try {
            write();
            ::_exit(0);
        } catch (const Error& e) {
            const QByteArray text = e.message().toUtf8();
            const bool sent = ::write(channel[1], text.constData(), size_t(text.size())) == text.size();
            ::_exit(sent ? 1 : 2);
        } catch (...) {
            ::_exit(2);
        }
    }
    ::close(channel[1]);
    QByteArray text;
    char chunk[512];
    for (ssize_t n; (n = ::read(channel[0], chunk, sizeof chunk)) > 0;) text.append(chunk, n);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    switch (code) {
        case 0:
            return {ChildWrite::End::Wrote, {}};
        case 1:
            return {ChildWrite::End::Failed, QString::fromUtf8(text)};
        case 3:
            return {ChildWrite::End::CannotDrop, {}};
        case 4:
            return {ChildWrite::End::CannotReach, {}};
        default:
            return {ChildWrite::End::Failed, QStringLiteral("the child ended with %1").arg(code)};
    }
}

// A settings file the user may not write is not replaced, though the folder
// would let a rename replace it: the write fails with the file and the
// cause, and the file stays as it was, bytes, owner and all. One the user
// may write keeps its group and mode. Run as an unprivileged user, for whom
// the folder is writable: root may write any file.
TEST(IniFilePermissions, AFileTheUserMayNotWriteStaysAndOneTheUserMayKeepsItsGroupAndMode) {
    const bool root = ::geteuid() == 0;
    // Root plays the unprivileged user "nobody" with a second group of its
    // own; another user plays itself with a supplementary group if it has one.
    const uid_t user = root ? 65534 : ::getuid();
    const gid_t primary = root ? 65534 : ::getgid();
    std::optional<gid_t> second = root ? std::optional<gid_t>(4242) : std::nullopt;
    if (!root) {
        std::vector<gid_t> groups(size_t(std::max(0, ::getgroups(0, nullptr))));
        groups.resize(size_t(std::max(0, ::getgroups(int(groups.size()), groups.data()))));
        for (const gid_t g : groups)
            if (g != primary) second = g;
    }

    struct Case {
        const char* name;
        bool rootsFile;    // else the user's own
        bool secondGroup;  // else the owner's primary group
        mode_t mode;
        bool written;
    };
    const Case cases[] = {
        {"own file set read-only", false, false, 0444, false},
        {"root's file in the user's folder", true, false, 0644, false},
        {"own file of a group and mode of its own", false, true, 0640, true},
        {"root's file the user's group may write", true, true, 0664, true},
    };

    QTemporaryDir base;
    ASSERT_EQ(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
    const QString folder = base.filePath(QStringLiteral("casa"));
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), user, primary), 0);

    const QByteArray before = "[VOLM]\r\nAno=2021\r\nServidor=localhost\r\n";
    QStringList files;
    QStringList skipped;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        if ((c.rootsFile && !root) || (c.secondGroup && !second)) {
            skipped << QString::fromLatin1(c.name);
            continue;
        }
        const QString path = folder + QStringLiteral("/VOLM%1.INI").arg(i);
        const QByteArray name = QFile::encodeName(path);
        files << QFileInfo(path).fileName();
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(before);
        }
        const gid_t group = c.secondGroup ? *second : (c.rootsFile ? 0 : primary);
        ASSERT_EQ(::chown(name.constData(), c.rootsFile ? 0 : user, group), 0);
        ASSERT_EQ(::chmod(name.constData(), c.mode), 0);
        struct stat was {};
        ASSERT_EQ(::stat(name.constData(), &was), 0);

        const ChildWrite child = writeAs(user, primary, {primary, second.value_or(primary)}, folder, [&] {
            IniFile(path).writeString(QStringLiteral("VOLM"), QStringLiteral("Ano"), QStringLiteral("2030"));
        });
        if (child.end == ChildWrite::End::CannotReach)
            GTEST_SKIP() << "the temporary folder " << base.path().toStdString() << " is out of the user's reach";
        ASSERT_NE(child.end, ChildWrite::End::CannotDrop);

        struct stat now {};
        ASSERT_EQ(::stat(name.constData(), &now), 0);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray after = f.readAll();
        if (c.written) {
            EXPECT_EQ(child.end, ChildWrite::End::Wrote) << child.message.toStdString();
            EXPECT_EQ(after, QByteArray("[VOLM]\r\nAno=2030\r\nServidor=localhost\r\n"));
            EXPECT_EQ(now.st_uid, user);  // a rename makes the file the writer's
            EXPECT_EQ(now.st_gid, group);
            EXPECT_EQ(now.st_mode & 07777, c.mode);
        } else {
            EXPECT_EQ(child.end, ChildWrite::End::Failed) << "the file was replaced";
            EXPECT_EQ(child.message.toStdString(),
                      QStringLiteral("Não foi possível gravar o arquivo de configuração \"%1\": permissão negada")
                          .arg(QDir::toNativeSeparators(path))
                          .toStdString());
            EXPECT_EQ(after, before);
            EXPECT_EQ(now.st_ino, was.st_ino);
            EXPECT_EQ(now.st_uid, was.st_uid);
            EXPECT_EQ(now.st_gid, was.st_gid);
            EXPECT_EQ(now.st_mode, was.st_mode);
        }
    }
    // No temporary file is left beside them.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), files);
    if (!skipped.isEmpty())
        GTEST_SKIP() << "not root, or without a second group: " << skipped.join(QStringLiteral("; ")).toStdString();
}

}  // namespace
