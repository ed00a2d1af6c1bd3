// The application-wide exception handler: the box chosen by the kind of the
// exception and the table of message patterns, the reconnect after a lost
// connection, and the application object that hands exceptions to it.
#include "apperror_fixture.h"

#include "DatabaseHolder.h"
#include "MessageRecorder.h"
#include "app/uAppException.h"
#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/db/Decimal.h"
#include "platform/db/Query.h"
#include "platform/db/SqlError.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QMetaObject>
#include <QTemporaryDir>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

using marovia::test::MessageRecorder;
using marovia::ui::Icon;

namespace {

const QString CR = QStringLiteral("\r");

// An expected box. The caption defaults to "Atenção" and the icon to Information, so most cases
// give only the text.
struct Caixa {
    QString texto;
    QString titulo = QStringLiteral("Atenção");
    Icon icone = Icon::Information;
};

// Puts one exception through the application handler and returns every box it asked for.
// InstalaTratadorExcecao is called first because the handler is reached through frmAppException.
// The recorder collects the requests instead of showing them.
QList<marovia::ui::MessageRequest> trata(const std::exception& e) {
    InstalaTratadorExcecao();
    MessageRecorder rec;
    frmAppException->AppException(nullptr, e);
    return rec.messages();
}

// With no expectation there must be no box; otherwise there must be exactly one, with the expected
// text, caption and icon.
void confere(const std::exception& e, const std::optional<Caixa>& esperado) {
    const auto caixas = trata(e);
    if (!esperado) {
        EXPECT_TRUE(caixas.isEmpty());
        return;
    }
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas[0].text, esperado->texto);
    EXPECT_EQ(caixas[0].caption, esperado->titulo);
    EXPECT_EQ(caixas[0].icon, esperado->icone);
}

// The error a callable raises through the data layers.
template <typename F>
marovia::DatabaseError erroDe(F&& f) {
    // Returns the DatabaseError that f raises. Any other exception type passes through to the
    // test. If f raises nothing, the test fails and an empty error is returned so the caller can
    // carry on.
    try {
        f();
    } catch (const marovia::DatabaseError& e) {
        return e;
    }
    ADD_FAILURE() << "no error";
    return marovia::DatabaseError(QString());
}

// The server's error as the client reports it, codes included.
template <typename F>
marovia::db::SqlError erroDoServidor(F&& f) {
    // Same as erroDe, but keeps the client's SqlError, so hasCode and message() can be read from
    // it.
    try {
        f();
    } catch (const marovia::db::SqlError& e) {
        return e;
    }
    ADD_FAILURE() << "no error";
    return marovia::db::SqlError(QString(), {}, 0);
}

}  // namespace

// Each DatabaseError message is matched against the handler's table of patterns, and names and
// values are copied from the text into the box. For example, 150 and the range 0 to 100 for
// PercConsumo appear as "<150%>", "<0>" and "<100%>" under the label "Percentual de Consumo",
// while Nivel keeps its own name. A text no pattern knows is shown as it is, and an empty message
// shows nothing.
TEST(AppException, DatabaseMessagesByTheTableOfPatterns) {
    const QString estrutura = QStringLiteral("ERRO DE ESTRUTURA");
    struct Caso {
        QString mensagem;
        std::optional<Caixa> esperado;
    };
    const QList<Caso> casos{
        {QStringLiteral("qrAux: Field 'CODTCE' not found"),
         Caixa{QStringLiteral(
                   "O Campo \"CODTCE\" não foi encontrado na tabela qrAux!! \rAtualize a estrutura dos arquivos!!!\r"
                   "Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!\r\r"
                   "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" "
                   "pelo \"ATUALIZADOR AUTOMÁTICO\" ou pela internet no site."),
               estrutura}},
        {QStringLiteral("Field 'VALOR' is not of the expected type"),
         Caixa{QStringLiteral(
                   "O Tipo do Campo \"VALOR\" foi modificado !!  \rAtualize a estrutura dos arquivos!!!\rEntre no "
                   "\"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção da Base de Dados\" - \"Correção da "
                   "Estrutura\"!!!\r\rCaso a atualização não resolver o problema, atualize a \"Definição das "
                   "tabelas\" pela internet no site."),
               estrutura}},
        // Exactly "Key violation" and a text that only contains it.
        {QStringLiteral("Key violation"),
         Caixa{QStringLiteral("Não foi possível inserir este Registro. Violação de Chave!!"), QStringLiteral("Atenção"),
               Icon::Warning}},
        {QStringLiteral("Key violation.\nIndex: IDX1"),
         Caixa{
             QStringLiteral("Violação de chave primária! Código já existe! Verifique! \rKey violation.\nIndex: IDX1")}},
        {QStringLiteral("Field 'NOME' must have a value"),
         Caixa{QStringLiteral("O Campo 'NOME' deve ser preenchido!!")}},
        {QStringLiteral("Field value required. Field: VALOR"),
         Caixa{QStringLiteral("O Campo VALOR deve ser preenchido!!")}},
        {QStringLiteral("Table does not exist. File: AGENTE.DB"),
         Caixa{QStringLiteral("O Arquivo não existe. -> AGENTE.DB")}},
        {QStringLiteral("150 is not a valid value for field 'PercConsumo'. The allowed range is 0 to 100"),
         Caixa{QStringLiteral(
             "O Valor Informado de: <150%> é Inválido!!  O Valor do Campo  <Percentual de Consumo>  deve "
             "estar entre  <0>  e  <100%>")}},
        {QStringLiteral("7 is not a valid value for field 'Nivel'. The allowed range is 1 to 5"),
         Caixa{QStringLiteral(
             "O Valor Informado de: <7%> é Inválido!!  O Valor do Campo  <Nivel>  deve estar entre  <1>  e  "
             "<5%>")}},
        {QStringLiteral("'31/02/2026' is not a valid date"),
         Caixa{QStringLiteral("Data inválida, favor redigitá-la.")}},
        {QStringLiteral("Record/Key deleted"), Caixa{QStringLiteral("Este registro foi excluído por outro usuário!!")}},
        {QStringLiteral("Sem padrão conhecido"), Caixa{QStringLiteral("Sem padrão conhecido")}},
        {QString(), std::nullopt},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.mensagem.toStdString());
        // Each case is traced by its message, so a failure names the pattern that did not match.
        confere(marovia::DatabaseError(caso.mensagem), caso.esperado);
    }
}

TEST(AppException, OtherKindsOfException) {
    // ConvertError appends its own text after a fixed lead. Abort shows nothing. Any other
    // std::exception shows its what() after "Erro:".
    confere(marovia::ConvertError(QStringLiteral("'x' is not a valid integer value")),
            Caixa{QStringLiteral(
                "Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa permitida! O "
                "seguinte Erro Ocorreu:'x' is not a valid integer value")});
    confere(marovia::Abort(), std::nullopt);
    confere(std::runtime_error("sem memória"), Caixa{QStringLiteral("O seguinte erro ocorreu...\rErro:sem memória")});
    // The general branch reads the names from the text as the server words it.
    const auto tabela = trata(marovia::Error(QStringLiteral("Dynamic SQL Error\n-Table unknown\n-AGENTE\n-At line 1")));
    ASSERT_EQ(tabela.size(), 1);
    EXPECT_EQ(tabela[0].caption, QStringLiteral("ERRO DE ESTRUTURA"));
    EXPECT_TRUE(
        tabela[0].text.startsWith(QStringLiteral("A Tabela \"-AGENTE\" não foi encontrada no banco de dados !! \r")));
    const auto coluna =
        trata(marovia::Error(QStringLiteral("Dynamic SQL Error\n-Column unknown\n-CODTCE\n-At line 1")));
    ASSERT_EQ(coluna.size(), 1);
    EXPECT_TRUE(coluna[0].text.startsWith(QStringLiteral("O Campo \"-CODTCE\" não foi encontrado na tabela !! \r")));
}

// Raises the errors from the real data layers instead of building them. It calls next() on a query
// that is not open yet, reads a field the query does not have, posts with a required field empty,
// and posts a second "ANA" under a unique index.
TEST(AppException, TextsOfTheDataLayers) {
    marovia::test::TestDatabase banco;
    marovia::db::Query q(&banco.connection(), QStringLiteral("qrAux"));
    q.setSql(QStringLiteral("SELECT EMPRESA FROM TABEMPRESA"));
    // The query has its SQL but has not been opened, which gives the "file not open" text.
    const auto fechada = erroDe([&] { q.next(); });
    confere(fechada, Caixa{QStringLiteral("Um Arquivo utilizado por esta janela não está Aberto!!")});
    q.open();
    // CODTCE is not in the SELECT list, so the field lookup fails and the box names both the field
    // and qrAux.
    const auto semCampo = erroDe([&] { q.value(QStringLiteral("CODTCE")); });
    const auto caixas = trata(semCampo);
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(
        caixas[0].text.startsWith(QStringLiteral("O Campo \"CODTCE\" não foi encontrado na tabela qrAux!! \r")));

    marovia::dataset::ClientDataSet cds(QStringLiteral("cdsAgente"));
    marovia::dataset::FieldDef nome;
    nome.name = QStringLiteral("NOME");
    nome.size = 20;
    nome.required = true;
    cds.addField(nome);
    cds.indexDefs().append({QStringLiteral("UNICO"), QStringLiteral("NOME"), {}, {}, false, true});
    // UNICO, on NOME, is made the active index before createDataSet, so a second record with the
    // same name is refused as a key violation.
    cds.setIndexName(QStringLiteral("UNICO"));
    cds.createDataSet();
    cds.append();
    // The first post fails on the empty required NOME. The record is still being appended, so the
    // value can be set and posted again.
    confere(erroDe([&] { cds.post(); }), Caixa{QStringLiteral("O Campo 'NOME' deve ser preenchido!!")});
    cds.fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("ANA"));
    cds.post();
    cds.append();
    cds.fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("ANA"));
    confere(erroDe([&] { cds.post(); }),
            Caixa{QStringLiteral("Não foi possível inserir este Registro. Violação de Chave!!"),
                  QStringLiteral("Atenção"), Icon::Warning});
}

// What a lower layer raises in its own English reaches the user after a line
// in the program's words that names the cause; the technical text follows on
// a line of its own. A server text no pattern knows is still shown as it is.
TEST(AppException, LowerLayersNameTheCauseBeforeTheirOwnText) {
    const QString nomeAnterior = QCoreApplication::applicationName();
    // The text for a database open elsewhere includes the application name, so the name is fixed
    // for this test and set back at the end.
    QCoreApplication::setApplicationName(QStringLiteral("MAROVIA"));
    // An empty database is enough: the cases only need a connection, a lock on the file, and a
    // table that does not exist.
    marovia::test::TestDatabase banco(marovia::test::TestDatabase::Kind::Empty);
    QTemporaryDir dir;
    const QString danificado = dir.filePath(QStringLiteral("TABELA_3.XML"));
    QFile arquivo(danificado);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    // The packet stops after its opening tags, so loading it fails as damaged rather than as
    // missing.
    arquivo.write("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>");
    arquivo.close();
    const QString ausente = dir.filePath(QStringLiteral("RCL.XML"));
    const QString conversao = QStringLiteral(
        "Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa permitida! O seguinte "
        "Erro Ocorreu:");
    // The largest 64-bit value at scale 2; adding 1 at the same scale goes past 64 bits.
    const qint64 maximo = std::numeric_limits<qint64>::max();
    using marovia::db::Decimal;

    struct Caso {
        const char* erro;
        std::function<void()> levanta;
        QString primeira;  // what the user reads first
        QString tecnico;   // found on the next line
    };
    // Each case raises in a lower layer. The box's first line must be the program's sentence, and
    // its second must start with the layer's own text. A 21-digit amount and one with 19 decimal
    // places both go past 18 digits, yet get different first lines.
    std::vector<Caso> casos = {
        {"an amount past 64 bits", [&] { Decimal(maximo, 2) + Decimal(1, 2); },
         conversao + QStringLiteral("O valor é grande demais para o campo."), QStringLiteral("Decimal overflow: ")},
        {"a typed amount of 21 digits", [] { Decimal::fromString(QStringLiteral("123456789012345678901")); },
         conversao + QStringLiteral("O valor é grande demais para o campo."),
         QStringLiteral("'123456789012345678901' does not fit a decimal value of 18 digits")},
        {"an amount of 19 decimal places", [] { Decimal::fromString(QStringLiteral("0.0000000000000000001")); },
         conversao + QStringLiteral("O valor tem casas decimais demais para o campo."),
         QStringLiteral("'0.0000000000000000001' does not fit a decimal value of 18 digits")},
        {"a damaged data packet",
         [&] {
             marovia::dataset::ClientDataSet ds(QStringLiteral("cdsDados"));
             ds.loadFromFile(danificado);
         },
         QStringLiteral("O arquivo de dados \"%1\" está danificado ou não está no formato esperado.").arg(danificado),
         QStringLiteral("Error reading data packet")},
        {"a data packet that is not there",
         [&] {
             marovia::dataset::ClientDataSet ds(QStringLiteral("cdsDados"));
             ds.loadFromFile(ausente);
         },
         QStringLiteral("Não foi possível abrir o arquivo de dados \"%1\": o arquivo não existe.")
             .arg(QDir::toNativeSeparators(ausente)),
         QStringLiteral("Cannot open file")},
        {"the database open in another program",
         [&] {
             // DatabaseHolder keeps the file attached while a second connection opens it, so the
             // open fails on the file lock.
             marovia::test::DatabaseHolder outro(banco.params());
             marovia::db::Connection segunda;
             segunda.params() = banco.params();
             segunda.open();
         },
         QStringLiteral("A base de dados já está aberta em outra janela do MAROVIA ou em outro programa."),
         QStringLiteral("I/O error during \"lock\" operation")},
        {"a server text no pattern knows",
         [&] {
             marovia::db::Query q(&banco.connection());
             q.setSql(QStringLiteral("SELECT * FROM NADA"));
             // NADA is not a table. No pattern knows this server text, so its first line is shown
             // as the server gives it.
             q.open();
         },
         QStringLiteral("Dynamic SQL Error"), QStringLiteral("-SQL error code = -204")},
    };
    // Only a server checks the login.
    if (const QString servidor = qEnvironmentVariable("MAROVIA_TEST_SERVER"); !servidor.isEmpty())
        casos.push_back({"a login the server refuses",
                         [servidor] {
                             // Added only when a test server is named. The file path does not
                             // exist and the password is wrong, and the refusal must be named
                             // before the client's own text.
                             marovia::db::Connection c(QStringLiteral("Conexao"));
                             c.params().database = servidor + QStringLiteral(":/nao/existe/VOLM2026.FDB");
                             c.params().user =
                                 qEnvironmentVariable("MAROVIA_TEST_SERVER_USER", QStringLiteral("TRQVOLM8"));
                             c.params().password = QStringLiteral("senha errada");
                             c.open();
                         },
                         QStringLiteral("O servidor do banco de dados recusou o usuário ou a senha."),
                         QStringLiteral("Your user name and password are not defined")});
    // Whatever a case raises goes through the handler; a case that raises nothing fails.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.erro);
        QList<marovia::ui::MessageRequest> caixas;
        try {
            c.levanta();
            ADD_FAILURE() << "nothing raised";
        } catch (const std::exception& e) {
            caixas = trata(e);
        }
        ASSERT_EQ(caixas.size(), 1);
        // The box is split on "\n", so the first part is the program's sentence and the second is
        // the technical text.
        const QStringList linhas = caixas[0].text.split(u'\n');
        EXPECT_EQ(linhas.value(0), c.primeira);
        EXPECT_TRUE(linhas.value(1).startsWith(c.tecnico)) << caixas[0].text.toStdString();
    }
    QCoreApplication::setApplicationName(nomeAnterior);
}

// The lost connection as the Firebird client reports it, then one
// close-and-open of dm.Conexao found by name under the application.
TEST(AppException, UnableToCompleteReopensTheWorkingYearConnectionOnce) {
    // Opening a database at a loopback address on port 1 makes the client fail with "Unable to
    // complete network request", the lost-connection error the handler reacts to. The ASSERT stops
    // the test if the client words it otherwise.
    marovia::db::Connection semServidor(QStringLiteral("SemServidor"));
    semServidor.params().database = QStringLiteral("127.0.0.1/1:/nao/existe.fdb");
    const auto perdida = erroDoServidor([&] { semServidor.open(); });
    ASSERT_TRUE(perdida.message().toUpper().contains(QStringLiteral("UNABLE TO COMPLETE"))) << perdida.what();

    marovia::test::TestDatabase banco;
    // The handler finds the connection by name: an object named dm under the application, holding
    // a Connection named Conexao. The unique_ptr deletes the module, and the connection with it as
    // its child, at the end of the test.
    auto modulo = std::make_unique<QObject>(QCoreApplication::instance());
    modulo->setObjectName(QStringLiteral("dm"));
    auto* conexao = new marovia::db::Connection(QStringLiteral("Conexao"), modulo.get());
    conexao->params() = banco.params();
    int aberturas = 0;
    // Counts openings: 1 from the open just below, 2 after the handler's reopen.
    conexao->beforeConnect = [&](marovia::db::Connection&) { ++aberturas; };
    conexao->open();
    // CURRENT_CONNECTION is the server's attachment id, so a new value after the handler runs
    // proves a new session.
    const auto sessao = [&] {
        marovia::db::Query q(conexao);
        q.setSql(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
        q.open();
        return q.value(0).toLongLong();
    };
    const qint64 antes = sessao();

    const auto caixas = trata(perdida);
    ASSERT_EQ(caixas.size(), 1);
    // Here the client's message follows the fixed text with no separator between them.
    EXPECT_EQ(caixas[0].text, QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!") + perdida.message());
    EXPECT_EQ(caixas[0].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(aberturas, 2);
    ASSERT_TRUE(conexao->connected());
    EXPECT_NE(sessao(), antes);

    // A reopen that fails is shown once more, and not retried for ever.
    conexao->params().database = semServidor.params().database;
    const auto falhaDeNovo = trata(perdida);
    ASSERT_EQ(falhaDeNovo.size(), 2);
    EXPECT_TRUE(falhaDeNovo[1].text.startsWith(QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!")));
    EXPECT_FALSE(conexao->connected());
}

namespace {

// Throws from event() for User events, to prove that exceptions raised during event delivery reach
// the handler.
class Receptor : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw marovia::DatabaseError(QStringLiteral("Key violation"));
        return QObject::event(e);
    }
};

}  // namespace

TEST(AppException, ExceptionsOfEventsAndQueuedSlotsReachTheHandler) {
    InstalaTratadorExcecao();
    MessageRecorder rec;
    Receptor receptor;
    QEvent evento(QEvent::User);
    // sendEvent delivers at once, while the queued lambda runs only inside processEvents. That
    // gives two boxes in this order.
    QCoreApplication::sendEvent(&receptor, &evento);
    QMetaObject::invokeMethod(
        &receptor, [] { throw std::runtime_error("falhou"); }, Qt::QueuedConnection);
    QCoreApplication::processEvents();
    ASSERT_EQ(rec.count(), 2);
    EXPECT_EQ(rec.messages()[0].text, QStringLiteral("Não foi possível inserir este Registro. Violação de Chave!!"));
    EXPECT_EQ(rec.messages()[1].text, QStringLiteral("O seguinte erro ocorreu...\rErro:falhou"));
}

TEST(AppException, InstalledBySettingsFolderExceptForTheServerProgram) {
    // Writes the settings file but creates no database. The handler is cleared first, so each
    // check sees only what PastaIni installs.
    VolmInstalacao inst(false);
    const QString nomeBase = NomeBaseExe;
    MaroviaApplication::setExceptionHandler({});
    // With TARN_SERVIDOR as the program name, PastaIni installs no handler. With the real name
    // restored it does, and frmAppException is then a child of the application.
    NomeBaseExe = QStringLiteral("TARN_SERVIDOR");
    PastaIni();
    EXPECT_FALSE(MaroviaApplication::exceptionHandler());
    NomeBaseExe = nomeBase;
    PastaIni();
    EXPECT_TRUE(MaroviaApplication::exceptionHandler());
    ASSERT_NE(frmAppException, nullptr);
    EXPECT_EQ(frmAppException->parent(), QCoreApplication::instance());
}

// MostraErroInterbase shows one information box per known code, with the given text "M" appended
// in some of them. Code 335544000 is not one of them and shows nothing.
TEST(MostraErroInterbase, TextByErrorCode) {
    struct Caso {
        qint64 codigo;
        QString texto;
    };
    const QList<Caso> casos{
        {335544324, QStringLiteral("Endereço inválido para o Banco de dados. Conexão não está AtivaM")},
        {335544415, QStringLiteral("Internal ERROR. M")},
        {335544466,
         QStringLiteral("Este registro não pode ser excluído porque\rExistem outros que dependem dele e que não foram "
                        "excluídos")},
        {335544665, QStringLiteral("Chave Primária já existente. Regitro não pode ser duplicado")},
        {335544756, QStringLiteral("Erro deletando Usuário do Servidor Interbase")},
    };
    for (const auto& caso : casos) {
        MessageRecorder rec;
        MostraErroInterbase(caso.codigo, QStringLiteral("M"));
        ASSERT_EQ(rec.count(), 1);
        EXPECT_EQ(rec.last().text, caso.texto);
        EXPECT_EQ(rec.last().caption, QStringLiteral("Atenção"));
        EXPECT_EQ(rec.last().icon, Icon::Information);
    }
    MessageRecorder rec;
    MostraErroInterbase(335544000, QStringLiteral("M"));
    EXPECT_EQ(rec.count(), 0);
}

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/db/SchemaBuilder.h"

namespace {

// A TCP relay between the client and the Firebird server, so that a test can
// cut the network under an open attachment as a failing network would.
class Retransmissor {
public:
    // The server is named as the tests name it: "host" or "host/port", an
    // IPv6 host in brackets.
    explicit Retransmissor(const QString& servidor) {
        // Takes the host before "/" and the port after it. Brackets are stripped from an IPv6 host
        // before the lookup, and an empty port falls back to the default 3050.
        QString host = servidor.section(u'/', 0, 0);
        if (host.startsWith(u'[') && host.endsWith(u']')) host = host.mid(1, host.size() - 2);
        const QString porta = servidor.section(u'/', 1, 1);
        addrinfo dica{};
        dica.ai_family = AF_UNSPEC;
        dica.ai_socktype = SOCK_STREAM;
        addrinfo* achados = nullptr;
        if (::getaddrinfo(host.toUtf8().constData(), porta.isEmpty() ? "3050" : porta.toUtf8().constData(), &dica,
                          &achados) == 0 &&
            achados) {
            // Only the first address getaddrinfo returns is kept, with its length and family, for
            // every server socket aceita opens.
            std::memcpy(&servidor_, achados->ai_addr, achados->ai_addrlen);
            tamanhoServidor_ = achados->ai_addrlen;
            familiaServidor_ = achados->ai_family;
            ::freeaddrinfo(achados);
        }
        // The relay listens on IPv4 loopback with port 0, and getsockname reads back the port the
        // system chose. The tests put that port into the database string.
        escuta_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(escuta_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(escuta_, 8);
        socklen_t n = sizeof a;
        ::getsockname(escuta_, reinterpret_cast<sockaddr*>(&a), &n);
        porta_ = ntohs(a.sin_port);
        // aceita runs on its own thread from here until the destructor sets fim_.
        aceita_ = std::thread([this] { aceita(); });
    }
    // Stops the accept loop, then cuts every pair so each repassa returns. All threads are joined
    // before the listening socket is closed; a pair still relaying would keep its join waiting.
    ~Retransmissor() {
        fim_ = true;
        derruba();
        aceita_.join();
        for (auto& t : pares_) t.join();
        ::close(escuta_);
    }
    int porta() const { return porta_; }

    // Cuts every relayed connection; new ones are still relayed.
    void derruba() {
        // The lock guards abertos_, which aceita extends from its own thread.
        std::lock_guard<std::mutex> trava(m_);
        for (int fd : abertos_) ::shutdown(fd, SHUT_RDWR);
    }

private:
    void aceita() {
        while (!fim_) {
            pollfd p{escuta_, POLLIN, 0};
            // poll waits at most 50 ms, so the loop checks fim_ at least that often instead of
            // blocking in accept.
            if (::poll(&p, 1, 50) <= 0) continue;
            const int cliente = ::accept(escuta_, nullptr, nullptr);
            if (cliente < 0) continue;
            // Each client gets its own connection to the server. Both descriptors are recorded for
            // derruba, and a thread relays between them.
            const int servidor = ::socket(familiaServidor_, SOCK_STREAM, 0);
            ::connect(servidor, reinterpret_cast<const sockaddr*>(&servidor_), tamanhoServidor_);
            std::lock_guard<std::mutex> trava(m_);
            abertos_.push_back(cliente);
            abertos_.push_back(servidor);
            pares_.emplace_back([cliente, servidor] { repassa(cliente, servidor); });
        }
    }
    // Copies bytes both ways, waiting at most 100 ms per round. It stops when either side reads 0
    // or fails, or a send is short, then shuts both sockets down so each end sees the cut.
    static void repassa(int a, int b) {
        char buf[16384];
        for (;;) {
            pollfd p[2]{{a, POLLIN, 0}, {b, POLLIN, 0}};
            if (::poll(p, 2, 100) < 0) break;
            bool fim = false;
            for (int i = 0; i < 2 && !fim; ++i) {
                // POLLHUP and POLLERR also lead to a read, which then returns 0 or an error and
                // ends the pair.
                if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                const ssize_t n = ::read(p[i].fd, buf, sizeof buf);
                // send without SIGPIPE: a peer gone is the end of the pair, not of the test.
                if (n <= 0 || ::send(p[1 - i].fd, buf, size_t(n), MSG_NOSIGNAL) != n) fim = true;
            }
            if (fim) break;
        }
        ::shutdown(a, SHUT_RDWR);
        ::shutdown(b, SHUT_RDWR);
    }

    // The server address from the constructor's lookup, reused by every connect in aceita.
    sockaddr_storage servidor_{};
    socklen_t tamanhoServidor_ = 0;
    int familiaServidor_ = AF_INET;
    int escuta_ = -1;
    int porta_ = 0;
    // Written by the destructor and read by the accept thread, hence atomic.
    std::atomic<bool> fim_{false};
    std::thread aceita_;
    std::mutex m_;
    // Both ends of every relayed pair, for derruba to shut down. It is guarded by m_, like pares_.
    std::vector<int> abertos_;
    std::vector<std::thread> pares_;
};

}  // namespace

// A real lost connection to the server: the handler shows the client's text
// and reopens dm.Conexao once; the statement that failed is not repeated.
TEST(AppException, ServerConnectionLostUnderAnOpenAttachment) {
    const QString host = qEnvironmentVariable("MAROVIA_TEST_SERVER");
    // Needs a real server, since the attachment is cut on the network. The test builds its own
    // database there from the schema scripts and drops it at the end.
    if (host.isEmpty()) GTEST_SKIP() << "MAROVIA_TEST_SERVER not set";
    QTemporaryDir dir;
    QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
    const QString caminho = dir.filePath(QStringLiteral("VOLM2026.FDB"));
    marovia::db::ConnectionParams direto;
    // direto reaches the server directly; the connection under test goes through the relay
    // instead.
    direto.database = host + u':' + caminho;
    direto.user = qEnvironmentVariable("MAROVIA_TEST_SERVER_USER", QStringLiteral("TRQVOLM8"));
    direto.password = qEnvironmentVariable("MAROVIA_TEST_SERVER_PASSWORD", QStringLiteral("wumb"));
    marovia::db::createFromScripts(direto, {marovia::test::sourceDir() + QStringLiteral("/db/accounting")});

    Retransmissor rede(host);
    auto modulo = std::make_unique<QObject>(QCoreApplication::instance());
    modulo->setObjectName(QStringLiteral("dm"));
    auto* conexao = new marovia::db::Connection(QStringLiteral("Conexao"), modulo.get());
    conexao->params() = direto;
    // Same file as direto, but through the relay's loopback port, so derruba can cut this
    // attachment.
    conexao->params().database = QStringLiteral("127.0.0.1/%1:%2").arg(rede.porta()).arg(caminho);
    int aberturas = 0;
    conexao->beforeConnect = [&](marovia::db::Connection&) { ++aberturas; };
    conexao->open();

    // After the cut, the next statement fails on the network before its row is written.
    rede.derruba();
    const auto perdida = erroDoServidor(
        [&] { conexao->execute(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA')")); });
    // The client says "Error reading data from the connection." here, not
    // "Unable to complete network request": the handler knows it by its code.
    ASSERT_TRUE(perdida.hasCode(335544726) || perdida.hasCode(335544727) || perdida.hasCode(335544721))
        << perdida.what();

    // Its text opens with the cause in the user's words, on a line of its
    // own after the call to try again.
    const auto caixas = trata(perdida);
    ASSERT_EQ(caixas.size(), 1);
    // Either the error keeps the client's own message, which follows the fixed text directly, or
    // the error layer has put its own sentence first, and then the handler starts it on a new "\r"
    // line.
    if (perdida.hasCode(335544721)) {
        EXPECT_EQ(caixas[0].text, QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!") + perdida.message());
    } else {
        EXPECT_TRUE(perdida.message().startsWith(
            QStringLiteral("A conexão com o servidor do banco de dados foi perdida.\nError ")))
            << perdida.what();
        EXPECT_EQ(caixas[0].text, QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!\r") + perdida.message());
    }
    // Two openings: the original one and the handler's single reopen.
    EXPECT_EQ(aberturas, 2);
    ASSERT_TRUE(conexao->connected());
    marovia::db::Query q(conexao);
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM TABEMPRESA"));
    q.open();
    // Zero rows: the handler reopened the connection but did not repeat the failed INSERT.
    EXPECT_EQ(q.value(0).toInt(), 0);
    q.close();
    conexao->close();
    marovia::db::Connection::dropDatabase(direto);
}

#include "app/TrataErros.h"
#include "platform/sys/System.h"

// The end the system asks for (SIGTERM at logout) while a statement waits on
// a row another session holds, through the server: the wait is cut short and
// the statement fails with the server's "operation was cancelled". That is
// the program's quiet stop: neither the error handler nor the database-error
// boxes show it, and the statement wrote nothing. Without an end request the
// same failure is shown.
TEST(AppException, StatementCutShortByTheEndRequestIsAQuietStop) {
    const QString host = qEnvironmentVariable("MAROVIA_TEST_SERVER");
    // Needs a server, since both the row wait and its cancellation happen there.
    if (host.isEmpty()) GTEST_SKIP() << "MAROVIA_TEST_SERVER not set";
    QTemporaryDir dir;
    QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
    marovia::db::ConnectionParams params;
    params.database = host + u':' + dir.filePath(QStringLiteral("VOLM2026.FDB"));
    params.user = qEnvironmentVariable("MAROVIA_TEST_SERVER_USER", QStringLiteral("TRQVOLM8"));
    params.password = qEnvironmentVariable("MAROVIA_TEST_SERVER_PASSWORD", QStringLiteral("wumb"));
    marovia::db::createFromScripts(params, {marovia::test::sourceDir() + QStringLiteral("/db/accounting")});
    const auto nome = [&] {
        marovia::db::Connection c(QStringLiteral("Leitura"));
        c.params() = params;
        marovia::db::Query q(&c);
        q.setSql(QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = 1"));
        q.open();
        return q.eof() ? QString() : q.text(QStringLiteral("NOME"));
    };
    {
        marovia::db::Connection outro(QStringLiteral("Outro"));
        outro.params() = params;
        // outro stores the row for good first, then holds it with an UPDATE left open in its
        // transaction.
        outro.execute(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA')"));
        outro.startTransaction();
        outro.execute(QStringLiteral("UPDATE TABEMPRESA SET NOME = 'OUTRA SESSAO' WHERE EMPRESA = 1"));
        marovia::db::Connection conexao(QStringLiteral("Conexao"));
        conexao.params() = params;
        // conexao's UPDATE of the same row must then wait for outro's transaction.
        conexao.open();

        std::atomic<bool> voltou{false};
        // Plays the system. After 300 ms it asks for the end, then cancels running statements
        // every 100 ms, at most 100 times, until the waiting update has come back.
        std::thread sistema([&] {
            usleep(300 * 1000);
            marovia::sys::requestEnd();
            // What the program's watcher does when the event loop does not
            // take the request up; repeated until the wait is there to cut.
            for (int i = 0; i < 100 && !voltou.load(); ++i) {
                marovia::db::cancelRunningStatements();
                usleep(100 * 1000);
            }
        });
        std::exception_ptr falha;
        QString texto;
        bool cancelada = false;
        try {
            conexao.execute(QStringLiteral("UPDATE TABEMPRESA SET NOME = 'ESTA SESSAO' WHERE EMPRESA = 1"));
        } catch (const marovia::db::SqlError& e) {
            // Kept as an exception_ptr so the same failure can be delivered twice: with the end
            // request and without it.
            falha = std::current_exception();
            texto = e.message();
            cancelada = e.hasCode(335544794);  // isc_cancelled
        }
        voltou = true;
        sistema.join();
        // Rolling back outro leaves the row with its stored name, PREFEITURA.
        outro.rollback();
        ASSERT_TRUE(falha) << "the update did not fail";
        EXPECT_TRUE(cancelada) << texto.toStdString();

        InstalaTratadorExcecao();
        {
            MessageRecorder caixas;
            // While the end request stands, neither the handler nor the database-error boxes show
            // anything, and TrataErroBanco returns true for the text.
            MaroviaApplication::deliver(nullptr, falha);
            EXPECT_TRUE(TrataErroBanco(texto));
            EXPECT_EQ(caixas.count(), 0) << caixas.texts().join(u'\n').toStdString();
        }
        // Once the request is forgotten, the same failure shows one box with the server's cancel
        // text.
        marovia::sys::forgetEndRequest();
        MessageRecorder caixas;
        MaroviaApplication::deliver(nullptr, falha);
        ASSERT_EQ(caixas.count(), 1);
        EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("operation was cancelled"))) << texto.toStdString();
        conexao.close();
    }
    // Read through a fresh connection: neither update stayed, because outro rolled back and the
    // cancelled statement wrote nothing.
    EXPECT_EQ(nome(), QStringLiteral("PREFEITURA"));
    // Every connection to the file has closed by this point, so it can be dropped.
    marovia::db::Connection::dropDatabase(params);
}
