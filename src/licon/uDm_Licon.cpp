#include "licon/uDm_Licon.h"

#include "app/BaseDados.h"
#include "app/Caminhos.h"
#include "app/SheetSettings.h"
#include "app/TrataErros.h"
#include "app/funcoes.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Decimal.h"
#include "platform/db/Query.h"
#include "platform/format/Format.h"
#include "platform/sheet/LibreOffice.h"
#include "platform/sys/System.h"
#include "platform/ui/MessageService.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

#include <functional>
#include <memory>

using marovia::db::Query;
namespace sheet = marovia::sheet;

TdmLicon* dmLicon = nullptr;

namespace {

void information(const QString& text) {
    marovia::ui::MessageService::show(
        marovia::ui::requestFromFlags(text, QCoreApplication::applicationName(), marovia::ui::MB_ICONINFORMATION));
}

// A name part from the database that cannot leave the output folder or
// break a file name on any desktop.
bool safeNamePart(const QString& part) {
    if (part.contains(QStringLiteral(".."))) return false;
    for (const QChar c : part)
        if (c.unicode() < 32 || QStringLiteral("\\/:*?\"<>|").contains(c)) return false;
    return true;
}

// Leaves each saved workbook open for the user in their LibreOffice Calc,
// handed over through the office's connection: handed on its command line
// (as the desktop's viewer hands a document) the first would come up under
// the office's tip of the day. Where the office cannot show them (one
// without a graphical interface), the desktop's viewer opens them.
std::function<bool(const QString&)> reviewInOffice() {
    auto office = std::make_shared<std::unique_ptr<sheet::Engine>>();
    auto viewer = std::make_shared<bool>(false);
    return [office, viewer](const QString& path) {
        if (!*viewer) {
            try {
                if (!*office) *office = sheet::startDesktop(marovia::app::sheetOptions());
                (*office)->open(path)->show();
                return true;
            } catch (const marovia::Abort&) {
                return false;
            } catch (const marovia::Error& e) {
                qWarning().noquote() << "LICON: planilhas entregues ao visualizador da área de trabalho:"
                                     << e.message();
                *viewer = true;
            }
        }
        return marovia::sys::openDocument(path);
    };
}

// Joins folder and file with one separator whether or not the folder ends with one.
QString joinPath(const QString& folder, const QString& file) {
    return QDir(folder).filePath(file);
}

// A text that is a plain number: it goes in as a number (as the spreadsheet
// stored the text it was given), unless the template formats the cell as text.
bool isPlainNumberText(const QVariant& value) {
    static const QRegularExpression plainNumber(QStringLiteral("^[+-]?\\d+(,\\d+)?$"));
    return value.typeId() == QMetaType::QString && plainNumber.match(value.toString()).hasMatch();
}

// What a cell gets for a database value: text (kept as text whatever it looks
// like; an empty one leaves the cell empty), a number or a date. A plain
// number text is a number unless its cell is formatted as text; every other
// text stays a text cell.
QVariant cellValue(const QVariant& value, bool textFormatted) {
    if (!value.isValid() || value.isNull()) return QString();
    const int type = value.typeId();
    if (type == QMetaType::QDate || type == QMetaType::QDateTime) return value.toDate();
    if (type == qMetaTypeId<marovia::db::Decimal>()) return value.value<marovia::db::Decimal>().toDouble();
    if (type == QMetaType::QString) {
        const QString text = value.toString();
        if (isPlainNumberText(value) && !textFormatted) return QString(text).replace(u',', u'.').toDouble();
        return text;
    }
    if (type == QMetaType::Bool) return value.toString();
    return value.toDouble();
}

// A detail query's rows from firstRow, each layout column (a later entry for
// the same column wins, as writing cell by cell in order would) holding the
// field at the same index of each row. The columns are cut into runs of
// adjacent ones, each run written in one call, so no template cell between
// them is touched; the text formats of a run are read at once, and only
// when a plain number text needs them. A call per cell took most of a run.
void putRows(sheet::Workbook& wb, int firstRow, const QList<int>& columns, const QList<QVariantList>& rows) {
    if (rows.isEmpty()) return;
    QMap<int, int> fieldOf;
    for (int i = 0; i < columns.size(); ++i) fieldOf[columns[i]] = i;
    for (auto it = fieldOf.cbegin(); it != fieldOf.cend();) {
        const int first = it.key();
        QList<int> fields;
        for (int next = first; it != fieldOf.cend() && it.key() == next; ++it, ++next) fields << it.value();
        bool needsFormats = false;
        for (const QVariantList& r : rows)
            for (int f : fields) needsFormats = needsFormats || isPlainNumberText(r[f]);
        const QList<QList<bool>> text = needsFormats
                                            ? wb.textFormatted(firstRow, first, int(rows.size()), int(fields.size()))
                                            : QList<QList<bool>>();
        QList<QVariantList> block;
        block.reserve(rows.size());
        for (int r = 0; r < rows.size(); ++r) {
            QVariantList line;
            line.reserve(fields.size());
            for (int c = 0; c < fields.size(); ++c) line << cellValue(rows[r][fields[c]], needsFormats && text[r][c]);
            block << line;
        }
        wb.setCells(firstRow, first, block);
    }
}

// Scattered cells of the selected sheet (the header cells; a later value for
// the same cell wins, as writing them in order would): each column's runs of
// adjacent rows go in as one block, the text formats of a run read at once
// when a plain number text needs them.
void putCells(sheet::Workbook& wb, const QMap<QPair<int, int>, QVariant>& byColumnAndRow) {
    for (auto it = byColumnAndRow.cbegin(); it != byColumnAndRow.cend();) {
        const int column = it.key().first;
        const int firstRow = it.key().second;
        QVariantList values;
        for (int next = firstRow; it != byColumnAndRow.cend() && it.key() == qMakePair(column, next); ++it, ++next)
            values << it.value();
        bool needsFormats = false;
        for (const QVariant& v : values) needsFormats = needsFormats || isPlainNumberText(v);
        const QList<QList<bool>> text =
            needsFormats ? wb.textFormatted(firstRow, column, int(values.size()), 1) : QList<QList<bool>>();
        QList<QVariantList> block;
        for (int r = 0; r < values.size(); ++r) block << QVariantList{cellValue(values[r], needsFormats && text[r][0])};
        wb.setCells(firstRow, column, block);
    }
}

}  // namespace

// One cursor row, read ahead so the cursor is walked once.
struct LiconCursorRow {
    QStringList names;
    QVariantList values;
    QVariant value(const QString& name) const {
        const qsizetype i = names.indexOf(name.toUpper());
        if (i < 0) throw marovia::DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
        return values[i];
    }
    QString text(const QString& name) const { return marovia::format::valueText(value(name)); }
};

// One workbook generator: its template, name, cursor, detail queries and
// cell layout.
struct TdmLicon::Generator {
    struct Header {
        QString sheet;
        QString cell;
        QString column;  // a cursor column, or a fixed text when fixedText
        bool fixedText = false;
    };
    struct Detail {
        QString sql;
        QString sheet;  // empty: stays on the sheet selected before
        int firstRow = 0;
        QList<QPair<QString, QString>> cells;  // column letter, query column
    };
    QString name;
    QString templateName;
    std::function<QString(const LiconCursorRow&)> fileName;
    QStringList nameParts;  // cursor columns that make the file name
    QString cursorSql;
    bool contract = false;
    QList<Header> headers;
    QList<Detail> details;
};

namespace {

const QString kDetailOuter = QStringLiteral(R"sql(
select NLICITACAO, NR_LICITACAO, ANO_LICITACAO, MODALIDADE, NR_DOCUMENTO, NR_LOTE, NR_ITEM, %1, UNIDADE_MEDIDA, QTD_ITENS,
       sum(VL_UNITARIO_ESTIMADO) as VL_UNITARIO_ESTIMADO, sum(VL_UNITARIO) as VL_UNITARIO,
       sum(PC_BDI_ESTIMADO) as PC_BDI_ESTIMADO, sum(PC_BDI_HOMOLOGADO) as PC_BDI_HOMOLOGADO
from ( %2 ) as TB
 group by 1, 2, 3, 4, 5, 6, 7, 8, 9, 10
 order by MODALIDADE, ANO_LICITACAO, NR_LICITACAO, CAST(NR_LOTE AS INTEGER), CAST(NR_ITEM AS INTEGER) )sql");

// One part of a procurement detail query: %1 lote, %2 item, %3 description,
// %4 unit, %5 quantity, %6 description column, %7 estimated price, %8 final
// price, %9 status join, %10 quote condition, %11 shape conditions, %12 kind,
// %13 entity filter.
const QString kDetailPart = QStringLiteral(R"sql(
select distinct z.NLICITACAO, L.NUMPRO as NR_LICITACAO, L.ANO as ANO_LICITACAO, m.DESCMOD as MODALIDADE,
       F.AUDESP_NUMERO as NR_DOCUMENTO, %1 as NR_LOTE, %2 as NR_ITEM, %3 as %6, %4 as UNIDADE_MEDIDA, %5 as QTD_ITENS,
       %7 as VL_UNITARIO_ESTIMADO, %8 as VL_UNITARIO, I.PERC_BDI as PC_BDI_ESTIMADO, CFIM.PERC_BDI as PC_BDI_HOMOLOGADO
from CADPROLIC I
inner join CADPROLIC_DETALHE IDX on IDX.NUMLIC = I.NUMLIC and IDX.ITEM_CADPROLIC = I.ITEM
inner join CADLIC L on L.NUMLIC = I.NUMLIC
inner join CADLICITACAO Z on Z.NUMLIC = L.NUMLIC
inner join MODLICANO ma on ma.ANOMOD = l.ANOMOD and ma.CODMOD = l.CODMOD
inner join MODLIC m on m.CODMOD = ma.CODMOD
inner join CADLIC_SESSAO SS on SS.NUMLIC = I.NUMLIC
       and SS.SESSAO = (select max(X.SESSAO) from CADLIC_SESSAO X where X.NUMLIC = I.NUMLIC)
left join CADPRO_STATUS S on S.NUMLIC = SS.NUMLIC and S.SESSAO = SS.SESSAO %9
left join CADPRO_FINAL CFIM on CFIM.NUMLIC = s.NUMLIC and CFIM.ULT_SESSAO = s.SESSAO and CFIM.ITEMP = s.ITEMP
       and ((L.COMP = '3' and CFIM.SUBEM = 1) or (L.COMP <> '3'))
inner join CADEST P on P.CADPRO = I.CADPRO
left join CADUNIMEDIDA U on U.SIGLA = P.UNID1
left join CADLOTELIC LO on LO.NUMLIC = I.NUMLIC and LO.LOTELIC = I.LOTELIC
left join CADPROLIC_DETALHE LID on LID.NUMLIC = I.NUMLIC and LID.ITEM_CADPROLIC = I.ITEM
left join VCADORC CF on CF.ID_CADORC = LID.ID_CADORC and CF.ITEM = LID.ITEMORC and %10
left join PROLICS PS on PS.NUMLIC = I.NUMLIC
       and PS.CODIF = (select min(x.CODIF) from PROLICS x where x.NUMLIC = I.NUMLIC and coalesce(x.STATUS, 'A') = 'A')
left join PROLICS PS1 on PS1.NUMLIC = I.NUMLIC
       and PS1.CODIF = (select min(x.CODIF) from PROLICS x where x.NUMLIC = I.NUMLIC and coalesce(x.STATUS, 'A') = 'A'
                        and exists (select y.CODIF from CADPRO_FINAL y where y.NUMLIC = x.NUMLIC and y.CODIF = x.CODIF
                                    and y.ULT_SESSAO = x.SESSAO and y.ITEMP = S.ITEMP and y.SUBEM = 1))
left join DESFOR F on F.CODIF = coalesce(PS1.CODIF, coalesce(PS.CODIF, CF.CODIF))
left join CADORC SOL on SOL.ID_CADORC = LID.ID_CADORC
left join DESDIS FI on FI.FICHA = I.FICHA
where (l.DATAE <= :DTFIM)
 and l.COMP = '3'
 and Z.NLICITACAO = :NLICITACAO
 and (z.ENVIOU_TCE is null or z.ENVIOU_TCE <> 'S')
 %11
 and %12
 %13 )sql");

const QString kWinnerQuote = QStringLiteral(
    "cf.codif = (select first 1 CFAUX.GANHOU from VCADORC CFAUX INNER JOIN CADORC COAUX ON COAUX.ID_CADORC = "
    "CFAUX.ID_CADORC where COAUX.NUMLIC = L.NUMLIC and (COAUX.LIBERADO_TELA = 'L') and CFAUX.CODIF = CFAUX.GANHOU "
    "and (cast(CFAUX.VLRUNI as numeric(18,5)) > 0))");
const QString kOwnQuote = QStringLiteral("(cast(CF.VLRUNI as numeric(18,5)) > 0) and cf.codif = cf.ganhou");
const QString kGlobal = QStringLiteral("(coalesce(l.DISCR7, '') like '%GLOBAL%')");
const QString kNotGlobal = QStringLiteral("(coalesce(l.DISCR7, '') not like '%GLOBAL%')");
const QString kNotEngineering = QStringLiteral("coalesce(l.ESPECIETCE, '1') not in ('5', '6')");
const QString kEngineering = QStringLiteral("coalesce(l.ESPECIETCE, '1') in ('5', '6')");

enum class Shape { Lotes, GlobalWithoutLotes, Items };

QString detailPart(Shape shape, const QString& description, bool castPrices, const QString& kind,
                   const QString& filter) {
    const QString estimated =
        castPrices ? QStringLiteral("cast(I.VAMED1 as NUMERIC(14,2))") : QStringLiteral("I.VAMED1");
    const QString final =
        castPrices ? QStringLiteral("cast(CFIM.VAUNF as NUMERIC(14,2))") : QStringLiteral("CFIM.VAUNF");
    const QString lote = QStringLiteral("cast('LOTE' as varchar(500))");
    const QString un = QStringLiteral("cast('UN' as varchar(10))");
    const QString one = QStringLiteral("cast(1 as double precision)");
    switch (shape) {
        case Shape::Lotes:
            return kDetailPart
                .arg(QStringLiteral("cast(I.LOTELIC as varchar(20))"), QStringLiteral("cast(I.LOTELIC as varchar(20))"),
                     lote, un, one, description, estimated, final, QStringLiteral("and S.LOTELIC = I.LOTELIC"),
                     kWinnerQuote,
                     QStringLiteral("and ") + kGlobal +
                         QStringLiteral(" and (coalesce(s.ITEM, -1) = -1) and (coalesce(s.LOTELIC, '') <> '')"))
                .arg(kind, filter);
        case Shape::GlobalWithoutLotes:
            return kDetailPart
                .arg(QStringLiteral("cast(coalesce(I.LOTELIC, '1') as varchar(20))"),
                     QStringLiteral("cast(coalesce(I.LOTELIC, '1') as varchar(20))"), lote, un, one, description,
                     estimated, final, QString(), kWinnerQuote,
                     QStringLiteral("and ") + kGlobal +
                         QStringLiteral(" and (coalesce(s.ITEM, -1) = -1) and (coalesce(s.LOTELIC, '') = '')"))
                .arg(kind, filter);
        case Shape::Items:
            return kDetailPart
                .arg(QStringLiteral("cast(coalesce(S.ITEMP, I.item) as varchar(20))"),
                     QStringLiteral("cast(I.ITEM as varchar(20))"),
                     QStringLiteral("cast(substring(P.DISC1 from 1 for 500) as varchar(500))"),
                     QStringLiteral("cast(U.SIGLA as varchar(10))"), QStringLiteral("I.QUAN1"), description, estimated,
                     final, QStringLiteral("and S.ITEM = I.ITEM"), kOwnQuote, QStringLiteral("and ") + kNotGlobal)
                .arg(kind, filter);
    }
    return {};
}

struct PartSpec {
    Shape shape;
    bool castPrices;
};

QString detailQuery(const QString& description, const QList<PartSpec>& parts, const QString& kind,
                    const QString& filter) {
    QStringList sql;
    for (const PartSpec& p : parts) sql << detailPart(p.shape, description, p.castPrices, kind, filter);
    return kDetailOuter.arg(description, sql.join(QStringLiteral(" union ")));
}

// The procurement cursor: %1 extra columns, %2 kind conditions, %3 filter.
const QString kProcurementCursor = QStringLiteral(R"sql(
select distinct z.NLICITACAO, a.NUMPRO as NR_LICITACAO, a.ANO as ANO_LICITACAO,
       substring(a.PROCLIC from 1 for 6) as NR_PROCESSO, '20' || substring(a.PROCLIC from 8 for 2) as ANO_PROCESSO,
       m.DESCMOD as MODALIDADE, %1 a.DATAE, a.DISCR as OBJETO, %2 as NATUREZA
from CADLIC a
inner join CADLICITACAO z on z.NUMLIC = a.NUMLIC
inner join MODLICANO ma on ma.ANOMOD = a.ANOMOD and ma.CODMOD = a.CODMOD
inner join MODLIC m on m.CODMOD = ma.CODMOD
where %3
 %4
 order by 3,2,1 )sql");

// trim: a case over literals of several lengths gives blank-padded text.
const QString kNaturezaCompras = QStringLiteral(
    "trim(case coalesce(a.ESPECIETCE, '1') when '1' then 'Compras' when '2' then 'Alienação de Bens' "
    "when '3' then 'Concessão' when '4' then 'Locação de Bens' when '7' then 'Outros Serviços' else 'Compras' end)");
const QString kNaturezaEngenharia = QStringLiteral(
    "trim(case coalesce(a.ESPECIETCE, '1') when '5' then 'Obras' when '6' then 'Serviços de Engenharia' end)");

// The lote and item tests of the cursors; %1 the item condition.
const QString kItemExists = QStringLiteral(R"sql(exists (select I.NUMLIC from CADPROLIC I
   inner join CADLIC l on l.NUMLIC = i.NUMLIC
   inner join CADLIC_SESSAO SS on SS.NUMLIC = I.NUMLIC
          and SS.SESSAO = (select max(X.SESSAO) from CADLIC_SESSAO X where X.NUMLIC = I.NUMLIC)
   left join CADPRO_STATUS S on S.NUMLIC = SS.NUMLIC and S.SESSAO = SS.SESSAO and S.LOTELIC = I.LOTELIC
   where l.NUMLIC = a.NUMLIC and %1))sql");

// The contract queries' common part; %1 the detail's own condition.
const QString kContractFrom = QStringLiteral(R"sql(
from CONTRATOS a
inner join CADLICITACAO x on x.NLICITACAO = a.NUMLIC
inner join CADLIC z on z.NUMLIC = x.NUMLIC
left join CONTRATOSITEMLICIT c on c.CONTRATO = a.CODIGO
where c.LOTELIC is not null
 and (a.DTASSI <= :DTFIM) %1
 and z.LIBERACOMPRA = 'S'
 and (a.ENVIOU_TCE is null or a.ENVIOU_TCE <> 'S') )sql");

const QString kContractNatureza = QStringLiteral(
    "trim(case a.TIPOCO when '01' then 'Compras' when '02' then 'Alienação de Bens' when '03' then 'Concessão' "
    "when '04' then 'Locação de Bens' when '05' then 'Obras' when '06' then 'Serviços de Engenharia' "
    "else 'Outros Serviços' end)");

QString procurementFileName(const QString& prefix, const LiconCursorRow& q) {
    return prefix + q.text(QStringLiteral("MODALIDADE")) + QStringLiteral("_Proc_") +
           q.text(QStringLiteral("NR_PROCESSO")) + QStringLiteral("_AnoNro_") +
           q.text(QStringLiteral("ANO_LICITACAO")) + u'_' + q.text(QStringLiteral("NR_LICITACAO")) +
           QStringLiteral(".xls");
}

QString contractFileName(const QString& prefix, const LiconCursorRow& q) {
    return prefix + q.text(QStringLiteral("ANO_LICITACAO")) + u'_' + q.text(QStringLiteral("NR_LICITACAO")) +
           QStringLiteral(".xls");
}

}  // namespace

TdmLicon::TdmLicon(QObject* owner) : QObject(owner) {
    setObjectName(QStringLiteral("dmLicon"));
    cdsLic = new LiconList(this);
    cdsLic->setObjectName(QStringLiteral("cdsLic"));
    cdsContratos = new LiconList(this);
    cdsContratos->setObjectName(QStringLiteral("cdsContratos"));
}

TdmLicon::~TdmLicon() {
    if (dmLicon == this) dmLicon = nullptr;
}

const QStringList& TdmLicon::templateNames() {
    static const QStringList names{QStringLiteral("licon_planilha_orcamento-adjudicacao_por_lotes.xls"),
                                   QStringLiteral("licon_planilha_orcamento-adjudicacao_por_itens.xls"),
                                   QStringLiteral("licon-planilha-orcamento-adjudicacao-engenharia.xls"),
                                   QStringLiteral("licon_planilha_contrato_por_lotes.xls"),
                                   QStringLiteral("licon_planilha_contrato_por_itens.xls")};
    return names;
}

QString TdmLicon::filter(const QString& alias) const {
    return QString(FILTRO_EMPRESA).replace(QStringLiteral("TABEMPRESA."), alias);
}

bool TdmLicon::TEM_ERRO(const QString& vdtFim, const QString& vEmpresa, const QString& vGrupo, int vcbGeraLiConPor,
                        const QString& vDir) {
    if (!mErroLista)
        mErroLista = std::make_unique<QStringList>();
    else
        mErroLista->clear();
    bool erro = false;
    const auto add = [&](const QStringList& lines) {
        *mErroLista << lines;
        erro = true;
    };

    // The filter is built only from whole numbers: the entity's code when it
    // exists, the members of the group otherwise.
    FILTRO_EMPRESA.clear();
    if (vcbGeraLiConPor == 1) {
        if (vGrupo.trimmed().isEmpty()) {
            add({QStringLiteral("Grupo de Entidade Contábil não Informado."), QString()});
        } else {
            const QString membros = FiltroGrupoEmpresas(QString(), vGrupo.trimmed());
            if (!membros.isEmpty()) {
                FILTRO_EMPRESA =
                    QStringLiteral(" AND ") + FiltroGrupoEmpresas(QStringLiteral("TABEMPRESA."), vGrupo.trimmed());
            } else {
                const QString texto = QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\")!");
                information(texto);
                add({texto, QString()});
            }
        }
    } else {
        bool numero = false;
        const qlonglong empresa = vEmpresa.trimmed().toLongLong(&numero);
        bool existe = false;
        if (numero) {
            Query q(dm->Conexao);
            q.setSql(QStringLiteral("select EMPRESA from TABEMPRESA where EMPRESA = :EMPRESA"));
            q.setParam(QStringLiteral("EMPRESA"), empresa);
            q.open();
            existe = !q.eof();
        }
        if (existe)
            FILTRO_EMPRESA = QStringLiteral(" AND TABEMPRESA.EMPRESA = '%1' ").arg(empresa);
        else
            add({QStringLiteral("Entidade Contábil não Informada."), QString()});
    }

    if (vDir.trimmed().isEmpty() || !QFileInfo(vDir).isDir())
        add({QStringLiteral("Diretório Selecionado Não Existe ou Caminho Inválido!"), QString()});
    if (!QDate::fromString(vdtFim.trimmed(), QStringLiteral("dd/MM/yyyy")).isValid())
        add({QStringLiteral("Data Inválida!"), QString()});

    const QString pasta = CaminhoSistema(QStringLiteral("TD"));
    for (const QString& nome : templateNames()) {
        if (QFileInfo::exists(pasta + nome)) continue;
        add({QStringLiteral("ERRO: Planilha Ecel [ ") + nome + QStringLiteral(" ] não encontrada no diretório: ") +
                 pasta + u'.',
             QStringLiteral("SOLUÇÃO: Atualize os Arquivos Auxiliares(AUXTD)."), QString()});
    }
    return erro;
}

void TdmLicon::pending(const Key& key, const QString& reason) {
    failed_.insert(key);
    if (!mErroLista) mErroLista = std::make_unique<QStringList>();
    *mErroLista << reason << QString();
}

// A table, kept whole: the five generators with their templates, names, queries and cell layouts.
QList<TdmLicon::Generator> TdmLicon::generators() const {
    const QString lotesFilter = filter(QStringLiteral("l."));
    const QString cursorFilter = filter(QStringLiteral("a."));
    const QString base = QStringLiteral(
        "a.DATAE <= :DTFIM and (z.ENVIOU_TCE is null or z.ENVIOU_TCE <> 'S') and "
        "a.COMP = '3'");
    const QString loteTest = kItemExists.arg(
        kGlobal + QStringLiteral(" and (coalesce(s.ITEM, -1) = -1) and (coalesce(s.LOTELIC, '') <> '')"));
    const QString itemTest = kItemExists.arg(QStringLiteral("((") + kGlobal +
                                             QStringLiteral(" and (coalesce(s.ITEM, -1) = -1) and (coalesce(s.LOTELIC, "
                                                            "'') = '')) or ") +
                                             kNotGlobal + u')');
    const QString orcamento = QStringLiteral(
        "a.TIPO_ORC_TCE as TIPO_ORCAMENTO, a.ZONA_TERRITORIAL_TCE as "
        "ZONA_TERRITORIAL, ");
    const QString nao56 = QStringLiteral("coalesce(a.ESPECIETCE, '1') not in ('5', '6')");

    QList<Generator> generators;
    {
        Generator g;
        g.name = QStringLiteral("Licitação por Lotes");
        g.templateName = templateNames()[0];
        g.nameParts = {QStringLiteral("MODALIDADE"), QStringLiteral("NR_PROCESSO"), QStringLiteral("ANO_LICITACAO"),
                       QStringLiteral("NR_LICITACAO")};
        g.fileName = [](const LiconCursorRow& q) {
            return procurementFileName(QStringLiteral("Licitacao_por_lotes_Modalidade_"), q);
        };
        g.cursorSql = kProcurementCursor.arg(
            orcamento, kNaturezaCompras, base + QStringLiteral(" and ") + loteTest + QStringLiteral(" and ") + nao56,
            cursorFilter);
        const QString id = QStringLiteral("Identificação");
        g.headers = {{id, "B4", "NR_PROCESSO"},      {id, "B5", "ANO_PROCESSO"},
                     {id, "B6", "NR_LICITACAO"},     {id, "B7", "MODALIDADE"},
                     {id, "B8", "ANO_LICITACAO"},    {id, "B9", "NATUREZA"},
                     {id, "B10", "Por Lotes", true}, {QStringLiteral("Dados Básicos"), "B8", "OBJETO"}};
        g.details = {{detailQuery(QStringLiteral("DS_LOTE"), {{Shape::Lotes, true}}, kNotEngineering, lotesFilter),
                      QStringLiteral("Lotes"),
                      6,
                      {{"A", "NR_LOTE"},
                       {"B", "DS_LOTE"},
                       {"C", "QTD_ITENS"},
                       {"D", "UNIDADE_MEDIDA"},
                       {"E", "VL_UNITARIO_ESTIMADO"},
                       {"F", "NR_DOCUMENTO"},
                       {"G", "QTD_ITENS"},
                       {"H", "VL_UNITARIO"}}},
                     {detailQuery(QStringLiteral("DS_ITEM"), {{Shape::Lotes, true}}, kNotEngineering, lotesFilter),
                      QStringLiteral("Itens dos Lotes"),
                      5,
                      {{"A", "NR_LOTE"},
                       {"B", "NR_ITEM"},
                       {"C", "DS_ITEM"},
                       {"H", "PC_BDI_ESTIMADO"},
                       {"I", "QTD_ITENS"},
                       {"J", "UNIDADE_MEDIDA"},
                       {"K", "VL_UNITARIO_ESTIMADO"},
                       {"M", "PC_BDI_HOMOLOGADO"},
                       {"N", "VL_UNITARIO"}}}};
        generators << g;

        g.name = QStringLiteral("Licitação por Itens");
        g.templateName = templateNames()[1];
        g.fileName = [](const LiconCursorRow& q) {
            return procurementFileName(QStringLiteral("Licitacao_por_itens_Modalidade_"), q);
        };
        g.cursorSql = kProcurementCursor.arg(
            orcamento, kNaturezaCompras, base + QStringLiteral(" and ") + itemTest + QStringLiteral(" and ") + nao56,
            cursorFilter);
        g.headers[6] = {id, "B10", "Por Itens", true};
        g.details = {{detailQuery(QStringLiteral("DS_ITEM"), {{Shape::GlobalWithoutLotes, true}, {Shape::Items, true}},
                                  kNotEngineering, lotesFilter),
                      QStringLiteral("Itens"),
                      6,
                      {{"A", "NR_ITEM"},
                       {"B", "DS_ITEM"},
                       {"G", "PC_BDI_ESTIMADO"},
                       {"H", "QTD_ITENS"},
                       {"I", "UNIDADE_MEDIDA"},
                       {"J", "VL_UNITARIO_ESTIMADO"},
                       {"L", "NR_DOCUMENTO"},
                       {"M", "PC_BDI_HOMOLOGADO"},
                       {"N", "QTD_ITENS"},
                       {"O", "VL_UNITARIO"}}}};
        generators << g;

        g.name = QStringLiteral("Licitação de Engenharia");
        g.templateName = templateNames()[2];
        g.fileName = [](const LiconCursorRow& q) {
            return procurementFileName(QStringLiteral("Licitacao_engenharia_Modalidade_"), q);
        };
        g.cursorSql = kProcurementCursor.arg(
            QString(), kNaturezaEngenharia,
            QStringLiteral("a.DATAE <= :DTFIM and a.COMP = '3' and (z.ENVIOU_TCE is null or z.ENVIOU_TCE <> 'S') and "
                           "coalesce(a.ESPECIETCE, '1') in ('5', '6')"),
            cursorFilter);
        const QString dl = QStringLiteral("Dados da Licitação");
        g.headers = {{dl, "B4", "NR_PROCESSO"}, {dl, "C4", "ANO_PROCESSO"}, {dl, "B5", "MODALIDADE"},
                     {dl, "C5", "DATAE"},       {dl, "B6", "NR_LICITACAO"}, {dl, "C6", "ANO_LICITACAO"},
                     {dl, "B7", "OBJETO"}};
        const QList<PartSpec> firstParts{
            {Shape::GlobalWithoutLotes, true}, {Shape::Lotes, false}, {Shape::Items, false}};
        const QList<PartSpec> secondParts{
            {Shape::GlobalWithoutLotes, false}, {Shape::Lotes, true}, {Shape::Items, true}};
        g.details = {{detailQuery(QStringLiteral("DS_LOTE"), firstParts, kEngineering, lotesFilter),
                      QString(),
                      12,
                      {{"A", "NR_LOTE"},
                       {"B", "DS_LOTE"},
                       {"C", "VL_UNITARIO_ESTIMADO"},
                       {"E", "NR_DOCUMENTO"},
                       {"F", "VL_UNITARIO"}}},
                     {detailQuery(QStringLiteral("DS_ITEM"), secondParts, kEngineering, lotesFilter),
                      QStringLiteral("Orçamento"),
                      5,
                      {{"A", "NR_LOTE"},
                       {"D", "NR_ITEM"},
                       {"H", "DS_ITEM"},
                       {"I", "UNIDADE_MEDIDA"},
                       {"J", "QTD_ITENS"},
                       {"K", "VL_UNITARIO_ESTIMADO"},
                       {"M", "PC_BDI_ESTIMADO"},
                       {"O", "VL_UNITARIO"},
                       {"P", "PC_BDI_HOMOLOGADO"}}}};
        generators << g;
    }
    {
        const QString contractFilter = filter(QStringLiteral("a."));
        const QString cursor = QStringLiteral(
                                   "select distinct a.CODIGO, z.NUMPRO as NR_LICITACAO, z.ANO as "
                                   "ANO_LICITACAO, ") +
                               kContractNatureza + QStringLiteral(" as NATUREZA ") + kContractFrom.arg(QString()) +
                               contractFilter + QStringLiteral(" order by 3,2,1");
        const QString detail = kContractFrom.arg(QStringLiteral(" and a.CODIGO = :CONTRATO ")) + contractFilter;
        const QString head = QStringLiteral("a.CODIGO, z.NUMPRO as NR_LICITACAO, z.ANO as ANO_LICITACAO, ");
        const QString id = QStringLiteral("Identificação");

        Generator g;
        g.contract = true;
        g.name = QStringLiteral("Contrato por Lotes");
        g.templateName = templateNames()[3];
        g.nameParts = {QStringLiteral("ANO_LICITACAO"), QStringLiteral("NR_LICITACAO")};
        g.fileName = [](const LiconCursorRow& q) { return contractFileName(QStringLiteral("Contrato_por_lotes_"), q); };
        g.cursorSql = cursor;
        g.headers = {{id, "B4", "NR_LICITACAO"},
                     {id, "B5", "ANO_LICITACAO"},
                     {id, "B6", "NATUREZA"},
                     {id, "B7", "Por Lotes", true}};
        g.details = {
            {QStringLiteral("select distinct ") + head +
                 QStringLiteral("coalesce(c.LOTELIC, 0) as NR_LOTE, cast('LOTE' as varchar(500)) as NOME_LOTE, "
                                "c.UND as UNIMEDIDA_LOTE, c.QTD as QTD_LOTE, sum(c.VLUNIT) as VL_LOTE ") +
                 detail + QStringLiteral(" group by 1,2,3,4,5,6,7 order by 3,2,1"),
             QStringLiteral("Lotes"),
             5,
             {{"A", "NR_LOTE"}, {"B", "NOME_LOTE"}, {"E", "QTD_LOTE"}, {"F", "UNIMEDIDA_LOTE"}, {"G", "VL_LOTE"}}},
            {QStringLiteral("select distinct ") + head +
                 QStringLiteral("coalesce(c.LOTELIC, 0) as NR_LOTE, coalesce(c.ITEM, 0) as NR_ITEM, c.DESCR as "
                                "NOME_ITEM, c.QTD as QTD_ITEM, c.UND as UNIMEDIDA_ITEM, c.VLUNIT as VL_ITEM ") +
                 detail + QStringLiteral(" order by 3,2,1"),
             QStringLiteral("Itens dos Lotes"),
             5,
             {{"A", "NR_LOTE"},
              {"B", "NR_ITEM"},
              {"C", "NOME_ITEM"},
              {"F", "QTD_ITEM"},
              {"G", "UNIMEDIDA_ITEM"},
              {"H", "VL_ITEM"}}}};
        generators << g;

        g.name = QStringLiteral("Contrato por Itens");
        g.templateName = templateNames()[4];
        g.fileName = [](const LiconCursorRow& q) { return contractFileName(QStringLiteral("Contrato_por_itens_"), q); };
        g.headers[3] = {id, "B7", "Por Itens", true};
        g.details = {{QStringLiteral("select ") + head +
                          QStringLiteral("coalesce(c.ITEM, 0) as NR_ITEM, c.DESCR as NOME_ITEM, c.QTD as QTD_ITEM, "
                                         "c.UND as UNIMEDIDA_ITEM, c.VLUNIT as VL_ITEM ") +
                          detail + QStringLiteral(" order by 3,2,1"),
                      QStringLiteral("Itens"),
                      5,
                      {{"M", "CODIGO"},
                       {"A", "NR_ITEM"},
                       {"B", "NOME_ITEM"},
                       {"F", "QTD_ITEM"},
                       {"G", "UNIMEDIDA_ITEM"},
                       {"H", "VL_ITEM"}}}};
        generators << g;
    }

    return generators;
}

void TdmLicon::GERA_LICON(const QString& vdtFim, const QString&, const QString&, const QString& vDir) {
    LiconRunView fallback;
    LiconRunView& v = view ? *view : fallback;
    v.clearStatus();
    v.setProgress(0, 1, 0, 1);
    v.setStatusLabel(QString());
    QCoreApplication::processEvents();
    ComErro = false;
    Parar = false;
    v.setButtonsEnabled(false);

    sDtFim = QString(vdtFim).replace(u'/', u'.');
    cutOff_ = QDate::fromString(vdtFim.trimmed(), QStringLiteral("dd/MM/yyyy"));
    CaminhoPlanilha = vDir;
    produced_.clear();
    namesThisRun_.clear();
    selected_.clear();
    saved_.clear();
    failed_.clear();
    if (!mErroLista) mErroLista = std::make_unique<QStringList>();

    const auto finish = [&] {
        engine_.reset();
        v.setProgress(0, 1, 0, 1);
        v.setStatusLabel(QString());
        QCoreApplication::processEvents();
        v.setButtonsEnabled(true);
        // A program that is ending opens no office for review.
        if (marovia::sys::endRequested()) return;
        const auto open = openForReview ? openForReview : reviewInOffice();
        for (const QString& path : produced_) open(path);
    };

    const QList<Generator> generators = this->generators();
    try {
        int n = 0;
        for (const Generator& g : generators) {
            v.setProgress(0, 1, n++, int(generators.size()));
            try {
                runGenerator(g);
            } catch (const marovia::Abort&) {
                throw;
            } catch (const marovia::Error& e) {
                // Once the program has been asked to end, a failure is the
                // wait it cut short: the run stops without an error to show.
                if (marovia::sys::endRequested()) throw marovia::Abort();
                information(QStringLiteral("O seguinte erro ocorreu:") + e.message());
                throw;
            }
        }
        MarcaEnviados();
    } catch (...) {
        finish();
        throw;
    }
    finish();
    bool allProduced = true;
    for (auto it = selected_.cbegin(); it != selected_.cend(); ++it)
        if (saved_.value(it.key()) < it.value()) allProduced = false;
    if (allProduced) information(QStringLiteral("Arquivos Gerados Com Sucesso."));
}

void TdmLicon::runGenerator(const Generator& g) {
    Query cursor(dm->Conexao);
    cursor.setSql(g.cursorSql);
    cursor.setParam(QStringLiteral("DTFIM"), cutOff_);
    std::vector<std::unique_ptr<Query>> details;
    for (const Generator::Detail& d : g.details) {
        auto q = std::make_unique<Query>(dm->Conexao);
        // Run once per row of the cursor: compiled once for the generator.
        q->setKeepPrepared(true);
        q->setSql(d.sql);
        details.push_back(std::move(q));
    }
    QList<LiconCursorRow> rows;
    for (cursor.open(); !cursor.eof(); cursor.next()) {
        LiconCursorRow row;
        for (const auto& f : cursor.fields()) row.names << f.name.toUpper();
        for (int i = 0; i < cursor.fieldCount(); ++i) row.values << cursor.value(i);
        rows << row;
    }
    cursor.close();
    for (int index = 0; index < rows.size(); ++index) {
        const LiconCursorRow& row = rows[index];
        const Key key{g.contract,
                      row.text(g.contract ? QStringLiteral("CODIGO") : QStringLiteral("NLICITACAO")).trimmed()};
        ++selected_[key];
        if (view) view->setProgress(index, int(rows.size()), 0, 1);
        produceRow(g, row, details, key);
    }
}

void TdmLicon::produceRow(const Generator& g, const LiconCursorRow& cursor,
                          const std::vector<std::unique_ptr<Query>>& details, const Key& key) {
    // Each workbook waits for no end request.
    marovia::sys::stopIfEndRequested();
    const QString what = g.contract ? QStringLiteral("Contrato ") + key.id
                                    : QStringLiteral("Licitação ") + cursor.text(QStringLiteral("NR_LICITACAO")) +
                                          u'/' + cursor.text(QStringLiteral("ANO_LICITACAO"));
    for (const QString& part : g.nameParts)
        if (!safeNamePart(cursor.text(part))) {
            pending(key, what + QStringLiteral(": nome de planilha inválido (") + g.fileName(cursor) +
                             QStringLiteral("). Não gerada, continua pendente."));
            return;
        }
    const QString fileName = g.fileName(cursor);
    CaminhoPlanilhaArq = joinPath(CaminhoPlanilha, fileName);
    if (namesThisRun_.contains(fileName)) {
        pending(key, what + QStringLiteral(": a planilha ") + fileName +
                         QStringLiteral(
                             " já foi gerada nesta execução para outro registro. Não gerada, continua pendente."));
        return;
    }
    if (QFileInfo::exists(joinPath(CaminhoPlanilha, QStringLiteral(".~lock.") + fileName + u'#'))) {
        pending(key, what + QStringLiteral(": a planilha ") + fileName +
                         QStringLiteral(" está aberta em outro programa. Não gerada, continua pendente."));
        return;
    }
    if (view) {
        view->setStatusLabel(QStringLiteral("Gerando ") + fileName);
        QCoreApplication::processEvents();
    }
    if (!engine_) {
        engine_ = engineFactory ? engineFactory() : marovia::sheet::startHeadless(marovia::app::sheetOptions());
    }
    auto wb = engine_->openCopy(CaminhoSistema(QStringLiteral("TD")) + g.templateName);
    // The header cells by runs of headers on one sheet, that sheet chosen
    // once; the last run's sheet stays selected for the details.
    for (qsizetype h = 0; h < g.headers.size();) {
        const QString& sheetName = g.headers[h].sheet;
        QMap<QPair<int, int>, QVariant> cells;
        for (; h < g.headers.size() && g.headers[h].sheet == sheetName; ++h) {
            const Generator::Header& header = g.headers[h];
            const sheet::CellRef r = sheet::parseAddress(header.cell);
            cells[{r.column, r.row}] = header.fixedText ? QVariant(header.column) : cursor.value(header.column);
        }
        wb->selectSheet(sheetName);
        putCells(*wb, cells);
    }
    for (int d = 0; d < g.details.size(); ++d) {
        const Generator::Detail& detail = g.details[d];
        Query& q = *details[d];
        q.close();
        if (g.contract)
            q.setParam(QStringLiteral("CONTRATO"), key.id);
        else
            q.setParam(QStringLiteral("NLICITACAO"), key.id.toLongLong());
        q.setParam(QStringLiteral("DTFIM"), cutOff_);
        q.open();
        if (q.eof()) continue;
        if (!detail.sheet.isEmpty()) wb->selectSheet(detail.sheet);
        QList<int> columns;
        for (const auto& cell : detail.cells)
            columns << marovia::sheet::parseAddress(cell.first + QStringLiteral("1")).column;
        QList<QVariantList> values;
        for (; !q.eof(); q.next()) {
            QVariantList line;
            for (const auto& cell : detail.cells) line << q.value(cell.second);
            values << line;
        }
        q.close();
        putRows(*wb, detail.firstRow, columns, values);
    }
    try {
        wb->saveAs(CaminhoPlanilhaArq);
    } catch (const marovia::Abort&) {
        throw;
    } catch (const marovia::Error& e) {
        pending(key, what + QStringLiteral(": ") + e.message() + QStringLiteral(" Continua pendente."));
        return;
    }
    wb->close();
    namesThisRun_.insert(fileName);
    produced_ << CaminhoPlanilhaArq;
    ++saved_[key];
    if (view) view->addStatus(fileName);
}

void TdmLicon::MarcaEnviados() {
    // Rows of the marking conditions that no generator selected (a closed
    // procurement without items, a contract without lote items) are marked
    // as before; a selected row only when all its workbooks were saved.
    QSet<Key> marcar;
    for (auto it = selected_.cbegin(); it != selected_.cend(); ++it)
        if (!failed_.contains(it.key()) && saved_.value(it.key()) >= it.value()) marcar.insert(it.key());
    {
        Query q(dm->Conexao);
        q.setSql(QStringLiteral(R"sql(
 select a.NLICITACAO from CADLICITACAO a
  where a.DTENVIO_TCE is null
    and (a.ENVIOU_TCE is null or a.ENVIOU_TCE <> 'S')
    and exists (select l.NUMLIC from CADLIC l where l.NUMLIC = a.NUMLIC and l.DATAE <= :DTFIM and l.COMP = '3') )sql") +
                 filter(QStringLiteral("a.")));
        q.setParam(QStringLiteral("DTFIM"), cutOff_);
        for (q.open(); !q.eof(); q.next()) {
            const Key k{false, q.text(QStringLiteral("NLICITACAO")).trimmed()};
            if (!selected_.contains(k)) marcar.insert(k);
        }
        q.setSql(QStringLiteral(R"sql(
 select a.CODIGO from CONTRATOS a
  where (a.DTASSI <= :DTFIM)
    and a.DTENVIO_TCE is null
    and (a.ENVIOU_TCE is null or a.ENVIOU_TCE <> 'S')
    and exists ( select x.NLICITACAO from CADLICITACAO x
                 inner join CADLIC z on z.NUMLIC = x.NUMLIC
                 where x.NLICITACAO = a.NUMLIC
                 and z.LIBERACOMPRA = 'S') )sql") +
                 filter(QStringLiteral("a.")));
        q.setParam(QStringLiteral("DTFIM"), cutOff_);
        for (q.open(); !q.eof(); q.next()) {
            const Key k{true, q.text(QStringLiteral("CODIGO")).trimmed()};
            if (!selected_.contains(k)) marcar.insert(k);
        }
    }

    // Nothing is marked sent once the program has been asked to end: the
    // marks are looked at before they begin and again before they commit.
    marovia::sys::stopIfEndRequested();
    marovia::db::Connection& c = *dm->Conexao;
    const bool own = !c.inTransaction();
    if (own) c.startTransaction();
    try {
        Query lic(&c);
        lic.setSql(QStringLiteral(R"sql(
 update CADLICITACAO set CADLIC = 'S', ENVIOU_TCE = 'S', DTENVIO_TCE = :DTFIM
  where NLICITACAO = :NLICITACAO )sql"));
        Query con(&c);
        con.setSql(QStringLiteral(R"sql(
 update CONTRATOS set ENVIOU_TCE = 'S', DTENVIO_TCE = :DTFIM
  where CODIGO = :CODIGO )sql"));
        for (const Key& k : marcar) {
            Query& q = k.contract ? con : lic;
            q.setParam(QStringLiteral("DTFIM"), cutOff_);
            if (k.contract)
                q.setParam(QStringLiteral("CODIGO"), k.id);
            else
                q.setParam(QStringLiteral("NLICITACAO"), k.id.toLongLong());
            q.execSql();
        }
        marovia::sys::stopIfEndRequested();
        if (own) c.commit();
    } catch (...) {
        if (own && c.inTransaction()) c.rollback();
        throw;
    }
}

// --- The list of sent procurements and contracts ---------------------------

bool TdmLicon::setListFilter(int modo, const QString& empresa, const QString& grupo) {
    const auto atencao = [](const QString& texto) {
        marovia::ui::messageBox(texto, QStringLiteral("Atenção"), marovia::ui::MB_ICONINFORMATION);
    };
    if (modo == 1) {
        if (grupo.trimmed().isEmpty()) {
            atencao(QStringLiteral("Informe o Grupo de Entidade Contábil!"));
            return false;
        }
        const QString membros = FiltroGrupoEmpresas(QStringLiteral("TABEMPRESA."), grupo.trimmed());
        if (membros.isEmpty()) {
            information(QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\")!"));
            return false;
        }
        FILTRO_EMPRESA = QStringLiteral(" AND ") + membros;
        return true;
    }
    bool numero = false;
    const qlonglong codigo = empresa.trimmed().toLongLong(&numero);
    bool existe = false;
    if (numero) {
        Query q(dm->Conexao);
        q.setSql(QStringLiteral("select EMPRESA from TABEMPRESA where EMPRESA = :EMPRESA"));
        q.setParam(QStringLiteral("EMPRESA"), codigo);
        q.open();
        existe = !q.eof();
    }
    if (!existe) {
        atencao(QStringLiteral("Informe a Entidade Contábil!"));
        return false;
    }
    FILTRO_EMPRESA = QStringLiteral(" AND TABEMPRESA.EMPRESA = '%1' ").arg(codigo);
    return true;
}

namespace {

void loadList(LiconList& list, const QString& sql) {
    Query q(dm->Conexao);
    q.setSql(sql);
    QStringList fields;
    QList<LiconList::Row> rows;
    q.open();
    for (const auto& f : q.fields()) fields << f.name;
    for (; !q.eof(); q.next()) {
        LiconList::Row row;
        for (int i = 0; i < q.fieldCount(); ++i) row << q.value(i);
        rows << row;
    }
    list.load(fields, rows);
}

// A search date; the empty date text adds no clause; a text that is not a
// date is a conversion error.
bool searchDate(const QString& texto, QDate* data) {
    const QString t = texto.trimmed();
    if (t.isEmpty() || t == u"/  /" || SoNumeros(t).isEmpty()) return false;
    *data = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!data->isValid()) throw marovia::ConvertError(QStringLiteral("'%1' is not a valid date").arg(t));
    return true;
}

QString textOf(const LiconList& l, const LiconList::Row& r, const QString& field) {
    return marovia::format::valueText(l.value(r, field)).trimmed();
}

}  // namespace

void TdmLicon::AbreTabela_SelecaoLicit() {
    loadList(*cdsLic, QStringLiteral(R"sql(
SELECT A.NLICITACAO, A.ENVIOU_TCE, A.DTENVIO_TCE,
       SUBSTRING(L.PROCLIC FROM 8 FOR 2) AS ANO, SUBSTRING(L.PROCLIC FROM 1 FOR 6) AS NUMERO,
       L.NUMLIC, L.PROCESSO, L.PROCESSO_ANO, L.EMPRESA, L.PROCLIC, L.LICIT, L.NUMPRO, L.DISCR, L.DTREAL, L.HORREAL,
       L.DATAE, L.HORABE, L.DTENC, L.HORENC, L.COMP, L.CONTROLE_ATA_RP, L.ARTIGO_INCISO,
       CAST(L.NUMPRO AS VARCHAR(60)) AS CODTCE,
       (SELECT FIRST 1 R.DTPRAZO FROM REGPRECO R WHERE R.NUMLIC = L.NUMLIC AND R.ULTIMA = 'S') AS DTPRAZO,
       CAST(CASE L.COMP WHEN '0' THEN 'INICIADA' WHEN '1' THEN 'ABERTA' WHEN '2' THEN 'CLASSIFICADA'
            WHEN '3' THEN 'ENCERRADA' WHEN '4' THEN 'ANULADA' WHEN '5' THEN 'DESERTA' WHEN '6' THEN 'FRACASSADA'
            WHEN '7' THEN 'REVOGADA' ELSE '' END AS VARCHAR(12)) AS SITUACAO,
       CAST(CASE WHEN L.REGISTROPRECO = 'S' THEN 'Sim' ELSE 'Não' END AS VARCHAR(3)) AS REGPRECO,
       CAST(CASE WHEN L.CHAMADAPUB = 'S' THEN 'Sim' ELSE 'Não' END AS VARCHAR(3)) AS DESC_CHAMADAPUB,
       CAST(CASE WHEN L.CARONA = 'S' THEN 'Sim' ELSE 'Não' END AS VARCHAR(3)) AS DESC_CARONA,
       L.NOME_ORGAO_CARONA_RP, L.DTAUTORIZA_CARONA_RP, L.LIBERACOMPRA,
       CAST(CASE WHEN UPPER(L.DISCR7) LIKE '%GLOBAL%' AND NOT EXISTS (SELECT P.NUMLIC FROM CADPROLIC P
                      WHERE P.NUMLIC = L.NUMLIC AND COALESCE(P.LOTELIC, '') = '') THEN 'LOTE'
                 WHEN UPPER(L.DISCR7) LIKE '%GLOBAL%' THEN 'GLOBAL' ELSE 'ITEM' END AS VARCHAR(6)) AS TIPOLIC,
       A.CADLIC, COALESCE(L.VALOR, 0) AS VALORCOT, COALESCE(L.VALOR1, 0) AS VALORLIC,
       L.REGISTROPRECO, L.CHAMADAPUB, L.CARONA, L.MODLIC
  FROM CADLICITACAO A INNER JOIN CADLIC L ON L.NUMLIC = A.NUMLIC
 WHERE (A.ENVIOU_TCE = 'S') )sql") +
                          filter(QStringLiteral("A.")) + QStringLiteral(" ORDER BY 4 DESC, 5 DESC"));
    loadList(*cdsContratos,
             QStringLiteral(" select CODIGO, DTENVIO_TCE, ENVIOU_TCE, PROCLIC, VALCON, EMPENHADO, EMPENHADOANT, "
                            "LIQUIDADO, LIQUIDADOANT, ADITADO, SALDOEMPENHAR, SALDOLIQUIDAR, OBJETO  from CONTRATOS  "
                            "where (ENVIOU_TCE = 'S') ") +
                 filter(QStringLiteral("CONTRATOS.")) + QStringLiteral(" order by 1"));
}

QString CodigoModalidade(const QString& escolha) {
    static const QHash<QString, QString> codigos{
        {QStringLiteral("DISPENSA"), QStringLiteral("DIS1")},
        {QStringLiteral("MAT / SERV - CONVITE"), QStringLiteral("CCO2")},
        {QStringLiteral("MAT / SERV - TOMADA"), QStringLiteral("TOM3")},
        {QStringLiteral("MAT / SERV - CONCORRENCIA"), QStringLiteral("CON4")},
        {QStringLiteral("OBRA DISPENSA"), QStringLiteral("DIS8")},
        {QStringLiteral("OBRA CONVITE"), QStringLiteral("CCO5")},
        {QStringLiteral("OBRA TOMADA"), QStringLiteral("TOM6")},
        {QStringLiteral("OBRA CONCORRENCIA"), QStringLiteral("CON7")},
        {QStringLiteral("INEXIGIBILIDADE"), QStringLiteral("INE9")},
        {QStringLiteral("LEILÃO"), QStringLiteral("LEIL")},
        {QStringLiteral("CONCURSO"), QStringLiteral("CS01")},
        {QStringLiteral("PREGÃO PRESENCIAL"), QStringLiteral("PP01")},
        {QStringLiteral("PREGÃO ELETRÔNICO"), QStringLiteral("PE01")},
    };
    return codigos.value(escolha);
}

void TdmLicon::pesquisa_licitacao(const QString& CodTCE, const QString& DtEnvioDe, const QString& DtEnvioAte,
                                  const QString& Licitacao, const QString& Ano, const QString& Modalidade,
                                  const QString& NroModalidade, const QString& ProcAdm, const QString& ProcAno,
                                  const QString& Desc, const QString& Situacao) {
    using Clause = std::function<bool(const LiconList&, const LiconList::Row&)>;
    QList<Clause> clauses;
    const auto equals = [&](const QString& field, const QString& value) {
        clauses << [field, value](const LiconList& l, const LiconList::Row& r) { return textOf(l, r, field) == value; };
    };
    QDate de, ate;
    if (!CodTCE.trimmed().isEmpty()) equals(QStringLiteral("NUMPRO"), CodTCE.trimmed());
    if (searchDate(DtEnvioDe, &de))
        clauses << [de](const LiconList& l, const LiconList::Row& r) {
            const QDate d = l.value(r, QStringLiteral("DTENVIO_TCE")).toDate();
            return d.isValid() && d >= de;
        };
    if (searchDate(DtEnvioAte, &ate))
        clauses << [ate](const LiconList& l, const LiconList::Row& r) {
            const QDate d = l.value(r, QStringLiteral("DTENVIO_TCE")).toDate();
            return d.isValid() && d <= ate;
        };
    if (!Licitacao.trimmed().isEmpty() && Licitacao.trimmed() != u"/") equals(QStringLiteral("PROCLIC"), Licitacao);
    if (!Ano.trimmed().isEmpty()) equals(QStringLiteral("ANO"), Ano.trimmed().mid(2, 2));
    if (!Modalidade.trimmed().isEmpty()) equals(QStringLiteral("MODLIC"), CodigoModalidade(Modalidade.trimmed()));
    if (!NroModalidade.trimmed().isEmpty()) equals(QStringLiteral("NUMPRO"), NroModalidade.trimmed());
    if (!ProcAdm.trimmed().isEmpty()) equals(QStringLiteral("PROCESSO"), ProcAdm.trimmed());
    if (!ProcAno.trimmed().isEmpty()) equals(QStringLiteral("PROCESSO_ANO"), ProcAno.trimmed());
    if (!Desc.trimmed().isEmpty()) {
        const QString parte = Desc.trimmed().toLower();
        clauses << [parte](const LiconList& l, const LiconList::Row& r) {
            return textOf(l, r, QStringLiteral("DISCR")).toLower().contains(parte);
        };
    }
    static const QHash<QString, QStringList> situacoes{
        {QStringLiteral("ABERTA"), {QStringLiteral("0"), QStringLiteral("1")}},
        {QStringLiteral("CLASSIFICADA"), {QStringLiteral("2")}},
        {QStringLiteral("ENCERRADA"), {QStringLiteral("3")}},
        {QStringLiteral("ANULADA"), {QStringLiteral("4")}},
        {QStringLiteral("DESERTA"), {QStringLiteral("5")}},
        {QStringLiteral("FRACASSADA"), {QStringLiteral("6")}},
        {QStringLiteral("REVOGADA"), {QStringLiteral("7")}},
    };
    if (situacoes.contains(Situacao.trimmed())) {
        const QStringList comp = situacoes.value(Situacao.trimmed());
        clauses << [comp](const LiconList& l, const LiconList::Row& r) {
            return comp.contains(textOf(l, r, QStringLiteral("COMP")));
        };
    }
    cdsLic->setFilter([clauses](const LiconList& l, const LiconList::Row& r) {
        return std::all_of(clauses.begin(), clauses.end(), [&](const Clause& c) { return c(l, r); });
    });
}

void TdmLicon::pesquisa_contrato(const QString& Contrato, const QString& DtEnvioDe, const QString& DtEnvioAte,
                                 const QString& Licitacao, const QString& Desc) {
    using Clause = std::function<bool(const LiconList&, const LiconList::Row&)>;
    QList<Clause> clauses;
    QDate de, ate;
    if (!Contrato.trimmed().isEmpty()) {
        const QString c = Contrato.trimmed();
        clauses <<
            [c](const LiconList& l, const LiconList::Row& r) { return textOf(l, r, QStringLiteral("CODIGO")) == c; };
    }
    if (searchDate(DtEnvioDe, &de))
        clauses << [de](const LiconList& l, const LiconList::Row& r) {
            const QDate d = l.value(r, QStringLiteral("DTENVIO_TCE")).toDate();
            return d.isValid() && d >= de;
        };
    if (searchDate(DtEnvioAte, &ate))
        clauses << [ate](const LiconList& l, const LiconList::Row& r) {
            const QDate d = l.value(r, QStringLiteral("DTENVIO_TCE")).toDate();
            return d.isValid() && d <= ate;
        };
    if (!Licitacao.trimmed().isEmpty() && Licitacao.trimmed() != u"/")
        clauses << [Licitacao](const LiconList& l, const LiconList::Row& r) {
            return textOf(l, r, QStringLiteral("PROCLIC")) == Licitacao.trimmed();
        };
    if (!Desc.trimmed().isEmpty()) {
        const QString parte = Desc.trimmed().toLower();
        clauses << [parte](const LiconList& l, const LiconList::Row& r) {
            return textOf(l, r, QStringLiteral("OBJETO")).toLower().contains(parte);
        };
    }
    cdsContratos->setFilter([clauses](const LiconList& l, const LiconList::Row& r) {
        return std::all_of(clauses.begin(), clauses.end(), [&](const Clause& c) { return c(l, r); });
    });
}

// The re-mark "X" and the procurement's own mark, together or not at all.
void TdmLicon::atualizaStatusLicitacao(const QString& Campo) {
    if (Campo.toUpper() != u"ENVIOU_TCE" || cdsLic->isEmpty() || cdsLic->current() < 0) return;
    if (textOf(*cdsLic, cdsLic->row(cdsLic->current()), QStringLiteral("ENVIOU_TCE")) != u"S") return;
    const QVariant nlicitacao = cdsLic->currentValue(QStringLiteral("NLICITACAO"));
    const QString numlic = marovia::format::valueText(cdsLic->currentValue(QStringLiteral("NUMLIC"))).trimmed();
    marovia::db::Connection& c = *dm->Conexao;
    const bool own = !c.inTransaction();
    try {
        if (own) c.startTransaction();
        Query q(&c);
        q.setSql(numlic.isEmpty()
                     ? QStringLiteral("UPDATE CADLICITACAO SET ENVIOU_TCE = 'X' WHERE NLICITACAO = :NLICITACAO")
                     : QStringLiteral("UPDATE CADLICITACAO SET ENVIOU_TCE = 'X', CADLIC = 'S' "
                                      "WHERE NLICITACAO = :NLICITACAO"));
        q.setParam(QStringLiteral("NLICITACAO"), nlicitacao);
        q.execSql();
        if (!numlic.isEmpty()) {
            q.setSql(QStringLiteral("UPDATE CADLIC SET ENVIOTCE = 'X' WHERE NUMLIC = :NUMLIC"));
            q.setParam(QStringLiteral("NUMLIC"), numlic.toLongLong());
            q.execSql();
        }
        if (own) c.commit();
    } catch (const marovia::Error& e) {
        if (own && c.inTransaction()) c.rollback();
        TrataErroBanco(e.message());
        return;
    }
    cdsLic->setCurrentValue(QStringLiteral("ENVIOU_TCE"), QStringLiteral("X"));
    if (!numlic.isEmpty()) cdsLic->setCurrentValue(QStringLiteral("CADLIC"), QStringLiteral("S"));
}

// Contracts get no re-mark: a click on a sent contract changes nothing.
void TdmLicon::atualizaStatusContrato(const QString&) {}

bool TdmLicon::desbloqueiaLicitacao() {
    MsgErro.clear();
    if (cdsLic->current() < 0 ||
        textOf(*cdsLic, cdsLic->row(cdsLic->current()), QStringLiteral("ENVIOU_TCE")) != u"S") {
        MsgErro = QStringLiteral("Licitação não Enviada ao TCE!!!");
        return false;
    }
    const QVariant nlicitacao = cdsLic->currentValue(QStringLiteral("NLICITACAO"));
    const QString numlic = marovia::format::valueText(cdsLic->currentValue(QStringLiteral("NUMLIC"))).trimmed();
    marovia::db::Connection& c = *dm->Conexao;
    const bool own = !c.inTransaction();
    bool ok = true;
    try {
        if (own) c.startTransaction();
        Query q(&c);
        q.setSql(numlic.isEmpty() ? QStringLiteral("UPDATE CADLICITACAO SET ENVIOU_TCE = NULL, DTENVIO_TCE = NULL "
                                                   "WHERE NLICITACAO = :NLICITACAO")
                                  : QStringLiteral("UPDATE CADLICITACAO SET ENVIOU_TCE = NULL, DTENVIO_TCE = NULL, "
                                                   "CADLIC = 'S' WHERE NLICITACAO = :NLICITACAO"));
        q.setParam(QStringLiteral("NLICITACAO"), nlicitacao);
        q.execSql();
        if (!numlic.isEmpty()) {
            q.setSql(QStringLiteral("UPDATE CADLIC SET ENVIOTCE = NULL, DTENVIO_TCE = NULL WHERE NUMLIC = :NUMLIC"));
            q.setParam(QStringLiteral("NUMLIC"), numlic.toLongLong());
            q.execSql();
        }
        if (own) c.commit();
    } catch (const marovia::Error& e) {
        if (own && c.inTransaction()) c.rollback();
        MsgErro = QStringLiteral("Erro:") + e.message() + QStringLiteral("\r\rOperação Cancelada!");
        ok = false;
    }
    AbreTabela_SelecaoLicit();
    return ok;
}

bool TdmLicon::desbloqueiaContrato() {
    MsgErro.clear();
    if (cdsContratos->current() < 0 ||
        textOf(*cdsContratos, cdsContratos->row(cdsContratos->current()), QStringLiteral("ENVIOU_TCE")) != u"S") {
        MsgErro = QStringLiteral("Contrato não Enviado ao TCE!!!");
        return false;
    }
    const QString codigo = marovia::format::valueText(cdsContratos->currentValue(QStringLiteral("CODIGO"))).trimmed();
    marovia::db::Connection& c = *dm->Conexao;
    const bool own = !c.inTransaction();
    bool ok = true;
    try {
        if (own) c.startTransaction();
        if (!codigo.isEmpty()) {
            Query q(&c);
            q.setSql(
                QStringLiteral("UPDATE CONTRATOS SET ENVIOU_TCE = NULL, DTENVIO_TCE = NULL WHERE CODIGO = :CODIGO"));
            q.setParam(QStringLiteral("CODIGO"), codigo);
            q.execSql();
        }
        if (own) c.commit();
    } catch (const marovia::Error& e) {
        if (own && c.inTransaction()) c.rollback();
        MsgErro = QStringLiteral("Erro:") + e.message() + QStringLiteral("\r\rOperação Cancelada!");
        ok = false;
    }
    AbreTabela_SelecaoLicit();
    return ok;
}

namespace {

QString formata(const QString& texto, int digitos, const QString& anoTrabalho) {
    const QString numero = SoNumeros(texto.left(digitos));
    if (numero.isEmpty())
        throw marovia::ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(texto.left(digitos)));
    const QString anoDigitado = texto.mid(digitos + 1, 2).trimmed();
    QString ano;
    if (anoDigitado.isEmpty()) {
        ano = anoTrabalho.mid(2, 2);
    } else {
        bool ok = false;
        const int a = anoDigitado.toInt(&ok);
        if (!ok) throw marovia::ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(anoDigitado));
        ano = QStringLiteral("%1").arg(a, 2, 10, QLatin1Char('0'));
    }
    return QStringLiteral("%1/%2").arg(numero.toLongLong(), digitos, 10, QLatin1Char('0')).arg(ano);
}

}  // namespace

QString FormataProcesso(const QString& texto, const QString& anoTrabalho) {
    return formata(texto, 6, anoTrabalho);
}

QString FormataContrato(const QString& texto, const QString& anoTrabalho) {
    return formata(texto, 4, anoTrabalho);
}
