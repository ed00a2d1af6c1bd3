/*
 * Tests the report engine by building layouts in code with the support header's helpers, giving
 * them RowSets and running each Report to a Document whose pages hold named PageItems; the checks
 * read those items' texts, rectangles and looks. bankRows and groupedLayout build the common
 * grouped report most tests start from, and textsNamed gathers one element's texts across all
 * pages in page order. Several tests run the same Report twice, changing a flag, the data or a
 * handler in between, to show a run reads the layout and data as they are when it starts.
 * PreviewTitle and the preview hook are process-wide; the two tests that touch them leave them
 * empty again.
 */
#include "ReportTestSupport.h"

#include "platform/Error.h"
#include "platform/report/Engine.h"

#include <gtest/gtest.h>

#include <optional>

using namespace marovia::report;
using namespace marovia::report::test;

namespace {

// Rows of three banks with accounts and balances, as a grouped report reads them.
RowSet bankRows(int perBank = 3, int banks = 3) {
    // TOTAL holds amount() values as a user type; HandlersSetTextsVisibilityAndVariablesByName
    // reads them back as marovia::db::Decimal.
    RowSet rows({{QStringLiteral("BANCO"), QMetaType::QString},
                 {QStringLiteral("CONTA"), QMetaType::QString},
                 {QStringLiteral("TOTAL"), QMetaType::User}});
    // Rows come out grouped by bank, B1 before B2, each account named Cbank.account and worth
    // 100.50, so a bank of three accounts sums to 301,50; bankRows(0, 0) gives the columns and no
    // rows.
    for (int b = 1; b <= banks; ++b)
        for (int a = 1; a <= perBank; ++a)
            rows.addRow({QStringLiteral("B%1").arg(b), QStringLiteral("C%1.%2").arg(b).arg(a),
                         QVariant::fromValue(amount("100.50"))});
    // Tests that add rows to the returned set after setData rely on the report reading it through
    // the pointer, at run time.
    return rows;
}

// A report grouped by bank: header names the bank, footer sums it, summary sums all.
void groupedLayout(Report& r, double detailHeight = 10) {
    // Heights are in millimetres: group header, group footer and summary take 10 each, and
    // KeptTogetherGroupMovesWholeToNextPage counts on that.
    simplePage(r);
    // The group's name "banco" is how tests reach it later through r.group(), and BANCO is the
    // field whose change starts a new group.
    Group& g = r.addGroup(QStringLiteral("banco"), QStringLiteral("BANCO"));
    g.header.height = 10;
    r.add(g.header, dataText(QStringLiteral("hdrBanco"), QStringLiteral("BANCO")));
    g.footer.height = 10;
    r.add(g.footer, sum(QStringLiteral("somaBanco"), QStringLiteral("TOTAL")));
    r.layout().detail.height = detailHeight;
    r.add(r.layout().detail, dataText(QStringLiteral("conta"), QStringLiteral("CONTA")));
    r.layout().summary.height = 10;
    r.add(r.layout().summary, sum(QStringLiteral("somaGeral"), QStringLiteral("TOTAL")));
}

// Pages are walked first, then each page's items, so the texts come out in print order even when
// an element spans pages.
std::vector<QString> textsNamed(const Document& doc, const QString& name) {
    std::vector<QString> out;
    for (const Page& p : doc.pages)
        for (const PageItem* item : p.itemsNamed(name)) out.push_back(item->text);
    return out;
}

TEST(ReportEngine, GroupFootersSumTheirGroupAndSummarySumsAll) {
    RowSet rows = bankRows(3, 3);
    rows.addRow({QStringLiteral("B3"), QStringLiteral("C3.4"), QVariant::fromValue(amount("-1000.00"))});
    Report r(QStringLiteral("rel"));
    groupedLayout(r);
    r.setData(&rows);
    const Document doc = r.run();
    ASSERT_EQ(doc.pageCount(), 1);
    // Sums print with a decimal comma and two places by default, so 301.5 reads "301,50".
    EXPECT_EQ(textsNamed(doc, QStringLiteral("somaBanco")), (std::vector<QString>{"301,50", "301,50", "-698,50"}));
    EXPECT_EQ(doc.pages[0].textOf(QStringLiteral("somaGeral")), QStringLiteral("-95,50"));
    // Headers see the group's first row, footers its last; bands stack in order.
    const QStringList texts = doc.pages[0].texts();
    // Print order is B1's header, its three accounts, its footer sum, then B2's header.
    EXPECT_EQ(texts.mid(0, 6), (QStringList{"B1", "C1.1", "C1.2", "C1.3", "301,50", "B2"}));
}

// A Double column is summed too: ten 0.1 values add up, in binary floating point, to just under 1,
// yet the summary must print "1,00".
TEST(ReportEngine, FloatingPointAmountsSumToo) {
    RowSet rows({{QStringLiteral("BANCO"), QMetaType::QString},
                 {QStringLiteral("CONTA"), QMetaType::QString},
                 {QStringLiteral("TOTAL"), QMetaType::Double}});
    // Every row has the same bank, so there is a single group and the summary sum equals its
    // footer.
    for (int i = 0; i < 10; ++i) rows.addRow({QStringLiteral("B"), QStringLiteral("C"), 0.1});
    Report r;
    groupedLayout(r);
    r.setData(&rows);
    EXPECT_EQ(r.run().pages[0].textOf(QStringLiteral("somaGeral")), QStringLiteral("1,00"));
}

// A look-ahead sum in a group header must already show its group's whole total: two accounts of
// 100.50 give 201,00 for each bank, before any detail row of that group is printed.
TEST(ReportEngine, LookAheadTotalInGroupHeader) {
    RowSet rows = bankRows(2, 2);
    Report r;
    groupedLayout(r);
    Element ahead = sum(QStringLiteral("previa"), QStringLiteral("TOTAL"));
    ahead.lookAhead = true;
    // groups[0] is the "banco" group groupedLayout added.
    r.add(r.layout().groups[0].header, ahead);
    r.setData(&rows);
    const Document doc = r.run();
    EXPECT_EQ(textsNamed(doc, QStringLiteral("previa")), (std::vector<QString>{"201,00", "201,00"}));
    // The running sum in the footer is not disturbed by the look-ahead.
    EXPECT_EQ(textsNamed(doc, QStringLiteral("somaBanco")), (std::vector<QString>{"201,00", "201,00"}));
}

TEST(ReportEngine, NestedGroupsBreakInnerWhenOuterChanges) {
    // The inner value repeats across outer groups: it must still break.
    RowSet rows({{QStringLiteral("G"), QMetaType::QString},
                 {QStringLiteral("T"), QMetaType::QString},
                 {QStringLiteral("V"), QMetaType::Int}});
    // The inner value "x" is the same in all three rows; only the outer value changes at the third
    // row.
    rows.addRow({"A", "x", 1});
    rows.addRow({"A", "x", 2});
    rows.addRow({"B", "x", 4});
    Report r;
    simplePage(r);
    // Groups added first enclose those added after: G is outer and T inner here, as the expected
    // sums show.
    Group& outer = r.addGroup(QStringLiteral("g"), QStringLiteral("G"));
    outer.footer.height = 5;
    r.add(outer.footer, sum(QStringLiteral("sg"), QStringLiteral("V")));
    Group& inner = r.addGroup(QStringLiteral("t"), QStringLiteral("T"));
    inner.footer.height = 5;
    Element st = sum(QStringLiteral("st"), QStringLiteral("V"));
    // Format "0" prints the inner sum with no decimals, while the outer sum keeps the default two,
    // hence "3" against "3,00".
    st.format = QStringLiteral("0");
    r.add(inner.footer, st);
    r.layout().detail.height = 5;
    r.setData(&rows);
    const Document doc = r.run();
    // Were the inner group not broken by the outer change, it would sum 1 + 2 + 4 = 7 in one
    // footer instead of 3 and 4.
    EXPECT_EQ(textsNamed(doc, QStringLiteral("st")), (std::vector<QString>{"3", "4"}));
    EXPECT_EQ(textsNamed(doc, QStringLiteral("sg")), (std::vector<QString>{"3,00", "4,00"}));
}

// newPage is flipped on the same Report between runs: one page of three banks first, then one page
// per bank, each led by its own header.
TEST(ReportEngine, NewPagePerGroupIsSwitchableAtRunTime) {
    RowSet rows = bankRows(2, 3);
    Report r;
    groupedLayout(r);
    r.setData(&rows);
    EXPECT_EQ(r.run().pageCount(), 1);
    r.group(QStringLiteral("banco")).newPage = true;
    const Document doc = r.run();
    ASSERT_EQ(doc.pageCount(), 3);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(doc.pages[size_t(p)].textOf(QStringLiteral("hdrBanco")), QStringLiteral("B%1").arg(p + 1));
}

TEST(ReportEngine, KeptTogetherGroupMovesWholeToNextPage) {
    // 277 mm of body: group 1 takes 10 + 20*10 + 10 = 220 mm, group 2 needs 60 mm.
    RowSet rows({{QStringLiteral("BANCO"), QMetaType::QString},
                 {QStringLiteral("CONTA"), QMetaType::QString},
                 {QStringLiteral("TOTAL"), QMetaType::Int}});
    // Twenty B1 rows and four B2 rows: B2 needs 10 + 4 × 10 + 10 = 60 mm, but only 277 - 220 = 57
    // mm are left after B1.
    for (int i = 0; i < 20; ++i) rows.addRow({"B1", QStringLiteral("a%1").arg(i), 1});
    for (int i = 0; i < 4; ++i) rows.addRow({"B2", QStringLiteral("b%1").arg(i), 1});
    Report r;
    groupedLayout(r);
    // The summary band set up by groupedLayout is replaced by a new one from makeBand, without its
    // sum element, so only the two groups fill the body.
    r.layout().summary = makeBand(QStringLiteral("summary"), BandKind::Summary);
    r.setData(&rows);

    const Document loose = r.run();
    ASSERT_EQ(loose.pageCount(), 2);
    // Without keepTogether, B2's header fits in the 57 mm left and prints on the first page, and
    // its rows follow on the next.
    EXPECT_EQ(loose.pagesWithText(QStringLiteral("B2")), std::vector<int>{0});  // split over the break

    // With keepTogether the whole of B2, header and last row b3 alike, moves to the second page.
    r.group(QStringLiteral("banco")).keepTogether = true;
    const Document kept = r.run();
    ASSERT_EQ(kept.pageCount(), 2);
    EXPECT_EQ(kept.pagesWithText(QStringLiteral("B2")), std::vector<int>{1});
    EXPECT_EQ(kept.pagesWithText(QStringLiteral("b3")), std::vector<int>{1});
    // A group taller than a page cannot be kept together: it starts where it is.
    for (int i = 0; i < 40; ++i) rows.addRow({"B3", QStringLiteral("c%1").arg(i), 1});
    const Document tall = r.run();
    EXPECT_EQ(tall.pagesWithText(QStringLiteral("B3")), std::vector<int>{1});
}

TEST(ReportEngine, PageNumberOfTotalAndDateOnEveryPage) {
    RowSet rows = bankRows(30, 2);  // 60 rows of 10 mm: three pages
    Report r;
    groupedLayout(r);
    Element page;
    page.name = QStringLiteral("vtPageNoDesc");
    page.kind = ElementKind::SystemVariable;
    page.systemVariable = SystemVariableKind::PageNofM;
    page.width = 40;
    page.height = 5;
    // A 10 mm page header and a 6 mm page footer shrink the body each page gives detail rows.
    r.layout().pageHeader.height = 10;
    r.add(r.layout().pageHeader, page);
    Element date = page;
    date.name = QStringLiteral("data");
    date.systemVariable = SystemVariableKind::PrintDate;
    r.layout().pageFooter.height = 6;
    r.add(r.layout().pageFooter, date);
    // A fixed print date makes the date text checkable; it prints as day/month/year.
    r.setPrintDate(QDate(2021, 1, 31));
    r.setData(&rows);
    const Document doc = r.run();
    ASSERT_EQ(doc.pageCount(), 3);
    for (int p = 0; p < 3; ++p) {
        // The total must be right on every page, the first included: page 1 already reads "Página
        // 1 de 3".
        EXPECT_EQ(doc.pages[size_t(p)].textOf(QStringLiteral("vtPageNoDesc")),
                  QStringLiteral("Página %1 de 3").arg(p + 1));
        const auto footer = doc.pages[size_t(p)].itemsNamed(QStringLiteral("data"));
        ASSERT_EQ(footer.size(), 1u);
        EXPECT_EQ(footer[0]->text, QStringLiteral("31/01/2021"));
        // 281 mm is 6 mm above 287 mm, the body's bottom without a footer that other tests check,
        // so the footer sits at the foot of the page and not just below the last row.
        EXPECT_NEAR(footer[0]->rect.top(), 297 - 10 - 6, 0.01);  // at the foot of the page
    }
    // No detail row crosses into the footer's place.
    for (const Page& p : doc.pages)
        for (const PageItem* item : p.itemsNamed(QStringLiteral("conta")))
            EXPECT_LE(item->rect.bottom(), 297 - 10 - 6 + 0.01);
}

// A stretching memo of 80 lines is too tall for one page and must carry on on the next one; the
// rows around it check where it starts and what follows it.
TEST(ReportEngine, StretchingMemoContinuesAcrossPageBreak) {
    RowSet rows({{QStringLiteral("ERRO"), QMetaType::QString}, {QStringLiteral("SOLUCAO"), QMetaType::QString}});
    QStringList lines;
    for (int i = 1; i <= 80; ++i) lines << QStringLiteral("linha %1").arg(i);
    rows.addRow({QStringLiteral("primeiro"), QStringLiteral("curta")});
    // '\r' separates the memo's lines; each line becomes a PageItem of its own, as the per-line
    // checks below show.
    rows.addRow({QStringLiteral("segundo"), lines.join(QLatin1Char('\r'))});
    rows.addRow({QStringLiteral("terceiro"), QStringLiteral("fim")});
    Report r;
    simplePage(r);
    r.layout().detail.height = 6;
    r.add(r.layout().detail, dataText(QStringLiteral("erro"), QStringLiteral("ERRO")));
    Element memo = label(QStringLiteral("solucao"), {}, 50, 0, 100, 6);
    memo.kind = ElementKind::Memo;
    memo.field = QStringLiteral("SOLUCAO");
    memo.stretch = true;
    memo.font.pointSize = 10;
    r.add(r.layout().detail, memo);
    r.setData(&rows);
    const Document doc = r.run();

    // lineHeight comes from the support header; this guard keeps the test meaningful should the
    // font or page size change so 80 lines fit on one page.
    const double lh = lineHeight(memo.font);  // 80 lines do not fit one page
    ASSERT_GT(80 * lh, 277.0);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.pagesWithText(QStringLiteral("linha 1")), std::vector<int>{0});
    EXPECT_EQ(doc.pagesWithText(QStringLiteral("linha 80")), std::vector<int>{1});
    // Every line printed once, in order, none below the body.
    std::vector<QString> printed = textsNamed(doc, QStringLiteral("solucao"));
    // The first "solucao" item belongs to the first row and the last to the third row, so what is
    // left is the long memo alone.
    printed.erase(printed.begin());  // "curta"
    printed.pop_back();              // "fim"
    ASSERT_EQ(printed.size(), 80u);
    for (int i = 0; i < 80; ++i) EXPECT_EQ(printed[size_t(i)], lines[i]);
    // 287 mm is the bottom of the body on an A4 page laid out by simplePage.
    for (const Page& p : doc.pages)
        for (const PageItem* item : p.itemsNamed(QStringLiteral("solucao"))) EXPECT_LE(item->rect.bottom(), 287.01);
    // The next row follows the memo's end on the second page.
    const auto next = doc.pages[1].itemsNamed(QStringLiteral("erro"));
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0]->text, QStringLiteral("terceiro"));
    // The third row's item on page 2 must lie below where the memo's remainder starts on that
    // page, not overlap it.
    EXPECT_GT(next[0]->rect.top(), doc.pages[1].itemsNamed(QStringLiteral("solucao"))[0]->rect.top());
}

// An empty row set still prints the page header and the summary, whose sum of no rows is 0,00, but
// no group header or footer.
TEST(ReportEngine, NoDataAsBlankReportOrMessage) {
    RowSet empty = bankRows(0, 0);
    Report r;
    groupedLayout(r);
    r.layout().pageHeader.height = 10;
    r.add(r.layout().pageHeader, label(QStringLiteral("Titulo"), QStringLiteral("ANEXO")));
    r.setData(&empty);

    const Document blank = r.run();
    ASSERT_EQ(blank.pageCount(), 1);
    EXPECT_EQ(blank.pages[0].texts(), (QStringList{"ANEXO", "0,00"}));  // header and summary, no groups

    // With MessageOnPage the page holds only kNoDataMessage; the page header is dropped too.
    r.layout().noData = NoDataBehaviour::MessageOnPage;
    const Document message = r.run();
    ASSERT_EQ(message.pageCount(), 1);
    EXPECT_EQ(message.pages[0].texts(), QStringList{QString::fromUtf8(kNoDataMessage)});
}

// A report whose bands all print per row, with nothing to print, still
// prints its blank page with the page header and footer.
TEST(ReportEngine, ReportWithNoRowsPrintsItsBlankPage) {
    RowSet empty = bankRows(0, 0);
    Report r;
    simplePage(r);
    r.layout().pageHeader.height = 10;
    r.add(r.layout().pageHeader, label(QStringLiteral("lblTitulo"), QStringLiteral("EMPENHOS")));
    Element page;
    page.name = QStringLiteral("varPagina");
    page.kind = ElementKind::SystemVariable;
    page.systemVariable = SystemVariableKind::PageNofM;
    page.width = 40;
    page.height = 5;
    r.layout().pageFooter.height = 6;
    r.add(r.layout().pageFooter, page);
    r.layout().detail.height = 5;
    r.add(r.layout().detail, dataText(QStringLiteral("conta"), QStringLiteral("CONTA")));
    r.setData(&empty);
    const Document doc = r.run();
    ASSERT_EQ(doc.pageCount(), 1);
    // The detail has nothing to print, yet the single page keeps its header, and its footer counts
    // it as page 1 of 1.
    EXPECT_EQ(doc.pages[0].texts(), (QStringList{"EMPENHOS", "Página 1 de 1"}));
}

// The preview's title says what the report is: its printed label and title,
// or, when it prints no title, the menu line it was chosen from.
TEST(ReportEngine, TitleFromThePrintedLabelAndTitleOrTheMenuLine) {
    // Each case gives the title label, the title text a handler sets, the menu line, and the title
    // expected: label and title joined by " - ", the title alone, else the menu line, else the
    // label.
    struct Case {
        const char* what;
        QString label;
        QString title;
        QString menuLine;
        QString expected;
    };
    const QString anexo = QStringLiteral("ANEXO TC-12");
    const QString titulo = QStringLiteral("RELAÇÃO DOS PAGAMENTOS EFETUADOS NO MÊS");
    const QString menu = QStringLiteral("ANEXO XII - Relação dos Pagamentos Efetuados no Mês");
    const Case cases[] = {
        {"label and title", anexo, titulo, menu, anexo + QStringLiteral(" - ") + titulo},
        {"title alone", {}, titulo, menu, titulo},
        {"no title: the menu line", anexo, {}, menu, menu},
        {"no title and no menu line: what it printed", anexo, {}, {}, anexo},
    };
    for (const Case& c : cases) {
        Report r(QStringLiteral("relatorio"));
        simplePage(r);
        r.layout().pageHeader.height = 10;
        r.add(r.layout().pageHeader, label(QStringLiteral("Anexo"), c.label));
        r.add(r.layout().pageHeader, label(QStringLiteral("Titulo"), {}, 0, 5));
        // setTitleElements names the elements whose printed texts make the title, in that order.
        r.setTitleElements({QStringLiteral("Anexo"), QStringLiteral("Titulo")});
        // Set while the report generates, as the modules' handlers do.
        r.onStart([&] { r.setText(QStringLiteral("Titulo"), c.title); });
        // emplace makes a PreviewTitle for the menu line that lasts to the end of the iteration;
        // the check after the loop expects none to be current once all have gone out of scope.
        std::optional<PreviewTitle> fromMenu;
        if (!c.menuLine.isEmpty()) fromMenu.emplace(c.menuLine);
        EXPECT_EQ(r.run().title, c.expected) << c.what;
    }
    EXPECT_EQ(PreviewTitle::current(), QString());
}

// With no row set given, the detail band prints once, like a one-row report.
TEST(ReportEngine, ReportWithoutRowSetPrintsDetailOnce) {
    Report r;
    simplePage(r);
    r.layout().detail.height = 20;
    r.add(r.layout().detail, label(QStringLiteral("termo"), QStringLiteral("TERMO DE CONFERÊNCIA DE SALDO")));
    const Document doc = r.run();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.pages[0].texts(), QStringList{QStringLiteral("TERMO DE CONFERÊNCIA DE SALDO")});
}

TEST(ReportEngine, HandlersSetTextsVisibilityAndVariablesByName) {
    RowSet rows = bankRows(4, 1);
    Report r;
    groupedLayout(r);
    // A grey shape the handler below shows on every other detail row.
    Element shade;
    shade.name = QStringLiteral("zebra");
    shade.kind = ElementKind::Shape;
    shade.width = 100;
    shade.height = 10;
    shade.brushColor = QColor(205, 205, 205);
    r.add(r.layout().detail, shade);
    // A Variable element gets its value from an onCalc handler and prints it with its format.
    Element var = label(QStringLiteral("acumulado"), {}, 150);
    var.kind = ElementKind::Variable;
    var.format = QStringLiteral("#,0.00;-#,0.00");
    r.add(r.layout().detail, var);
    r.add(r.layout().pageHeader, label(QStringLiteral("Nome"), QStringLiteral("NOME DA ENTIDADE")));
    r.layout().pageHeader.height = 10;

    // onStart's setText replaces the label's design text "NOME DA ENTIDADE" in the printed page.
    r.onStart([&] { r.setText(QStringLiteral("Nome"), QStringLiteral("PREFEITURA")); });
    bool on = false;
    // The toggle starts false, so rows 0 and 2 hide the shape and rows 1 and 3 show it: two shapes
    // for four rows.
    r.onBeforePrint(QStringLiteral("detail"), [&](BandContext& ctx) {
        ctx.element(QStringLiteral("zebra")).visible = on;
        on = !on;
    });
    // running lives outside the handler and is never reset, so the expected 100,50, 201,00,
    // 301,50, 402,00 hold only if onCalc runs exactly once per detail row, in row order.
    marovia::db::Decimal running;
    r.onCalc(QStringLiteral("acumulado"), [&](BandContext& ctx) {
        running = running + ctx.value(QStringLiteral("TOTAL")).value<marovia::db::Decimal>();
        return QVariant::fromValue(running);
    });
    r.setData(&rows);
    const Document doc = r.run();
    EXPECT_EQ(doc.pages[0].textOf(QStringLiteral("Nome")), QStringLiteral("PREFEITURA"));
    EXPECT_EQ(doc.pages[0].itemsNamed(QStringLiteral("zebra")).size(), 2u);  // every other row of four
    EXPECT_EQ(textsNamed(doc, QStringLiteral("acumulado")),
              (std::vector<QString>{"100,50", "201,00", "301,50", "402,00"}));
    // Asking for an element by a name no band holds throws rather than returning a placeholder.
    EXPECT_THROW(r.element(QStringLiteral("naoExiste")), marovia::Error);
}

// A hidden detail prints no rows, but group and summary sums still count them: 6 × 100.50 =
// 603,00.
TEST(ReportEngine, HiddenDetailStillSumsAndSummaryMayStartNewPage) {
    RowSet rows = bankRows(3, 2);
    Report r;
    groupedLayout(r);
    r.layout().detail.visible = false;
    // summary.newPage sends the summary to a page of its own, which then holds only the grand
    // total.
    r.layout().summary.newPage = true;
    r.setData(&rows);
    const Document doc = r.run();
    EXPECT_TRUE(textsNamed(doc, QStringLiteral("conta")).empty());
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.pages[1].texts(), QStringList{QStringLiteral("603,00")});
}

TEST(ReportEngine, RepeatedValuesSuppressedAndZerosBlank) {
    RowSet rows({{QStringLiteral("CONTA"), QMetaType::QString}, {QStringLiteral("V"), QMetaType::User}});
    rows.addRow({"1", QVariant::fromValue(amount("5.00"))});
    rows.addRow({"1", QVariant::fromValue(amount("0.00"))});
    rows.addRow({"2", QVariant::fromValue(amount("5.00"))});
    Report r;
    simplePage(r);
    r.layout().detail.height = 5;
    Element conta = dataText(QStringLiteral("conta"), QStringLiteral("CONTA"));
    // A repeated value still makes an item, with empty text, so the second row's "1" shows as "".
    conta.suppressRepeated = true;
    r.add(r.layout().detail, conta);
    Element v = dataText(QStringLiteral("v"), QStringLiteral("V"), QStringLiteral("#,0.00;-#,0.00"), 50);
    // blankWhenZero prints an empty text for 0.00 instead of "0,00".
    v.blankWhenZero = true;
    r.add(r.layout().detail, v);
    r.setData(&rows);
    const Document doc = r.run();
    EXPECT_EQ(textsNamed(doc, QStringLiteral("conta")), (std::vector<QString>{"1", "", "2"}));
    EXPECT_EQ(textsNamed(doc, QStringLiteral("v")), (std::vector<QString>{"5,00", "", "5,00"}));
}

// A throwaway Report is used only to build a layout; it is copied into the shared_ptr, so the
// Report may go once this returns. The pipeline name is the one setData binds a row set to, and
// the prefix keeps element names apart when several sub-reports share a page.
std::shared_ptr<Layout> listLayout(const QString& pipeline, const QString& prefix) {
    Report sub;
    sub.layout().pipeline = pipeline;
    sub.layout().title.height = 6;
    sub.add(sub.layout().title, label(prefix + QStringLiteral("Titulo"), prefix.toUpper()));
    sub.layout().detail.height = 6;
    sub.add(sub.layout().detail, dataText(prefix + QStringLiteral("Nome"), QStringLiteral("NOME")));
    sub.layout().summary.height = 6;
    Element s = sum(prefix + QStringLiteral("Soma"), QStringLiteral("VALOR"), 40);
    sub.add(sub.layout().summary, s);
    return std::make_shared<Layout>(sub.layout());
}

// VALOR runs 1 to n, so a sub-report's sum is n(n + 1) / 2: 6 for 3 rows, 15 for 5, 1830 for 60.
RowSet namedValues(const QString& prefix, int n) {
    RowSet rows({{QStringLiteral("NOME"), QMetaType::QString}, {QStringLiteral("VALOR"), QMetaType::Int}});
    for (int i = 1; i <= n; ++i) rows.addRow({prefix + QString::number(i), i});
    return rows;
}

TEST(ReportEngine, SubReportsSideBySideAndInSummary) {
    RowSet receitas = namedValues(QStringLiteral("r"), 3);
    RowSet despesas = namedValues(QStringLiteral("d"), 5);
    RowSet assinaturas = namedValues(QStringLiteral("a"), 1);
    Report r;
    simplePage(r);
    Element left;
    left.name = QStringLiteral("subReceita");
    left.kind = ElementKind::SubReport;
    left.width = 90;
    left.subLayout = listLayout(QStringLiteral("receita"), QStringLiteral("rec"));
    // right copies left's kind and width; only its name, x and layout change.
    Element right = left;
    right.name = QStringLiteral("subDespesa");
    right.x = 100;
    right.subLayout = listLayout(QStringLiteral("despesa"), QStringLiteral("des"));
    r.layout().detail.height = 10;
    r.add(r.layout().detail, left);
    r.add(r.layout().detail, right);
    Element tail = left;
    tail.name = QStringLiteral("subAssinatura");
    tail.subLayout = listLayout(QStringLiteral("assinatura"), QStringLiteral("ass"));
    r.layout().summary.height = 5;
    r.add(r.layout().summary, tail);
    // Each row set is given under its pipeline name, and each sub-report reads the one its layout
    // names; no unnamed row set is given.
    r.setData(&receitas, QStringLiteral("receita"));
    r.setData(&despesas, QStringLiteral("despesa"));
    r.setData(&assinaturas, QStringLiteral("assinatura"));
    const Document doc = r.run();
    ASSERT_EQ(doc.pageCount(), 1);
    const Page& p = doc.pages[0];
    // Both columns start on the same line; the band grows to the longer one.
    EXPECT_DOUBLE_EQ(p.itemsNamed(QStringLiteral("recTitulo"))[0]->rect.top(),
                     p.itemsNamed(QStringLiteral("desTitulo"))[0]->rect.top());
    // The right column's title lies past x = 100 because the page margin is added to the element's
    // x.
    EXPECT_GT(p.itemsNamed(QStringLiteral("desTitulo"))[0]->rect.left(), 100);
    EXPECT_EQ(p.textOf(QStringLiteral("recSoma")), QStringLiteral("6,00"));
    EXPECT_EQ(p.textOf(QStringLiteral("desSoma")), QStringLiteral("15,00"));
    const double despesaEnd = p.itemsNamed(QStringLiteral("desSoma"))[0]->rect.bottom();
    // The summary's sub-report starts no higher than the end of the longer column, expenses with
    // five rows, so the detail band grew to fit it.
    EXPECT_GE(p.itemsNamed(QStringLiteral("assTitulo"))[0]->rect.top(), despesaEnd - 0.001);
    EXPECT_EQ(p.textOf(QStringLiteral("assNome")), QStringLiteral("a1"));
}

// A sub-report and a memo side by side, both longer than a page, and a label
// below them in the band: each goes on where it stopped, once and in order.
TEST(ReportEngine, SideBySideStreamsSplitAcrossPagesKeepTheirOrder) {
    RowSet lista = namedValues(QStringLiteral("n"), 60);  // 60 rows of 6 mm: two pages
    RowSet rows({{QStringLiteral("TEXTO"), QMetaType::QString}});
    QStringList lines;
    for (int i = 1; i <= 100; ++i) lines << QStringLiteral("linha %1").arg(i);
    rows.addRow({lines.join(QLatin1Char('\r'))});
    Report r;
    simplePage(r);
    Element sub;
    sub.name = QStringLiteral("lista");
    sub.kind = ElementKind::SubReport;
    sub.width = 90;
    sub.subLayout = listLayout(QStringLiteral("lista"), QStringLiteral("lis"));
    r.add(r.layout().detail, sub);
    Element memo = label(QStringLiteral("memo"), {}, 100, 0, 90, 5);
    memo.kind = ElementKind::Memo;
    memo.field = QStringLiteral("TEXTO");
    memo.stretch = true;
    memo.font.pointSize = 10;
    r.add(r.layout().detail, memo);
    // The label sits 8 mm into the band, under both streams, and must print once, after them.
    r.add(r.layout().detail, label(QStringLiteral("rodape"), QStringLiteral("FIM"), 0, 8));
    r.layout().detail.height = 13;
    r.setData(&rows);
    r.setData(&lista, QStringLiteral("lista"));
    const Document doc = r.run();

    ASSERT_EQ(doc.pageCount(), 2);
    std::vector<QString> expected;
    for (int i = 1; i <= 60; ++i) expected.push_back(QStringLiteral("n%1").arg(i));
    EXPECT_EQ(textsNamed(doc, QStringLiteral("lisNome")), expected);
    EXPECT_EQ(textsNamed(doc, QStringLiteral("memo")), std::vector<QString>(lines.begin(), lines.end()));
    // Sixty values sum to 1830, printed with a thousands point as "1.830,00", once, after the last
    // row on page 2.
    EXPECT_EQ(textsNamed(doc, QStringLiteral("lisSoma")), std::vector<QString>{QStringLiteral("1.830,00")});
    EXPECT_EQ(textsNamed(doc, QStringLiteral("rodape")), std::vector<QString>{QStringLiteral("FIM")});
    // Both columns go on at the top of the second page's body, and nothing
    // runs below the first page's.
    for (const QString& name : {QStringLiteral("lisNome"), QStringLiteral("memo")}) {
        for (const PageItem* item : doc.pages[0].itemsNamed(name))
            EXPECT_LE(item->rect.bottom(), 287.01) << name.toStdString();
        // 10 mm is the top of the body on a simplePage page, where both continued streams must
        // resume.
        EXPECT_NEAR(doc.pages[1].itemsNamed(name).front()->rect.top(), 10, 0.01) << name.toStdString();
    }
}

// Items of one element share what they look like while nothing changes it; a
// handler's change reaches the bands printed after it and no other, and
// laying the report out again gives the same pages.
TEST(ReportEngine, AHandlersChangeOfLookReachesOnlyTheBandsAfterIt) {
    RowSet rows = bankRows(6, 1);
    Report r;
    simplePage(r);
    r.layout().detail.height = 10;
    r.add(r.layout().detail, dataText(QStringLiteral("conta"), QStringLiteral("CONTA")));
    Element rule;
    rule.name = QStringLiteral("traco");
    rule.kind = ElementKind::Line;
    rule.width = 100;
    r.add(r.layout().detail, rule);
    // A PrintDate system variable; its format, changed by the handler, picks what part of the date
    // prints.
    Element page = label(QStringLiteral("pagina"), {}, 150);
    page.kind = ElementKind::SystemVariable;
    page.systemVariable = SystemVariableKind::PrintDate;
    r.add(r.layout().detail, page);
    r.setPrintDate(QDate(2026, 12, 31));
    // Rows 1 and 4 (0-based) change the looks; row 2 and 5 put them back.
    r.onBeforePrint(QStringLiteral("detail"), [&](BandContext& ctx) {
        // ctx.row() counts from 0, so rows 1 and 4 get bold red right-aligned text, a 0.5 pen and
        // a year-only date, and the other rows get the plain look back.
        const bool changed = ctx.row() % 3 == 1;
        Element& conta = ctx.element(QStringLiteral("conta"));
        conta.font.bold = changed;
        conta.color = changed ? QColor(Qt::red) : QColor(Qt::black);
        conta.alignment = changed ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
        ctx.element(QStringLiteral("traco")).penWidth = changed ? 0.5 : 0.2;
        // An empty format gives the default day/month/year date; "yyyy" gives the year alone.
        ctx.element(QStringLiteral("pagina")).format = changed ? QStringLiteral("yyyy") : QString();
    });
    r.setData(&rows);
    const Document doc = r.run();

    ASSERT_EQ(doc.pageCount(), 1);
    const auto contas = doc.pages[0].itemsNamed(QStringLiteral("conta"));
    const auto tracos = doc.pages[0].itemsNamed(QStringLiteral("traco"));
    const auto datas = doc.pages[0].itemsNamed(QStringLiteral("pagina"));
    ASSERT_EQ(contas.size(), 6u);
    ASSERT_EQ(tracos.size(), 6u);
    ASSERT_EQ(datas.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        const bool changed = i % 3 == 1;
        // Each item must keep the look its own band was printed with, so a change made for row 1
        // must not reach row 0 nor stay on row 2.
        EXPECT_EQ(contas[i]->font.bold, changed) << i;
        EXPECT_EQ(contas[i]->color, changed ? QColor(Qt::red) : QColor(Qt::black)) << i;
        EXPECT_EQ(contas[i]->alignment & Qt::AlignHorizontal_Mask, changed ? Qt::AlignRight : Qt::AlignLeft) << i;
        EXPECT_DOUBLE_EQ(tracos[i]->penWidth, changed ? 0.5 : 0.2) << i;
        EXPECT_EQ(datas[i]->text, changed ? QStringLiteral("2026") : QStringLiteral("31/12/2026")) << i;
    }

    // A second run of the same Report must give item-for-item the same pages.
    const Document again = r.run();
    ASSERT_EQ(again.pages[0].items.size(), doc.pages[0].items.size());
    for (size_t i = 0; i < doc.pages[0].items.size(); ++i) {
        const PageItem& a = doc.pages[0].items[i];
        const PageItem& b = again.pages[0].items[i];
        EXPECT_TRUE(a.name == b.name && a.text == b.text && a.rect == b.rect && a.font.bold == b.font.bold &&
                    a.color == b.color && a.penWidth == b.penWidth)
            << i;
    }
}

TEST(ReportEngine, TwoReportsPreviewedOneAfterTheOther) {
    std::vector<QString> shown;
    // The hook is process-wide: print() hands it the Document, and the test records the first
    // page's texts joined by '|'.
    Report::setPreviewHook([&](const Document& doc) { shown.push_back(doc.pages[0].texts().join(QLatin1Char('|'))); });
    Report detalhe(QStringLiteral("relatorio"));
    detalhe.layout().detail.height = 5;
    detalhe.add(detalhe.layout().detail, label(QStringLiteral("a"), QStringLiteral("QUADRO")));
    Report termo(QStringLiteral("Termo"));
    termo.layout().detail.height = 5;
    termo.add(termo.layout().detail, label(QStringLiteral("b"), QStringLiteral("TERMO")));
    detalhe.print();
    termo.print();
    // Reset before the check, so a failing expectation cannot leave the hook set for later tests.
    Report::resetPreviewHook();
    EXPECT_EQ(shown, (std::vector<QString>{"QUADRO", "TERMO"}));
}

// Letter in landscape is 279.4 by 215.9 mm; element positions are measured from the 6.35 mm
// margins, so x 2 and y 1 land at 8.35 and 7.35.
TEST(ReportEngine, PaperAndMargins) {
    Report r;
    r.layout().page.paper = PaperSize::Letter;
    r.layout().page.orientation = Orientation::Landscape;
    r.layout().page.margins = QMarginsF(6.35, 6.35, 6.35, 6.35);
    r.layout().detail.height = 5;
    r.add(r.layout().detail, label(QStringLiteral("x"), QStringLiteral("x"), 2, 1));
    const Document doc = r.run();
    EXPECT_DOUBLE_EQ(doc.page.pageWidth(), 279.4);
    EXPECT_DOUBLE_EQ(doc.page.pageHeight(), 215.9);
    EXPECT_DOUBLE_EQ(doc.pages[0].items[0].rect.left(), 8.35);
    EXPECT_DOUBLE_EQ(doc.pages[0].items[0].rect.top(), 7.35);
}

// Data-bound elements of the title read the first row, as the summary's
// read the last; without rows they print nothing.
TEST(ReportEngine, TitleReadsTheFirstRowAndSummaryTheLast) {
    // The title reads the first row, C1.1, and the summary the last, C2.2; with no rows the
    // title's item is still there with empty text.
    RowSet rows = bankRows(2, 2);
    RowSet vazio = bankRows(0, 0);
    Report r;
    simplePage(r);
    r.layout().title.height = 5;
    r.add(r.layout().title, dataText(QStringLiteral("primeira"), QStringLiteral("CONTA")));
    r.layout().detail.height = 5;
    r.layout().summary.height = 5;
    r.add(r.layout().summary, dataText(QStringLiteral("ultima"), QStringLiteral("CONTA")));
    r.setData(&rows);
    const Document doc = r.run();
    EXPECT_EQ(textsNamed(doc, QStringLiteral("primeira")), std::vector<QString>{"C1.1"});
    EXPECT_EQ(textsNamed(doc, QStringLiteral("ultima")), std::vector<QString>{"C2.2"});
    r.setData(&vazio);
    EXPECT_EQ(textsNamed(r.run(), QStringLiteral("primeira")), std::vector<QString>{""});
}

// A word wider than its memo's box is cut where the box ends and goes on
// on the next line: no line runs past the box into the next column.
TEST(ReportEngine, AWordWiderThanItsMemoIsCutAtTheBox) {
    // The hyphenated word is wider than the 30 mm box, so it has to be cut inside itself as well
    // as at the spaces.
    const QString palavra = QStringLiteral("CONSTRUÇÕES-INCORPORAÇÕES-EMPREENDIMENTOS");
    const QString texto = QStringLiteral("EMPRESA ") + palavra + QStringLiteral(" LTDA");
    Report r;
    simplePage(r);
    r.layout().detail.height = 5;
    Element memo = label(QStringLiteral("memo"), texto, 0, 0, 30, 5);
    memo.kind = ElementKind::Memo;
    memo.stretch = true;
    r.add(r.layout().detail, memo);
    const Document doc = r.run();
    QString juntas;
    int linhas = 0;
    for (const PageItem& it : doc.pages[0].items) {
        if (it.name != QLatin1String("memo")) continue;
        ++linhas;
        // Each piece must fit the box it is printed in, measured with textWidth in its own font.
        EXPECT_LE(textWidth(it.text, it.font), it.rect.width() + 0.001) << it.text.toStdString();
        juntas += it.text;
    }
    EXPECT_GE(linhas, 3);
    // Nothing lost: the pieces of the word follow one another.
    EXPECT_TRUE(juntas.contains(palavra.left(10))) << juntas.toStdString();
    // With spaces removed the pieces give back the text exactly, so no character was lost or
    // printed twice at a cut.
    EXPECT_EQ(QString(juntas).remove(u' '), QString(texto).remove(u' '));
}

// A paragraph's leading blanks are its indent: they stay on its first line
// whether or not the paragraph wraps; the blank at a wrap point goes.
TEST(ReportEngine, WrappedMemoKeepsTheParagraphIndent) {
    const QString curto = QStringLiteral("Em 31 de março de 2021.");
    const QString longo = QStringLiteral(
        "Em 31 de março de 2021, procedeu-se a apuração de saldo das operações registradas até a data, que acusa "
        "a existência de R$ 1.234,56 conforme discriminamos no quadro de detalhamento por conta bancária.");
    // Nine spaces of indent put in front of the short and the long text.
    const QString recuo(9, u' ');
    struct Caso {
        const char* nome;
        QString texto;
        bool quebra;
    };
    const Caso casos[] = {
        {"fits, no indent", curto, false},
        {"fits, indented", recuo + curto, false},
        {"wraps, no indent", longo, true},
        {"wraps, indented", recuo + longo, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Report r;
        simplePage(r);
        r.layout().detail.height = 6;
        Element memo = label(QStringLiteral("memo"), c.texto, 0, 0, 100, 6);
        memo.kind = ElementKind::Memo;
        memo.stretch = true;
        memo.font.pointSize = 10;
        r.add(r.layout().detail, memo);
        const std::vector<QString> linhas = textsNamed(r.run(), QStringLiteral("memo"));
        ASSERT_FALSE(linhas.empty());
        EXPECT_EQ(linhas.size() > 1, c.quebra);
        // The prefix is the leading blanks plus "Em": with the indent, indexOf('E') is 9 and
        // left(11) is nine spaces and "Em"; without, left(2) is "Em".
        EXPECT_TRUE(linhas.front().startsWith(c.texto.left(c.texto.indexOf(u'E') + 2))) << linhas.front().toStdString();
        QStringList juntas;
        for (size_t i = 0; i < linhas.size(); ++i) {
            if (i > 0) {
                // A continuation line must not start with a blank: the space where the line
                // wrapped is dropped.
                EXPECT_FALSE(linhas[i].startsWith(u' ')) << linhas[i].toStdString();
            }
            juntas << linhas[i];
        }
        // Joining the lines with one space gives back the text, so each wrap used up exactly one
        // blank and the indent stayed on the first line.
        EXPECT_EQ(juntas.join(u' '), c.texto);
    }
}

TEST(ReportEngine, UnknownFieldIsAnError) {
    RowSet rows = bankRows(1, 1);
    Report r;
    simplePage(r);
    r.layout().detail.height = 5;
    // Adding an element bound to a field the row set lacks raises nothing; the error comes when
    // the report runs.
    r.add(r.layout().detail, dataText(QStringLiteral("x"), QStringLiteral("NAO_HA")));
    r.setData(&rows);
    try {
        r.run();
        FAIL() << "no error";
    } catch (const marovia::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Field 'NAO_HA' not found"));
    }
}

}  // namespace
