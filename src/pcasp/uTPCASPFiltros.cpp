/*
 * Builds SQL filter fragments for groups of funding sources, and hands out the caption lists those
 * groups are picked from. The group numbers line up with the caption positions: 10 is "COVID-19"
 * in both 16-item lists and 4 is "COVID-19" in the 8-item list. Each Filtro function picks a fixed
 * text from the tables below by state code, group and, where the text varies by year, the year
 * callback. The texts keep {A} and {B} where the caller's table aliases go, and nothing here
 * replaces them. The year is asked for only on paths whose text depends on it, so a failing
 * callback surfaces only there.
 */
#include "pcasp/uTPCASPFiltros.h"

#include <QLatin1String>

namespace marovia::pcasp {

namespace {

// Exact, case-sensitive comparison against a Latin-1 literal, so "mt" or " MT" match no state and
// fall to each function's general or empty answer.
bool Is(const QString& uf, const char* code) {
    return uf == QLatin1String(code);
}

}  // namespace

// The 16 captions of the detailed list. FiltroGrupo gives a text only for positions 10, 14 and 15,
// which are "COVID-19" and the two amendment captions.
const QStringList& ListaGrupoFonte() {
    // A function-local static, so C++ runs its initialiser once on the first call. The list lives
    // until exit, which keeps the returned reference valid for any caller that holds on to it.
    static const QStringList captions = {
        QStringLiteral("Ensino Infantil - Creche (R.Próprios-25%)"),
        QStringLiteral("Ensino Infantil - Pré-Escola (R.Próprios-25%)"),
        QStringLiteral("Ensino Fundamental (R.Próprios-25%)"),
        QStringLiteral("Ensino Vinculado (100%)"),
        QStringLiteral("Fundeb Magistério - Infantil - Creche"),
        QStringLiteral("Fundeb Magistério - Infantil - Pré-Escola"),
        QStringLiteral("Fundeb Magistério - Fundamental"),
        QStringLiteral("Fundeb Outros - Infantil - Creche"),
        QStringLiteral("Fundeb Outros - Infantil - Pré-Escola"),
        QStringLiteral("Fundeb Outros - Fundamental"),
        QStringLiteral("COVID-19"),
        QStringLiteral("Saúde (R.Próprios-15%)"),
        QStringLiteral("Saúde Vínculado(100%)"),
        QStringLiteral("Recurso não Vinculado"),
        QStringLiteral("Transf.União Emenda Parlam. individual"),
        QStringLiteral("Transf.União Emenda Parlam. bancada"),
    };
    return captions;
}

// The 8 captions of the summary list, whose positions 0 to 7 are the groups FiltroGrupoResumido
// answers. Here "COVID-19" is group 4, not 10.
const QStringList& ListaGrupoFonteResumido() {
    static const QStringList captions = {
        QStringLiteral("Ensino R.Próprios (25%)"),
        QStringLiteral("Ensino Vinculado (100%)"),
        QStringLiteral("Fundeb Magistério"),
        QStringLiteral("Fundeb Outros"),
        QStringLiteral("COVID-19"),
        QStringLiteral("Saúde R.Próprios (15%)"),
        QStringLiteral("Saúde Vínculado (100%)"),
        QStringLiteral("Recurso não Vinculado"),
    };
    return captions;
}

// Same length and order as ListaGrupoFonte, with only positions 4 to 6 worded differently. So
// groups 0 to 15 of FiltroGrupoEducacaoBasica sit at the same positions as in the 16-item list,
// including 10, 14 and 15.
const QStringList& ListaGrupoFonteEducacaoBasica() {
    static const QStringList captions = {
        QStringLiteral("Ensino Infantil - Creche (R.Próprios-25%)"),
        QStringLiteral("Ensino Infantil - Pré-Escola (R.Próprios-25%)"),
        QStringLiteral("Ensino Fundamental (R.Próprios-25%)"),
        QStringLiteral("Ensino Vinculado (100%)"),
        QStringLiteral("Fundeb Prof. Educação Básica - Infantil - Creche"),
        QStringLiteral("Fundeb Prof. Educação Básica - Infantil - Pré-Escola"),
        QStringLiteral("Fundeb Prof .Educação Básica - Fundamental"),
        QStringLiteral("Fundeb Outros - Infantil - Creche"),
        QStringLiteral("Fundeb Outros - Infantil - Pré-Escola"),
        QStringLiteral("Fundeb Outros - Fundamental"),
        QStringLiteral("COVID-19"),
        QStringLiteral("Saúde (R.Próprios-15%)"),
        QStringLiteral("Saúde Vínculado(100%)"),
        QStringLiteral("Recurso não Vinculado"),
        QStringLiteral("Transf.União Emenda Parlam. individual"),
        QStringLiteral("Transf.União Emenda Parlam. bancada"),
    };
    return captions;
}

// ---- own resources ----
namespace {
// One state's own-resources condition. The table is searched in order and the first matching state
// wins, so a repeated state code would hide its later entries.
struct OwnResources {
    // Two-letter state code, compared exactly through Is.
    const char* uf;
    // A parenthesised boolean over alias {A}, returned with the placeholder still in place.
    const char* condition;
};

// Each condition CASTs a code column to INTEGER before the IN test, so leading zeros in the stored
// text and in the literals make no difference. For example, stored '0001' casts to 1 and matches
// RS's 0001, and BA's (0,01) is the same set as (0,1). The column tested varies: FONCODIGO for
// most states, FONGRUPO for PA, PI, RR and SP, VINGRUPO for MG, while GO combines FONCODIGO with a
// VINGRUPO test.
const OwnResources kOwnResources[] = {
    {"BA", R"sql( ( CAST({A}.FONCODIGO AS INTEGER) IN (0,01) ) )sql"},
    {"CE", R"sql( ( CAST({A}.FONCODIGO AS INTEGER) IN (1) ) )sql"},
    {"GO",
     R"sql( ((CAST({A}.FONCODIGO AS INTEGER) IN (0,5,16,17,89)) OR  (CAST({A}.FONCODIGO AS INTEGER) IN (90,91,92,93) AND {A}.VINGRUPO IN ('024','028','032'))) )sql"},
    {"MT", R"sql( ( CAST({A}.FONCODIGO AS INTEGER) IN (0,1) ) )sql"},
    {"MS", R"sql( ( CAST({A}.FONCODIGO AS INTEGER) IN (0,1) ) )sql"},
    {"PA", R"sql( ( CAST({A}.FONGRUPO AS INTEGER) IN (1,3) ) )sql"},
    {"PI", R"sql( ( CAST({A}.FONGRUPO AS INTEGER) IN (1,901) ) )sql"},
    {"RR", R"sql( ( CAST({A}.FONGRUPO AS INTEGER) IN (1,901) ) )sql"},
    {"SP", R"sql( ( CAST({A}.FONGRUPO AS INTEGER) IN (1,4,91,94) ) )sql"},
    {"RS", R"sql( ( CAST({A}.FONCODIGO AS INTEGER) IN (0001,0020) ) )sql"},
    {"MG", R"sql( ( CAST({A}.VINGRUPO AS INTEGER) IN (000,001) ) )sql"},
    {"AM", R"sql( ( CAST({A}.FONCODIGO AS INTEGER) IN (010) ) )sql"},
    {"AP", R"sql( ( CAST({A}.FONCODIGO AS INTEGER) IN (00,01) ) )sql"},
    {"MA", R"sql( ( CAST({A}.FONCODIGO AS INTEGER) IN (00,01) ) )sql"},
    {"RO", R"sql( ( CAST({A}.FONCODIGO AS INTEGER) IN (00,01) ) )sql"},
    {"RN", R"sql( ( CAST({A}.FONCODIGO AS INTEGER) IN (00,000) ) )sql"},
    {"PB", R"sql( ( CAST({A}.FONCODIGO AS INTEGER) IN (00,001,111) ) )sql"},
    {"RJ", R"sql( ( CAST({A}.FONCODIGO AS INTEGER) IN (0,00,11) ) )sql"},
    {"TO", R"sql( ( CAST({A}.FONCODIGO AS INTEGER) IN (00) ) )sql"},
};
}  // namespace

// Linear scan of kOwnResources. A state without an entry gets a default-constructed QString, which
// is both null and empty.
QString FiltroRecursoProprio(const QString& uf) {
    for (const OwnResources& r : kOwnResources)
        if (Is(uf, r.uf)) return QString::fromUtf8(r.condition);
    return {};
}

// ---- the 16-item list ----
namespace {
// COVID texts of the detailed list. MT and RS test FONRO against literal lists, SP and RN widen
// the general vincodigo test with one more alternative, and every other state uses the general
// test alone.
const char* const kCovidMT = R"sql(({A}.FONRO IN (72000,73000,74000,75000,76000,77000,80000) ))sql";
const char* const kCovidRS = R"sql(({A}.FONRO IN (3140,3150,3160) ))sql";
// A row counts when its VINGRUPO/VINCODIGO pair exists in vincodigo with filtropadrao 'COVID19',
// compared upper-cased. For SP it also counts when VINGRUPO is '312'.
const char* const kCovidSP =
    R"sql( ((exists (select z.vingrupo from vincodigo z where z.vingrupo = {A}.vingrupo and z.vincodigo = {A}.vincodigo and upper(filtropadrao) = 'COVID19')) OR ({A}.vingrupo = '312')) )sql";
// Same general test as SP's, but the extra alternative compares FONCODIGO with '919'.
const char* const kCovidRN =
    R"sql( ((exists (select z.vingrupo from vincodigo z where z.vingrupo = {A}.vingrupo and z.vincodigo = {A}.vincodigo and upper(filtropadrao) = 'COVID19')) OR ({A}.FONCODIGO = '919')) )sql";
const char* const kCovidOther =
    R"sql( (exists (select z.vingrupo from vincodigo z where z.vingrupo = {A}.vingrupo and z.vincodigo = {A}.vincodigo and upper(filtropadrao) = 'COVID19')) )sql";
// The two amendment texts differ only in the compfr_stn value compared, and both require FUNCAO to
// be non-null.
const char* const kIndividualAmendment = R"sql( ({A}.FUNCAO IS NOT NULL and {A}.compfr_stn = '3110') )sql";
const char* const kGroupAmendment = R"sql( ({A}.FUNCAO IS NOT NULL and {A}.compfr_stn = '3120') )sql";
}  // namespace

// Only groups 10, 14 and 15 have a text. Any other group, negative ones included, returns an empty
// QString.
QString FiltroGrupo(int grupo, const QString& uf, bool hasAlias) {
    switch (grupo) {
        case 10:
            // For MT and RS the text is given only when hasAlias is true. SP, RN and the general
            // case ignore hasAlias and always return their {A} text. Example: uf "MT" with
            // hasAlias false gives an empty string, while uf "SP" with hasAlias false still gives
            // kCovidSP.
            if (Is(uf, "MT")) return hasAlias ? QString::fromUtf8(kCovidMT) : QString();
            if (Is(uf, "RS")) return hasAlias ? QString::fromUtf8(kCovidRS) : QString();
            if (Is(uf, "SP")) return QString::fromUtf8(kCovidSP);
            if (Is(uf, "RN")) return QString::fromUtf8(kCovidRN);
            return QString::fromUtf8(kCovidOther);
        case 14:
            // Groups 14 and 15 are the same for every state and ignore hasAlias.
            return QString::fromUtf8(kIndividualAmendment);
        case 15:
            return QString::fromUtf8(kGroupAmendment);
        default:
            return {};
    }
}

// ---- the 8-item list ----
namespace {
// Texts of the summary list. Most match FONTE_STN with LIKE, where '_' stands for any single
// character, so '_.111%' accepts any first character followed by '.111'.
const char* const kSummaryOwnEducation =
    R"sql( (({A}.FONTE_STN LIKE '_.111%') OR ({A}.FONTE_STN LIKE '_.001%' AND {A}.TIPO_MSC = 'ED')))sql";
// One parenthesised OR of ten LIKE prefixes, with no year variant.
const char* const kSummaryLinkedEducation =
    R"sql(({A}.FONTE_STN LIKE '_.120%' OR {A}.FONTE_STN LIKE '_.121%' OR {A}.FONTE_STN LIKE '_.122%' OR {A}.FONTE_STN LIKE '_.123%' OR {A}.FONTE_STN LIKE '_.124%' OR {A}.FONTE_STN LIKE '_.125%' OR {A}.FONTE_STN LIKE '_.130%' OR {A}.FONTE_STN LIKE '_.140%' OR {A}.FONTE_STN LIKE '_.150%' OR {A}.FONTE_STN LIKE '_.190%') )sql";
// Each From2021 text repeats its Before2021 alternatives and adds two more ('_.118%' and
// '_.129.0060%' for teachers, '_.119%' and '_.129.0040%' for others). So from 2021 the match
// widens without dropping any earlier prefix.
const char* const kSummaryFundebTeachersBefore2021 =
    R"sql((({A}.FONTE_STN LIKE '_.112%') OR ({A}.FONTE_STN LIKE '_.114%') OR ({A}.FONTE_STN LIKE '_.116.0060%') OR ({A}.FONTE_STN LIKE '_.117.0060%')) )sql";
const char* const kSummaryFundebTeachersFrom2021 =
    R"sql((({A}.FONTE_STN LIKE '_.112%') OR ({A}.FONTE_STN LIKE '_.114%') OR ({A}.FONTE_STN LIKE '_.116.0060%') OR ({A}.FONTE_STN LIKE '_.117.0060%') OR ({A}.FONTE_STN LIKE '_.118%') OR ({A}.FONTE_STN LIKE '_.129.0060%')) )sql";
const char* const kSummaryFundebOthersBefore2021 =
    R"sql( (({A}.FONTE_STN LIKE '_.113%') OR ({A}.FONTE_STN LIKE '_.115%') OR ({A}.FONTE_STN LIKE '_.116.0040%') OR ({A}.FONTE_STN LIKE '_.117.0040%')) )sql";
const char* const kSummaryFundebOthersFrom2021 =
    R"sql( (({A}.FONTE_STN LIKE '_.113%') OR ({A}.FONTE_STN LIKE '_.115%') OR ({A}.FONTE_STN LIKE '_.116.0040%') OR ({A}.FONTE_STN LIKE '_.117.0040%') OR ({A}.FONTE_STN LIKE '_.119%') OR ({A}.FONTE_STN LIKE '_.129.0040%')) )sql";
// These COVID texts match FiltroGrupo's apart from spacing and the case of VINGRUPO in SP's. They
// are returned without any alias check.
const char* const kSummaryCovidMT = R"sql(({A}.FONRO in (72000,73000,74000,75000,76000,77000,80000)))sql";
const char* const kSummaryCovidRS = R"sql(({A}.FONRO in (3140,3150,3160)))sql";
const char* const kSummaryCovidSP =
    R"sql(((exists (select z.vingrupo from vincodigo z where z.vingrupo = {A}.vingrupo and z.vincodigo = {A}.vincodigo and upper(filtropadrao) = 'COVID19')) OR ({A}.VINGRUPO = '312')))sql";
const char* const kSummaryCovidRN =
    R"sql(((exists (select z.vingrupo from vincodigo z where z.vingrupo = {A}.vingrupo and z.vincodigo = {A}.vincodigo and upper(filtropadrao) = 'COVID19')) OR ({A}.FONCODIGO = '919')))sql";
const char* const kSummaryCovidOther =
    R"sql((exists (select z.vingrupo from vincodigo z where z.vingrupo = {A}.vingrupo and z.vincodigo = {A}.vincodigo and upper(filtropadrao) = 'COVID19')))sql";
// From 2020 the own-health text fixes the first character to '1' ('1.211%', '1.001%'), where the
// older text accepts any character. So a '2.211…' source counts as own health before 2020 and as
// linked health from 2020; the linked text then adds '2.211%', '_.560%' and '2.001%' with tipo_msc
// 'SD'.
const char* const kSummaryOwnHealthFrom2020 =
    R"sql( (({A}.fonte_stn like '1.211%') or ({A}.fonte_stn like '1.001%' and {A}.tipo_msc = 'SD')) )sql";
const char* const kSummaryOwnHealthBefore2020 =
    R"sql( (({A}.fonte_stn like '_.211%') or ({A}.fonte_stn like '_.001%' and {A}.tipo_msc = 'SD')) )sql";
const char* const kSummaryLinkedHealthBefore2020 =
    R"sql( (({A}.fonte_stn like '_.212%') or ({A}.fonte_stn like '_.213%') or ({A}.fonte_stn like '_.214%') or      ({A}.fonte_stn like '_.215%') or ({A}.fonte_stn like '_.220%') or ({A}.fonte_stn like '_.230%') or      ({A}.fonte_stn like '_.240%') or ({A}.fonte_stn like '_.250%') or ({A}.fonte_stn like '_.290%') ) )sql";
const char* const kSummaryLinkedHealthFrom2020 =
    R"sql( (({A}.fonte_stn like '_.212%') or ({A}.fonte_stn like '_.213%') or ({A}.fonte_stn like '_.214%') or      ({A}.fonte_stn like '_.215%') or ({A}.fonte_stn like '_.220%') or ({A}.fonte_stn like '_.230%') or      ({A}.fonte_stn like '_.240%') or ({A}.fonte_stn like '_.250%') or ({A}.fonte_stn like '_.290%') OR      ({A}.fonte_stn like '2.211%') or      ({A}.fonte_stn like '_.560%') or      ({A}.fonte_stn like '2.001%' and coalesce({A}.tipo_msc, 'N') = 'SD') ) )sql";
// coalesce turns a null tipo_msc into 'N', so rows without a tipo_msc count as unlinked. CONTA
// must be non-null.
const char* const kSummaryUnlinked =
    R"sql( ({A}.CONTA IS NOT NULL and ({A}.fonte_stn like '_.001%' OR {A}.fonte_stn like '_.090%' OR {A}.fonte_stn like '_.910%') and coalesce({A}.tipo_msc, 'N') = 'N') )sql";
}  // namespace

// Groups 0 to 7 follow the 8-item list, and anything else returns an empty QString. ano() is
// called only for groups 2, 3, 5 and 6, once each, so an unconvertible year affects only those
// groups.
QString FiltroGrupoResumido(int grupo, const QString& uf, const std::function<int()>& ano) {
    switch (grupo) {
        case 0:
            return QString::fromUtf8(kSummaryOwnEducation);
        case 1:
            return QString::fromUtf8(kSummaryLinkedEducation);
        case 2:
            // The Fundeb groups switch at 2021: a year of 2020 gives the Before2021 text, and 2021
            // or later gives the From2021 text.
            return QString::fromUtf8(ano() >= 2021 ? kSummaryFundebTeachersFrom2021 : kSummaryFundebTeachersBefore2021);
        case 3:
            return QString::fromUtf8(ano() >= 2021 ? kSummaryFundebOthersFrom2021 : kSummaryFundebOthersBefore2021);
        case 4:
            // The COVID text is chosen by state alone, with no alias flag and no year.
            if (Is(uf, "MT")) return QString::fromUtf8(kSummaryCovidMT);
            if (Is(uf, "RS")) return QString::fromUtf8(kSummaryCovidRS);
            if (Is(uf, "SP")) return QString::fromUtf8(kSummaryCovidSP);
            if (Is(uf, "RN")) return QString::fromUtf8(kSummaryCovidRN);
            return QString::fromUtf8(kSummaryCovidOther);
        case 5:
            // The health groups switch at 2020 instead. With a year of 2020, group 2 still gets
            // its Before2021 text while group 5 already gets From2020.
            return QString::fromUtf8(ano() >= 2020 ? kSummaryOwnHealthFrom2020 : kSummaryOwnHealthBefore2020);
        case 6:
            return QString::fromUtf8(ano() >= 2020 ? kSummaryLinkedHealthFrom2020 : kSummaryLinkedHealthBefore2020);
        case 7:
            return QString::fromUtf8(kSummaryUnlinked);
        default:
            return {};
    }
}

// ---- the basic-education list over two aliases ----
namespace {
// Upper bound for ranges open toward later years. An entry spanning 0 to kAnyYear counts as
// year-independent and matches without calling ano(). A year above 9999 matches only the
// year-independent entries.
constexpr int kAnyYear = 9999;

// One part of a group's condition: the first over the year's entries ({A}),
// the second over the carried-over ones ({B}, with the BALCO test on {A}).
// The first entry of a group and part whose years hold the year applies.
struct BasicEducationPart {
    // Group number, lining up with the positions of ListaGrupoFonteEducacaoBasica. Group 10 has no
    // entries because FiltroGrupoEducacaoBasica sends it to BasicEducationCovid.
    int grupo;
    // 1 for the text over {A}, 2 for the text over {B}. FiltroGrupoEducacaoBasica asks for part 1
    // when hasAlias is set and part 2 when hasAliasAnterior is set.
    int parte;
    // Inclusive year range. Where ranges of one group and part overlap, table order decides, as in
    // group 12 part 1.
    int anoDe;
    int anoAte;
    // SQL text with {A} and/or {B} placeholders, returned as written.
    const char* texto;
};

// Searched front to back by BasicEducationPartText. Groups 0 to 2 and 11 split at 2020, groups 4
// to 9 split at 2021, and group 3 splits three ways (2021 on, 2020 alone, up to 2019). Groups 13
// to 15 have one year-independent pair. Group 12's part 1 lists its 2020-only entry before its
// year-independent one; reversing them would stop 2020 from reaching the 2020 text.
const BasicEducationPart
    kBasicEducationParts
        [] =
            {
                // group 0, 2020 and later, first part
                {0, 1, 2020, kAnyYear,
                 R"sql( (({A}.CFPRO LIKE '12.365%' OR {A}.CFPRO LIKE '12.367%' or {A}.CFPRO LIKE '12.368%' or {A}.CFPRO LIKE '12.122%') AND ({A}.TIPO_VOLM IN ('CR')) AND (({A}.FONTE_STN LIKE '1.111%') OR ({A}.FONTE_STN LIKE '_.001%' AND {A}.TIPO_MSC = 'ED'))))sql"},
                // group 0, 2020 and later, second part
                {0, 2, 2020, kAnyYear,
                 R"sql( (({A}.BALCO LIKE '3211%') AND ({B}.CFPRO_ANT LIKE '12.365%' OR {B}.CFPRO_ANT LIKE '12.367%' or {B}.CFPRO_ANT LIKE '12.368%' or {B}.CFPRO_ANT LIKE '12.122%') AND ({B}.TIPO_VOLM IN ('CR')) AND (({B}.FONTE_STN LIKE '1.111%') OR ({B}.FONTE_STN LIKE '_.001%' AND {B}.TIPO_MSC = 'ED'))))sql"},
                // group 0, before 2020, first part
                {0, 1, 0, 2019,
                 R"sql( (({A}.CFPRO LIKE '12.365%' OR {A}.CFPRO LIKE '12.367%' or {A}.CFPRO LIKE '12.368%' or {A}.CFPRO LIKE '12.122%') AND ({A}.TIPO_VOLM IN ('CR')) AND (({A}.FONTE_STN LIKE '_.111%') OR ({A}.FONTE_STN LIKE '_.001%' AND {A}.TIPO_MSC = 'ED'))))sql"},
                // group 0, before 2020, second part
                {0, 2, 0, 2019,
                 R"sql( (({A}.BALCO LIKE '3211%') AND ({B}.CFPRO_ANT LIKE '12.365%' OR {B}.CFPRO_ANT LIKE '12.367%' or {B}.CFPRO_ANT LIKE '12.368%' or {B}.CFPRO_ANT LIKE '12.122%') AND ({B}.TIPO_VOLM IN ('CR')) AND (({B}.FONTE_STN LIKE '_.111%') OR ({B}.FONTE_STN LIKE '_.001%' AND {B}.TIPO_MSC = 'ED'))))sql"},
                // group 1, 2020 and later, first part
                {1, 1, 2020, kAnyYear,
                 R"sql( (({A}.CFPRO LIKE '12.365%' OR {A}.CFPRO LIKE '12.367%' or {A}.CFPRO LIKE '12.368%' or {A}.CFPRO LIKE '12.122%') AND ({A}.TIPO_VOLM IN ('PE')) AND (({A}.FONTE_STN LIKE '1.111%') OR ({A}.FONTE_STN LIKE '_.001%' AND {A}.TIPO_MSC = 'ED'))))sql"},
                // group 1, 2020 and later, second part
                {1, 2, 2020, kAnyYear,
                 R"sql( (({A}.BALCO LIKE '3211%') AND ({B}.CFPRO_ANT LIKE '12.365%' OR {B}.CFPRO_ANT LIKE '12.367%' or {B}.CFPRO_ANT LIKE '12.368%' or {B}.CFPRO_ANT LIKE '12.122%') AND ({B}.TIPO_VOLM IN ('PE')) AND (({B}.FONTE_STN LIKE '1.111%') OR ({B}.FONTE_STN LIKE '_.001%' AND {B}.TIPO_MSC = 'ED'))))sql"},
                // group 1, before 2020, first part
                {1, 1, 0, 2019,
                 R"sql( (({A}.CFPRO LIKE '12.365%' OR {A}.CFPRO LIKE '12.367%' or {A}.CFPRO LIKE '12.368%' or {A}.CFPRO LIKE '12.122%') AND ({A}.TIPO_VOLM IN ('PE')) AND (({A}.FONTE_STN LIKE '_.111%') OR ({A}.FONTE_STN LIKE '_.001%' AND {A}.TIPO_MSC = 'ED'))))sql"},
                // group 1, before 2020, second part
                {1, 2, 0, 2019,
                 R"sql( (({A}.BALCO LIKE '3211%') AND ({B}.CFPRO_ANT LIKE '12.365%' OR {B}.CFPRO_ANT LIKE '12.367%' or {B}.CFPRO_ANT LIKE '12.368%' or {B}.CFPRO_ANT LIKE '12.122%') AND ({B}.TIPO_VOLM IN ('PE')) AND (({B}.FONTE_STN LIKE '_.111%') OR ({B}.FONTE_STN LIKE '_.001%' AND {B}.TIPO_MSC = 'ED'))))sql"},
                // group 2, 2020 and later, first part
                {2, 1, 2020, kAnyYear,
                 R"sql(((({A}.CFPRO LIKE '12.361%') OR ({A}.CFPRO LIKE '12.366%') OR (({A}.CFPRO LIKE '12.367%' or {A}.CFPRO LIKE '12.368%' or {A}.CFPRO LIKE '12.122%') AND ({A}.TIPO_VOLM = 'EF'))) AND (({A}.FONTE_STN LIKE '1.111%') OR ({A}.FONTE_STN LIKE '_.001%' AND {A}.TIPO_MSC = 'ED'))) )sql"},
                // group 2, 2020 and later, second part
                {2, 2, 2020, kAnyYear,
                 R"sql( (({A}.BALCO LIKE '3211%') AND (({B}.CFPRO_ANT LIKE '12.361%') OR ({B}.CFPRO_ANT LIKE '12.366%') OR (({B}.CFPRO_ANT LIKE '12.367%' or {B}.CFPRO_ANT LIKE '12.368%' or {B}.CFPRO_ANT LIKE '12.122%') AND ({B}.TIPO_VOLM = 'EF'))) AND (({B}.FONTE_STN LIKE '1.111%') OR ({B}.FONTE_STN LIKE '_.001%' AND {B}.TIPO_MSC = 'ED'))) )sql"},
                // group 2, before 2020, first part
                {2, 1, 0, 2019,
                 R"sql(((({A}.CFPRO LIKE '12.361%') OR ({A}.CFPRO LIKE '12.366%') OR (({A}.CFPRO LIKE '12.367%' or {A}.CFPRO LIKE '12.368%' or {A}.CFPRO LIKE '12.122%') AND ({A}.TIPO_VOLM = 'EF'))) AND (({A}.FONTE_STN LIKE '_.111%') OR ({A}.FONTE_STN LIKE '_.001%' AND {A}.TIPO_MSC = 'ED'))) )sql"},
                // group 2, before 2020, second part
                {2, 2, 0, 2019,
                 R"sql( (({A}.BALCO LIKE '3211%') AND (({B}.CFPRO_ANT LIKE '12.361%') OR ({B}.CFPRO_ANT LIKE '12.366%') OR (({B}.CFPRO_ANT LIKE '12.367%' or {B}.CFPRO_ANT LIKE '12.368%' or {B}.CFPRO_ANT LIKE '12.122%') AND ({B}.TIPO_VOLM = 'EF'))) AND (({B}.FONTE_STN LIKE '_.111%') OR ({B}.FONTE_STN LIKE '_.001%' AND {B}.TIPO_MSC = 'ED'))) )sql"},
                // group 3, 2021 and later, first part
                {3, 1, 2021, kAnyYear,
                 R"sql( ({A}.FUNCAO = '12' AND {A}.SUBFUNCAO IN ('365','367','368','122','306') AND {A}.TIPO_VOLM IN ('CR', 'PR', 'EF') AND ({A}.FONTE_STN LIKE '_.120%' OR {A}.FONTE_STN LIKE '_.121%' OR {A}.FONTE_STN LIKE '_.122%' OR {A}.FONTE_STN LIKE '_.123%' OR {A}.FONTE_STN LIKE '_.124%' OR {A}.FONTE_STN LIKE '_.125%' OR {A}.FONTE_STN LIKE '_.130%' OR {A}.FONTE_STN LIKE '_.140%' OR {A}.FONTE_STN LIKE '_.150%' OR {A}.FONTE_STN LIKE '_.190%' OR ({A}.FONTE_STN LIKE '_.001%' AND COALESCE({A}.TIPO_MSC,'N') = 'N')) OR ({A}.FUNCAO = '12' AND {A}.SUBFUNCAO IN ('362','363','364')) OR ({A}.FUNCAO = '12' AND {A}.SUBFUNCAO IN ('122','306') AND {A}.TIPO_VOLM IN ('EM', 'ES', 'EP'))) )sql"},
                // group 3, 2021 and later, second part
                {3, 2, 2021, kAnyYear,
                 R"sql( ({B}.CFPRO_ANT LIKE '12%' AND SUBSTRING({B}.CFPRO_ANT FROM 4 FOR 3) IN ('365','367','368','122','306') AND {B}.TIPO_VOLM IN ('CR', 'PR', 'EF') AND ({B}.FONTE_STN LIKE '_.120%' OR {B}.FONTE_STN LIKE '_.121%' OR {B}.FONTE_STN LIKE '_.122%' OR {B}.FONTE_STN LIKE '_.123%' OR {B}.FONTE_STN LIKE '_.124%' OR {B}.FONTE_STN LIKE '_.125%' OR {B}.FONTE_STN LIKE '_.130%' OR {B}.FONTE_STN LIKE '_.140%' OR {B}.FONTE_STN LIKE '_.150%' OR {B}.FONTE_STN LIKE '_.190%' OR ({B}.FONTE_STN LIKE '_.001%' AND COALESCE({B}.TIPO_MSC,'N') = 'N')) OR ({B}.CFPRO_ANT LIKE '12%' AND SUBSTRING({B}.CFPRO_ANT FROM 4 FOR 3) IN ('362','363','364')) OR ({B}.CFPRO_ANT LIKE '12%' AND SUBSTRING({B}.CFPRO_ANT FROM 4 FOR 3) IN ('122','306') AND {B}.TIPO_VOLM IN ('EM', 'ES', 'EP'))) )sql"},
                // group 3, 2020, first part
                {3, 1, 2020, 2020,
                 R"sql( ({A}.FUNCAO = '12' AND ({A}.FONTE_STN LIKE '_.120%' OR {A}.FONTE_STN LIKE '_.121%' OR {A}.FONTE_STN LIKE '_.122%' OR {A}.FONTE_STN LIKE '_.123%' OR {A}.FONTE_STN LIKE '_.124%' OR {A}.FONTE_STN LIKE '_.125%' OR {A}.FONTE_STN LIKE '_.130%' OR {A}.FONTE_STN LIKE '_.140%' OR {A}.FONTE_STN LIKE '_.150%' OR {A}.FONTE_STN LIKE '_.190%') OR ({A}.FUNCAO = '12' AND {A}.SUBFUNCAO NOT IN ('361','365','366','367','368','122') AND ({A}.FONTE_STN LIKE '1.111%') OR ({A}.FONTE_STN LIKE '1.001%' AND {A}.TIPO_MSC = 'ED')) ) )sql"},
                // group 3, 2020, second part
                {
                    3, 2, 2020,
                    2020, R"sql( ({A}.BALCO LIKE '3211%' AND {B}.CFPRO_ANT LIKE '12%' AND ({B}.FONTE_STN LIKE '_.120%' OR {B}.FONTE_STN LIKE '_.121%' OR {B}.FONTE_STN LIKE '_.122%' OR {B}.FONTE_STN LIKE '_.123%' OR {B}.FONTE_STN LIKE '_.124%' OR {B}.FONTE_STN LIKE '_.125%' OR {B}.FONTE_STN LIKE '_.130%' OR {B}.FONTE_STN LIKE '_.140%' OR {B}.FONTE_STN LIKE '_.150%' OR {B}.FONTE_STN LIKE '_.190%') OR ({B}.CFPRO_ANT LIKE '12%' AND SUBSTRING({B}.CFPRO_ANT FROM 4 FOR 3) NOT IN ('361','365','366','367','368','122') AND ({B}.FONTE_STN LIKE '1.111%') OR ({B}.FONTE_STN LIKE '1.001%' AND {B}.TIPO_MSC = 'ED')) ) )sql"},
                // group 3, before 2020, first part
                {3, 1, 0, 2019,
                 R"sql( ({A}.FUNCAO = '12' AND ({A}.FONTE_STN LIKE '_.120%' OR {A}.FONTE_STN LIKE '_.121%' OR {A}.FONTE_STN LIKE '_.122%' OR {A}.FONTE_STN LIKE '_.123%' OR {A}.FONTE_STN LIKE '_.124%' OR {A}.FONTE_STN LIKE '_.125%' OR {A}.FONTE_STN LIKE '_.130%' OR {A}.FONTE_STN LIKE '_.140%' OR {A}.FONTE_STN LIKE '_.150%' OR {A}.FONTE_STN LIKE '_.190%')) )sql"},
                // group 3, before 2020, second part
                {3, 2, 0, 2019,
                 R"sql( ({A}.BALCO LIKE '3211%' AND {B}.CFPRO_ANT LIKE '12%' AND ({B}.FONTE_STN LIKE '_.120%' OR {B}.FONTE_STN LIKE '_.121%' OR {B}.FONTE_STN LIKE '_.122%' OR {B}.FONTE_STN LIKE '_.123%' OR {B}.FONTE_STN LIKE '_.124%' OR {B}.FONTE_STN LIKE '_.125%' OR {B}.FONTE_STN LIKE '_.130%' OR {B}.FONTE_STN LIKE '_.140%' OR {B}.FONTE_STN LIKE '_.150%' OR {B}.FONTE_STN LIKE '_.190%')) )sql"},
                // group 4, 2021 and later, first part
                {4, 1, 2021, kAnyYear,
                 R"sql( ((({A}.CFPRO LIKE '12.365%' OR {A}.CFPRO LIKE '12.367%' or {A}.CFPRO LIKE '12.368%' or {A}.CFPRO LIKE '12.122%') AND ({A}.TIPO_VOLM IN ('CR'))) AND (({A}.FONTE_STN LIKE '_.112%') OR ({A}.FONTE_STN LIKE '_.114%') OR ({A}.FONTE_STN LIKE '_.116.0060%') OR ({A}.FONTE_STN LIKE '_.117.0060%') OR ({A}.FONTE_STN LIKE '_.118%')  OR ({A}.FONTE_STN LIKE '_.129.0060%') )) )sql"},
                // group 4, 2021 and later, second part
                {4, 2, 2021, kAnyYear,
                 R"sql( ((({A}.BALCO LIKE '3211%') AND ({B}.CFPRO_ANT LIKE '12.365%' OR {B}.CFPRO_ANT LIKE '12.367%' or {B}.CFPRO_ANT LIKE '12.368%' or {B}.CFPRO_ANT LIKE '12.122%') AND ({B}.TIPO_VOLM IN ('CR'))) AND (({B}.FONTE_STN LIKE '_.112%') OR ({B}.FONTE_STN LIKE '_.114%') OR ({B}.FONTE_STN LIKE '_.116.0060%') OR ({B}.FONTE_STN LIKE '_.117.0060%') OR ({B}.FONTE_STN LIKE '_.118%')  OR ({B}.FONTE_STN LIKE '_.129.0060%') )) )sql"},
                // group 4, before 2021, first part
                {4, 1, 0, 2020,
                 R"sql( ((({A}.CFPRO LIKE '12.365%' OR {A}.CFPRO LIKE '12.367%' or {A}.CFPRO LIKE '12.368%' or {A}.CFPRO LIKE '12.122%') AND ({A}.TIPO_VOLM IN ('CR'))) AND (({A}.FONTE_STN LIKE '_.112%') OR ({A}.FONTE_STN LIKE '_.114%') OR ({A}.FONTE_STN LIKE '_.116.0060%') OR ({A}.FONTE_STN LIKE '_.117.0060%'))) )sql"},
                // group 4, before 2021, second part
                {4, 2, 0, 2020,
                 R"sql( ((({A}.BALCO LIKE '3211%') AND ({B}.CFPRO_ANT LIKE '12.365%' OR {B}.CFPRO_ANT LIKE '12.367%' or {B}.CFPRO_ANT LIKE '12.368%' or {B}.CFPRO_ANT LIKE '12.122%') AND ({B}.TIPO_VOLM IN ('CR'))) AND (({B}.FONTE_STN LIKE '_.112%') OR ({B}.FONTE_STN LIKE '_.114%') OR ({B}.FONTE_STN LIKE '_.116.0060%') OR ({B}.FONTE_STN LIKE '_.117.0060%'))) )sql"},
                // group 5, 2021 and later, first part
                {5, 1, 2021, kAnyYear,
                 R"sql( ((({A}.CFPRO LIKE '12.365%' OR {A}.CFPRO LIKE '12.367%' or {A}.CFPRO LIKE '12.368%' or {A}.CFPRO LIKE '12.122%') AND ({A}.TIPO_VOLM IN ('PE'))) AND (({A}.FONTE_STN LIKE '_.112%') OR ({A}.FONTE_STN LIKE '_.114%') OR ({A}.FONTE_STN LIKE '_.116.0060%') OR ({A}.FONTE_STN LIKE '_.117.0060%') OR ({A}.FONTE_STN LIKE '_.118%')  OR ({A}.FONTE_STN LIKE '_.129.0060%') )) )sql"},
                // group 5, 2021 and later, second part
                {5, 2, 2021, kAnyYear,
                 R"sql( ((({A}.BALCO LIKE '3211%') AND ({B}.CFPRO_ANT LIKE '12.365%' OR {B}.CFPRO_ANT LIKE '12.367%' or {B}.CFPRO_ANT LIKE '12.368%' or {B}.CFPRO_ANT LIKE '12.122%') AND ({B}.TIPO_VOLM IN ('PE'))) AND (({B}.FONTE_STN LIKE '_.112%') OR ({B}.FONTE_STN LIKE '_.114%') OR ({B}.FONTE_STN LIKE '_.116.0060%') OR ({B}.FONTE_STN LIKE '_.117.0060%') OR ({B}.FONTE_STN LIKE '_.118%')  OR ({B}.FONTE_STN LIKE '_.129.0060%') )) )sql"},
                // group 5, before 2021, first part
                {5, 1, 0, 2020,
                 R"sql( ((({A}.CFPRO LIKE '12.365%' OR {A}.CFPRO LIKE '12.367%' or {A}.CFPRO LIKE '12.368%' or {A}.CFPRO LIKE '12.122%') AND ({A}.TIPO_VOLM IN ('PE'))) AND (({A}.FONTE_STN LIKE '_.112%') OR ({A}.FONTE_STN LIKE '_.114%') OR ({A}.FONTE_STN LIKE '_.116.0060%') OR ({A}.FONTE_STN LIKE '_.117.0060%'))) )sql"},
                // group 5, before 2021, second part
                {5, 2, 0, 2020,
                 R"sql( ((({A}.BALCO LIKE '3211%') AND ({B}.CFPRO_ANT LIKE '12.365%' OR {B}.CFPRO_ANT LIKE '12.367%' or {B}.CFPRO_ANT LIKE '12.368%' or {B}.CFPRO_ANT LIKE '12.122%') AND ({B}.TIPO_VOLM IN ('PE'))) AND (({B}.FONTE_STN LIKE '_.112%') OR ({B}.FONTE_STN LIKE '_.114%') OR ({B}.FONTE_STN LIKE '_.116.0060%') OR ({B}.FONTE_STN LIKE '_.117.0060%'))) )sql"},
                // group 6, 2021 and later, first part
                {6, 1, 2021, kAnyYear,
                 R"sql(((({A}.CFPRO LIKE '12.361%') OR ({A}.CFPRO LIKE '12.366%') OR (({A}.CFPRO LIKE '12.367%' or {A}.CFPRO LIKE '12.368%' or {A}.CFPRO LIKE '12.122%') AND ({A}.TIPO_VOLM = 'EF'))) AND (({A}.FONTE_STN LIKE '_.112%') or ({A}.FONTE_STN LIKE '_.114%') or ({A}.FONTE_STN LIKE '_.116.0060%') or ({A}.FONTE_STN LIKE '_.117.0060%') or ({A}.FONTE_STN LIKE '_.118%') or ({A}.FONTE_STN LIKE '_.129.0060%') )) )sql"},
                // group 6, 2021 and later, second part
                {6, 2, 2021, kAnyYear,
                 R"sql( (({A}.BALCO LIKE '3211%') AND (({B}.CFPRO_ANT LIKE '12.361%') OR ({B}.CFPRO_ANT LIKE '12.366%') OR (({B}.CFPRO_ANT LIKE '12.367%' or {B}.CFPRO_ANT LIKE '12.368%' or {B}.CFPRO_ANT LIKE '12.122%') AND ({B}.TIPO_VOLM = 'EF'))) AND (({B}.FONTE_STN LIKE '_.112%') or ({B}.FONTE_STN LIKE '_.114%') or ({B}.FONTE_STN LIKE '_.116.0060%') or ({B}.FONTE_STN LIKE '_.117.0060%') or ({B}.FONTE_STN LIKE '_.118%') or ({B}.FONTE_STN LIKE '_.129.0060%') )) )sql"},
                // group 6, before 2021, first part
                {6, 1, 0, 2020,
                 R"sql(((({A}.CFPRO LIKE '12.361%') OR ({A}.CFPRO LIKE '12.366%') OR (({A}.CFPRO LIKE '12.367%' or {A}.CFPRO LIKE '12.368%' or {A}.CFPRO LIKE '12.122%') AND ({A}.TIPO_VOLM = 'EF'))) AND (({A}.FONTE_STN LIKE '_.112%') or ({A}.FONTE_STN LIKE '_.114%') or ({A}.FONTE_STN LIKE '_.116.0060%') or ({A}.FONTE_STN LIKE '_.117.0060%'))) )sql"},
                // group 6, before 2021, second part
                {6, 2, 0, 2020,
                 R"sql( (({A}.BALCO LIKE '3211%') AND (({B}.CFPRO_ANT LIKE '12.361%') OR ({B}.CFPRO_ANT LIKE '12.366%') OR (({B}.CFPRO_ANT LIKE '12.367%' or {B}.CFPRO_ANT LIKE '12.368%' or {B}.CFPRO_ANT LIKE '12.122%') AND ({B}.TIPO_VOLM = 'EF'))) AND (({B}.FONTE_STN LIKE '_.112%') or ({B}.FONTE_STN LIKE '_.114%') or ({B}.FONTE_STN LIKE '_.116.0060%') or ({B}.FONTE_STN LIKE '_.117.0060%'))) )sql"},
                // group 7, 2021 and later, first part
                {7, 1, 2021, kAnyYear,
                 R"sql( ((({A}.CFPRO LIKE '12.365%' OR {A}.CFPRO LIKE '12.367%' or {A}.CFPRO LIKE '12.368%' or {A}.CFPRO LIKE '12.122%') AND ({A}.TIPO_VOLM IN ('CR'))) AND (({A}.FONTE_STN LIKE '_.113%') OR ({A}.FONTE_STN LIKE '_.115%') OR ({A}.FONTE_STN LIKE '_.116.0040%') OR ({A}.FONTE_STN LIKE '_.117.0040%') or ({A}.FONTE_STN LIKE '_.119%') OR ({A}.FONTE_STN LIKE '_.129.0040%') )) )sql"},
                // group 7, 2021 and later, second part
                {7, 2, 2021, kAnyYear,
                 R"sql( ((({A}.BALCO LIKE '3211%') AND ({B}.CFPRO_ANT LIKE '12.365%' OR {B}.CFPRO_ANT LIKE '12.367%' or {B}.CFPRO_ANT LIKE '12.368%' or {B}.CFPRO_ANT LIKE '12.122%') AND ({B}.TIPO_VOLM IN ('CR'))) AND (({B}.FONTE_STN LIKE '_.113%') OR ({B}.FONTE_STN LIKE '_.115%') OR ({B}.FONTE_STN LIKE '_.116.0040%') OR ({B}.FONTE_STN LIKE '_.117.0040%') OR ({B}.FONTE_STN LIKE '_.119%') OR ({B}.FONTE_STN LIKE '_.129.0040%') )) )sql"},
                // group 7, before 2021, first part
                {7, 1, 0, 2020,
                 R"sql( ((({A}.CFPRO LIKE '12.365%' OR {A}.CFPRO LIKE '12.367%' or {A}.CFPRO LIKE '12.368%' or {A}.CFPRO LIKE '12.122%') AND ({A}.TIPO_VOLM IN ('CR'))) AND (({A}.FONTE_STN LIKE '_.113%') OR ({A}.FONTE_STN LIKE '_.115%') OR ({A}.FONTE_STN LIKE '_.116.0040%') OR ({A}.FONTE_STN LIKE '_.117.0040%'))) )sql"},
                // group 7, before 2021, second part
                {7, 2, 0, 2020,
                 R"sql( ((({A}.BALCO LIKE '3211%') AND ({B}.CFPRO_ANT LIKE '12.365%' OR {B}.CFPRO_ANT LIKE '12.367%' or {B}.CFPRO_ANT LIKE '12.368%' or {B}.CFPRO_ANT LIKE '12.122%') AND ({B}.TIPO_VOLM IN ('CR'))) AND (({B}.FONTE_STN LIKE '_.113%') OR ({B}.FONTE_STN LIKE '_.115%') OR ({B}.FONTE_STN LIKE '_.116.0040%') OR ({B}.FONTE_STN LIKE '_.117.0040%'))) )sql"},
                // group 8, 2021 and later, first part
                {8, 1, 2021, kAnyYear,
                 R"sql( ((({A}.CFPRO LIKE '12.365%' OR {A}.CFPRO LIKE '12.367%' or {A}.CFPRO LIKE '12.368%' or {A}.CFPRO LIKE '12.122%') AND ({A}.TIPO_VOLM IN ('PE'))) AND (({A}.FONTE_STN LIKE '_.113%') OR ({A}.FONTE_STN LIKE '_.115%') OR ({A}.FONTE_STN LIKE '_.116.0040%') OR ({A}.FONTE_STN LIKE '_.117.0040%') or ({A}.FONTE_STN LIKE '_.119%') OR ({A}.FONTE_STN LIKE '_.129.0040%') )) )sql"},
                // group 8, 2021 and later, second part
                {8, 2, 2021, kAnyYear,
                 R"sql( ((({A}.BALCO LIKE '3211%') AND ({B}.CFPRO_ANT LIKE '12.365%' OR {B}.CFPRO_ANT LIKE '12.367%' or {B}.CFPRO_ANT LIKE '12.368%' or {B}.CFPRO_ANT LIKE '12.122%') AND ({B}.TIPO_VOLM IN ('PE'))) AND (({B}.FONTE_STN LIKE '_.113%') OR ({B}.FONTE_STN LIKE '_.115%') OR ({B}.FONTE_STN LIKE '_.116.0040%') OR ({B}.FONTE_STN LIKE '_.117.0040%') or ({B}.FONTE_STN LIKE '_.119%') OR ({B}.FONTE_STN LIKE '_.129.0040%') )) )sql"},
                // group 8, before 2021, first part
                {8, 1, 0, 2020,
                 R"sql( ((({A}.CFPRO LIKE '12.365%' OR {A}.CFPRO LIKE '12.367%' or {A}.CFPRO LIKE '12.368%' or {A}.CFPRO LIKE '12.122%') AND ({A}.TIPO_VOLM IN ('PE'))) AND (({A}.FONTE_STN LIKE '_.113%') OR ({A}.FONTE_STN LIKE '_.115%') OR ({A}.FONTE_STN LIKE '_.116.0040%') OR ({A}.FONTE_STN LIKE '_.117.0040%'))) )sql"},
                // group 8, before 2021, second part
                {8, 2, 0, 2020,
                 R"sql( ((({A}.BALCO LIKE '3211%') AND ({B}.CFPRO_ANT LIKE '12.365%' OR {B}.CFPRO_ANT LIKE '12.367%' or {B}.CFPRO_ANT LIKE '12.368%' or {B}.CFPRO_ANT LIKE '12.122%') AND ({B}.TIPO_VOLM IN ('PE'))) AND (({B}.FONTE_STN LIKE '_.113%') OR ({B}.FONTE_STN LIKE '_.115%') OR ({B}.FONTE_STN LIKE '_.116.0040%') OR ({B}.FONTE_STN LIKE '_.117.0040%'))) )sql"},
                // group 9, 2021 and later, first part
                {9, 1, 2021, kAnyYear,
                 R"sql(((({A}.CFPRO LIKE '12.361%') OR ({A}.CFPRO LIKE '12.366%') OR (({A}.CFPRO LIKE '12.367%' or {A}.CFPRO LIKE '12.368%' or {A}.CFPRO LIKE '12.122%') AND ({A}.TIPO_VOLM = 'EF'))) AND (({A}.FONTE_STN LIKE '_.113%') or ({A}.FONTE_STN LIKE '_.115%') or ({A}.FONTE_STN LIKE '_.116.0040%') or ({A}.FONTE_STN LIKE '_.117.0040%') or ({A}.FONTE_STN LIKE '_.119%') or ({A}.FONTE_STN LIKE '_.129.0040%')  )) )sql"},
                // group 9, 2021 and later, second part
                {9, 2, 2021, kAnyYear,
                 R"sql( (({A}.BALCO LIKE '3211%') AND (({B}.CFPRO_ANT LIKE '12.361%') OR ({B}.CFPRO_ANT LIKE '12.366%') OR (({B}.CFPRO_ANT LIKE '12.367%' or {B}.CFPRO_ANT LIKE '12.368%' or {B}.CFPRO_ANT LIKE '12.122%') AND ({B}.TIPO_VOLM = 'EF'))) AND (({B}.FONTE_STN LIKE '_.113%') or ({B}.FONTE_STN LIKE '_.115%') or ({B}.FONTE_STN LIKE '_.116.0040%') or ({B}.FONTE_STN LIKE '_.117.0040%') or ({B}.FONTE_STN LIKE '_.119%') or ({B}.FONTE_STN LIKE '_.129.0040%') )) )sql"},
                // group 9, before 2021, first part
                {9, 1, 0, 2020,
                 R"sql(((({A}.CFPRO LIKE '12.361%') OR ({A}.CFPRO LIKE '12.366%') OR (({A}.CFPRO LIKE '12.367%' or {A}.CFPRO LIKE '12.368%' or {A}.CFPRO LIKE '12.122%') AND ({A}.TIPO_VOLM = 'EF'))) AND (({A}.FONTE_STN LIKE '_.113%') or ({A}.FONTE_STN LIKE '_.115%') or ({A}.FONTE_STN LIKE '_.116.0040%') or ({A}.FONTE_STN LIKE '_.117.0040%'))) )sql"},
                // group 9, before 2021, second part
                {9, 2, 0, 2020,
                 R"sql( (({A}.BALCO LIKE '3211%') AND (({B}.CFPRO_ANT LIKE '12.361%') OR ({B}.CFPRO_ANT LIKE '12.366%') OR (({B}.CFPRO_ANT LIKE '12.367%' or {B}.CFPRO_ANT LIKE '12.368%' or {B}.CFPRO_ANT LIKE '12.122%') AND ({B}.TIPO_VOLM = 'EF'))) AND (({B}.FONTE_STN LIKE '_.113%') or ({B}.FONTE_STN LIKE '_.115%') or ({B}.FONTE_STN LIKE '_.116.0040%') or ({B}.FONTE_STN LIKE '_.117.0040%'))) )sql"},
                // group 11, 2020 and later, first part
                {11, 1, 2020, kAnyYear,
                 R"sql( ({A}.funcao = '10' and ({A}.fonte_stn like '1.211%' or ({A}.fonte_stn like '1.001%' and {A}.tipo_msc = 'SD') )) )sql"},
                // group 11, 2020 and later, second part
                {11, 2, 2020, kAnyYear,
                 R"sql( ({A}.BALCO LIKE '3211%' AND {B}.CFPRO_ANT LIKE '10%' and ({B}.fonte_stn like '1.211%' or ({B}.fonte_stn like '1.001%' and {B}.tipo_msc = 'SD') )) )sql"},
                // group 11, before 2020, first part
                {11, 1, 0, 2019,
                 R"sql( ({A}.funcao = '10' and ({A}.fonte_stn like '_.211%' or ({A}.fonte_stn like '_.001%' and {A}.tipo_msc = 'SD'))) )sql"},
                // group 11, before 2020, second part
                {
                    11,
                    2, 0, 2019, R"sql( ({A}.BALCO LIKE '3211%' AND {B}.CFPRO_ANT LIKE '10%' and ({B}.fonte_stn like '_.211%' or ({B}.fonte_stn like '_.001%' and {B}.tipo_msc = 'SD'))) )sql"},
                // group 12, year 2020, first part
                {12, 1, 2020, 2020,
                 R"sql( ({A}.funcao = '10' and (({A}.fonte_stn like '_.212%') or ({A}.fonte_stn like '_.213%') or ({A}.fonte_stn like '_.214%') or      ({A}.fonte_stn like '_.215%') or ({A}.fonte_stn like '_.220%') or ({A}.fonte_stn like '_.230%') or      ({A}.fonte_stn like '_.240%') or ({A}.fonte_stn like '_.250%') or ({A}.fonte_stn like '_.290%') or      ({A}.fonte_stn like '_.001%' and coalesce({A}.tipo_msc, 'N') = 'N') or      ({A}.fonte_stn like '2.211%') or      ({A}.fonte_stn like '_.560%') or      ({A}.fonte_stn like '2.001%' and coalesce({A}.tipo_msc, 'N') = 'SD') )) )sql"},
                // group 12, any other year, first part
                {12, 1, 0, kAnyYear,
                 R"sql( ({A}.funcao = '10' and (({A}.fonte_stn like '_.212%') or ({A}.fonte_stn like '_.213%') or ({A}.fonte_stn like '_.214%') or      ({A}.fonte_stn like '_.215%') or ({A}.fonte_stn like '_.220%') or ({A}.fonte_stn like '_.230%') or      ({A}.fonte_stn like '_.240%') or ({A}.fonte_stn like '_.250%') or ({A}.fonte_stn like '_.290%'))) )sql"},
                // group 12, 2020 and later, second part
                {12, 2, 2020, kAnyYear,
                 R"sql( ({A}.BALCO LIKE '3211%' AND {B}.cfpro_ant like '10%' and (({B}.fonte_stn like '_.212%') or ({B}.fonte_stn like '_.213%') or ({B}.fonte_stn like '_.214%') or      ({B}.fonte_stn like '_.215%') or ({B}.fonte_stn like '_.220%') or ({B}.fonte_stn like '_.230%') or      ({B}.fonte_stn like '_.240%') or ({B}.fonte_stn like '_.250%') or ({B}.fonte_stn like '_.290%') OR      ({B}.fonte_stn like '_.001%' and coalesce({B}.tipo_msc, 'N') = 'N') or      ({B}.fonte_stn like '2.211%') or      ({B}.fonte_stn like '2.001%' and coalesce({B}.tipo_msc, 'N') = 'SD') )) )sql"},
                // group 12, before 2020, second part
                {12, 2, 0, 2019,
                 R"sql( ({A}.BALCO LIKE '3211%' AND {B}.cfpro_ant like '10%' and (({B}.fonte_stn like '_.212%') or ({B}.fonte_stn like '_.213%') or ({B}.fonte_stn like '_.214%') or      ({B}.fonte_stn like '_.215%') or ({B}.fonte_stn like '_.220%') or ({B}.fonte_stn like '_.230%') or      ({B}.fonte_stn like '_.240%') or ({B}.fonte_stn like '_.250%') or ({B}.fonte_stn like '_.290%') )) )sql"},
                // group 13, every year, first part
                {13, 1, 0, kAnyYear,
                 R"sql( ({A}.FUNCAO IS NOT NULL and ({A}.fonte_stn like '_.001%' OR {A}.fonte_stn like '_.090%' OR {A}.fonte_stn like '_.910%') and coalesce({A}.tipo_msc, 'N') = 'N') )sql"},
                // group 13, every year, second part
                {13, 2, 0, kAnyYear,
                 R"sql( ({A}.BALCO LIKE '3211%' and ({B}.fonte_stn like '_.001%' OR {B}.fonte_stn like '_.090%' OR {B}.fonte_stn like '_.910%') and coalesce({B}.tipo_msc, 'N') = 'N') )sql"},
                // group 14, every year, first part
                {14, 1, 0, kAnyYear, R"sql( ({A}.FUNCAO IS NOT NULL and {A}.compfr_stn = '3110') )sql"},
                // group 14, every year, second part
                {14, 2, 0, kAnyYear, R"sql( ({A}.BALCO LIKE '3211%' and {B}.compfr_stn = '3110') )sql"},
                // group 15, every year, first part
                {15, 1, 0, kAnyYear, R"sql( ({A}.FUNCAO IS NOT NULL and {A}.compfr_stn = '3120') )sql"},
                // group 15, every year, second part
                {15, 2, 0, kAnyYear, R"sql( ({A}.BALCO LIKE '3211%' and {B}.compfr_stn = '3120') )sql"},
};

// MT, both aliases not blank
const char* const kBasicCovidMTBoth =
    R"sql(((coalesce({B}.FONRO,{A}.FONRO) IN (72000,73000,74000,75000,76000)) or (coalesce({B}.FONRO,{A}.FONRO) IN (77000,80000) and exists(select first 1 xf.fonro from fonro xf where xf.fonro = coalesce({B}.FONRO,{A}.FONRO) and xf.filtropadrao = 'COVID19'))))sql";
// MT, only AliasAnterior not blank
const char* const kBasicCovidMTPrevious =
    R"sql((({B}.FONRO IN (72000,73000,74000,75000,76000))  or ({B}.FONRO IN (77000,80000) and exists(select first 1 xf.fonro from fonro xf where xf.fonro = {B}.FONRO and xf.filtropadrao = 'COVID19')) OR (exists(select zX.evgrupo from evcodigo zX where zX.evgrupo = {B}.evgrupo and zX.evcodigo = {B}.evcodigo and upper(zX.filtropadrao) = 'COVID19'))) )sql";
// MT, only Alias not blank
const char* const kBasicCovidMTCurrent =
    R"sql((({A}.FONRO IN (72000,73000,74000,75000,76000)) OR ({A}.FONRO IN (77000,80000) and exists (select first 1 xf.fonro from fonro xf where xf.fonro = {A}.FONRO and xf.filtropadrao = 'COVID19')) ))sql";
// RS, both aliases not blank
const char* const kBasicCovidRSBoth =
    R"sql(((coalesce({B}.FONRO,{A}.FONRO) IN (3140,3150,3160)) or (exists(select z.evgrupo from evcodigo z where z.evgrupo = {B}.evgrupo and z.evcodigo = {B}.evcodigo and upper(z.filtropadrao) = 'COVID19' and upper(z.filtropadrao) = 'COVID19')) ))sql";
// RS, only AliasAnterior not blank
const char* const kBasicCovidRSPrevious = R"sql(({B}.FONRO IN (3140,3150,3160) ))sql";
// RS, only Alias not blank
const char* const kBasicCovidRSCurrent = R"sql(({A}.FONRO IN (3140,3150,3160) ))sql";
// SP, AliasAnterior not blank
const char* const kBasicCovidSPPrevious =
    R"sql( ((exists (select z.vingrupo from vincodigo z where z.vingrupo = {B}.vingrupo and z.vincodigo = {B}.vincodigo and upper(filtropadrao) = 'COVID19')) OR ({B}.vingrupo = '312') OR (exists (select z.evgrupo from evcodigo z where z.evgrupo = {B}.evgrupo and z.evcodigo = {B}.evcodigo and upper(z.filtropadrao) = 'COVID19'))) )sql";
// RN, AliasAnterior not blank
const char* const kBasicCovidRNPrevious =
    R"sql( ((exists (select z.vingrupo from vincodigo z where z.vingrupo = {B}.vingrupo and z.vincodigo = {B}.vincodigo and upper(filtropadrao) = 'COVID19')) OR ({B}.foncodigo = '919') or (exists (select z.evgrupo from evcodigo z where z.evgrupo = {B}.evgrupo and z.evcodigo = {B}.evcodigo and upper(z.filtropadrao) = 'COVID19'))) )sql";
// any other state, AliasAnterior not blank
const char* const kBasicCovidOtherPrevious =
    R"sql( ((exists (select z.vingrupo from vincodigo z where z.vingrupo = {B}.vingrupo and z.vincodigo = {B}.vincodigo and upper(filtropadrao) = 'COVID19')) or (exists (select z.evgrupo from evcodigo z where z.evgrupo = {B}.evgrupo and z.evcodigo = {B}.evcodigo and upper(z.filtropadrao) = 'COVID19'))) )sql";
// SP, AliasAnterior blank
const char* const kBasicCovidSPCurrent =
    R"sql( ((exists (select z.vingrupo from vincodigo z where z.vingrupo = {A}.vingrupo and z.vincodigo = {A}.vincodigo and upper(filtropadrao) = 'COVID19')) OR ({A}.vingrupo = '312')) )sql";
// RN, AliasAnterior blank
const char* const kBasicCovidRNCurrent =
    R"sql( ((exists (select z.vingrupo from vincodigo z where z.vingrupo = {A}.vingrupo and z.vincodigo = {A}.vincodigo and upper(filtropadrao) = 'COVID19')) OR ({A}.FONCODIGO = '919')) )sql";
// any other state, AliasAnterior blank
const char* const kBasicCovidOtherCurrent =
    R"sql( (exists (select z.vingrupo from vincodigo z where z.vingrupo = {A}.vingrupo and z.vincodigo = {A}.vincodigo and upper(filtropadrao) = 'COVID19')) )sql";

// Group 10 of the basic-education list, chosen by state and by which aliases the caller has. MT
// and RS have a text for each of the three alias combinations, and give an empty answer when
// neither alias is set. Every other state keys only on hasAliasAnterior: with it the text is over
// {B}, without it over {A}, even when hasAlias is false. Example: uf "SP" with both flags false
// gives kBasicCovidSPCurrent, while uf "RS" with both false gives an empty QString.
QString BasicEducationCovid(const QString& uf, bool hasAlias, bool hasAliasAnterior) {
    if (Is(uf, "MT") || Is(uf, "RS")) {
        const bool mt = Is(uf, "MT");
        // The both-aliases test must come before the single-alias tests, or hasAliasAnterior alone
        // would capture the pair. With both aliases the texts use coalesce({B}.FONRO,{A}.FONRO),
        // so the {B} value decides whenever it is not null and {A} fills in otherwise.
        if (hasAlias && hasAliasAnterior) return QString::fromUtf8(mt ? kBasicCovidMTBoth : kBasicCovidRSBoth);
        if (hasAliasAnterior) return QString::fromUtf8(mt ? kBasicCovidMTPrevious : kBasicCovidRSPrevious);
        if (hasAlias) return QString::fromUtf8(mt ? kBasicCovidMTCurrent : kBasicCovidRSCurrent);
        return {};
    }
    // The previous-alias texts for SP, RN and the rest also accept an evcodigo pair flagged
    // 'COVID19', a test their current-alias texts do not carry.
    if (hasAliasAnterior) {
        if (Is(uf, "SP")) return QString::fromUtf8(kBasicCovidSPPrevious);
        if (Is(uf, "RN")) return QString::fromUtf8(kBasicCovidRNPrevious);
        return QString::fromUtf8(kBasicCovidOtherPrevious);
    }
    // Without AliasAnterior these are the same texts FiltroGrupo gives for group 10 outside MT and
    // RS.
    if (Is(uf, "SP")) return QString::fromUtf8(kBasicCovidSPCurrent);
    if (Is(uf, "RN")) return QString::fromUtf8(kBasicCovidRNCurrent);
    return QString::fromUtf8(kBasicCovidOtherCurrent);
}

// Returns the text of the first entry with this group and part whose year range holds the year. It
// returns an empty QString for group 10, groups above 15, parts other than 1 and 2, or a year
// outside every range. ano() is called again for each year-dependent candidate. Example: group 0,
// part 1, year 2019 calls ano() on the 2020-and-later entry, misses, then calls it again on the
// 0–2019 entry and returns that text.
QString BasicEducationPartText(int grupo, int parte, const std::function<int()>& ano) {
    for (const BasicEducationPart& p : kBasicEducationParts) {
        if (p.grupo != grupo || p.parte != parte) continue;
        // Year-independent entries return without asking for the year, so groups 13 to 15 never
        // call ano(). For group 12 part 1 the 2020-only entry is tried first and does call it.
        const bool anyYear = p.anoDe == 0 && p.anoAte == kAnyYear;
        if (anyYear) return QString::fromUtf8(p.texto);
        const int a = ano();
        // Both ends are inclusive, so a year of 2020 matches both a 2020-only entry and a
        // 2020-to-kAnyYear entry, and the earlier one wins.
        if (a >= p.anoDe && a <= p.anoAte) return QString::fromUtf8(p.texto);
    }
    return {};
}
}  // namespace

// Condition for one group of the basic-education list, over the current-year alias {A} and the
// carried-over alias {B}. Groups outside 0 to 15 give an empty QString; the rest join part 1 and
// part 2 as the two flags ask.
QString FiltroGrupoEducacaoBasica(int grupo, const QString& uf, bool hasAlias, bool hasAliasAnterior,
                                  const std::function<int()>& ano) {
    // Group 10 is tested before the range check and before the parts, so its alias flags go
    // straight to BasicEducationCovid and ano() is never called for it.
    if (grupo == 10) return BasicEducationCovid(uf, hasAlias, hasAliasAnterior);
    if (grupo < 0 || grupo > 15) return {};
    // The separator is set only when part 1 is added, so with hasAliasAnterior alone the result is
    // part 2 with no leading " OR ". Example: group 14 with both flags gives the {A} text, " OR ",
    // then the {B} text. With only hasAliasAnterior it gives just the {B} text, and with neither
    // flag an empty string.
    QString texto;
    QString separador;
    if (hasAlias) {
        texto = BasicEducationPartText(grupo, 1, ano);
        separador = QStringLiteral(" OR ");
    }
    // The two parts are joined with no surrounding parentheses, so a caller combining the result
    // with AND must wrap it to keep the OR inside. Most part 2 texts also test {A}.BALCO, so {A}
    // may still need replacing when hasAlias is false.
    if (hasAliasAnterior) texto += separador + BasicEducationPartText(grupo, 2, ano);
    return texto;
}

}  // namespace marovia::pcasp
