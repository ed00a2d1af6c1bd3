#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

namespace marovia::dataset {
class ClientDataSet;
}

// The values a commitment record derives from its row before it is written,
// and the checks that turn bad stored data into error rows. Two court files
// describe a commitment: "Empenhos.txt" (the year's commitments) and
// "RestosInscritos.txt" (the payables carried over from earlier years). They
// derive the same fields by the same rules, but not always with the same
// tables or texts, so every rule is written here once and takes the
// generator's CommitmentVariant:
//
//   const CommitmentVariant& v = CommitmentVariant::restosInscritos();
//   QString lic = licitationNumber(NUMLIC, v);
//   const QString modalidade = licitationModality(LICIT, v);
//   lic = licitationField(lic, modalidade, v);
//
// The functions only compute; the generator records the errors they report
// (through GravaErro, with the variant's SEQ and TIPO and the key its own
// layout gives) and writes the record whatever they say.

// An error row's texts; empty when the check passed.
struct CommitmentError {
    QString erro;
    QString solucao;
    bool ok() const { return erro.isEmpty(); }
};

// Where the two commitment files part ways.
struct CommitmentVariant {
    int seq;       // the file number of its error rows
    QString tipo;  // TIPO of its error rows

    // Licitation number: first characters of the year part that are joined
    // with "20" (the others with "9" get "19").
    QString anoComVinte;
    // Modality of each word found in LICIT, in the order they are looked for;
    // no word gives "9".
    QList<QPair<QString, QString>> modalidades;
    // Modalities written without a licitation number.
    QStringList modalidadesSemNumero;

    // TPEM "EX" (a commitment of an earlier exercise) counts as ordinary.
    bool tpemExercicio;

    // Creditor document: digits only of INSMF/CODIF (true), or their cleaned
    // text (false); and whether the missing-document error looks at the digits
    // of INSMF (true) or at INSMF being blank (false).
    bool credorSoNumeros;
    bool erroCredorPorDigitos;
    CommitmentError erroCredor;

    // Authorizer's CPF written as blanks (true) or zeros (false) when there is
    // none; the error's solution text.
    bool cpfAusenteEmBranco;
    CommitmentError erroOrdenador;

    // History: what stands in for an empty one ("" keeps it empty), the error
    // of an empty history ("" when the short-history error covers it) and the
    // solution of both.
    QString historicoPadrao;
    QString erroHistoricoVazio;
    QString solucaoHistorico;

    // Sub-element: a derived "99" becomes "999"; the table is searched with
    // the sub-element as a whole number (true, "001" looks for "1") or as its
    // three-digit text (false); a pair missing from the table (its "999"
    // too) keeps the derived value (true) or is written "999" (false).
    bool subNoventaENove;
    bool subComoNumero;
    bool subInvalidoMantido;

    // "Empenhos.txt" (file 14) and "RestosInscritos.txt" (file 24).
    static const CommitmentVariant& empenhos();
    static const CommitmentVariant& restosInscritos();
};

// The texts both files give an element missing from the court's table.
CommitmentError elementError();

// NUMLIC as the court numbers a licitation, before the modality decides
// whether it is sent: empty stays empty; without "/" it is zero-padded to 9
// (never cut); "35/19" gives the last five characters of the number, the
// century and the year part ("000352019"); an unknown year part leaves the
// number alone.
QString licitationNumber(const QString& numlic, const CommitmentVariant& v);
// The modality code of the first of the variant's words found in LICIT.
QString licitationModality(const QString& licit, const CommitmentVariant& v);
// The licitation field: empty for the modalities sent without a number,
// otherwise CampoNumerico 9 of the number.
QString licitationField(const QString& numero, const QString& modalidade, const CommitmentVariant& v);

// The kind of commitment from TPEM: "1" ordinary, "2" estimated, "3" global,
// empty for anything else.
QString commitmentKind(const QString& tpem, const CommitmentVariant& v);

// "3.1.90.11" from the four parts of the nature.
QString expenseNature(const QString& categoria, const QString& grupo, const QString& modalidade,
                      const QString& elemento);

// The natures of personnel expense, whose creditor is the payroll: their
// document is fourteen zeros.
bool isPersonnelNature(const QString& natureza);

struct CreditorDocument {
    QString documento;          // 14 characters
    bool semDocumento = false;  // record the variant's erroCredor
};
// The creditor's CPF/CNPJ for the record. `ano` is the exercise (CADCLI's
// MEXER): from 2011 a creditor without INSMF is an error; before it the court
// accepted fourteen nines.
CreditorDocument creditorDocument(const QString& natureza, const QString& insmf, const QString& codif, int ano,
                                  const CommitmentVariant& v);

// The authorizer's CPF field (11 characters) and its check.
QString authorizerCpfField(const QString& agCpf, const CommitmentVariant& v);
CommitmentError checkAuthorizer(const QString& agCpf, const CommitmentVariant& v);

// The first 510 characters of the cleaned text of PRODU, or the variant's
// stand-in when that is empty; and its check (fewer than 50 characters).
QString commitmentHistory(const QString& produ, const CommitmentVariant& v);
CommitmentError checkHistory(const QString& historico, const CommitmentVariant& v);

// ELEMENTO not blank and not a CODIGO of the court's element table.
bool isInvalidElement(marovia::dataset::ClientDataSet& cdsElemXML, const QString& elemento);

// The sub-element from the nature and DESDOBRO, before the table check.
QString derivedSubElement(const QString& natureza, const QString& desdobro, const CommitmentVariant& v);

struct SubElement {
    QString sub;                    // what the record carries (3 characters)
    bool invalido = false;          // record subElementError
    bool elementoInvalido = false;  // ELEMENTO is no whole number: record elementError
};
// Checks the derived sub-element against the court's sub-element table
// (`tabela` null when its file is missing: nothing is checked). A pair the
// table lacks falls back to the element's "999" when the table has it;
// otherwise it is reported and written as the variant says. An ELEMENTO that is not
// a whole number (blank, say) cannot be looked up: it is reported as an
// invalid element and the derived value stays.
SubElement checkSubElement(marovia::dataset::ClientDataSet* tabela, const QString& elemento, const QString& derivado,
                           const CommitmentVariant& v);
CommitmentError subElementError(const QString& natureza, const QString& derivado);

// The court's sub-element table, kept on the export data module `modulo`
// under the name "cdsSUB": (re)loaded from the auxiliary-tables folder when
// MAROVIA_SUBELEMDESP_2020.XML is there, left loaded for the generators that
// follow. Returns null when the file is missing (the check is skipped).
marovia::dataset::ClientDataSet* loadSubElementTable(QObject& modulo, const QString& pastaTabelas);
