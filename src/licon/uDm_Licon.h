#pragma once

#include "licon/LiconList.h"
#include "platform/sheet/Sheet.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace marovia::db {
class Query;
}
struct LiconCursorRow;

// What a LICON run shows while it works (the LICON form's status label, list,
// two bars and buttons); the run needs no window, so tests give their own.
class LiconRunView {
public:
    virtual ~LiconRunView() = default;
    virtual void clearStatus() {}
    virtual void addStatus(const QString& line) { (void)line; }
    virtual void setStatusLabel(const QString& text) { (void)text; }
    virtual void setProgress(int part, int partMax, int all, int allMax) {
        (void)part, (void)partMax, (void)all, (void)allMax;
    }
    // false while a run works: the generate button is disabled; true at the
    // end: generate, cancel and print-errors enabled again.
    virtual void setButtonsEnabled(bool enabled) { (void)enabled; }
};

// The LICON data module: checks the input, fills one workbook per pending
// procurement or contract from the court's templates, and marks what was
// produced as sent.
class TdmLicon : public QObject {
    Q_OBJECT
public:
    explicit TdmLicon(QObject* owner = nullptr);
    ~TdmLicon() override;

    // The lists of sent procurements and contracts.
    LiconList* cdsLic = nullptr;
    LiconList* cdsContratos = nullptr;

    // The module's fields.
    QString CaminhoPlanilha;
    QString CaminhoPlanilhaArq;
    bool ComErro = false;
    bool ARQUIVOEXPORTAR = false;
    QString sDtFim;
    QString MsgErro;
    QString FILTRO_EMPRESA;
    std::unique_ptr<QStringList> mErroLista;
    bool Parar = false;

    // True when the check added error lines to mErroLista. vcbGeraLiConPor 1 =
    // entity group, any other value = single entity. The folder and date are
    // checked too.
    bool TEM_ERRO(const QString& vdtFim, const QString& vEmpresa, const QString& vGrupo, int vcbGeraLiConPor,
                  const QString& vDir);
    // Produces the workbooks and marks what was produced. Throws after its
    // "O seguinte erro ocorreu:" message when the run fails.
    void GERA_LICON(const QString& vdtFim, const QString& vEmpresa, const QString& vGrupo, const QString& vDir);

    // The list of sent rows: its entity filter as the LICON form sets it
    // (mode 1 = group). False, after telling the user, when no list may open.
    bool setListFilter(int modo, const QString& empresa, const QString& grupo);
    void AbreTabela_SelecaoLicit();
    void pesquisa_licitacao(const QString& CodTCE, const QString& DtEnvioDe, const QString& DtEnvioAte,
                            const QString& Licitacao, const QString& Ano, const QString& Modalidade,
                            const QString& NroModalidade, const QString& ProcAdm, const QString& ProcAno,
                            const QString& Desc, const QString& Situacao);
    void pesquisa_contrato(const QString& Contrato, const QString& DtEnvioDe, const QString& DtEnvioAte,
                           const QString& Licitacao, const QString& Desc);
    void atualizaStatusLicitacao(const QString& Campo);
    void atualizaStatusContrato(const QString& Campo);
    bool desbloqueiaLicitacao();
    bool desbloqueiaContrato();

    // Where the run reports and what it works with; replaced by tests.
    LiconRunView* view = nullptr;
    std::function<std::unique_ptr<marovia::sheet::Engine>()> engineFactory;
    std::function<bool(const QString& path)> openForReview;

    // The workbooks the last run saved, in order.
    const QStringList& producedFiles() const { return produced_; }

    // The five templates, in the check's order.
    static const QStringList& templateNames();

private:
    struct Generator;
    struct Key {
        bool contract = false;
        QString id;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& k, size_t seed) { return qHash(k.id, seed) ^ size_t(k.contract); }

    QList<Generator> generators() const;
    void runGenerator(const Generator& g);
    void produceRow(const Generator& g, const LiconCursorRow& cursor,
                    const std::vector<std::unique_ptr<marovia::db::Query>>& details, const Key& key);
    void MarcaEnviados();
    QString filter(const QString& alias) const;
    void pending(const Key& key, const QString& reason);

    QDate cutOff_;
    std::unique_ptr<marovia::sheet::Engine> engine_;
    QStringList produced_;
    QSet<QString> namesThisRun_;
    QHash<Key, int> selected_;  // workbooks each selected row should get
    QHash<Key, int> saved_;     // workbooks saved complete
    QSet<Key> failed_;
};

extern TdmLicon* dmLicon;

// "345" → "000345/" + the year's last two digits (or the typed ones); throws
// ConvertError when the number part holds no digit.
QString FormataProcesso(const QString& texto, const QString& anoTrabalho);
// "12" → "0012/" + year, likewise, for contract codes.
QString FormataContrato(const QString& texto, const QString& anoTrabalho);
// The code a modality choice of the list filters on; empty for any other text.
QString CodigoModalidade(const QString& escolha);
