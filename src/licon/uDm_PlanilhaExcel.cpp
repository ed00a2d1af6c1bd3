/*
 * Loads a period's expense rows (commitments, liquidations, payment discounts, payments and
 * annulments) from the database into a compact column store, then writes them to a workbook sheet.
 * preparaDadosPlanilha builds up to five parts from the kSelect template through select(), joins
 * them with UNION ALL, runs the query, and leaves the field names in campos and the rows in
 * cdsDESPESA. LinhasDespesa keeps each column in one typed form, such as interned texts, Julian
 * days, decimal units or integers, and switches a column to plain variants when a value does not
 * fit that form. preenchePlanilha reads cdsDESPESA by field name through valor and writes a header
 * row, one heading row per entity, and the data rows in blocks, so preparaDadosPlanilha must run
 * first.
 */
#include "licon/uDm_PlanilhaExcel.h"

#include "platform/db/Decimal.h"
#include "platform/db/Query.h"
#include "platform/format/Format.h"
#include "sagres/funcoes_tce.h"

#include <algorithm>

using marovia::db::Query;

namespace {

// The columns every part selects, in order, after which come the driving
// row's key columns (not shown): each source row gives its own row even when
// two agree in every shown column.
// %1 SUB, %2 ORDEM, %3..%6 dates, %8 creditor alias, %9 commitment
// alias, %10 ficha alias, %11 ORD_PAG, %12 CONTA_BANCARIA, %13..%18 amounts
// VEMP VLIQ VPAG VANU VOUTROS VLIQUIDO, %19 keys.
const QString kSelect = QStringLiteral(R"sql(
SELECT DISTINCT E.EMPRESA, %9.NEMPG, %1 AS SUB, %2 AS ORDEM,
       %3 AS DATAE, %4 AS DATALIQ, %5 AS DATAPAG, %6 AS DATAANULA,
       CAST(CASE %9.TPEM WHEN 'ES' THEN 'E' WHEN 'GL' THEN 'G' WHEN 'OR' THEN 'O' WHEN 'AN' THEN 'A'
            ELSE (CASE WHEN %10.EXTRA = 'S' THEN 'R' END) END AS CHAR(1)) AS TIPO,
       %8.NOME, %8.INSMF, %8.ENDER, %8.NUMERO, %8.BAIRRO, %8.CEPCI, %8.UF,
       CAST(SUBSTRING(%9.PRODU FROM 1 FOR 200) AS VARCHAR(200)) AS PRODU,
       COALESCE(%9.CODLO_ANT, %10.CODLO) AS CODLO, %10.FUNCAO, %10.SUBFUNCAO,
       COALESCE(%9.CFPRO_ANT, %10.CFPRO) AS FUNCIONAL, COALESCE(%9.CATEC_ANT, %10.CATEC) AS CATEC,
       E.NOME AS ENTIDADE, %9.PROCLIC, %11 AS ORD_PAG, %12 AS CONTA_BANCARIA,
       CAST(%13 AS NUMERIC(15,2)) AS VEMP, CAST(%14 AS NUMERIC(15,2)) AS VLIQ, CAST(%15 AS NUMERIC(15,2)) AS VPAG,
       CAST(%16 AS NUMERIC(15,2)) AS VANU, CAST(0 AS NUMERIC(15,2)) AS VIR, CAST(0 AS NUMERIC(15,2)) AS VISS,
       CAST(0 AS NUMERIC(15,2)) AS VINSS, CAST(0 AS NUMERIC(15,2)) AS VRPPS,
       CAST(%17 AS NUMERIC(15,2)) AS VOUTROS, CAST(%18 AS NUMERIC(15,2)) AS VLIQUIDO, %19 )sql");

// Fills the three date columns that a part does not supply.
const QString kNullDate = QStringLiteral("CAST(NULL AS DATE)");
// Stands for ORD_PAG and CONTA_BANCARIA in parts that have no payment; it is cast to VARCHAR(30)
// so that every UNION ALL part gives those columns the same type as the payment parts' casts.
const QString kEmpty = QStringLiteral("CAST('' AS VARCHAR(30))");

// dateColumn 0..3 chooses which of DATAE, DATALIQ, DATAPAG and DATAANULA gets the date, for
// example 2 gives null, null, date, null, so only DATAPAG is set. amounts must hold six entries,
// one each for %13..%18.
QString select(const QString& sub, int ordem, int dateColumn, const QString& date, const QString& credor,
               const QString& empenho, const QString& ficha, const QString& ordPag, const QString& conta,
               const QStringList& amounts, const QString& keys) {
    QStringList dates{kNullDate, kNullDate, kNullDate, kNullDate};
    dates[dateColumn] = date;
    // TIPO takes no argument (%7 is not used): the first nine fill %1-%6 and %8-%10.
    return kSelect.arg(sub, QString::number(ordem), dates[0], dates[1], dates[2], dates[3], credor, empenho, ficha)
        .arg(ordPag, conta, amounts[0], amounts[1], amounts[2], amounts[3], amounts[4], amounts[5])
        .arg(keys);
}

}  // namespace

LinhasDespesa::LinhasDespesa(qsizetype colunas) : colunas_(size_t(colunas)) {}

void LinhasDespesa::append(const QVariantList& linha) {
    // A column missing from linha gets an invalid QVariant from QList::value and is stored as
    // null; entries beyond the column count are ignored.
    for (size_t c = 0; c < colunas_.size(); ++c) colunas_[c].append(linha.value(qsizetype(c)));
    ++linhas_;
}

QVariant LinhasDespesa::value(qsizetype linha, qsizetype coluna) const {
    // An out-of-range cell reads like a null cell: an invalid QVariant.
    if (linha < 0 || linha >= linhas_ || coluna < 0 || coluna >= columnCount()) return {};
    return colunas_[size_t(coluna)].value(linha);
}

void LinhasDespesa::clear() {
    // Removes the columns themselves as well as their rows.
    colunas_.clear();
    linhas_ = 0;
}

void LinhasDespesa::resize(qsizetype n) {
    // Only shrinks: a negative n, or one at or above the row count, leaves the rows as they are.
    if (n < 0 || n >= linhas_) return;
    for (Coluna& c : colunas_) c.resize(n);
    linhas_ = n;
}

LinhasDespesa LinhasDespesa::mid(qsizetype inicio, qsizetype n) const {
    LinhasDespesa parte(columnCount());
    // The range is clipped to the rows held. With 10 rows, mid(8, 5) copies rows 8 and 9, and
    // mid(-3, 5) ends at -3+5 = 2 and starts at 0, so it copies rows 0 and 1.
    const qsizetype fim = std::min(linhas_, inicio + std::max<qsizetype>(n, 0));
    QVariantList linha;
    for (qsizetype i = std::max<qsizetype>(inicio, 0); i < fim; ++i) {
        linha.clear();
        for (const Coluna& c : colunas_) linha << c.value(i);
        parte.append(linha);
    }
    // The part is complete, so its spare capacity and text lookup are released.
    parte.squeeze();
    return parte;
}

void LinhasDespesa::squeeze() {
    for (Coluna& c : colunas_) c.squeeze();
}

// Tells whether v can be stored in the column's current form without changing it. An Inteiro
// column accepts only its first type id, so an Int column does not accept a LongLong, and a
// Decimal column accepts only the scale it first saw.
bool LinhasDespesa::Coluna::cabe(const QVariant& v) const {
    switch (forma_) {
        case Forma::Texto:
            return v.typeId() == QMetaType::QString;
        case Forma::Data:
            return v.typeId() == QMetaType::QDate && v.toDate().isValid();
        case Forma::Decimal:
            return v.typeId() == qMetaTypeId<marovia::db::Decimal>() &&
                   v.value<marovia::db::Decimal>().scale() == escala_;
        case Forma::Inteiro:
            return v.typeId() == tipo_;
        default:
            return false;
    }
}

void LinhasDespesa::Coluna::append(const QVariant& v) {
    // Nulls are kept as a flag in nulos_ with a 0 placeholder in the value store, so the stores
    // stay aligned by row.
    const bool nulo = !v.isValid() || v.isNull();
    if (forma_ == Forma::Nenhuma && !nulo) {
        // The first value decides how the column is held; the nulls before
        // it take a place of that form.
        const int id = v.typeId();
        if (id == QMetaType::QString) {
            forma_ = Forma::Texto;
            // Earlier null rows need placeholder slots so that textos_ stays index-aligned with
            // nulos_.
            textos_.resize(nulos_.size());
        } else {
            if (id == QMetaType::QDate && v.toDate().isValid()) {
                forma_ = Forma::Data;
            } else if (id == qMetaTypeId<marovia::db::Decimal>()) {
                forma_ = Forma::Decimal;
                escala_ = v.value<marovia::db::Decimal>().scale();
            } else if (id == QMetaType::Int || id == QMetaType::LongLong) {
                forma_ = Forma::Inteiro;
                tipo_ = id;
            } else {
                forma_ = Forma::Variante;
            }
            // Same alignment for the numeric stores: every null before the first value gets a
            // slot.
            numeros_.resize(nulos_.size());
        }
        // The form is set back to Nenhuma before conversion so that value() reads the earlier rows
        // from nulos_, where all are null, rather than from the still-empty variantes_.
        if (forma_ == Forma::Variante) {
            forma_ = Forma::Nenhuma;
            paraVariantes();
        }
    }
    // A non-null value that does not fit turns the whole column into variants and keeps the
    // earlier values as they read back. For example, a scale-4 Decimal arriving in a scale-2
    // column does this.
    if (forma_ != Forma::Nenhuma && forma_ != Forma::Variante && !nulo && !cabe(v)) paraVariantes();
    if (forma_ == Forma::Variante) {
        variantes_ << v;
        return;
    }
    // While the form is still Nenhuma, a null is recorded only in nulos_; the switch below stores
    // nothing for it.
    nulos_.push_back(nulo);
    switch (forma_) {
        case Forma::Texto:
            // Null slots point at text 0 but are never read, because value() checks nulos_ first.
            textos_.push_back(nulo ? 0 : texto(v.toString()));
            break;
        case Forma::Data:
            numeros_.push_back(nulo ? 0 : v.toDate().toJulianDay());
            break;
        case Forma::Decimal:
            numeros_.push_back(nulo ? 0 : v.value<marovia::db::Decimal>().units());
            break;
        case Forma::Inteiro:
            numeros_.push_back(nulo ? 0 : v.toLongLong());
            break;
        default:
            break;
    }
}

QVariant LinhasDespesa::Coluna::value(qsizetype linha) const {
    const size_t i = size_t(linha);
    // The variant form does not use nulos_, and an out-of-range row gives an invalid QVariant.
    if (forma_ == Forma::Variante) return variantes_.value(linha);
    if (i >= nulos_.size() || nulos_[i]) return {};
    switch (forma_) {
        case Forma::Texto:
            return distintos_.at(textos_[i]);
        case Forma::Data:
            return QDate::fromJulianDay(numeros_[i]);
        case Forma::Decimal:
            return QVariant::fromValue(marovia::db::Decimal(numeros_[i], escala_));
        case Forma::Inteiro:
            return tipo_ == QMetaType::Int ? QVariant(int(numeros_[i])) : QVariant(qlonglong(numeros_[i]));
        default:
            return {};
    }
}

// Interns texts: appending "A", "B", "A" stores indices 0, 1, 0 and keeps only "A" and "B" in
// distintos_.
quint32 LinhasDespesa::Coluna::texto(const QString& s) {
    const auto it = busca_.constFind(QStringView(s));
    if (it != busca_.constEnd()) return *it;
    const auto n = quint32(distintos_.size());
    distintos_ << s;
    // The key views the list's own copy, which shares the text: it stays
    // where it is when the list grows.
    busca_.insert(QStringView(distintos_.constLast()), n);
    return n;
}

void LinhasDespesa::Coluna::paraVariantes() {
    QVariantList todos;
    // The extra slot is for the value that append() is about to add.
    todos.reserve(qsizetype(nulos_.size()) + 1);
    for (size_t i = 0; i < nulos_.size(); ++i) todos << value(qsizetype(i));
    *this = Coluna();
    forma_ = Forma::Variante;
    variantes_ = std::move(todos);
}

void LinhasDespesa::Coluna::resize(qsizetype n) {
    const auto m = size_t(n);
    if (forma_ == Forma::Variante) {
        variantes_.resize(n);
        return;
    }
    // textos_ and numeros_ are trimmed only in the form that uses them, and std::min ensures
    // resize never grows a store.
    nulos_.resize(std::min(m, nulos_.size()));
    if (!textos_.empty()) textos_.resize(std::min(m, textos_.size()));
    if (!numeros_.empty()) numeros_.resize(std::min(m, numeros_.size()));
}

void LinhasDespesa::Coluna::squeeze() {
    // With the lookup gone, texts appended later that equal earlier ones get new entries; the
    // values read back do not change.
    busca_ = {};
    nulos_.shrink_to_fit();
    numeros_.shrink_to_fit();
    textos_.shrink_to_fit();
    distintos_.squeeze();
}

TdmPlanilhaExcel::TdmPlanilhaExcel(QObject* owner) : TdmBase(owner) {
    setObjectName(QStringLiteral("dmPlanilhaExcel"));
    ConectaSessao();
}

QVariant TdmPlanilhaExcel::valor(const LinhasDespesa::Linha& linha, const QString& campo) const {
    // campos holds uppercase names, so the lookup ignores case. An unknown field gives an invalid
    // QVariant, which the sheet writers turn into an empty cell or zero.
    const qsizetype i = campos.indexOf(campo.toUpper());
    return i < 0 ? QVariant() : linha.value(i);
}

// Both outputs are reset first, so an early return leaves no fields and no rows.
void TdmPlanilhaExcel::preparaDadosPlanilha(const QString& empresa, const QDate& dtIni, const QDate& dtFim, bool restos,
                                            bool somentePagamentos) {
    cdsDESPESA = LinhasDespesa();
    campos.clear();
    // The entity goes in as a bound whole number; any other text selects nothing.
    QString filtroEmpresa;
    qlonglong codigo = 0;
    // A trimmed code such as " 12 " binds as 12; text like "12a" returns at once with nothing
    // loaded; an empty entity applies no entity filter.
    if (!empresa.trimmed().isEmpty()) {
        bool ok = false;
        codigo = empresa.trimmed().toLongLong(&ok);
        if (!ok) return;
        filtroEmpresa = QStringLiteral(" AND (E.EMPRESA = :EMPRESA) ");
    }
    // With restos, extra-budget fichas are admitted only when BALCO starts with 3211.
    const QString filtroFicha = restos ? QStringLiteral(
                                             " AND ((B.EXTRA = 'N') or ((B.EXTRA = 'S') AND (B.BALCO LIKE "
                                             "'3211%'))) ")
                                       : QStringLiteral(" AND (B.EXTRA = 'N') ");
    // The payment part names DESDIS as C, so every "B." in the ficha filter becomes "C.".
    const QString filtroFichaPagamento = QString(filtroFicha).replace(QStringLiteral("B."), QStringLiteral("C."));

    const QString zero = QStringLiteral("0");
    const QString fromEmpenho = QStringLiteral(R"sql(
  FROM DESPES A
 INNER JOIN DESDIS B ON B.FICHA = A.FICHA
 INNER JOIN DESFOR C ON C.CODIF = A.CODIF
 INNER JOIN TABEMPRESA E ON E.EMPRESA = B.EMPRESA )sql");
    // Part 1 (sign ">", VADEM in VEMP, date in DATAE) lists commitments; part 5 (sign "<", VADEM
    // in VANU, date in DATAANULA) lists negative ones as annulments.
    const auto empenho = [&](int ordem, const QString& sinal, const QStringList& amounts) {
        return select(zero, ordem, ordem == 1 ? 0 : 3, QStringLiteral("A.DATAE"), QStringLiteral("C"),
                      QStringLiteral("A"), QStringLiteral("B"), kEmpty, kEmpty, amounts,
                      QStringLiteral("A.PKEMP AS CHAVE1, 0 AS CHAVE2, 0 AS CHAVE3")) +
               fromEmpenho +
               QStringLiteral("WHERE     (A.VADEM %1 0) AND (A.DATAE >= :DTINI AND A.DATAE <= :DTFIM) ").arg(sinal) +
               filtroFicha + filtroEmpresa;
    };
    const auto pagamento = [&](int ordem) {
        // A payment rate with VALOR 100, ANULA 0 and DESCO 10 gives two rows: part 3 with VOUTROS
        // 10, and part 4 with VPAG 100 and VLIQUIDO 100-0-10 = 90. Each row is dated in DATAPAG.
        const QStringList amounts =
            ordem == 3 ? QStringList{zero, zero, zero, zero, QStringLiteral("COALESCE(A.DESCO,0)"), zero}
                       // The cast: the schema may hold ANULA as a one-letter column,
                       // which arithmetic on a text would refuse.
                       : QStringList{zero,
                                     zero,
                                     QStringLiteral("A.VALOR"),
                                     zero,
                                     zero,
                                     QStringLiteral("(COALESCE(A.VALOR,0)-COALESCE(CAST(A.ANULA AS NUMERIC(15,2)),0)-"
                                                    "COALESCE(A.DESCO,0))")};
        return select(QStringLiteral("A.NUMSUB"), ordem, 2, QStringLiteral("A.DTLAN"), QStringLiteral("D"),
                      QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("CAST(A.ORDPG AS VARCHAR(30))"),
                      QStringLiteral("CAST(A.CONTA AS VARCHAR(30))"), amounts,
                      QStringLiteral("A.ID AS CHAVE1, 0 AS CHAVE2, 0 AS CHAVE3")) +
               QStringLiteral(R"sql(
  FROM RATEIO_PAGAMENTO A
 INNER JOIN DESPES B ON B.PKEMP = A.PKEMP
 INNER JOIN DESFOR D ON D.CODIF = B.CODIF
 INNER JOIN DESDIS C ON C.FICHA = B.FICHA
 INNER JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA )sql") +
               QStringLiteral("WHERE     (A.DTLAN >= :DTINI AND A.DTLAN <= :DTFIM) ") +
               (ordem == 3 ? QStringLiteral("AND (A.DESCO > 0) ") : QStringLiteral("AND (A.VALOR > 0) ")) +
               filtroFichaPagamento + filtroEmpresa;
    };

    // ORDER BY 1, 2, 3, 4 sorts on EMPRESA, NEMPG, SUB and ORDEM. Within one sub, a commitment's
    // rows therefore follow the part order 1 to 5, and each entity's rows sit together for the
    // entity headings in preenchePlanilha.
    QStringList partes;
    if (!somentePagamentos) {
        partes << empenho(1, QStringLiteral(">"), {QStringLiteral("A.VADEM"), zero, zero, zero, zero, zero});
        // Part 2 lists liquidations from VIEWLIQ, dated in DATALIQ with VADEM in VLIQ; the
        // commitment is reached as P, and NUMSUB and NUMSUBA join its key columns.
        partes << select(QStringLiteral("A.NUMSUB"), 2, 1, QStringLiteral("A.DATAE"), QStringLiteral("C"),
                         QStringLiteral("P"), QStringLiteral("B"), kEmpty, kEmpty,
                         {zero, QStringLiteral("A.VADEM"), zero, zero, zero, zero},
                         QStringLiteral("A.PKEMP AS CHAVE1, A.NUMSUB AS CHAVE2, COALESCE(A.NUMSUBA, 0) AS CHAVE3")) +
                      QStringLiteral(R"sql(
  FROM VIEWLIQ A
 INNER JOIN DESPES P ON P.PKEMP = A.PKEMP
 INNER JOIN DESDIS B ON B.FICHA = P.FICHA
 INNER JOIN DESFOR C ON C.CODIF = P.CODIF
 INNER JOIN TABEMPRESA E ON E.EMPRESA = B.EMPRESA )sql") +
                      QStringLiteral("WHERE     (A.DATAE >= :DTINI AND A.DATAE <= :DTFIM) AND (A.VADEM > 0) ") +
                      filtroFicha + filtroEmpresa;
    }
    // The two payment parts are always included; somentePagamentos leaves out the other three.
    partes << pagamento(3) << pagamento(4);
    if (!somentePagamentos)
        partes << empenho(5, QStringLiteral("<"), {zero, zero, zero, QStringLiteral("A.VADEM"), zero, zero});
    // One row per source row: the parts are joined keeping every row.
    ultimaSql = partes.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 1, 2, 3, 4");

    Query q(Conexao());
    q.setSql(ultimaSql);
    q.setParam(QStringLiteral("DTINI"), dtIni);
    q.setParam(QStringLiteral("DTFIM"), dtFim);
    // EMPRESA is bound only when the entity filter was added to the text.
    if (!filtroEmpresa.isEmpty()) q.setParam(QStringLiteral("EMPRESA"), codigo);
    q.open();
    // Each row's width is the number of fields the query returned, under their uppercase names.
    for (const auto& f : q.fields()) campos << f.name.toUpper();
    // Row by row into the columns: the rows are never all held as variants.
    LinhasDespesa linhas(campos.size());
    QVariantList linha;
    for (; !q.eof(); q.next()) {
        linha.clear();
        for (int i = 0; i < campos.size(); ++i) linha << q.value(i);
        linhas.append(linha);
    }
    linhas.squeeze();
    cdsDESPESA = std::move(linhas);
}

// Writes cdsDESPESA to sheet 1: a bold header in row 1, then data from row 2, with a bold
// "ENTIDADE:" row before each entity's rows. progress, when set, gets the running count of data
// rows after each block.
void TdmPlanilhaExcel::preenchePlanilha(marovia::sheet::Workbook& planilha,
                                        const std::function<void(int)>& progress) const {
    struct Coluna {
        const char* titulo;
        double largura;
    };
    static const Coluna colunas[] = {
        {"EMPENHO", 10},
        {"SUB", 8},
        {"DATA EMPENHO", 18},
        {"DATA LIQUIDAÇÃO", 18},
        {"DATA PAGAMENTO", 18},
        {"DATA ANULAÇÃO", 18},
        {"TIPO", 5},
        {"NOME/RAZÃO SOCIAL DO CREDOR", 52},
        {"CPF/CNPJ DO CREDOR", 20},
        {"ENDEREÇO", 26},
        {"NUMERO", 9},
        {"BAIRRO", 20},
        {"CIDADE", 30},
        {"UF", 3},
        {"HISTÓRICO", 70},
        {"CLAS. INSTITUCIONAL", 20},
        {"CLAS. FUNCIONAL", 20},
        {"CLAS. PROGRAMÁTICA", 20},
        {"NATUREZA DA DESPESA", 21},
        {"VALOR DO EMPENHO", 20},
        {"VALOR LIQUIDAÇÃO", 20},
        {"VALOR BRUTO PAGO", 20},
        {"VALOR ANULADO", 20},
        {"IR NA FONTE", 15},
        {"ISS NA FONTE", 15},
        {"INSS NA FONTE", 15},
        {"RPPS NA FONTE", 15},
        {"OUTROS DESCONTOS NA FONTE", 30},
        {"VALOR LIQUÍDO PAGO", 20},
        {"LICITAÇÃO", 15},
        {"Nº PAGAMENTO", 15},
        {"CONTA BANCÁRIA", 30},
    };
    // The header occupies columns 1 to 32, one per entry of colunas.
    planilha.selectSheet(1);
    planilha.setBold(1, 1, 32);
    QVariantList cabecalho;
    for (const Coluna& c : colunas) cabecalho << QString::fromUtf8(c.titulo);
    planilha.setBlock(1, 1, {cabecalho});
    // Sheet columns are 1-based, so entry i sets the width of column i+1.
    for (int i = 0; i < 32; ++i) planilha.setColumnWidth(i + 1, colunas[i].largura);

    // Codes and names go through marovia::format::valueText, so they are written as text cells.
    const auto texto = [&](const LinhasDespesa::Linha& l, const char* campo) -> QVariant {
        return marovia::format::valueText(valor(l, QString::fromLatin1(campo)));
    };
    // A null date gives an empty cell, not a zero date.
    const auto data = [&](const LinhasDespesa::Linha& l, const char* campo) -> QVariant {
        const QVariant v = valor(l, QString::fromLatin1(campo));
        return v.isValid() && !v.isNull() ? QVariant(v.toDate()) : QVariant();
    };
    // A null amount is written as 0.0, and Decimals are converted to double for the sheet.
    const auto quantia = [&](const LinhasDespesa::Linha& l, const char* campo) -> QVariant {
        const QVariant v = valor(l, QString::fromLatin1(campo));
        if (!v.isValid() || v.isNull()) return 0.0;
        if (v.typeId() == qMetaTypeId<marovia::db::Decimal>()) return v.value<marovia::db::Decimal>().toDouble();
        return v.toDouble();
    };
    // The rows go in blocks: a call per cell costs about a millisecond, and
    // a year's rows in one call outgrow the office's call limit (and would
    // all be held here at once). A block is written well within the limit.
    constexpr qsizetype kBloco = 2000;
    QList<QVariantList> bloco;
    QList<int> negrito;
    // linha is the next free sheet row and counts heading rows as well; n counts data rows only.
    int linha = 2;
    int inicioDoBloco = linha;
    int n = 0;
    // Writes the pending rows starting at inicioDoBloco, then sets the next block to start at
    // linha.
    const auto escreveBloco = [&] {
        if (bloco.isEmpty()) return;
        planilha.setBlock(inicioDoBloco, 1, bloco);
        // negrito holds absolute sheet rows, so the bold is applied to the right cells after the
        // block is written.
        for (int r : negrito) planilha.setBold(r, 1, 1);
        bloco.clear();
        negrito.clear();
        inicioDoBloco = linha;
        if (progress) progress(n);
    };
    // anterior starts empty, so the first row gets a heading unless its entity text is empty.
    QString anterior;
    for (const LinhasDespesa::Linha& l : cdsDESPESA) {
        if (bloco.size() >= kBloco) escreveBloco();
        const QString entidade = marovia::format::valueText(valor(l, QStringLiteral("ENTIDADE")));
        // A heading row is a single cell, and it takes a sheet row of its own, which is why linha
        // advances.
        if (entidade != anterior) {
            negrito << linha;
            bloco << QVariantList{QStringLiteral("ENTIDADE: ") + entidade};
            ++linha;
        }
        // Codes are text cells as they stand: "0012" keeps its zeros.
        const QVariantList celulas{
            texto(l, "NEMPG"),
            texto(l, "SUB"),
            data(l, "DATAE"),
            data(l, "DATALIQ"),
            data(l, "DATAPAG"),
            data(l, "DATAANULA"),
            texto(l, "TIPO"),
            texto(l, "NOME"),
            texto(l, "INSMF"),
            texto(l, "ENDER"),
            texto(l, "NUMERO"),
            texto(l, "BAIRRO"),
            texto(l, "CEPCI"),
            texto(l, "UF"),
            funcoes_tce::RemoveQuebraLinha(texto(l, "PRODU").toString()),
            texto(l, "CODLO"),
            texto(l, "FUNCAO").toString() + u'.' + texto(l, "SUBFUNCAO").toString(),
            texto(l, "FUNCIONAL"),
            texto(l, "CATEC"),
            quantia(l, "VEMP"),
            quantia(l, "VLIQ"),
            quantia(l, "VPAG"),
            quantia(l, "VANU"),
            quantia(l, "VIR"),
            quantia(l, "VISS"),
            quantia(l, "VINSS"),
            quantia(l, "VRPPS"),
            quantia(l, "VOUTROS"),
            quantia(l, "VLIQUIDO"),
            texto(l, "PROCLIC"),
            texto(l, "ORD_PAG"),
            texto(l, "CONTA_BANCARIA"),
        };
        bloco << celulas;
        ++linha;
        anterior = entidade;
        ++n;
    }
    // Writes whatever remains. With no rows, only the header is written and progress is never
    // called.
    escreveBloco();
}
