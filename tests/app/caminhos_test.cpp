/*
 * Tests how a code is turned into a path and the folder to create for it. A ConfiguracaoVolm is
 * read from the VOLM.INI that the Installation fixture writes, and ResolveCaminho resolves each
 * code from it with the host's separator. CaminhoSistema, PastaIni, TestaConexao and sheetOptions
 * read the settings themselves, so ini values written between calls take effect on the next call.
 * EnvGuard puts back each environment variable a test changes.
 */
#include "startup_fixture.h"

#include "app/SheetSettings.h"
#include "platform/Error.h"

#include <QFile>

namespace {

// One expectation for a code: the path ResolveCaminho must return and, when create is not empty,
// the folder it must ask to create.
struct Row {
    const char* code;
    const char* path;
    const char* create = "";  // folder that must exist afterwards
    bool allLevels = false;
};

// Reads the file again on every call, so a table checked after a writeIni needs a new call, as the
// second table of a test does.
ConfiguracaoVolm configFrom(const Installation& inst) {
    return LeConfiguracaoVolm(inst.bin() + QStringLiteral("VOLM.INI"));
}

// SCOPED_TRACE puts the code in every failure message, so a failing row in a long table can be
// found. An empty create still checks that pastaCriar comes back empty.
void expectTable(const ConfiguracaoVolm& cfg, QChar hostSep, const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        const ResolucaoCaminho r = ResolveCaminho(cfg, QString::fromUtf8(row.code), hostSep);
        EXPECT_EQ(r.caminho, QString::fromUtf8(row.path));
        EXPECT_EQ(r.pastaCriar, QString::fromUtf8(row.create));
        if (*row.create) {
            EXPECT_EQ(r.todosNiveis, row.allLevels);
        }
    }
}

// Records a variable's state when constructed and restores it on destruction, so a test can set or
// unset it freely.
class EnvGuard {
public:
    // had_ is kept apart from old_ because qgetenv gives an empty array both for an unset variable
    // and for one set to an empty value.
    explicit EnvGuard(const char* name) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {}
    ~EnvGuard() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

}  // namespace

// Server mode seen from a Windows-like host (the family's tables verbatim):
// machine folders with the host's separator, server paths with SO_Servidor's.
TEST(CaminhoSistema, ServerModeTableOverEveryCode) {
    Installation inst(false);
    inst.writeIni("VOLM", "Servidor", "srv");
    inst.writeIni("VOLM", "ServidorFOTOS", "fotosrv");
    inst.writeIni("VOLM", "Caminho_Base_Dados", "C:\\Volm_8\\CIDADES\\X\\");
    inst.writeIni("VOLM", "Caminho_Base_Fotos", "C:\\FOTOS\\");
    inst.writeIni("VOLM", "Diretorio_Servidor", "M:\\VOLM_8\\CIDADES\\X\\");
    // Whitespace-only: the DF row shows it counts as absent, so the photos folder becomes
    // Diretorio_Servidor plus FOTOS.
    inst.writeIni("VOLM", "Diretorio_Servidor_FOTOS", "  ");
    // With the year at 2026, each A subtracts one (DA gives ARQ2025), a digit sets how many (da3
    // and B3A give ARQ2023, BA2 gives ARQ2024) and S adds one (DS gives ARQ2027). Lowercase codes
    // resolve the same way. B codes prefix Servidor plus a colon, and BK codes give the same local
    // path without a prefix. BKAB returns a local path but creates its folder under
    // Diretorio_Servidor. An unknown code gives an empty path in this mode.
    expectTable(
        configFrom(inst), u'\\',
        {{"D", "M:\\VOLM_8\\CIDADES\\X\\ARQ2026\\"},
         {"DF", "M:\\VOLM_8\\CIDADES\\X\\FOTOS\\"},
         {"B", "srv:C:\\Volm_8\\CIDADES\\X\\ARQ2026\\"},
         {"BF", "fotosrv:C:\\FOTOS\\FOTOS\\VOLMFOTOS.FDB"},
         {"DA", "M:\\VOLM_8\\CIDADES\\X\\ARQ2025\\"},
         {"da3", "M:\\VOLM_8\\CIDADES\\X\\ARQ2023\\"},
         {"DS", "M:\\VOLM_8\\CIDADES\\X\\ARQ2027\\"},
         {"BA", "srv:C:\\Volm_8\\CIDADES\\X\\ARQ2025\\"},
         {"BA2", "srv:C:\\Volm_8\\CIDADES\\X\\ARQ2024\\"},
         {"BS", "srv:C:\\Volm_8\\CIDADES\\X\\ARQ2027\\"},
         {"B3A", "srv:C:\\Volm_8\\CIDADES\\X\\ARQ2023\\"},
         {"TD", "M:\\VOLM_8\\TABDEF\\", "M:\\VOLM_8\\TABDEF\\", true},
         // ServidorTABDEF and its path default to the server and the product base.
         {"TB", "srv:C:\\VOLM_8\\TABDEF\\"},
         {"BK", "C:\\Volm_8\\CIDADES\\X\\ARQ2026\\"},
         {"BKF", "C:\\FOTOS\\FOTOS\\VOLMFOTOS.FDB"},
         {"BKA", "C:\\Volm_8\\CIDADES\\X\\ARQ2025\\"},
         {"BKT", "C:\\Volm_8\\CIDADES\\X\\ARQ2026\\TEMP\\"},
         {"BKAD", "M:\\VOLM_8\\CIDADES\\X\\ARQ2026\\BCK\\", "M:\\VOLM_8\\CIDADES\\X\\ARQ2026\\BCK\\", true},
         {"BKAB", "C:\\Volm_8\\CIDADES\\X\\ARQ2026\\BCK\\", "M:\\VOLM_8\\CIDADES\\X\\ARQ2026\\BCK\\", true},
         {"AP", "M:\\VOLM_8\\CIDADES\\X\\"},
         {"TPD", "M:\\VOLM_8\\CIDADES\\X\\ARQ2026\\TEMP\\", "M:\\VOLM_8\\CIDADES\\X\\ARQ2026\\TEMP\\", false},
         {"TPB", "C:\\Volm_8\\CIDADES\\X\\ARQ2026\\TEMP\\", "M:\\VOLM_8\\CIDADES\\X\\ARQ2026\\TEMP\\", false},
         {"DE", "M:\\VOLM_8\\CIDADES\\X\\ARQ2026\\EXPORTA\\", "M:\\VOLM_8\\CIDADES\\X\\ARQ2026\\EXPORTA\\", true},
         {"DI", "M:\\VOLM_8\\CIDADES\\X\\ARQ2026\\IMPORTA\\", "M:\\VOLM_8\\CIDADES\\X\\ARQ2026\\IMPORTA\\", true},
         {"RTM", "M:\\VOLM_8\\CIDADES\\X\\RTM\\", "M:\\VOLM_8\\CIDADES\\X\\RTM\\", false},
         {"EXE", "M:\\VOLM_8\\"},
         {"XYZ", ""}});
}

// On this host the machine's folders take "/", while the server's paths
// follow SO_Servidor: only "LINUX" exactly makes them "/".
TEST(CaminhoSistema, ServerSeparatorFollowsSoServidorExactly) {
    Installation inst(false);
    inst.writeIni("VOLM", "Servidor", "10.0.0.5");
    inst.writeIni("VOLM", "Caminho_Base_Dados", "/dados/volm_8/cid/");
    inst.writeIni("VOLM", "Diretorio_Servidor", "/mnt/volm/");
    inst.writeIni("VOLM", "SO_Servidor", "LINUX");
    // TB shows the product base taken from Caminho_Base_Dados with its volm_8 segment uppercased,
    // so it becomes /dados/VOLM_8/.
    expectTable(configFrom(inst), u'/',
                {{"B", "10.0.0.5:/dados/volm_8/cid/ARQ2026/"},
                 {"TB", "10.0.0.5:/dados/VOLM_8/TABDEF/"},
                 {"D", "/mnt/volm/ARQ2026/"},
                 {"TD", "/mnt/volm/TABDEF/", "/mnt/volm/TABDEF/", true}});
    // The comparison is case-sensitive: with "linux" the server path ends in a backslash even
    // though the host separator is "/".
    inst.writeIni("VOLM", "SO_Servidor", "linux");
    expectTable(configFrom(inst), u'/', {{"B", "10.0.0.5:/dados/volm_8/cid/ARQ2026\\"}});
}

// Without Servidor, B, D and BK give the same folder. TD gets no folder to create, unlike in
// server mode. TD, TB, DS, BKF and the unknown XYZ all fall back to the TABDEF folder.
TEST(CaminhoSistema, LocalModeTableOverEveryCode) {
    Installation inst(false);
    inst.writeIni("VOLM", "Caminho_Base_Dados", "D:\\VOLM_8\\CIDADES\\X\\");
    const char* tabdef = "D:\\VOLM_8\\TABDEF\\";
    expectTable(
        configFrom(inst), u'\\',
        {{"B", "D:\\VOLM_8\\CIDADES\\X\\ARQ2026\\"},
         {"D", "D:\\VOLM_8\\CIDADES\\X\\ARQ2026\\"},
         {"BK", "D:\\VOLM_8\\CIDADES\\X\\ARQ2026\\"},
         {"ba", "D:\\VOLM_8\\CIDADES\\X\\ARQ2025\\"},
         {"DA4", "D:\\VOLM_8\\CIDADES\\X\\ARQ2022\\"},
         {"B2A", "D:\\VOLM_8\\CIDADES\\X\\ARQ2024\\"},
         {"AP", "D:\\VOLM_8\\CIDADES\\X\\"},
         {"BKAB", "D:\\VOLM_8\\CIDADES\\X\\ARQ2026\\BCK\\", "D:\\VOLM_8\\CIDADES\\X\\ARQ2026\\BCK\\", true},
         {"TPD", "D:\\VOLM_8\\CIDADES\\X\\ARQ2026\\TEMP\\", "D:\\VOLM_8\\CIDADES\\X\\ARQ2026\\TEMP\\", false},
         {"DE", "D:\\VOLM_8\\CIDADES\\X\\ARQ2026\\EXPORTA\\", "D:\\VOLM_8\\CIDADES\\X\\ARQ2026\\EXPORTA\\", true},
         {"DI", "D:\\VOLM_8\\CIDADES\\X\\ARQ2026\\IMPORTA\\", "D:\\VOLM_8\\CIDADES\\X\\ARQ2026\\IMPORTA\\", true},
         {"RTM", "D:\\VOLM_8\\CIDADES\\X\\RTM\\", "D:\\VOLM_8\\CIDADES\\X\\RTM\\", false},
         {"EXE", "D:\\VOLM_8\\"},
         {"TD", tabdef},
         {"TB", tabdef},
         {"DS", tabdef},
         {"BKF", tabdef},
         {"XYZ", tabdef}});
}

// A settings file without its base folder never yields a relative path:
// the separator goes after the empty base too.
TEST(CaminhoSistema, EmptyBaseFolderStaysAbsolute) {
    Installation inst(false);
    inst.writeIni("VOLM", "Caminho_Base_Dados", "");
    // The base is empty, so EXE is just the separator and TABDEF sits directly under it.
    expectTable(configFrom(inst), u'/', {{"EXE", "/"}, {"TD", "/TABDEF/"}, {"XYZ", "/TABDEF/"}});
    inst.writeIni("VOLM", "Servidor", "srv");
    // Adding Servidor makes TD ask to create its folder with all levels, matching the server-mode
    // table.
    expectTable(configFrom(inst), u'/', {{"TD", "/TABDEF/", "/TABDEF/", true}, {"EXE", "/"}});
}

TEST(CaminhoSistema, ProductBaseAndYearConversion) {
    // The path is cut after the volm_8 segment, which is matched case-insensitively and
    // uppercased, and the trailing separator is dropped. A path without that segment comes back
    // unchanged.
    EXPECT_EQ(BaseProduto(QStringLiteral("d:\\volm_8\\cid\\")), QStringLiteral("d:\\VOLM_8"));
    EXPECT_EQ(BaseProduto(QStringLiteral("/dados/cid/")), QStringLiteral("/dados/cid/"));

    Installation inst(false);
    // A year that is not a number makes only the codes that count years throw ConvertError. B,
    // which takes no year offset, still resolves.
    inst.writeIni("VOLM", "Ano", "20x6");
    const ConfiguracaoVolm cfg = configFrom(inst);
    EXPECT_THROW(ResolveCaminho(cfg, QStringLiteral("DA"), u'/'), marovia::ConvertError);
    EXPECT_THROW(ResolveCaminho(cfg, QStringLiteral("B2A"), u'/'), marovia::ConvertError);
    EXPECT_NO_THROW(ResolveCaminho(cfg, QStringLiteral("B"), u'/'));
}

// The folders a code needs are made on this machine; one that cannot be made
// is the resolver's error naming it.
TEST(CaminhoSistema, CreatesFoldersAndReportsOneItCannotCreate) {
    Installation inst(false);
    // RTM makes only its own level: under a missing data root it cannot.
    EXPECT_THROW(CaminhoSistema(QStringLiteral("RTM")), marovia::Error);
    QDir().mkpath(inst.data());
    EXPECT_EQ(CaminhoSistema(QStringLiteral("rtm")), inst.data() + QStringLiteral("RTM/"));
    EXPECT_TRUE(PastaExiste(inst.data() + QStringLiteral("RTM/")));
    // DE creates all levels, so both ARQ2026 and EXPORTA are made under the data root created
    // above.
    const QString exporta = inst.data() + QStringLiteral("ARQ2026/EXPORTA/");
    EXPECT_EQ(CaminhoSistema(QStringLiteral("DE")), exporta);
    EXPECT_TRUE(PastaExiste(exporta));

    // A data root below a plain file cannot hold folders.
    const QString blocked = inst.bin() + QStringLiteral("VOLM.INI/");
    // The settings file is read again by the next call, so this base takes effect at once.
    inst.writeIni("VOLM", "Caminho_Base_Dados", blocked);
    try {
        CaminhoSistema(QStringLiteral("DE"));
        FAIL() << "no error";
    } catch (const marovia::Error& e) {
        // The message holds the full folder that could not be made, base included.
        EXPECT_EQ(e.message(),
                  QStringLiteral("Não é possível criar o diretório: ") + blocked + QStringLiteral("ARQ2026/EXPORTA/"));
    }
}

TEST(PastaIni, PerUserCopyUnderTerminalServicesAndItsFallBacks) {
    EnvGuard appdata("APPDATA");
    EnvGuard domain("USERDOMAIN");
    // USERDOMAIN is cleared so the domain rule tested further down stays off until it is set.
    qunsetenv("USERDOMAIN");
    Installation inst(false);
    const QString appData = inst.root() + QStringLiteral("appdata");
    qputenv("APPDATA", appData.toLocal8Bit());

    // Not under terminal services: the program's folder.
    EXPECT_EQ(PastaIni(), inst.bin());

    // The surrounding spaces are trimmed; " S " switches to the per-user folder.
    inst.writeIni("VOLM", "TERMINAL_SERVICES", " S ");
    const QString perUser = appData + QStringLiteral("/Quarvane/VOLM_8/");
    EXPECT_EQ(PastaIni(), perUser);
    // Switching copies the program's VOLM.INI into the per-user folder.
    ASSERT_TRUE(QFile::exists(perUser + QStringLiteral("VOLM.INI")));

    // The user's copy is kept: changes to the program's file do not reach it.
    marovia::ini::IniFile(perUser + QStringLiteral("VOLM.INI")).writeString("VOLM", "Ano", "2030");
    inst.writeIni("VOLM", "Ano", "2027");
    EXPECT_EQ(PastaIni(QStringLiteral("VOLM.INI"), true), perUser);
    EXPECT_EQ(marovia::ini::IniFile(perUser + QStringLiteral("VOLM.INI")).readString("VOLM", "Ano"), "2030");

    // The domain of the family's own machines adds the installation's name.
    qputenv("USERDOMAIN", " dcquarvane ");
    // PastaExe is global state, so it is restored before other tests run.
    const QString savedExe = PastaExe;
    QDir().mkpath(inst.root() + QStringLiteral("Minha Cidade/bin"));
    // The new program folder needs its own VOLM.INI, because the setting that enables the per-user
    // folder is read from there.
    QFile::copy(inst.bin() + QStringLiteral("VOLM.INI"), inst.root() + QStringLiteral("Minha Cidade/bin/VOLM.INI"));
    PastaExe = inst.root() + QStringLiteral("Minha Cidade/bin/");
    // The installation's name comes from the folder above bin, with its space replaced by an
    // underscore. The domain matches after trimming.
    EXPECT_EQ(PastaIni(), appData + QStringLiteral("/Quarvane/Minha_Cidade/VOLM_8/"));
    PastaExe = savedExe;
    qunsetenv("USERDOMAIN");

    // A per-user folder that cannot be made: the program's folder.
    qputenv("APPDATA", (inst.bin() + QStringLiteral("VOLM.INI")).toLocal8Bit());
    EXPECT_EQ(PastaIni(), inst.bin());
    // No APPDATA: no per-user folder at all.
    qunsetenv("APPDATA");
    EXPECT_EQ(PastaIni(), inst.bin());
}

// The default Installation is used here, unlike the Installation(false) of the other tests.
TEST(TestaConexao, OpensAnExistingDatabaseAndNeverThrows) {
    Installation inst;
    EXPECT_TRUE(TestaConexao(QStringLiteral("VOLM2026.FDB"), QStringLiteral("D")));
    EXPECT_TRUE(TestaConexao(QStringLiteral("TCE_PCASP.FDB"), QStringLiteral("TD")));
    // A database file that does not exist gives false rather than an error.
    EXPECT_FALSE(TestaConexao(QStringLiteral("VOLM2025.FDB"), QStringLiteral("DA")));
    inst.writeIni("VOLM", "Ano", "abc");
    // This year makes the DA resolution throw ConvertError, as in the test above; TestaConexao
    // returns false instead of throwing.
    EXPECT_FALSE(TestaConexao(QStringLiteral("VOLM2025.FDB"), QStringLiteral("DA")));
}

// The call limit of the spreadsheets, and the sentence a call the limit
// ended adds: the setting that raises it, where the program read it.
TEST(SheetSettings, TheCallLimitNamesTheSettingThatRaisesIt) {
    EnvGuard variable("MAROVIA_SOFFICE_LIMITE_CHAMADA");
    EnvGuard appdata("APPDATA");
    qunsetenv("MAROVIA_SOFFICE_LIMITE_CHAMADA");
    // With no APPDATA the settings folder is the program's folder, which is the folder the hint
    // below names.
    qunsetenv("APPDATA");
    Installation inst(false);
    inst.writeIni("MAROVIA", "SOFFICE_LIMITE_CHAMADA", "45");
    marovia::sheet::LibreOfficeOptions options = marovia::app::sheetOptions();
    EXPECT_EQ(options.callLimitSeconds, 45);
    EXPECT_EQ(options.callLimitHint,
              QStringLiteral("Para dar mais tempo ao LibreOffice Calc, aumente SOFFICE_LIMITE_CHAMADA na seção "
                             "[MAROVIA] de %1VOLM.INI (hoje 45 s).")
                  .arg(inst.bin()));
    // The environment variable takes priority over the ini value, and the hint then names the
    // variable instead of the file.
    qputenv("MAROVIA_SOFFICE_LIMITE_CHAMADA", "90");
    options = marovia::app::sheetOptions();
    EXPECT_EQ(options.callLimitSeconds, 90);
    EXPECT_EQ(options.callLimitHint,
              QStringLiteral("Para dar mais tempo ao LibreOffice Calc, aumente a variável de ambiente "
                             "MAROVIA_SOFFICE_LIMITE_CHAMADA (hoje 90 s)."));
}
