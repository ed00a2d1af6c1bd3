// The list of sent procurements and contracts: its entity filter, the search
// filters, the field formatting, the re-mark and the unlocks.

#include "LiconFixture.h"

#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/format/Format.h"

#include <gtest/gtest.h>

using namespace licon_test;

namespace {

// One installation serves the suite. Before each test it is reset, then 101, 102 and 107 are
// marked as sent on 31/01/2021 and 103 on 28/02/2021. As the cases below show, entity 1 then lists
// 101 to 103 and entity 2 lists 107.
class LiconList_ : public ::testing::Test {
protected:
    static void SetUpTestSuite() { installation_ = new LiconInstallation; }
    static void TearDownTestSuite() {
        delete installation_;
        installation_ = nullptr;
    }
    void SetUp() override {
        installation_->reset();
        // The doubled quote stores CAIXA D'ÁGUA, which the quote search looks for. Both contracts
        // are marked as sent with process 000345/21 and object ARROZ.
        installation_->execute(
            {QStringLiteral("UPDATE CADLICITACAO SET ENVIOU_TCE = 'S', DTENVIO_TCE = '2021-01-31' WHERE NLICITACAO IN "
                            "(101, 102, 107)"),
             QStringLiteral(
                 "UPDATE CADLICITACAO SET ENVIOU_TCE = 'S', DTENVIO_TCE = '2021-02-28' WHERE NLICITACAO = 103"),
             QStringLiteral("UPDATE CADLIC SET MODLIC = 'PP01', DISCR = 'CAIXA D''ÁGUA' WHERE NUMLIC = 1"),
             QStringLiteral("UPDATE CADLIC SET COMP = '4' WHERE NUMLIC = 3"),
             QStringLiteral("UPDATE CONTRATOS SET ENVIOU_TCE = 'S', DTENVIO_TCE = '2021-01-31', PROCLIC = '000345/21', "
                            "OBJETO = 'ARROZ' WHERE CODIGO IN ('0001/21', '0002/21')")});
    }
    // Reads a field from every row in list order through row(i) and formats it with valueText, so
    // numeric keys compare as text such as "101".
    QStringList keys(const LiconList& l, const QString& field) {
        QStringList k;
        for (int i = 0; i < l.count(); ++i) k << marovia::format::valueText(l.value(l.row(i), field));
        return k;
    }
    // Gives the procurement's ENVIOU_TCE, its CADLIC flag and its CADLIC row's ENVIOTCE, each
    // trimmed with null as empty and joined by bars. "S||" is a sent row and "X|S|X" a re-marked
    // one.
    QString mark(int nlicitacao) {
        return installation_
            ->value(QStringLiteral("select trim(coalesce(a.ENVIOU_TCE, '')) || '|' || "
                                   "trim(coalesce(a.CADLIC, '')) || '|' || trim(coalesce(l.ENVIOTCE, "
                                   "'')) from CADLICITACAO a join CADLIC l on l.NUMLIC = a.NUMLIC "
                                   "where a.NLICITACAO = %1")
                        .arg(nlicitacao))
            .toString();
    }
    // Makes current the first row whose field reads as value. FAIL returns only from this helper,
    // so the test goes on after recording the failure.
    void select(LiconList& l, const QString& field, const QString& value) {
        for (int i = 0; i < l.count(); ++i)
            if (marovia::format::valueText(l.value(l.row(i), field)) == value) return l.setCurrent(i);
        FAIL() << "no row " << value.toStdString();
    }

    static LiconInstallation* installation_;
    TdmLicon module_;
    marovia::test::MessageRecorder messages_;
};
LiconInstallation* LiconList_::installation_ = nullptr;

TEST_F(LiconList_, TheEntityOrGroupFilterDecidesWhichSentRowsAreListed) {
    struct Case {
        const char* name;
        int modo;
        QString empresa, grupo;
        bool opens;
        QStringList message;
        QStringList listed;
    };
    // Group 7 lists what entity 1 lists, and in group mode the entity text is ignored. An entity
    // that matches nothing is refused with the same message as an empty one.
    const Case cases[] = {
        {"entity", 0, "1", "", true, {}, {"101", "102", "103"}},
        {"other entity", 0, "2", "", true, {}, {"107"}},
        {"unknown entity", 0, "9", "", false, {"Informe a Entidade Contábil!"}, {}},
        {"empty entity", 0, "", "", false, {"Informe a Entidade Contábil!"}, {}},
        {"group mode ignores the hidden entity", 1, "2", "7", true, {}, {"101", "102", "103"}},
        {"group without members",
         1,
         "1",
         "8",
         false,
         {"Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\")!"},
         {}},
        {"empty group", 1, "1", "", false, {"Informe o Grupo de Entidade Contábil!"}, {}},
    };
    for (const Case& c : cases) {
        messages_.clear();
        // Cleared so that no case inherits the previous case's filter.
        module_.FILTRO_EMPRESA.clear();
        // setListFilter reports whether the list may open; a refusal also shows its message.
        ASSERT_EQ(module_.setListFilter(c.modo, c.empresa, c.grupo), c.opens) << c.name;
        EXPECT_EQ(messages_.texts(), c.message) << c.name;
        if (!c.opens) continue;
        module_.AbreTabela_SelecaoLicit();
        QStringList listed = keys(*module_.cdsLic, QStringLiteral("NLICITACAO"));
        // Sorted because only the set of rows is checked, not their order.
        listed.sort();
        EXPECT_EQ(listed, c.listed) << c.name;
    }
}

TEST_F(LiconList_, SearchFiltersArePredicatesOverTheLoadedRows) {
    ASSERT_TRUE(module_.setListFilter(0, QStringLiteral("1"), {}));
    module_.AbreTabela_SelecaoLicit();
    const QString vazia = QStringLiteral("  /  /    ");
    struct Case {
        const char* name;
        QStringList args;  // CodTCE, de, até, Licitacao, Ano, Modalidade, NroMod, ProcAdm, ProcAno, Desc, Situacao
        QStringList listed;
    };
    // The blank date mask "  /  /    " and the blank process mask "      /  " both mean no filter.
    // The search "d'água" finds CAIXA D'ÁGUA, so the quote survives the search and the case of
    // letters does not matter. The February range lists only 103.
    const Case cases[] = {
        {"nothing", {"", vazia, vazia, "      /  ", "", "", "", "", "", "", ""}, {"101", "102", "103"}},
        {"year and closed", {"", vazia, vazia, "", "2021", "", "", "", "", "", "ENCERRADA"}, {"101", "102"}},
        {"annulled", {"", vazia, vazia, "", "", "", "", "", "", "", "ANULADA"}, {"103"}},
        {"modality", {"", vazia, vazia, "", "", "PREGÃO PRESENCIAL", "", "", "", "", ""}, {"101"}},
        {"quote in the object", {"", vazia, vazia, "", "", "", "", "", "", "d'água", ""}, {"101"}},
        {"process", {"", vazia, vazia, "000346/21", "", "", "", "", "", "", ""}, {"102"}},
        {"code", {"347", vazia, vazia, "", "", "", "", "", "", "", ""}, {"103"}},
        {"two dates", {"", "01/02/2021", "28/02/2021", "", "", "", "", "", "", "", ""}, {"103"}},
    };
    for (const Case& c : cases) {
        const QStringList& a = c.args;
        // Each search runs over the rows that AbreTabela_SelecaoLicit loaded above.
        module_.pesquisa_licitacao(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10]);
        QStringList listed = keys(*module_.cdsLic, QStringLiteral("NLICITACAO"));
        listed.sort();
        EXPECT_EQ(listed, c.listed) << c.name;
    }
    // A date that does not exist throws ConvertError instead of counting as blank.
    EXPECT_THROW(module_.pesquisa_licitacao({}, QStringLiteral("31/02/2021"), vazia, {}, {}, {}, {}, {}, {}, {}, {}),
                 marovia::ConvertError);

    // Contracts are searched first by code, then by process with a partial object: "arr" finds
    // both ARROZ contracts.
    module_.pesquisa_contrato(QStringLiteral("0002/21"), vazia, vazia, QString(), QString());
    EXPECT_EQ(keys(*module_.cdsContratos, QStringLiteral("CODIGO")), QStringList{QStringLiteral("0002/21")});
    module_.pesquisa_contrato(QString(), vazia, vazia, QStringLiteral("000345/21"), QStringLiteral("arr"));
    EXPECT_EQ(module_.cdsContratos->count(), 2);
}

// A process number is padded to six digits and a contract number to four, and a blank year takes
// the last two digits of the year passed. For example, "345   /  " with 2021 gives "000345/21".
// Complete values stay as they are, and a process with no digits throws.
TEST(LiconListFormat, ProcessAndContractFieldsAreFormattedOnExit) {
    struct Case {
        QString text;
        bool contract;
        QString expected;
    };
    const Case cases[] = {
        {"345   /  ", false, "000345/21"},
        {"000345/20", false, "000345/20"},
        {"12  /  ", true, "0012/21"},
        {"0012/19", true, "0012/19"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.contract ? FormataContrato(c.text, QStringLiteral("2021"))
                             : FormataProcesso(c.text, QStringLiteral("2021")),
                  c.expected)
            << c.text.toStdString();
    EXPECT_THROW(FormataProcesso(QStringLiteral("      /21"), QStringLiteral("2021")), marovia::ConvertError);
}

TEST_F(LiconList_, AStatusClickReMarksTheProcurementOnceAndARefusedWriteChangesNothing) {
    ASSERT_TRUE(module_.setListFilter(0, QStringLiteral("1"), {}));
    module_.AbreTabela_SelecaoLicit();
    select(*module_.cdsLic, QStringLiteral("NLICITACAO"), QStringLiteral("101"));
    // A click on any column other than ENVIOU_TCE leaves the marks alone.
    module_.atualizaStatusLicitacao(QStringLiteral("DISCR"));
    EXPECT_EQ(mark(101), QStringLiteral("S||")) << "only the status column reacts";
    // A status click marks the procurement X, sets its CADLIC flag to S and its CADLIC row's
    // ENVIOTCE to X, and updates the loaded row. A second click finds the row already re-marked
    // and changes nothing, and no transaction stays open.
    module_.atualizaStatusLicitacao(QStringLiteral("ENVIOU_TCE"));
    EXPECT_EQ(mark(101), QStringLiteral("X|S|X"));
    EXPECT_EQ(module_.cdsLic->currentValue(QStringLiteral("ENVIOU_TCE")).toString(), QStringLiteral("X"));
    module_.atualizaStatusLicitacao(QStringLiteral("ENVIOU_TCE"));
    EXPECT_EQ(mark(101), QStringLiteral("X|S|X")) << "a second click changes nothing";
    EXPECT_FALSE(dm->Conexao->inTransaction());

    // The procurement's own mark is refused: neither write stays.
    installation_->execute({QStringLiteral(R"sql(
CREATE EXCEPTION E_LICON_TESTE 'recusado'
)sql"),
                            QStringLiteral(R"sql(
CREATE TRIGGER T_LICON_TESTE FOR CADLIC BEFORE UPDATE AS
BEGIN
  IF (NEW.NUMLIC = 2) THEN EXCEPTION E_LICON_TESTE;
END
)sql")});
    select(*module_.cdsLic, QStringLiteral("NLICITACAO"), QStringLiteral("102"));
    module_.atualizaStatusLicitacao(QStringLiteral("ENVIOU_TCE"));
    // Both writes are undone: the table and the loaded row still read S, and the loaded value is
    // trimmed before the comparison.
    EXPECT_EQ(mark(102), QStringLiteral("S||"));
    EXPECT_EQ(module_.cdsLic->currentValue(QStringLiteral("ENVIOU_TCE")).toString().trimmed(), QStringLiteral("S"));
    EXPECT_FALSE(dm->Conexao->inTransaction());
    EXPECT_FALSE(messages_.texts().isEmpty()) << "the error is shown";

    // An unlock refused by the server: false with the message, nothing changed, no transaction left.
    EXPECT_FALSE(module_.desbloqueiaLicitacao());
    EXPECT_TRUE(module_.MsgErro.startsWith(QStringLiteral("Erro:"))) << module_.MsgErro.toStdString();
    EXPECT_TRUE(module_.MsgErro.endsWith(QStringLiteral("\r\rOperação Cancelada!")));
    EXPECT_EQ(mark(102), QStringLiteral("S||"));
    EXPECT_FALSE(dm->Conexao->inTransaction());
    // The trigger and exception are dropped at the end, because the installation is shared with
    // the suite's later tests.
    installation_->execute(
        {QStringLiteral("DROP TRIGGER T_LICON_TESTE"), QStringLiteral("DROP EXCEPTION E_LICON_TESTE")});
}

TEST_F(LiconList_, UnlocksMakeRowsPendingAgainAndRefuseRowsNotSent) {
    ASSERT_TRUE(module_.setListFilter(0, QStringLiteral("1"), {}));
    module_.AbreTabela_SelecaoLicit();
    select(*module_.cdsLic, QStringLiteral("NLICITACAO"), QStringLiteral("101"));
    module_.atualizaStatusLicitacao(QStringLiteral("ENVIOU_TCE"));
    // Re-marking set ENVIOU_TCE to X, so the unlock treats 101 as not sent and refuses it with
    // this message.
    EXPECT_FALSE(module_.desbloqueiaLicitacao()) << "a re-marked row is not sent";
    EXPECT_EQ(module_.MsgErro, QStringLiteral("Licitação não Enviada ao TCE!!!"));

    select(*module_.cdsLic, QStringLiteral("NLICITACAO"), QStringLiteral("102"));
    // Unlocking 102 clears its send mark and date, sets CADLIC to S and drops the row from the
    // loaded list.
    ASSERT_TRUE(module_.desbloqueiaLicitacao()) << module_.MsgErro.toStdString();
    EXPECT_EQ(installation_
                  ->value(QStringLiteral("select count(*) from CADLICITACAO where NLICITACAO = 102 and "
                                         "ENVIOU_TCE is null and DTENVIO_TCE is null and CADLIC = 'S'"))
                  .toInt(),
              1);
    EXPECT_FALSE(keys(*module_.cdsLic, QStringLiteral("NLICITACAO")).contains(QStringLiteral("102")));

    select(*module_.cdsContratos, QStringLiteral("CODIGO"), QStringLiteral("0001/21"));
    // Unlocking 0001/21 drops it from the contract list, leaving one contract.
    ASSERT_TRUE(module_.desbloqueiaContrato());
    EXPECT_EQ(module_.cdsContratos->count(), 1);
    select(*module_.cdsContratos, QStringLiteral("CODIGO"), QStringLiteral("0002/21"));
    // Both the table and the loaded row are made to read as not sent before the call, so the
    // refusal holds whichever of the two is read.
    installation_->execute({QStringLiteral("UPDATE CONTRATOS SET ENVIOU_TCE = NULL WHERE CODIGO = '0002/21'")});
    module_.cdsContratos->setCurrentValue(QStringLiteral("ENVIOU_TCE"), QStringLiteral("N"));
    EXPECT_FALSE(module_.desbloqueiaContrato());
    EXPECT_EQ(module_.MsgErro, QStringLiteral("Contrato não Enviado ao TCE!!!"));
    EXPECT_FALSE(dm->Conexao->inTransaction());
}

}  // namespace

#include "licon/USelecaoLicit.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

namespace {

// The list window over the module: shown, searched, sorted by a title, the
// status cell clicked, and a process field formatted on leaving it.
TEST_F(LiconList_, TheListWindowShowsSearchesSortsAndReMarks) {
    ASSERT_TRUE(module_.setListFilter(0, QStringLiteral("1"), {}));
    // The window gets no parent and works on module_, whose filter was set above.
    TFrmSelecaoLicit f(nullptr, &module_);
    f.show();
    // Lets the shown window load and lay out its grid.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.DBGrid3->model()->rowCount(), 3);
    EXPECT_EQ(f.DBGrid3->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Cód. Licitação (TC)"));
    EXPECT_TRUE(f.DBGrid3->isColumnHidden(10)) << "Proc. Administrativo";
    f.DBGrid3->grab();  // paints the status pictures and colours

    // The first title click sorts column 2 ascending (345 first), and the second sorts it
    // descending (347 first).
    f.DBGrid3TitleClick(2);
    EXPECT_EQ(marovia::format::valueText(module_.cdsLic->value(module_.cdsLic->row(0), QStringLiteral("CODTCE"))),
              QStringLiteral("345"));
    f.DBGrid3TitleClick(2);
    EXPECT_EQ(marovia::format::valueText(module_.cdsLic->value(module_.cdsLic->row(0), QStringLiteral("CODTCE"))),
              QStringLiteral("347"));

    // After the descending sort, row 2 holds code 345, which is procurement 101, so clicking its
    // status cell re-marks 101.
    module_.cdsLic->setCurrent(2);  // 345 after the descending sort
    f.DBGrid3CellClick(0);
    EXPECT_EQ(mark(101), QStringLiteral("X|S|X"));

    // formataCampo pads the typed number and adds the year before the search uses it; the search
    // then lists one procurement.
    f.edtlicitacao->setText(QStringLiteral("345"));
    f.formataCampo(f.edtlicitacao);
    EXPECT_EQ(f.edtlicitacao->text(), QStringLiteral("000345/21"));
    f.btnPesquisaClick();
    EXPECT_EQ(module_.cdsLic->count(), 1);
    // A contract number of "1" becomes "0001/21" and finds one contract.
    f.edContrato->setText(QStringLiteral("1"));
    f.formataCampo(f.edContrato);
    EXPECT_EQ(f.edContrato->text(), QStringLiteral("0001/21"));
    f.btnPesquisaCClick();
    EXPECT_EQ(module_.cdsContratos->count(), 1);
}

// The amounts read in their money format, right-aligned; no date, status or
// modality text is cut, and no column is narrower than the width it is given.
TEST_F(LiconList_, TheListWindowShowsAmountsInTheirFormatAndCutsNoText) {
    // Procurement 1 gets amounts and texts long enough to test the widths, and contract 0001/21
    // gets a negative committed amount.
    installation_->execute(
        {QStringLiteral("UPDATE CADLIC SET VALOR = 5200, VALOR1 = 1234567.5, LICIT = 'MAT / SERV - CONCORRENCIA', "
                        "COMP = '3', DTENC = '2021-12-31' WHERE NUMLIC = 1"),
         QStringLiteral("UPDATE CONTRATOS SET VALCON = 5200, EMPENHADO = -12.5 WHERE CODIGO = '0001/21'")});
    ASSERT_TRUE(module_.setListFilter(0, QStringLiteral("1"), {}));
    TFrmSelecaoLicit f(nullptr, &module_);
    f.resize(900, 500);
    f.show();
    QCoreApplication::processEvents();

    // Returns the shown text of field campo in the row whose chave field reads valor, checking
    // along the way that the cell is right-aligned. A missing row yields "<no row>", so the
    // comparison fails.
    const auto texto = [](QTableView* grade, const LiconList& lista, const QString& campo, const QString& chave,
                          const QString& valor) {
        // The grid's model columns follow the list's columns, so the field's index in columns() is
        // its model column, or -1 if it is absent.
        const int coluna = [&] {
            for (int c = 0; c < lista.columns().size(); ++c)
                if (lista.columns()[c].field == campo) return c;
            return -1;
        }();
        for (int r = 0; r < lista.count(); ++r) {
            if (marovia::format::valueText(lista.value(lista.row(r), chave)) != valor) continue;
            const QModelIndex i = grade->model()->index(r, coluna);
            EXPECT_TRUE(i.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight) << campo.toStdString();
            return i.data().toString();
        }
        return QStringLiteral("<no row>");
    };
    const LiconList& lic = *module_.cdsLic;
    const LiconList& con = *module_.cdsContratos;
    // Procurement amounts carry the "R$" prefix, contract amounts do not, and the negative amount
    // keeps its sign.
    EXPECT_EQ(texto(f.DBGrid3, lic, QStringLiteral("VALORCOT"), QStringLiteral("NUMLIC"), QStringLiteral("1")),
              QStringLiteral("R$ 5.200,00"));
    EXPECT_EQ(texto(f.DBGrid3, lic, QStringLiteral("VALORLIC"), QStringLiteral("NUMLIC"), QStringLiteral("1")),
              QStringLiteral("R$ 1.234.567,50"));
    EXPECT_EQ(texto(f.DBGrid1, con, QStringLiteral("VALCON"), QStringLiteral("CODIGO"), QStringLiteral("0001/21")),
              QStringLiteral("5.200,00"));
    EXPECT_EQ(texto(f.DBGrid1, con, QStringLiteral("EMPENHADO"), QStringLiteral("CODIGO"), QStringLiteral("0001/21")),
              QStringLiteral("-12,50"));

    // Each tab page is shown in turn, with events processed so its grid is laid out before the
    // widths are read; hidden columns are skipped.
    for (int pagina = 0; pagina < 2; ++pagina) {
        f.paginas->setCurrentIndex(pagina);
        QCoreApplication::processEvents();
        QTableView* grade = pagina == 0 ? f.DBGrid3 : f.DBGrid1;
        // sizeHintForColumn is protected in QTableView but public in QAbstractItemView, so it is
        // reached through the base pointer.
        const QAbstractItemView* vista = grade;  // the text's width, as the grid measures it
        const LiconList& lista = pagina == 0 ? lic : con;
        for (int c = 0; c < lista.columns().size(); ++c) {
            if (lista.columns()[c].hidden) continue;
            const std::string titulo = lista.columns()[c].title.toStdString();
            // A visible column must be at least its declared width, the width its cells' text
            // needs and the width its title needs.
            EXPECT_GE(grade->columnWidth(c), lista.columns()[c].width) << titulo;
            EXPECT_GE(grade->columnWidth(c), vista->sizeHintForColumn(c)) << titulo << ": text cut";
            EXPECT_GE(grade->columnWidth(c), grade->horizontalHeader()->sectionSizeHint(c)) << titulo << ": title cut";
        }
    }
}

}  // namespace
