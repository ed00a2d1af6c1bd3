#pragma once

// The figures of a year's budget execution count what belongs to the year of
// the database they read (CADCLI.MEXER). A working year's database also holds
// the payables carried over from earlier years: commitments dated in their own
// earlier year, whose cancellations are negative commitment rows dated in this
// year that name the commitment they cancel (PKEMPA). So a commitment counts
// when it is dated in the year, a cancellation when the commitment it cancels
// is, and a settlement or payment when its commitment is; a month is that month
// of the year and a sum up to a date starts on the year's first day. Reports
// that show the carried-over payables as such read them on their own terms.

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// The condition on a row of DESPES under the alias given that it is dated
// between :AnoInicio and :AnoFim and, when it cancels a commitment (PKEMPA),
// that the commitment is too. An undated row is held to be of no other year,
// so the payments of an undated commitment count as they always did. A macro,
// so that it joins the literal statements where they are written, as they
// are written.
#define COMMITMENT_OF_THE_YEAR(ALIAS)                                                  \
    "coalesce(" ALIAS ".datae, :AnoInicio) between :AnoInicio and :AnoFim and (" ALIAS \
    ".pkempa is null or not exists (select 1 from despes ca where ca.pkemp = " ALIAS   \
    ".pkempa and ca.datae not between :AnoInicio and :AnoFim))"

class BudgetYear {
public:
    explicit BudgetYear(int year) : year_(year) {}
    // The working year's: MEXER of the main data module's client record.
    // Throws marovia::Error when it names no year.
    static BudgetYear OfWorkingYear();

    int year() const { return year_; }
    QDate first() const { return QDate(year_, 1, 1); }
    QDate last() const { return QDate(year_, 12, 31); }
    // A month (1 to 12) of the year.
    QDate monthFirst(int month) const { return QDate(year_, month, 1); }
    QDate monthLast(int month) const { return monthFirst(month).addMonths(1).addDays(-1); }

    using Parameters = QList<QPair<QString, QVariant>>;
    // The year's first and last day as :AnoInicio and :AnoFim.
    Parameters parameters() const;
    // The same, and the month's first and last day as :MesInicio and :MesFim.
    Parameters parameters(int month) const;

private:
    int year_;
};
