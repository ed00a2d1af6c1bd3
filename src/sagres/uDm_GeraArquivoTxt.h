#pragma once

#include "app/uDm_Base.h"
#include "platform/Error.h"
#include "platform/report/Report.h"
#include "platform/report/RowSet.h"
#include "sagres/ErrorList.h"

#include <QDate>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class IPCASP;
class QLabel;
class TEvGauge;

namespace marovia::dataset {
class ClientDataSet;
}

// The window's inputs as the checks and the generators see them.
struct TCamposValidacao {
    int MesSagresIndex = -1;  // 0 is January; -1 when the month list's text matches no item
    QString MesSagres;
    QString Empresa;
    QString Unidade;
    bool CheckEmpresaAtivado = false;  // "Exportar Somente Dados da Prefeitura"
    bool CheckInicialAtivado = false;  // "Não Exportar Arquivos Iniciais"
    bool CheckElencoAtivado = false;   // "Exportar Elenco Contábil"
};

// One court file of the monthly run, in the court's order.
struct CourtFile {
    int numero;           // the court's file number (SEQ of its error rows)
    QString textoStatus;  // what the status line shows while it is written
    QString nome;         // "Empenhos.txt"
    QString gerador;      // the generator's name, "Empenhos"
    bool listaErros;      // the generator records data errors
};

// The 43 files of a run in the order the court expects them.
const std::vector<CourtFile>& monthlyFiles();

// "Cancelar" pressed while the court files are written: the run stops
// before its next file (or in a wait for another session) and says so.
struct ParadaDoUsuario {};

// Another session kept what the run must write for longer than the run
// waits for it: the run stops before its outcome with this message.
class HeldByAnotherSession : public marovia::Error {
public:
    using Error::Error;
};

// The export data module: the run's state, the pre-export checks, the court
// file generators and the outcome step with the journal lock.
class TdmGeraArquivoTxt : public TdmBase {
    Q_OBJECT
public:
    explicit TdmGeraArquivoTxt(QObject* owner = nullptr);
    ~TdmGeraArquivoTxt() override;

    // --- Run state, read by every generator.
    QString FMsgAux;
    QString TipoNEMPG;
    QString FILTRO_EMPRESA;
    QString FILTRO_EMPRESA_IN;
    QString FILTRA_DATA;
    QDate DtIni, DtFim;
    QString TIPOENTIDADE;
    QString sDtIni, sDtFim;  // 'dd.mm.yyyy', apostrophes included, ready for SQL
    // The moment the month opens, as CALCULA_APAGAR takes it: the procedure
    // gives the state at the end of its date, so the payables still open at
    // the start of the month, before any movement of its first day, are
    // those at the end of the day before ('dd.mm.yyyy', apostrophes included).
    QString sDtAbertura;
    TCamposValidacao camposValidacao;
    QString vMES;
    QString ANO;
    QString Mexer;
    QString PREFIXO;
    QString CaminhoTXT;
    QString zeros;
    QString STATUS_TXT;
    QString STATUS_TXT_FORNECEDOR;
    bool ARQUIVOEXPORTAR = false;
    bool ComErro = false;
    bool Parar = false;

    // How long the supplier step waits for another session that holds the
    // suppliers' send history (another entity's run in its own supplier
    // step, or one stopped there) before it stops the run: far longer than
    // a run holds it. The tests shorten it.
    std::chrono::milliseconds supplierHistoryWait{std::chrono::minutes(2)};

    // The entity and unit of the run as validated numbers (set by
    // verificaCamposObrigatorios); every statement uses these, never the
    // typed text.
    int empresaCodigo() const { return empresa_; }
    qint64 unidadeCodigo() const { return unidade_; }

    // ErrosGeracao: the messages of the failures the generators caught. The
    // run clears it when it starts.
    GenerationErrors ErrosGeracao;

    // --- Datasets and reports.
    marovia::dataset::ClientDataSet* cdsXML_Erros = nullptr;  // the data-error list
    marovia::dataset::ClientDataSet* cdsElemXML = nullptr;
    marovia::dataset::ClientDataSet* cdsXML_FONTE = nullptr;
    marovia::dataset::ClientDataSet* cdsErro = nullptr;
    marovia::dataset::ClientDataSet* cdsRESTOS = nullptr;
    marovia::dataset::ClientDataSet* cdsCheques = nullptr;
    marovia::dataset::ClientDataSet* cdsXMLConta = nullptr;
    marovia::dataset::ClientDataSet* cdsXMLContaErro = nullptr;
    marovia::dataset::ClientDataSet* cdsAux = nullptr;

    marovia::report::Report RelErro;
    marovia::report::Report RelRestos;
    marovia::report::Report ppReport;
    marovia::report::Report RelContas;
    marovia::report::Report Relatorio;  // the data-error list

    // Previews a check report (its rows taken from its dataset now).
    void previewRelErro();
    void previewRelRestos();
    void previewPpReport();
    void previewRelContas();
    // The error report of the last run; `referencia` is the month list's text.
    void previewRelatorio(const QString& referencia);

    // --- The month change: DtIni, DtFim, vMES, sDtIni, sDtFim from "MM..."
    // and Mexer. Throws marovia::ConvertError when the text gives no month.
    void defineMes(const QString& textoMes);

    // --- Pre-export checks, in the order the run calls them. Each returns
    // true when it passes and leaves its texts in the message fields.
    bool verificaCamposObrigatorios();
    bool verificaCompetencia13();
    virtual bool verificaUnidadeOrcamentaria();
    virtual bool verificaTabelasVazias();
    virtual bool verificaOrdemPagamento();
    virtual bool verificaRateioPagamento();
    virtual bool verificaTipoEntidade();
    virtual bool verificaPagtoChequeConta();
    virtual bool verificaLancamentosDiario();
    virtual bool verificaDataFinal();
    virtual bool verificaRelacionamentoEntidades();
    virtual bool verificaOrdenadores();
    virtual bool verificaRestos();
    virtual bool CONFRONTA_RECEITA_CONTAS_CONDIA_TCE();
    virtual bool CONFRONTA_DESPESA_CONTAS_CONDIA_TCE();
    virtual bool verificaBalancete();
    virtual bool verificaContas();
    bool verificaInconsistenciaUnidadeOrcamentaria();

    // January stamping of the sending dates and the bank accounts' class.
    void atualizaTabelasDataInserir();
    void atualizaDesconCLASSPI();

    // Deletes LOG_ERROS.XML in `pasta`, recreates the error list empty and
    // saves it there.
    void recriaListaErros(const QString& pasta);
    // What closing the list does: its rows go to LOG_ERROS.XML in the folder
    // the list was recreated in when they were not saved or the file is not
    // there.
    void fechaListaErros();

    // --- Outcome: success or error texts and, after a clean run that wrote
    // data, the journal lock.
    bool GerouArquivos();
    // Lines of a text file; a last line without a line end counts.
    int QuantasLin(const QString& nomeDoArquivo);
    // The court's chart of accounts with its nature, posting, system and
    // detail codes, opened in cdsAux on its first row.
    void buscaConplaTce();

    // --- Shared helpers of the generators and checks.
    void GravaErro(marovia::dataset::ClientDataSet& lista, int SEQ, const QString& TIPO, const QString& ID,
                   const QString& ERRO, const QString& SOLUCAO);
    void LimpaMensagens();
    QString CaminhoPasta(const QString& tipo);
    QString DEVOLVE_NEMPG(const QString& NEMPG, const QString& Tipo);
    QString TipoContabil(const QString& campo);
    // Runs a generator's body under the court files' failure rule: a
    // marovia::Error is collected in ErrosGeracao and the run ends with
    // "Erro gerando arquivos ..." ; other exceptions pass unchanged, and so
    // do a conflict with another session writing the same rows
    // (marovia::db::SqlError::isConcurrentUpdate) and a wait for another
    // session that ran out (HeldByAnotherSession), which the run reports.
    void runGenerator(const std::function<void()>& corpo);

    // Calls the generator of file `arquivo` of monthlyFiles() with what
    // it takes. The supplier generator also gets the status line, the pension
    // generators only GTodos.
    virtual void GeraArquivo(const CourtFile& arquivo, TEvGauge* GParte, TEvGauge* GTodos, QLabel* status);

    // --- The generators, named after their files.
    void Orcamento(marovia::dataset::ClientDataSet& cdsXML_Erros, TEvGauge* GParte, TEvGauge* GTodos);
    void UnidadeOrcamentaria(marovia::dataset::ClientDataSet& cdsXML_Erros, TEvGauge* GParte, TEvGauge* GTodos);
    void Programas(marovia::dataset::ClientDataSet& cdsXML_Erros, TEvGauge* GParte, TEvGauge* GTodos);
    void Acao(marovia::dataset::ClientDataSet& cdsXML_Erros, TEvGauge* GParte, TEvGauge* GTodos);
    void Dotacao(marovia::dataset::ClientDataSet& cdsXML_Erros, TEvGauge* GParte, TEvGauge* GTodos);
    void CadastroContas(marovia::dataset::ClientDataSet& cdsXML_Erros, TEvGauge* GParte, TEvGauge* GTodos);
    void RelacionamentoReceitaOrcamentaria(TEvGauge* GParte, TEvGauge* GTodos);
    void PrevisaoReceita(TEvGauge* GParte, TEvGauge* GTodos);
    void AtualizacaoOrcamentaria(marovia::dataset::ClientDataSet& cdsXML_Erros, TEvGauge* GParte, TEvGauge* GTodos);
    void NormaAtualizacao(marovia::dataset::ClientDataSet& cdsXML_Erros, TEvGauge* GParte, TEvGauge* GTodos);
    void Empenhos(marovia::dataset::ClientDataSet& cdsXML_Erros, TEvGauge* GParte, TEvGauge* GTodos);
    void EmpenhoEstorno(TEvGauge* GParte, TEvGauge* GTodos);
    void EmpenhoReforco(TEvGauge* GParte, TEvGauge* GTodos);
    void Liquidacao(TEvGauge* GParte, TEvGauge* GTodos);
    void Pagamentos(TEvGauge* GParte, TEvGauge* GTodos);
    void ItemPagamento(TEvGauge* GParte, TEvGauge* GTodos);
    void Retencao(TEvGauge* GParte, TEvGauge* GTodos);
    void ReceitaOrcamentaria(TEvGauge* GParte, TEvGauge* GTodos);
    void ReceitaExtra(TEvGauge* GParte, TEvGauge* GTodos);
    void DespesaExtra(marovia::dataset::ClientDataSet& cdsXML_Erros, TEvGauge* GParte, TEvGauge* GTodos);
    void RestosInscritos(marovia::dataset::ClientDataSet& cdsXML_Erros, TEvGauge* GParte, TEvGauge* GTodos);
    void EstornoRestos(TEvGauge* GParte, TEvGauge* GTodos);
    void PagamentosRestos(marovia::dataset::ClientDataSet& cdsXML_Erros, TEvGauge* GParte, TEvGauge* GTodos);
    void ItemPagamentosRestos(marovia::dataset::ClientDataSet& cdsXML_Erros, TEvGauge* GParte, TEvGauge* GTodos);
    void RetencaoRestos(TEvGauge* GParte, TEvGauge* GTodos);
    void ConciliacaoBancaria(TEvGauge* GParte, TEvGauge* GTodos);
    void SaldoInicial(TEvGauge* GParte, TEvGauge* GTodos);
    void SaldoMensal(TEvGauge* GParte, TEvGauge* GTodos);
    void Fornecedores(marovia::dataset::ClientDataSet& cdsXML_Erros, TEvGauge* GParte, TEvGauge* GTodos,
                      QLabel* lblStatus);
    void PagamentoEstorno(TEvGauge* GParte, TEvGauge* GTodos);
    void LiquidacaoEstorno(TEvGauge* GParte, TEvGauge* GTodos);
    void PagamentoRestoEstorno(marovia::dataset::ClientDataSet& cdsXML_Erros, TEvGauge* GParte, TEvGauge* GTodos);
    void AgentePolitico(marovia::dataset::ClientDataSet& cdsXML_Erros, TEvGauge* GParte, TEvGauge* GTodos);
    void Ordenador(TEvGauge* GParte, TEvGauge* GTodos);
    void Gestor(TEvGauge* GParte, TEvGauge* GTodos);
    void TecnicoResponsavel(marovia::dataset::ClientDataSet& cdsXML_Erros, TEvGauge* GParte, TEvGauge* GTodos);
    void TransferenciaRecebida(TEvGauge* GParte, TEvGauge* GTodos);
    void TransferenciaConcedida(TEvGauge* GParte, TEvGauge* GTodos);
    void RelacionamentoFonteRecurso(marovia::dataset::ClientDataSet& cdsXML_Erros, TEvGauge* GParte, TEvGauge* GTodos);
    void LiquidacaoRestos(TEvGauge* GParte, TEvGauge* GTodos);
    void LiquidacaoRestosEstorno(TEvGauge* GParte, TEvGauge* GTodos);
    void ContribuicaoPrevidenciariaPatronal(TEvGauge* GTodos);
    void ContribuicaoPrevidenciariaSegurado(TEvGauge* GTodos);

    // Runs when a row is appended to the error list (the window opens its
    // error panel).
    std::function<void()> onErroGravado;

protected:
    // A generator whose file is not produced by this build yet: the run ends
    // as when a generator fails, so no partial run can lock the journal.
    [[noreturn]] void unavailableGenerator(const QString& arquivo);

private:
    void montaRelatorios();
    void preencheCabecalho(marovia::report::Report& rel);
    bool validaEntidadeUnidade();

    int empresa_ = 0;
    qint64 unidade_ = 0;
    // Where the error list was recreated: its copy is kept in that folder.
    QString pastaListaErros_;

    // Rows the check reports print, refreshed before each preview.
    marovia::report::RowSet rowsErro_, rowsRestos_, rowsCheques_, rowsContas_, rowsErrosLista_;

    // --- Account and revenue files (GeradoresContasReceita.cpp): the court's
    // chart of accounts, built but called by no run.
public:
    void ElencoContas(TEvGauge* GParte, TEvGauge* GTodos);

    // --- Files outside the monthly run (GeradoresForaDaRemessa.cpp), called
    // by no run.
    void SaldosContasContabeis(marovia::dataset::ClientDataSet& cdsXML_Erros, TEvGauge* GParte, TEvGauge* GTodos);
    void SaldosContasCorrentes(TEvGauge* GParte, TEvGauge* GTodos);
    void RemuneracaoAgentesEletivos(TEvGauge* GParte, TEvGauge* GTodos);
    void ContribuicaoPrevidenciaria(TEvGauge* GParte, TEvGauge* GTodos);
    void DividaFundada(TEvGauge* GParte, TEvGauge* GTodos);
    void DividaFundadaOutraOperacao(TEvGauge* GParte, TEvGauge* GTodos);
    // The rules engine the main data module keeps.
    std::shared_ptr<IPCASP> BuscaPCASP();
};
