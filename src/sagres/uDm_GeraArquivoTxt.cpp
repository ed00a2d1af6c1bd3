/*
 * Holds the export module's run plumbing: a table that maps each court file to its generator, the
 * month's date bounds, the January stamping writes, the data-error list kept as LOG_ERROS.XML, the
 * failure rule generators run under, and the outcome step that can move the journal lock forward.
 * GeraArquivo finds a file in fileEntries by generator name and calls it through an adapter that
 * passes only what that generator takes. Writes that can meet another session's writes go through
 * repeatOnConcurrentUpdate. defineMes must run before the stamping and the outcome, since they
 * read DtIni, DtFim and sDtFim. recriaListaErros opens the list that GravaErro fills and
 * fechaListaErros saves.
 */
#include "sagres/uDm_GeraArquivoTxt.h"

#include "app/BaseDados.h"
#include "app/Caminhos.h"
#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSetFactory.h"
#include "platform/dataset/Provider.h"
#include "platform/db/Query.h"
#include "platform/db/SqlError.h"
#include "platform/sys/System.h"
#include "sagres/CourtFileWriter.h"
#include "sagres/funcoes_tce.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using marovia::dataset::ClientDataSet;
using marovia::dataset::FieldDef;
using marovia::dataset::FieldKind;
using marovia::db::FieldType;
using marovia::db::Query;

namespace {

// Name of the error list's saved copy, always placed in the folder last given to recriaListaErros.
const QString kListaErros = QStringLiteral("LOG_ERROS.XML");

// A write two runs (or a run and another session) may make on the same rows
// at once, and that leaves them as whoever makes it would: the January
// sending dates, the accounts' class, the journal lock that only moves
// forward. The engine makes a write wait for rows another transaction
// changed and refuses it once that one commits; what it wrote is then what
// this write would, so the write is made again and finds the rows as they
// now are. A conflict that outlasts a few tries reaches the caller.
void repeatOnConcurrentUpdate(const std::function<void()>& escrita) {
    // Five tries in all: the first write plus four repeats. The fifth conflict is rethrown.
    constexpr int kTentativas = 5;
    for (int tentativa = 1;; ++tentativa) {
        try {
            escrita();
            return;
        } catch (const marovia::db::SqlError& e) {
            // Any SQL error that is not a concurrent-update conflict reaches the caller on the
            // first try, with no repeat.
            if (!e.isConcurrentUpdate() || tentativa == kTentativas) throw;
        }
        // Reached only after a conflict, so a requested end stops the repeats instead of writing
        // again.
        marovia::sys::stopIfEndRequested();
    }
}

// Builds a field definition. The size stays 0 for types without a width, such as Integer and Memo.
FieldDef campo(const QString& nome, FieldType tipo, int tamanho = 0) {
    FieldDef def;
    def.name = nome;
    def.type = tipo;
    def.size = tamanho;
    return def;
}

// A generator call of the run: what each file's generator takes.
template <void (TdmGeraArquivoTxt::*G)(ClientDataSet&, TEvGauge*, TEvGauge*)>
void withErrorList(TdmGeraArquivoTxt& m, ClientDataSet& erros, TEvGauge* parte, TEvGauge* todos, QLabel*) {
    (m.*G)(erros, parte, todos);
}

// Adapter for generators that record no data errors: the error list and the status line are
// dropped.
template <void (TdmGeraArquivoTxt::*G)(TEvGauge*, TEvGauge*)>
void withoutErrorList(TdmGeraArquivoTxt& m, ClientDataSet&, TEvGauge* parte, TEvGauge* todos, QLabel*) {
    (m.*G)(parte, todos);
}

// Adapter for the pension generators, which take only the total gauge.
template <void (TdmGeraArquivoTxt::*G)(TEvGauge*)>
void totalGaugeOnly(TdmGeraArquivoTxt& m, ClientDataSet&, TEvGauge*, TEvGauge* todos, QLabel*) {
    (m.*G)(todos);
}

// The supplier generator is the only one that also gets the status label.
void suppliers(TdmGeraArquivoTxt& m, ClientDataSet& erros, TEvGauge* parte, TEvGauge* todos, QLabel* status) {
    m.Fornecedores(erros, parte, todos, status);
}

using GeneratorCall = void (*)(TdmGeraArquivoTxt&, ClientDataSet&, TEvGauge*, TEvGauge*, QLabel*);

// Pairs a court file's descriptor with the adapter that calls its generator.
struct FileEntry {
    CourtFile file;
    GeneratorCall call;
};

using M = TdmGeraArquivoTxt;

// Built once on first use and then shared. Its order is the court's order, and the numbers skip 6,
// 9, 10 and 45 to 50, giving 43 entries.
const std::vector<FileEntry>& fileEntries() {
    static const std::vector<FileEntry> lista = [] {
        // Both names come from the generator text. For example, "Empenhos" gives nome
        // "Empenhos.txt" and gerador "Empenhos". The status text is kept as given, trailing blanks
        // included.
        const auto entry = [](int n, const char* status, const char* generator, bool errors, GeneratorCall call) {
            const QString g = QString::fromUtf8(generator);
            return FileEntry{{n, QString::fromUtf8(status), g + QStringLiteral(".txt"), g, errors}, call};
        };
        return std::vector<FileEntry>{
            entry(1, "1. ORCAMENTO", "Orcamento", true, withErrorList<&M::Orcamento>),
            entry(2, "2. UNIDADE ORCAMENTARIA", "UnidadeOrcamentaria", true, withErrorList<&M::UnidadeOrcamentaria>),
            entry(3, "3. PROGRAMAS", "Programas", true, withErrorList<&M::Programas>),
            entry(4, "4. AÇÃO", "Acao", true, withErrorList<&M::Acao>),
            entry(5, "5. DOTAÇÃO", "Dotacao", true, withErrorList<&M::Dotacao>),
            entry(7, "7. CADASTRO DE CONTA BANCÁRIA", "CadastroContas", true, withErrorList<&M::CadastroContas>),
            entry(8, "8. RELACIONAMENTO RECEITA ORÇAMENTÁRIA", "RelacionamentoReceitaOrcamentaria", false,
                  withoutErrorList<&M::RelacionamentoReceitaOrcamentaria>),
            entry(11, "11. RECEITA PREVISTA ", "PrevisaoReceita", false, withoutErrorList<&M::PrevisaoReceita>),
            entry(12, "12. ATUALIZACAO ORCAMENTARIA ", "AtualizacaoOrcamentaria", true,
                  withErrorList<&M::AtualizacaoOrcamentaria>),
            entry(13, "13. NORMA ATUALIZAÇÃO ", "NormaAtualizacao", true, withErrorList<&M::NormaAtualizacao>),
            entry(14, "14. EMPENHOS ", "Empenhos", true, withErrorList<&M::Empenhos>),
            entry(15, "15. EMPENHO ESTORNO ", "EmpenhoEstorno", false, withoutErrorList<&M::EmpenhoEstorno>),
            entry(16, "16. EMPENHO REFORÇO", "EmpenhoReforco", false, withoutErrorList<&M::EmpenhoReforco>),
            entry(17, "17. LIQUIDACAO ", "Liquidacao", false, withoutErrorList<&M::Liquidacao>),
            entry(18, "18. PAGAMENTOS ", "Pagamentos", false, withoutErrorList<&M::Pagamentos>),
            entry(19, "19. ITENS DOS PAGAMENTOS ", "ItemPagamento", false, withoutErrorList<&M::ItemPagamento>),
            entry(20, "20. RETENCAO ", "Retencao", false, withoutErrorList<&M::Retencao>),
            entry(21, "21. RECEITAORCAMENTARIA", "ReceitaOrcamentaria", false,
                  withoutErrorList<&M::ReceitaOrcamentaria>),
            entry(22, "22. RECEITAEXTRA", "ReceitaExtra", false, withoutErrorList<&M::ReceitaExtra>),
            entry(23, "23. DESPESAEXTRA", "DespesaExtra", true, withErrorList<&M::DespesaExtra>),
            entry(24, "24. RESTOSINSCRITOS", "RestosInscritos", true, withErrorList<&M::RestosInscritos>),
            entry(25, "25. ESTORNO DE RESTOS", "EstornoRestos", false, withoutErrorList<&M::EstornoRestos>),
            entry(26, "26. PAGAMENTOSRESTOS", "PagamentosRestos", true, withErrorList<&M::PagamentosRestos>),
            entry(27, "27. ITEM PAGAMENTOS RESTOS", "ItemPagamentosRestos", true,
                  withErrorList<&M::ItemPagamentosRestos>),
            entry(28, "28. RETENCAORESTOS", "RetencaoRestos", false, withoutErrorList<&M::RetencaoRestos>),
            entry(29, "29. CONCILIACAOBANCARIA", "ConciliacaoBancaria", false,
                  withoutErrorList<&M::ConciliacaoBancaria>),
            entry(30, "30. SALDOINICIAL", "SaldoInicial", false, withoutErrorList<&M::SaldoInicial>),
            entry(31, "31. SALDOMENSAL", "SaldoMensal", false, withoutErrorList<&M::SaldoMensal>),
            entry(32, "32. FORNECEDORES", "Fornecedores", true, suppliers),
            entry(33, "33. PAGAMENTO ESTORNO", "PagamentoEstorno", false, withoutErrorList<&M::PagamentoEstorno>),
            entry(34, "34. LIQUIDACAO ESTORNO", "LiquidacaoEstorno", false, withoutErrorList<&M::LiquidacaoEstorno>),
            entry(35, "35. PAGAMENTOS RESTO ESTORNO", "PagamentoRestoEstorno", true,
                  withErrorList<&M::PagamentoRestoEstorno>),
            entry(36, "36. AGENTE POLITICO", "AgentePolitico", true, withErrorList<&M::AgentePolitico>),
            entry(37, "37. ORDENADOR", "Ordenador", false, withoutErrorList<&M::Ordenador>),
            entry(38, "38. GESTOR", "Gestor", false, withoutErrorList<&M::Gestor>),
            entry(39, "39. TÉCNICO RESPONSÁVEL", "TecnicoResponsavel", true, withErrorList<&M::TecnicoResponsavel>),
            entry(40, "40. TRANSFERENCIAS RECEBIDAS", "TransferenciaRecebida", false,
                  withoutErrorList<&M::TransferenciaRecebida>),
            entry(41, "41. TRANSFERENCIAS CONCEDIDAS", "TransferenciaConcedida", false,
                  withoutErrorList<&M::TransferenciaConcedida>),
            entry(42, "42. RELACIONAMENTO DAS FONTES DE RECURSO", "RelacionamentoFonteRecurso", true,
                  withErrorList<&M::RelacionamentoFonteRecurso>),
            entry(43, "43. LIQUIDACAO DE RESTOS ", "LiquidacaoRestos", false, withoutErrorList<&M::LiquidacaoRestos>),
            entry(44, "44. LIQUIDACAO ESTORNO", "LiquidacaoRestosEstorno", false,
                  withoutErrorList<&M::LiquidacaoRestosEstorno>),
            entry(51, "51. CONTRIBUIÇÃO PREVIDÊNCIARIA PATRONAL", "ContribuicaoPrevidenciariaPatronal", false,
                  totalGaugeOnly<&M::ContribuicaoPrevidenciariaPatronal>),
            entry(52, "52. CONTRIBUIÇÃO PREVIDÊNCIARIA SEGURADO", "ContribuicaoPrevidenciariaSegurado", false,
                  totalGaugeOnly<&M::ContribuicaoPrevidenciariaSegurado>),
        };
    }();
    // Returned by reference. Callers hold a view of the one static table.
    return lista;
}

}  // namespace

// Copies only the descriptors out of fileEntries, once, in the same order, so the window sees the
// files without their calls.
const std::vector<CourtFile>& monthlyFiles() {
    static const std::vector<CourtFile> lista = [] {
        std::vector<CourtFile> r;
        for (const FileEntry& entry : fileEntries()) r.push_back(entry.file);
        return r;
    }();
    return lista;
}

// The error list and the working datasets are created here, before ConectaSessao and
// montaRelatorios run.
TdmGeraArquivoTxt::TdmGeraArquivoTxt(QObject* owner) : TdmBase(owner) {
    setObjectName(QStringLiteral("dmGeraArquivoTxt"));
    cdsXML_Erros = new ClientDataSet(QStringLiteral("cdsXML_Erros"), this);
    // Each appended row calls the window's hook, if one is set.
    cdsXML_Erros->onNewRecord = [this](ClientDataSet&) {
        if (onErroGravado) onErroGravado();
    };
    // CORRIGIR is a calculated field, never stored. It holds the first corrigirWidth characters of
    // SOLUCAO.
    cdsXML_Erros->onCalcFields = [](ClientDataSet& ds) {
        ds.fieldByName(QStringLiteral("CORRIGIR"))
            .setValue(ds.fieldByName(QStringLiteral("SOLUCAO")).asString().left(ErrorList::corrigirWidth));
    };
    cdsElemXML = new ClientDataSet(QStringLiteral("cdsElemXML"), this);
    cdsXML_FONTE = new ClientDataSet(QStringLiteral("cdsXML_FONTE"), this);
    cdsXMLConta = new ClientDataSet(QStringLiteral("cdsXMLConta"), this);
    cdsXMLContaErro = new ClientDataSet(QStringLiteral("cdsXMLContaErro"), this);

    // The datasets that run the checks' statements, on the working-year
    // connection like every query of the module.
    const auto comProvedor = [this](const QString& nome) {
        // Passes a null connection when dm is not set.
        return marovia::dataset::makeDataSet(this, nome, dm ? dm->Conexao : nullptr).cds;
    };
    cdsErro = comProvedor(QStringLiteral("cdsErro"));
    cdsRESTOS = comProvedor(QStringLiteral("cdsRESTOS"));
    cdsCheques = comProvedor(QStringLiteral("cdsCheques"));
    cdsAux = comProvedor(QStringLiteral("cdsAux"));
    ConectaSessao();
    montaRelatorios();
}

// Closing the list saves its copy. A marovia::Error from that save is swallowed so destroying the
// module does not fail on it.
TdmGeraArquivoTxt::~TdmGeraArquivoTxt() {
    try {
        fechaListaErros();
    } catch (const marovia::Error&) {
        // Freeing the window must not fail because the copy could not be kept.
    }
}

// --- Month change --------------------------------------------------------

void TdmGeraArquivoTxt::defineMes(const QString& textoMes) {
    // Only the first two characters are read as the month. The year comes from Mexer.
    const QString mm = textoMes.left(2);
    const auto data = [&](const QString& dia) {
        const QString texto = dia + u'/' + mm + u'/' + Mexer;
        const QDate d = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
        // A month such as "13", a non-numeric text or a Mexer that does not parse as a four-digit
        // year throws ConvertError, and no field is changed.
        if (!d.isValid()) throw marovia::ConvertError(QStringLiteral("'%1' is not a valid date").arg(texto));
        return d;
    };
    const QDate primeiro = data(QStringLiteral("01"));
    // In January, DtIni is the 2nd, so the month's range starts a day late. sDtIni still names the
    // 1st.
    DtIni = primeiro.month() == 1 ? primeiro.addDays(1) : primeiro;
    // Last day of the month: for "02" in a leap year this is the 29th.
    DtFim = QDate(primeiro.year(), primeiro.month(), primeiro.daysInMonth());
    vMES = mm;
    // Built from the text rather than from DtIni, so it always names day 01, even in January.
    sDtIni = QStringLiteral("'01.") + mm + u'.' + Mexer + u'\'';
    sDtFim = u'\'' + DtFim.toString(QStringLiteral("dd.MM.yyyy")) + u'\'';
    // The day before the month's first day. For January, that is the last day of December of the
    // previous year.
    sDtAbertura = u'\'' + primeiro.addDays(-1).toString(QStringLiteral("dd.MM.yyyy")) + u'\'';
}

// --- January stamping and the class flag -------------------------------

void TdmGeraArquivoTxt::atualizaTabelasDataInserir() {
    // Runs only when the month set by defineMes is January. Any other month does nothing.
    if (DtIni.month() != 1) return;
    // Every row of each table gets DT_INSERIR set to the first of January of Mexer, because there
    // is no WHERE clause.
    for (const char* tabela : {"DESDIS", "RECDIS", "DESCON", "VINCODIGO", "CONPLA_VOLM"}) {
        Query& q = *dm->qrAtualiza;
        // The shared query is closed before its text is replaced.
        q.close();
        q.setSql(QStringLiteral("UPDATE ") + QString::fromLatin1(tabela) + QStringLiteral(" SET DT_INSERIR = '01.01.") +
                 Mexer + u'\'');
        // Each table's update is repeated on its own. A conflict that persists on one table leaves
        // the tables before it already stamped.
        repeatOnConcurrentUpdate([&] { q.execSql(); });
    }
}

void TdmGeraArquivoTxt::atualizaDesconCLASSPI() {
    Query& q = *dm->qrAtualiza;
    q.close();
    // Only null classes become 1, so a second run finds nothing to change, and a repeat after a
    // conflict writes the same result.
    q.setSql(QStringLiteral("update descon set CLASSPI = 1 where CLASSPI is null"));
    repeatOnConcurrentUpdate([&] { q.execSql(); });
}

// --- Error list ----------------------------------------------------------

void TdmGeraArquivoTxt::recriaListaErros(const QString& pasta) {
    // The copy's path in the folder chosen for this run.
    const QString arquivo = QDir(pasta).filePath(kListaErros);
    // Another run of the program from the same folder may have removed it
    // between the two questions: a file that is gone is what was wanted.
    if (QFileInfo::exists(arquivo) && !QFile::remove(arquivo) && QFileInfo::exists(arquivo))
        throw marovia::Error(QStringLiteral("Não foi possível excluir o arquivo ") + arquivo);
    // The previous list is saved to its own folder before pastaListaErros_ moves to the new one.
    // Swapping these two lines would save it in the wrong folder.
    fechaListaErros();
    pastaListaErros_ = pasta;
    cdsXML_Erros->close();
    // The field set is rebuilt on every call, so the list always has these seven columns, whatever
    // it held before.
    cdsXML_Erros->clearFields();
    cdsXML_Erros->addField(campo(QStringLiteral("SEQ"), FieldType::Integer));
    cdsXML_Erros->addField(campo(QStringLiteral("STATUS"), FieldType::String, ErrorList::statusWidth));
    cdsXML_Erros->addField(campo(QStringLiteral("TIPO"), FieldType::String, ErrorList::tipoWidth));
    cdsXML_Erros->addField(campo(QStringLiteral("ID"), FieldType::String, ErrorList::idWidth));
    cdsXML_Erros->addField(campo(QStringLiteral("ERRO"), FieldType::String, ErrorList::erroWidth));
    cdsXML_Erros->addField(campo(QStringLiteral("SOLUCAO"), FieldType::Memo));
    FieldDef corrigir = campo(QStringLiteral("CORRIGIR"), FieldType::String, ErrorList::corrigirWidth);
    // Left without a stored value. onCalcFields fills it from SOLUCAO.
    corrigir.kind = FieldKind::Calculated;
    cdsXML_Erros->addField(corrigir);
    cdsXML_Erros->createDataSet();
    // Saved at once, so the file exists and is empty even when the run records no error.
    cdsXML_Erros->saveToFile(arquivo);
}

void TdmGeraArquivoTxt::fechaListaErros() {
    // Does nothing when the list was never created or is already closed, so calling it twice is
    // harmless.
    if (!cdsXML_Erros || !cdsXML_Erros->active()) return;
    const QString arquivo = QDir(pastaListaErros_).filePath(kListaErros);
    // Saves when there are unsaved changes, or when the file has disappeared since the last save.
    if (cdsXML_Erros->changeCount() > 0 || !QFileInfo::exists(arquivo)) cdsXML_Erros->saveToFile(arquivo);
    cdsXML_Erros->close();
}

void TdmGeraArquivoTxt::GravaErro(ClientDataSet& lista, int SEQ, const QString& TIPO, const QString& ID,
                                  const QString& ERRO, const QString& SOLUCAO) {
    // A blank ID becomes "VÁZIO" through ValorOuVazio before it is cut to idWidth. Duplicates are
    // matched on this cut text, so two IDs that share their first idWidth characters count as one
    // key.
    const QString id = funcoes_tce::ValorOuVazio(ID).left(ErrorList::idWidth);
    const QString tipo = TIPO.left(ErrorList::tipoWidth);
    // One row per subject and key: the first error found for a key is the one
    // the user reads, even when a later one says something else.
    ErrorKeys& listados = ErrorKeys::of(lista);
    // A repeated key returns without touching the list or ComErro.
    if (listados.contains(tipo, id)) return;
    listados.add([&] {
        lista.append();
        lista.fieldByName(QStringLiteral("SEQ")).setValue(SEQ);
        lista.fieldByName(QStringLiteral("STATUS")).setValue(QStringLiteral("E"));
        lista.fieldByName(QStringLiteral("TIPO")).setValue(tipo);
        lista.fieldByName(QStringLiteral("ID")).setValue(id);
        lista.fieldByName(QStringLiteral("ERRO")).setValue(ERRO.left(ErrorList::erroWidth));
        lista.fieldByName(QStringLiteral("SOLUCAO")).setValue(SOLUCAO);
        lista.post();
    });
    // Set only when a row was added. GerouArquivos then reports failure and writes no lock.
    ComErro = true;
}

// --- Shared helpers ------------------------------------------------------

void TdmGeraArquivoTxt::LimpaMensagens() {
    // Clears the extra message too, so the lock notice of a previous outcome does not linger.
    FMsgAux.clear();
    LimparMsgs();
}

QString TdmGeraArquivoTxt::CaminhoPasta(const QString& tipo) {
    return CaminhoSistema(tipo);
}

// Thin forwarder, so the generators can call the formatting rule as a member.
QString TdmGeraArquivoTxt::DEVOLVE_NEMPG(const QString& NEMPG, const QString& Tipo) {
    return funcoes_tce::DEVOLVE_NEMPG(NEMPG, Tipo);
}

QString TdmGeraArquivoTxt::TipoContabil(const QString& campo) {
    return funcoes_tce::TipoContabil(campo);
}

// HeldByAnotherSession derives from marovia::Error. Its own catch, above the general one, keeps it
// from being collected as a file failure.
void TdmGeraArquivoTxt::runGenerator(const std::function<void()>& corpo) {
    try {
        corpo();
    } catch (const marovia::Abort&) {
        throw;
    } catch (const HeldByAnotherSession&) {
        throw;
    } catch (const marovia::Error& e) {
        // Once the program has been asked to end, a failure is the wait it
        // cut short: the run stops as a stop does, without an error to show.
        if (marovia::sys::endRequested()) throw marovia::Abort();
        // Another session writing the same rows is no fault of this file:
        // the run reports it as such.
        if (const auto* sql = dynamic_cast<const marovia::db::SqlError*>(&e); sql && sql->isConcurrentUpdate()) throw;
        // The message is collected and the run ends with the collected failure text.
        ErrosGeracao.add(e.message());
        throw marovia::Error(ErrosGeracao.failureMessage());
    }
}

void TdmGeraArquivoTxt::unavailableGenerator(const QString& arquivo) {
    // runGenerator always throws for this body: Abort when an end was requested, otherwise the
    // collected failure.
    runGenerator([&] {
        throw marovia::Error(QStringLiteral("O arquivo ") + arquivo +
                             QStringLiteral(" ainda não pode ser gerado por esta versão do módulo."));
    });
    // Keeps the function's [[noreturn]] promise should runGenerator ever return.
    throw marovia::Error(ErrosGeracao.failureMessage());
}

// Entries are matched by generator name only, not by number or file name. An unknown one fails
// with the descriptor's file name.
void TdmGeraArquivoTxt::GeraArquivo(const CourtFile& arquivo, TEvGauge* GParte, TEvGauge* GTodos, QLabel* status) {
    for (const FileEntry& entry : fileEntries()) {
        if (entry.file.gerador != arquivo.gerador) continue;
        entry.call(*this, *cdsXML_Erros, GParte, GTodos, status);
        return;
    }
    throw marovia::Error(QStringLiteral("Arquivo desconhecido: ") + arquivo.nome);
}

// --- Outcome -------------------------------------------------------------

bool TdmGeraArquivoTxt::GerouArquivos() {
    // Checked in order: recorded data errors, then nothing to export, then success. Only the last
    // case can lead to the lock.
    LimpaMensagens();
    if (ComErro) {
        FMsgErro = QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!");
        return false;
    }
    if (!ARQUIVOEXPORTAR) {
        FMsgErro = QStringLiteral("Nenhum Arquivo para Ser Exportado!");
        return false;
    }
    FMsgSucesso = QStringLiteral("Arquivos Gerados Com Sucesso!");
    // No typed entity means no lock, although the statements use the validated empresa_.
    if (camposValidacao.Empresa.trimmed().isEmpty()) return true;

    // The lock never moves back: a lock already past the period stays. When
    // another session changed it meanwhile, it is read and judged again.
    bool travou = false;
    repeatOnConcurrentUpdate([&] {
        Query& q = *dm->qrAux;
        q.close();
        q.setSql(QStringLiteral("select travadiario from tabempresa where empresa = :EMPRESA"));
        q.setParam(QStringLiteral("EMPRESA"), empresa_);
        q.open();
        // With no row for the entity, the date is null and therefore invalid, so the update path
        // is taken.
        const QDate trava = q.eof() ? QDate() : q.value(QStringLiteral("travadiario")).toDate();
        q.close();
        // A lock after DtFim stays where it is. A lock equal to DtFim is written again and still
        // reported. For example, with DtFim the end of March, a lock at the end of April is left
        // and nothing is said.
        if (trava.isValid() && trava > DtFim) return;

        // A requested end stops the run before the write, not after it.
        marovia::sys::stopIfEndRequested();
        // sDtFim already carries its apostrophes, so it goes straight into the text.
        q.setSql(QStringLiteral("update tabempresa set travadiario = ") + sDtFim +
                 QStringLiteral(" where empresa = :EMPRESA"));
        q.setParam(QStringLiteral("EMPRESA"), empresa_);
        q.execSql();
        travou = true;
    });
    // When the lock was already past the period, success is returned without the notice.
    if (!travou) return true;
    // Dots become slashes but the apostrophes stay, so the notice reads Data('dd/mm/yyyy').
    FMsgAux = QStringLiteral("Trava Diário adicionada com sucesso! Data(") + QString(sDtFim).replace(u'.', u'/') +
              QStringLiteral(").");
    return true;
}

int TdmGeraArquivoTxt::QuantasLin(const QString& nomeDoArquivo) {
    // The count from the writer is narrowed to int.
    return int(CourtFileWriter::countLines(nomeDoArquivo));
}

// Reopens cdsAux and replaces whatever statement it held.
void TdmGeraArquivoTxt::buscaConplaTce() {
    cdsAux->close();
    // Mapping: D_C 'D' gives '0', 'C' gives '1' and anything else '2'. TIPO 'A' gives 'S', and
    // anything else 'N'. GRUPO 'O' gives '1', 'C' gives '4', and 'P' or any other value gives '3'.
    // ESPECIFIC takes its second character; a null value, or a one-character value such as "X"
    // whose second character is '', gives '99'. Rows are ordered by BALCO.
    cdsAux->setCommandText(QStringLiteral(
        "SELECT   CONPLA_TCE.BALCO,   CONPLA_TCE.TITCO,   CASE CONPLA_TCE.D_C     WHEN 'D' THEN '0'     WHEN 'C' THEN "
        "'1'     ELSE '2'   END \"NATUREZA\",   CASE     WHEN CONPLA_TCE.TIPO = 'A' THEN 'S'     ELSE 'N'   END AS "
        "\"ESCRITURACAO\",   CONPLA_TCE.FUNCAO,   CASE     WHEN CONPLA_TCE.GRUPO = 'O' THEN '1'     WHEN "
        "CONPLA_TCE.GRUPO = 'C' THEN '4'     WHEN CONPLA_TCE.GRUPO = 'P' THEN '3'   ELSE '3'   END AS \"SISTEMA\",   "
        "CASE    WHEN SUBSTRING(CONPLA_TCE.ESPECIFIC FROM 2 FOR 1) = '' THEN '99'    WHEN CONPLA_TCE.ESPECIFIC IS NULL "
        "THEN '99'    ELSE SUBSTRING(CONPLA_TCE.ESPECIFIC FROM 2 FOR 1)   END AS ESPECIFIC FROM CONPLA_TCE ORDER BY "
        "1"));
    cdsAux->open();
    // Left on the first row for the caller to walk. An empty result leaves the dataset empty.
    cdsAux->first();
}
