#pragma once

#include "app/uDm_Base.h"
#include "platform/dataset/Field.h"
#include "platform/db/Decimal.h"
#include "platform/report/Layout.h"
#include "platform/report/Report.h"
#include "platform/report/RowSet.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <span>
#include <vector>

namespace marovia::dataset {
class ClientDataSet;
}  // namespace marovia::dataset
namespace marovia::db {
class Query;
}  // namespace marovia::db

// What a report's period label `MesRef` is made of.
enum class BasePeriodo {
    Periodo,          // DTAINICIO " até " DTAFIM, with "/" in place of "."
    Mes,              // mes "/" mexer
    FimPeriodo,       // the month of DTAFIM, handed over in mes: mes "/" mexer
    Bimestre,         // FormTag "º Bimestre de " mexer
    PeriodoDigitado,  // DTAINICIO " á " DTAFIM as handed over, into `PeriodoRef`
    Propria,          // the module writes its own
};

// Which signature labels the header fills.
enum class Assinaturas {
    Nenhuma,
    TresPares,           // nome1/cargo1 accountant, nome2/cargo2 head of the executive, nome3/cargo3 treasurer
    DoisParesLocalData,  // the first two pairs, `cidade` and `nomedata` (the long date of today)
    Proprias,            // the module fills its own (letter, annex XV's term)
};

// One report data module: its period basis, its signatures and the layout
// file that replaces its built-in layout (empty: it never looks for one).
// Where the header is filled (print routine or the report's before-print
// handler) is each module's own business.
struct MembroRelatorio {
    const char* modulo;
    BasePeriodo base;
    Assinaturas assinaturas;
    const char* arquivoLayout;
    // The header's entity name is the module's `NomeEmpresa` (the entity
    // chosen in the menu) instead of the client's name.
    bool nomeDaEmpresa = false;
};

const std::vector<MembroRelatorio>& MembrosRelatorio();
// The row of a module by its class name; null for a module not listed.
const MembroRelatorio* MembroRelatorioDe(const QString& modulo);

// The frame every report data module follows: a TdmBase descendant given
// its period and filters in public fields, whose print routine opens the
// client record, runs its queries, swaps in its layout file when there is
// one, fills the header and shows the preview.
//
// A descendant declares Q_OBJECT (its class name finds its row of the member
// table), builds its queries, datasets and built-in layout in its
// constructor and then calls ConectaSessao(). Its print routine is made of
// the frame's steps (Periodo or MesExigido, Cabecalho, Consulta, Imprime)
// around what is its own: its statements, their parameters and the rows it
// computes from them; for instance:
//
//   linhas_ = Consulta(*qr, kSql, MesExigido("Mes"));
//   Imprime(relatorio, linhas_);
class TdmRelatorio : public TdmBase {
    Q_OBJECT
public:
    explicit TdmRelatorio(QObject* owner = nullptr);

    // Set by the caller before the print routine.
    QString DTAINICIO;  // first day, "dd.mm.yyyy"
    QString DTAFIM;     // last day, "dd.mm.yyyy"
    int FormTag = 0;    // reference month 1 to 12, 0 for none (annex III: the bimester)
    QString mes;        // "Janeiro" to "Dezembro"
    QString Vingrupo;   // funding-source group filter; empty: none
    QString Vincodigo;  // funding-source code filter; empty: none
    QString Empresa;
    QString NomeEmpresa;
    QString FILTRO;

    // A period text read as a date: every "." becomes "/" and the text is
    // read day, month, year. Throws marovia::ConvertError "'x' is not a
    // valid date".
    static QDate LeData(const QString& texto);
    // The period of a month of the working year as day/month/year texts,
    // the month without a leading zero; January starts on the 2nd.
    static QString InicioMes(int mes, int ano);
    static QString FimMes(int mes, int ano);
    // "Janeiro" to "Dezembro" for 1 to 12 (the main window's names, the
    // report engine's Portuguese names before it exists); empty otherwise.
    static QString NomeMes(int mes);
    // "02/01/2021 até 31/01/2021" from "02.01.2021" and "31.01.2021".
    static QString TextoPeriodo(const QString& inicio, const QString& fim);
    // A total computed outside the report, as the summary labels show it
    // (",0.00"); null reads as zero.
    static QString FormataTotal(const QVariant& valor);
    // Where a module's layout file is looked for: the report-layout folder.
    static QString CaminhoLayout(const QString& arquivo);

    // A column's amount as an exact decimal; null reads as zero.
    static marovia::db::Decimal ValorDecimal(const QVariant& v);
    // A calculated amount field shown as "#,0.00;-#,0.00".
    static marovia::dataset::FieldDef CampoMoedaCalculado(const QString& nome);

    // The rows a dataset holds, calculated fields included, for the report.
    static marovia::report::RowSet Linhas(const marovia::dataset::ClientDataSet& ds);
    // The rows an open query has left, from its current row on.
    static marovia::report::RowSet Linhas(marovia::db::Query& q);
    // A statement's parameters by name, in the order they are set.
    using Parametros = QList<QPair<QString, QVariant>>;
    // The rows of one statement: the query takes the text and only the
    // parameters given, is read to its end and is closed again, after a
    // failure too.
    static marovia::report::RowSet Consulta(marovia::db::Query& q, const QString& sql,
                                            const Parametros& parametros = {});
    // The rows read with columns of the module's own after theirs: `valores`
    // gives, row by row in order, the values of the new columns.
    static marovia::report::RowSet ComColunas(const marovia::report::RowSet& lidas, const QStringList& novas,
                                              const std::function<QVariantList(int linha)>& valores);

    // An aggregate statement's rows by key, for joining them with a master
    // list in memory: the first `chaves` columns, as text joined by "|",
    // make the key; the other columns are amounts (null as zero). The query
    // is opened with the parameters given and closed again.
    using Somas = std::map<QString, std::vector<marovia::db::Decimal>>;
    static Somas SomasPorChave(marovia::db::Query& q, const QString& sql, const Parametros& parametros, int chaves = 1);
    // The amount `coluna` of a key's row; zero for a key without a row.
    static marovia::db::Decimal Soma(const Somas& somas, const QString& chave, size_t coluna);
    // A module's aggregate statements, each under the name its amounts are
    // asked for by, all run with the same parameters and keys.
    struct Agregado {
        const char* nome;
        const char* sql;
    };
    using SomasNomeadas = std::map<QString, Somas>;
    static SomasNomeadas SomasDe(marovia::db::Query& q, std::span<const Agregado> agregados,
                                 const Parametros& parametros, int chaves = 1);
    // The first amount of a key's row in the aggregate `nome`; zero for an
    // aggregate or a key without a row.
    static marovia::db::Decimal Soma(const SomasNomeadas& somas, const char* nome, const QString& chave);

    // The module's row of the member table; a module not listed has a period
    // basis, no signatures and no layout file.
    MembroRelatorio Membro() const;

protected:
    // --- The steps of a print routine, in the order they usually run.
    //
    // The period's two dates (`DTAINICIO`, `DTAFIM`, read by LeData) under
    // the module's parameter names.
    Parametros Periodo(const QString& inicio, const QString& fim) const;
    // The reference month `FormTag` under the module's parameter name; a
    // print without one (outside 1 to 12) is refused with marovia::Error "É
    // Necessário Escolher o Mês de Referência para Esse Relatório!".
    Parametros MesExigido(const QString& nome) const;
    // The header by the member table, from the client record opened for it
    // and closed again: for the modules that fill it in the print routine,
    // before the layout file is applied.
    void Cabecalho(marovia::report::Report& relatorio);
    // The same each time the report starts, after any layout file has been
    // loaded: the modules that fill it in the report's start handler.
    void CabecalhoAoIniciar(marovia::report::Report& relatorio);
    // The rows handed to the report, the layout file swapped in when there
    // is one, then the preview; returns when it is closed.
    void Imprime(marovia::report::Report& relatorio, const marovia::report::RowSet& linhas);

    // The layout override. When the module's layout file exists the report
    // takes its whole layout from it (an unreadable file raises out of the
    // print routine); otherwise the built-in layout, kept aside the first
    // time, is put back, so renaming the file away restores it on the next
    // print of the same module. Returns whether the file was used.
    bool AplicaLayout(marovia::report::Report& relatorio);
    bool AplicaLayout(marovia::report::Report& relatorio, const QString& arquivo);

    // The client record (CADCLI) of the main data module.
    void AbreCliente();
    void FechaCliente();
    QString Cliente(const QString& campo) const;

    // `Nome`, the period label and the signatures, by the member table. The
    // client record must be open.
    void PreencheCabecalho(marovia::report::Report& relatorio);
    // Sets a label's caption. A layout file may leave out an element the
    // module fills: that text is then simply not printed.
    static void DefineTexto(marovia::report::Report& relatorio, const QString& elemento, const QString& texto);

    // --- Pieces of the built-in layouts (millimetres).
    static marovia::report::Element Rotulo(const QString& nome, const QString& texto, double x, double y,
                                           double largura, double altura = 5, bool negrito = false,
                                           Qt::Alignment alinhamento = Qt::AlignLeft);
    static marovia::report::Element Campo(const QString& campo, double x, double y, double largura,
                                          const QString& formato = {}, Qt::Alignment alinhamento = Qt::AlignLeft);
    // An amount: right-aligned, "#,0.00;-#,0.00", blank when zero.
    static marovia::report::Element Valor(const QString& campo, double x, double y, double largura);
    static marovia::report::Element Linha(double x, double y, double largura);
    // The court's header in the page header band: `Titulo1`, the state line,
    // the annex label `Anexo`, the page number `vtPageNoDesc`, `Titulo`,
    // `Nome` and `MesRef`; returns the height it takes. `Anexo` and `Titulo`
    // also title the preview's window.
    static double MontaCabecalho(marovia::report::Report& relatorio, const QString& anexo, const QString& titulo);
    // A signature line over `nomeN` and `cargoN` for each number, left to right;
    // a 0 leaves its column blank.
    static void MontaAssinaturas(marovia::report::Report& relatorio, marovia::report::Band& banda, double y,
                                 const QList<int>& ordem);
    // The printable width of the report's page.
    static double Largura(const marovia::report::Report& relatorio);

private:
    std::map<const marovia::report::Report*, marovia::report::Layout> layoutsProprios_;
};
