#pragma once

// Fills a fresh accounting database with a large municipality for the export
// bench: one municipality with four entities (the city hall and two funds
// share one court unit, the chamber has its own), its budget, a year of
// commitments with their settlements, payments, split rows, reinforcements
// and reversals, carried-over payables, revenue collections, extra-budget
// movements, bank accounts and their movements, suppliers, registers and a
// journal of hundreds of thousands of rows that agrees with the expense and
// revenue totals, so that December passes the pre-export checks.

#include "platform/db/Connection.h"

#include <QDate>
#include <QString>

namespace exportbench {

struct Sizes {
    int commitments = 30000;   // ordinary commitments of the year
    int carriedOver = 3000;    // payables of the previous year
    int collections = 20000;   // revenue collections
    int journalRows = 300000;  // routine journal rows besides those of the above
    int suppliers = 3000;
    int bankMovements = 20000;

    // The sizes times `scale` (at least one row of each kind).
    static Sizes scaled(double scale);
};

// The year of the generated data and the unit code the bench exports.
constexpr int kAno = 2026;
inline const QString kUnidade = QStringLiteral("201001");

struct Counts {
    qint64 rows = 0;     // rows inserted in all tables
    qint64 journal = 0;  // of which CONDIA_TCE
};

// Creates the database from `scriptsFolder` (db/accounting) and fills it.
// The same seed and sizes always give the same rows.
Counts generateMunicipality(const marovia::db::ConnectionParams& params, const QString& scriptsFolder,
                            const Sizes& sizes, quint64 seed);

// The court's code tables the export reads (expense elements, funding
// sources, extra-budget expense codes) as XML files in `folder` (ending in
// "/"), with the codes the generated rows use.
void writeCourtCodeTables(const QString& folder);

// What the reports read beyond the export's tables, derived from the
// generated rows: the journal, branches, bodies and categories of the
// fichas, the commitments' category, a cheque per payment order and its
// bank entries.
void completeForReports(marovia::db::Connection& c);

// Reads every table of the database whole, once, and returns the seconds it
// took. The generator and the report complement leave old record versions
// behind (rows filled in after they were inserted), and the first statement
// to read them cleans them up with forced writes: a bench sweeps before it
// times anything, or its first run pays for the generator.
double sweep(const marovia::db::ConnectionParams& params);

}  // namespace exportbench
