/*
 * Builds one SQL fragment for a complementary-information type in a query whose main table has
 * alias A: a select-list piece, a join piece or a group-by piece, chosen by mode.
 * InformacaoComplementar picks one of three Pieces tables by the year text, takes the row for the
 * type, and returns the text of kSelect, kJoin or kGroupBy at that row's index. Type 6 has no
 * fixed join; its join comes from RevenueJoin, which needs the account's level count, the revenue
 * state and the state, and the level count is asked for only on that path. The select and group-by
 * texts read C, D and E from the joins, and also X and B, which no join piece defines, so the
 * surrounding query must bring those in itself. The three pieces fit together only when they are
 * asked for with the same type and year and, for type 6, the same level count.
 */
#include "pcasp/uTPCASPMatriz.h"

namespace marovia::pcasp {

namespace {

// Select-list pieces: they begin with a blank and end with a comma and one
// or two blanks, to stand at the start of a select list.
const char* const kSelect[] = {
    nullptr,
    R"sql( C.CONTA_MATRIZ AS PO, )sql",  // 1
    R"sql( C.CONTA_MATRIZ AS PO, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null end FP,  )sql",  // 2
    R"sql( C.CONTA_MATRIZ AS PO, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null end FP, '0' DC, )sql",  // 3
    R"sql( C.CONTA_MATRIZ AS PO, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null end FP, A.FONTE_STN FR, )sql",  // 4
    R"sql( C.CONTA_MATRIZ AS PO, A.FONTE_STN FR, )sql",                        // 5
    R"sql( C.CONTA_MATRIZ AS PO, A.FONTE_STN FR, D.CONTA_MATRIZ AS NR, )sql",  // 6
    R"sql( C.CONTA_MATRIZ AS PO, E.CONTA_MATRIZ AS FS, A.FONTE_STN AS FR, SUBSTRING(D.CONTA_MATRIZ FROM 1 FOR 8) AS ND, )sql",  // 7
    R"sql( C.CONTA_MATRIZ AS PO, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN)  when 'F' then '1' else '2' end) else null end FP, '0' AS DC, A.FONTE_STN AS FR,  )sql",  // 8
    R"sql( C.CONTA_MATRIZ AS PO, E.CONTA_MATRIZ AS FS, A.FONTE_STN AS FR, A.CDCATEC_STN AS ND, CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END AS ES, )sql",  // 9
    R"sql( C.CONTA_MATRIZ AS PO, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN)  when 'F' then '1' else '2' end) else null end FP, A.FONTE_STN AS FR,  case when B.CONTA_MATRIZ like '21%' THEN '1' when B.CONTA_MATRIZ like '22%' AND coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1' else null end DC, )sql",  // 10
    R"sql( C.CONTA_MATRIZ AS PO, E.CONTA_MATRIZ AS FS, A.FONTE_STN AS FR, A.CDCATEC_STN AS ND, CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END AS ES, A.ANO_DOC AS AI, )sql",  // 11
    R"sql( C.CONTA_MATRIZ AS PO, A.FONTE_STN FR, CASE WHEN CAST(COALESCE(A.COMPFR_STN, '0') AS INTEGER) = 0 THEN NULL ELSE A.COMPFR_STN END CF, D.CONTA_MATRIZ AS NR, )sql",  // 12
    R"sql( C.CONTA_MATRIZ AS PO, E.CONTA_MATRIZ AS FS, A.FONTE_STN AS FR, CASE WHEN CAST(COALESCE(A.COMPFR_STN, '0') AS INTEGER) = 0 THEN NULL ELSE A.COMPFR_STN END CF, A.CDCATEC_STN AS ND, CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END AS ES, )sql",  // 13
    R"sql( C.CONTA_MATRIZ AS PO, E.CONTA_MATRIZ AS FS, A.FONTE_STN AS FR, CASE WHEN CAST(COALESCE(A.COMPFR_STN, '0') AS INTEGER) = 0 THEN NULL ELSE A.COMPFR_STN END CF, A.CDCATEC_STN AS ND, CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END AS ES, A.ANO_DOC AS AI, )sql",  // 14
};

// Join pieces; a CASE is laid out with its clauses after runs of 41 blanks.
const char* const
    kJoin
        [] =
            {
                nullptr,
                R"sql( LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG )sql",  // 1
                R"sql( LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB D ON D.CODRENUMERO = substring(A.CODRE FROM 1 FOR 8)||'00' )sql",  // 2
                R"sql( LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB F ON F.CODRENUMERO = substring(A.CODRE FROM 1 FOR 10)||'00'  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM )sql",  // 3
                R"sql( LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB F ON F.CODRENUMERO = substring(A.CODRE FROM 1 FOR 12)||'00'  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM )sql",  // 4
                R"sql( LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB F ON F.CODRENUMERO = substring(A.CODRE FROM 1 FOR 14)||'00'  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM )sql",  // 5
                R"sql( LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN TABCATEC D ON D.CATEC = A.CDCATEC  LEFT JOIN TABFUNCAOSUBFUNCAO E ON E.FUNCAO = A.CDFUNCAO AND E.SUBFUNCAO = A.CDSUBFUNCAO )sql",  // 6
                R"sql( LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN TABFUNCAOSUBFUNCAO E ON E.FUNCAO = A.CDFUNCAO AND E.SUBFUNCAO = A.CDSUBFUNCAO )sql",  // 7
                R"sql( LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB D ON D.CODRENUMERO =  CASE                                         WHEN A.CODRE LIKE '9%' AND A.CODRE NOT LIKE '999%' THEN (SELECT FIRST 1 SUBSTRING(REPLACE(Z.CODRE, '.', '') FROM 1 FOR 8)||'00' FROM RECORC_DEDUCOES Z WHERE Z.COD_TCE = A.CODRE )                                         WHEN (A.CODRE LIKE '999%') THEN A.CODRE ||'0'                                         ELSE  substring(A.CODRE from 1 for 8)||'00'  END AND D.VALIDO = 'S')sql",  // 8
                R"sql( LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB D ON D.CODRENUMERO =  CASE                                         WHEN A.CODRE LIKE '97%' THEN replace(A.CODRE, '9', '1') ||'00'                                         WHEN (A.CODRE LIKE '9%') AND (A.CODRE NOT LIKE '97%') AND (A.CODRE NOT LIKE '999%') THEN substring(A.CODRE from 2 for 8) ||'00'                                         WHEN (A.CODRE LIKE '999%') THEN A.CODRE ||'0'                                         ELSE  substring(A.CODRE from 1 for 8)||'00'  END AND D.VALIDO = 'S')sql",  // 9
                R"sql( LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB F ON F.CODRENUMERO = CASE                                         WHEN A.CODRE LIKE '97%' THEN replace(A.CODRE, '9', '1') ||'0000'                                         WHEN (A.CODRE LIKE '9%') AND (A.CODRE NOT LIKE '97%') AND (A.CODRE NOT LIKE '999%') THEN substring(A.CODRE from 2 for 8) ||'0000'                                         WHEN (A.CODRE LIKE '999%') THEN A.CODRE ||'0'                                         ELSE  substring(A.CODRE from 1 for 8)||'0000' END AND F.VALIDO = 'S'  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM )sql",  // 10
                R"sql( LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB F ON F.CODRENUMERO = CASE                                         WHEN A.CODRE LIKE '97%' THEN replace(A.CODRE, '9', '1') ||'00'                                         WHEN (A.CODRE LIKE '9%') AND (A.CODRE NOT LIKE '97%') AND (A.CODRE NOT LIKE '999%') THEN substring(A.CODRE from 2 for 12) ||'00'                                         WHEN (A.CODRE LIKE '999%') THEN A.CODRE ||'0'                                         ELSE  substring(A.CODRE from 1 for 12)||'00' END AND F.VALIDO = 'S'  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM )sql",  // 11
                R"sql( LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB F ON F.CODRENUMERO = CASE                                         WHEN A.CODRE LIKE '97%' THEN replace(A.CODRE, '9', '1') ||'00'                                         WHEN (A.CODRE LIKE '9%') AND (A.CODRE NOT LIKE '97%') AND (A.CODRE NOT LIKE '999%') THEN substring(A.CODRE from 2 for 14) ||'00'                                         WHEN (A.CODRE LIKE '999%') THEN A.CODRE ||'0'                                         ELSE  substring(A.CODRE from 1 for 14)||'00' END AND F.VALIDO = 'S'  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM )sql",  // 12
                R"sql( LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB D ON D.CODRENUMERO =  CASE                                         WHEN A.CODRE LIKE '9%' AND A.CODRE NOT LIKE '999%' THEN (SELECT FIRST 1 SUBSTRING(REPLACE(Z.CODRE, '.', '') FROM 1 FOR 8)||'00' FROM RECORC_DEDUCOES Z WHERE Z.COD_TCE = A.CODRE )                                         WHEN (A.CODRE LIKE '999%') THEN A.CODRE ||'0'                                         ELSE  substring(A.CODRE from 1 for 8)||'00'  END AND D.VALIDO = 'S' AND D.CONTA_MATRIZ IS NOT NULL )sql",  // 13
                R"sql( LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB D ON D.CODRENUMERO =  CASE                                         WHEN A.CODRE LIKE '97%' THEN replace(A.CODRE, '9', '1') ||'00'                                         WHEN (A.CODRE LIKE '9%') AND (A.CODRE NOT LIKE '97%') AND (A.CODRE NOT LIKE '999%') THEN substring(A.CODRE from 2 for 8) ||'00'                                         WHEN (A.CODRE LIKE '999%') THEN A.CODRE ||'0'                                         ELSE  substring(A.CODRE from 1 for 8)||'00'  END AND D.VALIDO = 'S' AND D.CONTA_MATRIZ IS NOT NULL )sql",  // 14
                R"sql( LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB F ON F.CODRENUMERO = CASE                                         WHEN A.CODRE LIKE '97%' THEN replace(A.CODRE, '9', '1') ||'0000'                                         WHEN (A.CODRE LIKE '9%') AND (A.CODRE NOT LIKE '97%') AND (A.CODRE NOT LIKE '999%') THEN substring(A.CODRE from 2 for 8) ||'0000'                                         WHEN (A.CODRE LIKE '999%') THEN A.CODRE ||'0'                                         ELSE  substring(A.CODRE from 1 for 10)||'00' END AND F.VALIDO = 'S' AND F.CONTA_MATRIZ IS NOT NULL  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM )sql",  // 15
                R"sql( LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB F ON F.CODRENUMERO = CASE                                         WHEN A.CODRE LIKE '97%' THEN replace(A.CODRE, '9', '1') ||'0000'                                         WHEN (A.CODRE LIKE '9%') AND (A.CODRE NOT LIKE '97%') AND (A.CODRE NOT LIKE '999%') THEN substring(A.CODRE from 2 for 8) ||'0000'                                         WHEN (A.CODRE LIKE '999%') THEN A.CODRE ||'0'                                         ELSE  substring(A.CODRE from 1 for 8)||'0000' END AND F.VALIDO = 'S' AND F.CONTA_MATRIZ IS NOT NULL  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM )sql",  // 16
                R"sql( LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB F ON F.CODRENUMERO = CASE                                         WHEN A.CODRE LIKE '97%' THEN replace(A.CODRE, '9', '1') ||'00'                                         WHEN (A.CODRE LIKE '9%') and (substring(a.codre from 10 for 1) <> '') AND (A.CODRE NOT LIKE '97%') AND (A.CODRE NOT LIKE '999%') THEN substring(A.CODRE from 2 for 12) ||'00'                                         WHEN (A.CODRE LIKE '9%') and (substring(a.codre from 10 for 1) = '') AND (A.CODRE NOT LIKE '97%') AND (A.CODRE NOT LIKE '999%') THEN substring(A.CODRE from 2 for 12) ||'000000'                                         WHEN (A.CODRE LIKE '999%') THEN A.CODRE ||'0'                                         ELSE  substring(A.CODRE from 1 for 12)||'00' END AND F.VALIDO = 'S' AND F.CONTA_MATRIZ IS NOT NULL  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM )sql",  // 17
                R"sql( LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB F ON F.CODRENUMERO = CASE                                         WHEN A.CODRE LIKE '97%' THEN replace(A.CODRE, '9', '1') ||'00'                                         WHEN (A.CODRE LIKE '9%') AND (A.CODRE NOT LIKE '97%') AND (A.CODRE NOT LIKE '999%') THEN substring(A.CODRE from 2 for 12) ||'00'                                         WHEN (A.CODRE LIKE '999%') THEN A.CODRE ||'0'                                         ELSE  substring(A.CODRE from 1 for 12)||'00' END AND F.VALIDO = 'S' AND F.CONTA_MATRIZ IS NOT NULL  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM )sql",  // 18
                R"sql( LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB F ON F.CODRENUMERO = CASE                                         WHEN A.CODRE LIKE '97%' THEN replace(A.CODRE, '9', '1') ||'00'                                         WHEN (A.CODRE LIKE '9%') AND (A.CODRE NOT LIKE '97%') AND (A.CODRE NOT LIKE '999%') THEN substring(A.CODRE from 2 for 14) ||'00'                                         WHEN (A.CODRE LIKE '999%') THEN A.CODRE ||'0'                                         ELSE  substring(A.CODRE from 1 for 14)||'00' END AND F.VALIDO = 'S' AND F.CONTA_MATRIZ IS NOT NULL  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM )sql",  // 19
};

// Group-by pieces, to be appended to a GROUP BY list.
const char* const kGroupBy[] = {
    nullptr,
    R"sql( ,C.CONTA_MATRIZ )sql",  // 1
    R"sql( ,C.CONTA_MATRIZ, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null END )sql",  // 2
    R"sql( ,C.CONTA_MATRIZ, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null END, A.FONTE_STN )sql",  // 3
    R"sql( ,C.CONTA_MATRIZ, A.FONTE_STN )sql",                                                          // 4
    R"sql( ,C.CONTA_MATRIZ, A.FONTE_STN, D.CONTA_MATRIZ )sql",                                          // 5
    R"sql( ,C.CONTA_MATRIZ, E.CONTA_MATRIZ, A.FONTE_STN, SUBSTRING(D.CONTA_MATRIZ FROM 1 FOR 8) )sql",  // 6
    R"sql( ,C.CONTA_MATRIZ, E.CONTA_MATRIZ, A.FONTE_STN, A.CDCATEC_STN, CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END )sql",  // 7
    R"sql( ,C.CONTA_MATRIZ, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null END, A.FONTE_STN, case when B.CONTA_MATRIZ like '21%' THEN '1' when B.CONTA_MATRIZ like '22%' AND coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1' else null end )sql",  // 8
    R"sql( ,C.CONTA_MATRIZ, E.CONTA_MATRIZ, A.FONTE_STN, A.CDCATEC_STN, CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END, A.ANO_DOC )sql",  // 9
    R"sql( ,C.CONTA_MATRIZ, A.FONTE_STN, CASE WHEN CAST(COALESCE(A.COMPFR_STN, '0') AS INTEGER) = 0 THEN NULL ELSE A.COMPFR_STN END, D.CONTA_MATRIZ )sql",  // 10
    R"sql( ,C.CONTA_MATRIZ, E.CONTA_MATRIZ, A.FONTE_STN, CASE WHEN CAST(COALESCE(A.COMPFR_STN, '0') AS INTEGER) = 0 THEN NULL ELSE A.COMPFR_STN END, A.CDCATEC_STN, CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END )sql",  // 11
    R"sql( ,C.CONTA_MATRIZ, E.CONTA_MATRIZ, A.FONTE_STN, CASE WHEN CAST(COALESCE(A.COMPFR_STN, '0') AS INTEGER) = 0 THEN NULL ELSE A.COMPFR_STN END, A.CDCATEC_STN, CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END, A.ANO_DOC )sql",  // 12
};

// The pieces of types 1 to 9 (select, join, group by); join 0 is chosen by
// the account's level count, and a row of zeros has no piece.
struct Pieces {
    // Index into kSelect. A value of 0 marks a type with no pieces in that year, and
    // InformacaoComplementar tests only this field for that.
    int select;
    // Index into kJoin. Every join piece begins with the C join on A.UG, so a select that reads
    // only C can pair with join 1.
    int join;
    // Index into kGroupBy. In each row this piece repeats the select piece's non-constant
    // expressions in the same order and leaves out literal columns such as '0' DC, so a change to
    // one of the pair needs the same change in the other.
    int groupBy;
};

// Rows are indexed by type minus one. In 2018, type 7 pairs select 7 with join 6, the only join
// that takes D from TABCATEC, because its ND column cuts the first 8 characters of D.CONTA_MATRIZ.
const Pieces k2018[9] = {{1, 1, 1}, {2, 1, 2}, {3, 1, 2}, {4, 1, 3}, {5, 1, 4},
                         {6, 0, 5}, {7, 6, 6}, {8, 1, 3}, {0, 0, 0}};
// 2019 differs from 2018 only in types 7 to 9. Type 7 reads ND from A.CDCATEC_STN, so it needs
// only join 7 (C and E). Type 8 adds a DC column built from B.CONTA_MATRIZ. Type 9 is type 7 plus
// the AI column from A.ANO_DOC.
const Pieces k2019[9] = {{1, 1, 1}, {2, 1, 2}, {3, 1, 2},  {4, 1, 3}, {5, 1, 4},
                         {6, 0, 5}, {9, 7, 7}, {10, 1, 8}, {11, 7, 9}};
// Other years keep the 2019 rows for types 1 to 5 and 8, and add the CF column to types 6, 7 and 9
// (selects 12 to 14, group-bys 10 to 12). CF is null when A.COMPFR_STN is null or casts to integer
// zero.
const Pieces kLater[9] = {{1, 1, 1},   {2, 1, 2},   {3, 1, 2},  {4, 1, 3},  {5, 1, 4},
                          {12, 0, 10}, {13, 7, 11}, {10, 1, 8}, {14, 7, 12}};

// The revenue-nature joins of type 6 by level count; 0 when the count has none.
int RevenueJoin(const QString& variante, int niveis, const QString& ufReceita, const QString& estado) {
    // The revenue state matters only for eight levels outside 2018. There it chooses between the
    // deduction-table lookup (joins 8 and 13) and the '97' rewrite (joins 9 and 14).
    const bool pb = ufReceita == QLatin1String("PB");
    // variante is the year text exactly as InformacaoComplementar received it, so these branches
    // make the same year choice as the Pieces table. Any text other than "2018" and "2019" falls
    // through to the last switch.
    if (variante == QLatin1String("2018")) {
        // The 2018 joins cut A.CODRE to a length set by the level count and append '00'. Eight
        // levels look up D directly (join 2). Nine, 10 and 11 levels take 10, 12 or 14 characters
        // to find F, then reach D through F.CODRE_ORIGEM. For example, with 9 levels the code
        // '1112500100' is looked up as '111250010000'.
        switch (niveis) {
            case 8:
                return 2;
            case 9:
                return 3;
            case 10:
                return 4;
            case 11:
                return 5;
            // Fewer than 8 or more than 11 levels give no revenue join, so type 6 gets no join
            // piece and InformacaoComplementar returns an invalid QVariant.
            default:
                return 0;
        }
    }
    if (variante == QLatin1String("2019")) {
        // The 2019 joins map codes by their leading characters, in CASE order. In a '97' code,
        // each '9' is replaced by '1'. Other '9' codes, except '999' ones, drop their first
        // character. A '999' code gets one '0' appended. All other codes are cut as in 2018. For
        // example, join 9 turns '912345678' into '12345678' and then '1234567800'.
        switch (niveis) {
            case 8:
                // With PB as revenue state, '9' codes other than '999' ones are looked up in
                // RECORC_DEDUCOES by COD_TCE. The first row's CODRE is taken without dots and cut
                // to 8 characters plus '00'. If the subquery finds no row, the CASE yields null
                // and the D columns stay null.
                return pb ? 8 : 9;
            case 9:
                // Join 10 appends '0000' to eight characters. Joins 11 and 12 append '00' to 12
                // and 14 characters.
                return 10;
            case 10:
                return 11;
            case 11:
                return 12;
            default:
                return 0;
        }
    }
    // Later years reuse the 2019 mappings but add a non-null CONTA_MATRIZ test: on D for 8 levels,
    // on F for the other counts. A matching row without an account therefore counts as no match.
    switch (niveis) {
        case 8:
            return pb ? 13 : 14;
        case 9:
            // For 9 levels, PA cuts ordinary codes to 10 characters plus '00' (join 15), while
            // other states use 8 plus '0000' (join 16). Both give 12 characters when the code is
            // long enough.
            return estado == QLatin1String("PA") ? 15 : 16;
        case 10:
            // For 10 levels, MS checks whether A.CODRE has a tenth character. A shorter '9' code
            // gets '000000' instead of '00' after its first character is dropped (join 17), so
            // '912345678' becomes '12345678000000'.
            return estado == QLatin1String("MS") ? 17 : 18;
        case 11:
            // Eleven levels use 14 characters for every state (join 19).
            return 19;
        default:
            return 0;
    }
}

}  // namespace

// Returns an invalid QVariant for an unknown mode, a type outside 0 to 9, a type with no pieces in
// that year, or a type 6 join whose level count has no match. Type 0 instead returns a valid empty
// QString, so QVariant::isValid tells the two outcomes apart.
QVariant InformacaoComplementar(int tipo, const QString& modo, const QString& exercicio,
                                const std::function<int()>& niveisConta, const QString& ufReceita,
                                const QString& estado) {
    // Modes are compared case-sensitively, so "s", an empty mode or a longer text all count as
    // unknown.
    const bool select = modo == QLatin1String("S");
    const bool join = modo == QLatin1String("L");
    const bool groupBy = modo == QLatin1String("G");
    if (!select && !join && !groupBy) return {};
    // Type 0 is tested before the range check and before the year, and gives the same empty text
    // in every mode.
    if (tipo == 0) return QString();
    if (tipo < 1 || tipo > 9) return {};

    // The year is compared as text: "2018", "2019" or any other.
    const Pieces* tabela = exercicio == QLatin1String("2018")   ? k2018
                           : exercicio == QLatin1String("2019") ? k2019
                                                                : kLater;
    // After the range check, tipo - 1 lies in 0 to 8. For example, type 6 in year "2021" reads
    // kLater[5] = {12, 0, 10}.
    const Pieces& p = tabela[tipo - 1];
    // Only the 2018 row for type 9 is all zeros, so that pair returns nothing in any mode.
    if (p.select == 0) return {};
    // Select and group-by never read the join index, so they never call niveisConta, even for type
    // 6.
    if (select) return QString::fromUtf8(kSelect[p.select]);
    if (groupBy) return QString::fromUtf8(kGroupBy[p.groupBy]);
    // niveisConta is called only here, for type 6 in join mode, and at most once per call. Trace:
    // year "2021", type 6, 9 levels and state "PA" make RevenueJoin return 15, so the text of
    // kJoin[15] is returned.
    const int j = p.join != 0 ? p.join : RevenueJoin(exercicio, niveisConta(), ufReceita, estado);
    // Reached when RevenueJoin has no join for the level count.
    if (j == 0) return {};
    // The join texts keep their long runs of blanks inside the CASE clauses.
    return QString::fromUtf8(kJoin[j]);
}

}  // namespace marovia::pcasp
