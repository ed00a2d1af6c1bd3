/*
 * Builds a LICON test database for 2021. The constructor inserts a version row and one client row
 * once. It then has reset() empty every table seed() fills and run seed() again, and only then
 * creates the data module dm, which the destructor deletes. A test can call reset() to return to
 * the seeded rows; the version and client rows are outside reset()'s list and survive it.
 * templates() gives the folder the template files belong in. The variable above registers a Qt
 * application environment with gtest for every test in the binary.
 */
#pragma once

// A small installation (year 2021) with the procurements and contracts of the
// LICON tests, the main data module connected to it, and the five templates
// made by the test's own generator: flat spreadsheet files with the sheets
// the workbooks name, converted to ".xls" by the engine.

#include "AppInstallation.h"
#include "LiconTemplates.h"
#include "MessageRecorder.h"
#include "QtTestApplication.h"
#include "app/BaseDados.h"
#include "app/Caminhos.h"
#include "licon/uDm_Licon.h"
#include "platform/sheet/MemoryEngine.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>

// An inline variable is one object across every translation unit that includes this header, so the
// environment is registered once; gtest takes ownership of the environment object it is given and
// deletes it.
inline ::testing::Environment* const liconEnvironment =
    ::testing::AddGlobalTestEnvironment(new marovia::test::QtApplicationEnvironment<>);

namespace licon_test {

using namespace licon_templates;

class LiconInstallation : public marovia::test::AppInstallation {
public:
    // The base is built from layout(), so the installation has year 2021 before any statement
    // runs.
    LiconInstallation() : AppInstallation(layout()) {
        // VERSAO and CADCLI are not in reset()'s delete list, so these two rows are written once
        // per installation and kept across resets; the client row is entity 1, the entity of all
        // but one seeded procurement.
        execute({QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (10400)"),
                 QStringLiteral("INSERT INTO CADCLI (EMPRESA, MEXER, CLNT1, ENDERE, CGC, EST) VALUES (1, '2021', "
                                "'MUNICÍPIO DE TESTE', 'RUA A, 1', '01.234.567/0001-89', 'PB')")});
        // Clears and seeds, so the constructor and any later reset() leave the same rows.
        reset();
        // dm is built once per installation; reset() reseeds the tables without rebuilding it.
        dm = new Tdm();
    }
    ~LiconInstallation() {
        delete dm;
        dm = nullptr;
    }

    // The fixture's rows as seeded, whatever a test changed.
    void reset() const {
        // These are the same 17 tables seed() fills, in roughly the reverse of seed()'s insert
        // order. Rows that refer to others, such as contract items, final prices and procurement
        // items, go before the rows they refer to, and seed() never meets a leftover key.
        QStringList s;
        for (const char* t : {"CONTRATOSITEMLICIT", "CONTRATOS", "CADPRO_FINAL", "CADPRO_STATUS", "PROLICS",
                              "CADLIC_SESSAO", "CADPROLIC_DETALHE", "CADPROLIC", "CADLICITACAO", "CADLIC", "CADEST",
                              "CADUNIMEDIDA", "MODLICANO", "MODLIC", "DESFOR", "TABEMPREL", "TABEMPRESA"})
            s << QStringLiteral("DELETE FROM ") + QString::fromLatin1(t);
        // One execute call, with every DELETE ahead of every INSERT in the list.
        execute(s + seed());
    }

    // mkpath creates the CaminhoSistema("TD") folder with any missing parents and also succeeds
    // when it exists, so callers can write templates there straight away.
    QString templates() const {
        const QString folder = CaminhoSistema(QStringLiteral("TD"));
        QDir().mkpath(folder);
        return folder;
    }

    // Procurements (CADLICITACAO.NLICITACAO):
    //   101 by lotes (GLOBAL, one lote of two items), process "000345/21"
    //   102 by items, object that looks like a formula
    //   103 engineering (works)
    //   104 closed without items: no workbook, still marked
    //   105 modality with "/" in its name: refused, stays pending
    //   106 re-marked "X" with an old sent date: produced and marked again
    //   107 another entity's: untouched
    //   108 signed after the cut-off: untouched
    // Contracts: 0001/21 and 0002/21 of procurement 101 (same workbook name),
    // 0003/21 of 102 without lote items.
    static QStringList seed() {
        // Only inserts. Calling seed() on a filled database without reset()'s deletes first would
        // repeat keys.
        QStringList s;
        // Two entities, with only entity 1 in TABEMPREL group 7. Three modalities, all enabled for
        // 2021, the third with "/" in its name. Products P1 and P2, which the item rows below name
        // as 'P1' and 'P2'. Supplier 50, the bidder and winner of every item below.
        s << QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA')")
          << QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CÂMARA')")
          << QStringLiteral("INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (7, 1)")
          << QStringLiteral("INSERT INTO MODLIC VALUES (1, 'PREGÃO PRESENCIAL')")
          << QStringLiteral("INSERT INTO MODLIC VALUES (2, 'CONCORRÊNCIA')")
          << QStringLiteral("INSERT INTO MODLIC VALUES (3, 'TOMADA/PREÇOS')")
          << QStringLiteral("INSERT INTO MODLICANO VALUES (2021, 1)")
          << QStringLiteral("INSERT INTO MODLICANO VALUES (2021, 2)")
          << QStringLiteral("INSERT INTO MODLICANO VALUES (2021, 3)")
          << QStringLiteral("INSERT INTO CADUNIMEDIDA VALUES ('KG', 'QUILO')")
          << QStringLiteral("INSERT INTO CADEST VALUES ('P1', 'ARROZ TIPO 1', 'KG')")
          << QStringLiteral("INSERT INTO CADEST VALUES ('P2', 'FEIJÃO', 'KG')")
          << QStringLiteral(
                 "INSERT INTO DESFOR (CODIF, NOME, AUDESP_NUMERO) VALUES (50, 'FORNECEDOR', "
                 "'12345678000199')");
        // One procurement: numlic is its CADLIC key and nlic its CADLICITACAO number; a null
        // string field becomes SQL NULL through q.
        struct Proc {
            int numlic, nlic, empresa, numpro, codmod;
            const char *proclic, *discr, *discr7, *especie, *datae, *enviou, *dtenvio;
        };
        // nlic is always 100 + numlic. 107 alone has empresa 2, 105 alone codmod 3, 103 alone
        // especie "5", 108 alone a February date, 106 alone a sent flag and date, and 101 alone
        // DISCR7 "GLOBAL".
        const Proc procs[] = {
            {1, 101, 1, 345, 1, "000345/21", "MERENDA ESCOLAR", "GLOBAL", "1", "2021-01-10", nullptr, nullptr},
            {2, 102, 1, 346, 2, "000346/21", "=HIPERLINK(\"x\")", nullptr, "1", "2021-01-11", nullptr, nullptr},
            {3, 103, 1, 347, 2, "000347/21", "PONTE", nullptr, "5", "2021-01-12", nullptr, nullptr},
            {4, 104, 1, 348, 1, "000348/21", "SEM ITENS", nullptr, "1", "2021-01-13", nullptr, nullptr},
            {5, 105, 1, 349, 3, "000349/21", "MODALIDADE COM BARRA", nullptr, "1", "2021-01-14", nullptr, nullptr},
            {6, 106, 1, 350, 1, "000350/21", "REENVIO", nullptr, "1", "2021-01-15", "X", "2020-12-31"},
            {7, 107, 2, 351, 1, "000351/21", "OUTRA ENTIDADE", nullptr, "1", "2021-01-16", nullptr, nullptr},
            {8, 108, 1, 352, 1, "000352/21", "DEPOIS DO CORTE", nullptr, "1", "2021-02-16", nullptr, nullptr},
        };
        // q("GLOBAL") gives 'GLOBAL' and q(nullptr) gives NULL, unquoted.
        const auto q = [](const char* t) {
            return t ? QStringLiteral("'%1'").arg(QString::fromUtf8(t)) : QStringLiteral("NULL");
        };
        for (const Proc& p : procs) {
            // Each chained arg fills the lowest remaining placeholder, and the last call fills %6
            // to %9 in order. For 101 the values read (1, 1, 345, 2021, '000345/21', 2021, 1,
            // 'MERENDA ESCOLAR', 'GLOBAL', '2021-01-10', '3', '1', 'S'), so ESPECIETCE receives
            // especie although especie is passed after datae.
            s << QStringLiteral(
                     "INSERT INTO CADLIC (NUMLIC, EMPRESA, NUMPRO, ANO, PROCLIC, ANOMOD, CODMOD, DISCR, DISCR7, "
                     "DATAE, COMP, ESPECIETCE, LIBERACOMPRA) VALUES (%1, %2, %3, 2021, %4, 2021, %5, %6, %7, "
                     "%8, '3', %9, 'S')")
                     .arg(p.numlic)
                     .arg(p.empresa)
                     .arg(p.numpro)
                     .arg(q(p.proclic))
                     .arg(p.codmod)
                     .arg(q(p.discr), q(p.discr7), q(p.datae), q(p.especie));
            // Ties the procurement number to its CADLIC row and entity; the sent flag and date are
            // NULL except for 106.
            s << QStringLiteral(
                     "INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC, EMPRESA, ENVIOU_TCE, DTENVIO_TCE) VALUES "
                     "(%1, %2, %3, %4, %5)")
                     .arg(p.nlic)
                     .arg(p.numlic)
                     .arg(p.empresa)
                     .arg(q(p.enviou), q(p.dtenvio));
            // Every procurement, 104 included, gets session 1 and supplier 50 as a bidder before
            // the item check below.
            s << QStringLiteral("INSERT INTO CADLIC_SESSAO VALUES (%1, 1)").arg(p.numlic);
            s << QStringLiteral("INSERT INTO PROLICS VALUES (%1, 50, 1, 'A')").arg(p.numlic);
            if (p.numlic == 4) continue;  // no items
            // Only procurement 101 is by lotes: its items carry LOTELIC '1', and its status and
            // final price are kept per lote, not per item.
            const bool global = p.numlic == 1;
            // Two items each: item 1 is P1, 10 units at 5.5, and item 2 is P2, 20 units at 7.25.
            // For numlic 2, item 2 the row is (2, 2, NULL, 'P2', 20, 7.25, 0).
            for (int item = 1; item <= 2; ++item) {
                s << QStringLiteral(
                         "INSERT INTO CADPROLIC (NUMLIC, ITEM, LOTELIC, CADPRO, QUAN1, VAMED1, PERC_BDI) "
                         "VALUES (%1, %2, %3, 'P%2', %4, %5, 0)")
                         .arg(p.numlic)
                         .arg(item)
                         .arg(global ? QStringLiteral("'1'") : QStringLiteral("NULL"))
                         .arg(10 * item)
                         .arg(item == 1 ? QStringLiteral("5.5") : QStringLiteral("7.25"));
                // %1 and %2 each appear twice, so the row is (numlic, item, numlic, item).
                s << QStringLiteral("INSERT INTO CADPROLIC_DETALHE VALUES (%1, %2, %1, %2)").arg(p.numlic).arg(item);
                // Items bought one by one get their own status row and a final price from supplier
                // 50: 5 for item 1, 7 for item 2.
                if (!global) {
                    s << QStringLiteral("INSERT INTO CADPRO_STATUS VALUES (%1, 1, %2, %2, NULL)")
                             .arg(p.numlic)
                             .arg(item);
                    s << QStringLiteral("INSERT INTO CADPRO_FINAL VALUES (%1, 1, %2, 50, 1, %3, 0)")
                             .arg(p.numlic)
                             .arg(item)
                             .arg(item == 1 ? QStringLiteral("5") : QStringLiteral("7"));
                }
            }
            // Procurement 101 instead gets one status row and one final price of 12.5 for lote
            // '1'. Its status row has NULL where per-item rows repeat the item, and '1' where they
            // have NULL.
            if (global) {
                s << QStringLiteral("INSERT INTO CADPRO_STATUS VALUES (1, 1, 1, NULL, '1')");
                s << QStringLiteral("INSERT INTO CADPRO_FINAL VALUES (1, 1, 1, 50, 1, 12.5, 0)");
            }
        }
        // Appends to s by reference. Every contract is entity 1's with TIPOCO '01', and the number
        // passed is the CADLICITACAO number (101, 102), not CADLIC's NUMLIC.
        const auto contract = [&](const char* codigo, int numlic, const char* dtassi) {
            s << QStringLiteral(
                     "INSERT INTO CONTRATOS (CODIGO, NUMLIC, EMPRESA, DTASSI, TIPOCO) VALUES ('%1', %2, 1, "
                     "'%3', '01')")
                     .arg(QString::fromUtf8(codigo))
                     .arg(numlic)
                     .arg(QString::fromUtf8(dtassi));
        };
        contract("0001/21", 101, "2021-01-20");
        contract("0002/21", 101, "2021-01-21");
        contract("0003/21", 102, "2021-01-22");
        // The third value is 1 for the lote items of 0001/21 and 0002/21 and NULL for 0003/21. The
        // quantities and prices are 10 at 5, 20 at 7, then 5 at 5 twice.
        s << QStringLiteral("INSERT INTO CONTRATOSITEMLICIT VALUES (1, '0001/21', 1, 1, 'ARROZ', 10, 'KG', 5)")
          << QStringLiteral("INSERT INTO CONTRATOSITEMLICIT VALUES (2, '0001/21', 1, 2, 'FEIJÃO', 20, 'KG', 7)")
          << QStringLiteral("INSERT INTO CONTRATOSITEMLICIT VALUES (3, '0002/21', 1, 1, 'ARROZ', 5, 'KG', 5)")
          << QStringLiteral("INSERT INTO CONTRATOSITEMLICIT VALUES (4, '0003/21', NULL, 1, 'ARROZ', 5, 'KG', 5)");
        return s;
    }

private:
    // Only the year is set; every other Layout field keeps its default.
    static Layout layout() {
        Layout l;
        l.year = QStringLiteral("2021");
        return l;
    }
};

}  // namespace licon_test
