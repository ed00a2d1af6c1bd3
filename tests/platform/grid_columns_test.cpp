// Grid columns fit their contents within the grid's width (or keep the
// widths a form gives them, never cutting a text), dialogs are as wide as
// their titles, drop-downs as the text they show, and none takes typed text
// as an item.

#include "CutTexts.h"
#include "QtTestApplication.h"
#include "platform/ui/DropDowns.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/WindowTitles.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

::testing::Environment* const ambiente =
    ::testing::AddGlobalTestEnvironment(new marovia::test::QtApplicationEnvironment<>);

using marovia::ui::fitColumnWidths;

TEST(FitColumnWidths, WidestColumnsGiveWayFirst) {
    struct Case {
        const char* what;
        QList<int> wanted;
        QList<int> floor;
        int available;
        QList<int> widths;
    };
    const Case cases[] = {
        {"all fit", {40, 200, 60}, {30, 50, 40}, 400, {40, 200, 60}},
        {"only the long name is cut", {40, 500, 60}, {30, 50, 40}, 400, {40, 300, 60}},
        {"two long columns share what is left", {40, 500, 420}, {30, 50, 40}, 400, {40, 180, 180}},
        {"a pixel left over goes to a cut column", {40, 500, 420}, {30, 50, 40}, 401, {40, 181, 180}},
        {"titles are never cut: the grid scrolls", {40, 500, 420}, {35, 200, 190}, 300, {35, 200, 190}},
        {"a column cut down to its title", {40, 500, 420}, {30, 300, 40}, 400, {40, 300, 60}},
    };
    for (const Case& c : cases) EXPECT_EQ(fitColumnWidths(c.wanted, c.floor, c.available), c.widths) << c.what;
}

QString longText(int n) {
    return QString(n, u'M');
}

int textWidth(const QTableView& grid, const QString& text) {
    return grid.fontMetrics().horizontalAdvance(text);
}

// A grid filled after it was set up, as the forms' lists are: every column
// shows its longest text whole while there is room, the last reaches the
// right edge, and a narrower grid cuts the long column before the short ones.
TEST(FitColumnsToContents, FollowsTheRowsAndTheGridsWidth) {
    QStandardItemModel model(0, 3);
    model.setHorizontalHeaderLabels({QStringLiteral("Cód."), QStringLiteral("Nome"), QStringLiteral("Tipo")});
    QTableView grid;
    grid.setModel(&model);
    grid.resize(900, 300);
    marovia::ui::fitColumnsToContents(&grid);
    grid.show();
    QApplication::processEvents();

    const QString codigo = QStringLiteral("4455566600019");
    const QString nome = QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO DO DEMO");
    model.appendRow({new QStandardItem(codigo), new QStandardItem(nome), new QStandardItem(QStringLiteral("A"))});
    QApplication::processEvents();
    QHeaderView* h = grid.horizontalHeader();
    EXPECT_GT(grid.columnWidth(0), textWidth(grid, codigo));
    EXPECT_GT(grid.columnWidth(1), textWidth(grid, nome));
    EXPECT_EQ(h->sectionViewportPosition(2) + h->sectionSize(2), grid.viewport()->width());

    // A longer name later widens its column.
    model.appendRow({new QStandardItem(QStringLiteral("1")), new QStandardItem(longText(40)), new QStandardItem()});
    QApplication::processEvents();
    EXPECT_GT(grid.columnWidth(1), textWidth(grid, longText(40)));

    // Narrower than the texts: the long name gives way, the code stays whole.
    grid.resize(textWidth(grid, codigo) + textWidth(grid, longText(10)) + 120, 300);
    QApplication::processEvents();
    EXPECT_GT(grid.columnWidth(0), textWidth(grid, codigo));
    EXPECT_LT(grid.columnWidth(1), textWidth(grid, longText(40)));
    EXPECT_LE(h->length(), grid.viewport()->width());

    // An amount is never cut: the grid scrolls instead.
    const QString valor = QStringLiteral("1.234.567.890,12");
    auto* item = new QStandardItem(valor);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    model.insertRow(0, {new QStandardItem(QStringLiteral("2")), new QStandardItem(longText(40)), item});
    grid.resize(textWidth(grid, codigo) + textWidth(grid, valor), 300);
    QApplication::processEvents();
    EXPECT_GT(grid.columnWidth(2), textWidth(grid, valor));

    // A hidden column takes no room; a column the form fixed keeps its width.
    h->setSectionResizeMode(0, QHeaderView::Fixed);
    grid.setColumnWidth(0, 30);
    grid.setColumnHidden(2, true);
    grid.resize(900, 300);
    QApplication::processEvents();
    EXPECT_EQ(grid.columnWidth(0), 30);
    EXPECT_GT(grid.columnWidth(1), textWidth(grid, longText(40)));
    EXPECT_EQ(h->sectionViewportPosition(1) + h->sectionSize(1), grid.viewport()->width());
}

// A list whose form gives its columns widths: a column keeps its width unless
// its text is cut, then it takes what the text needs; nothing is cut in a
// narrow grid (it scrolls), a long description is widened no further than the
// grid shows, and in a wide grid the last column takes the room left.
TEST(FitColumnsAtLeast, GivenWidthsAreFloorsAndNoTextIsCut) {
    const QString data = QStringLiteral("31/12/2026");
    const QString situacao = QStringLiteral("ENCERRADA");
    const QString objeto = longText(200);
    QStandardItemModel model(0, 4);
    model.setHorizontalHeaderLabels(
        {QStringLiteral("Dt.Envio"), QStringLiteral("Ent."), QStringLiteral("Situação"), QStringLiteral("Objeto")});
    model.appendRow({new QStandardItem(data), new QStandardItem(QStringLiteral("1")), new QStandardItem(situacao),
                     new QStandardItem(objeto)});
    QTableView grid;
    grid.setModel(&model);
    grid.resize(300, 200);
    marovia::ui::fitColumnsAtLeast(&grid, {20, 90, 30, 250});
    grid.show();
    QApplication::processEvents();

    EXPECT_GT(grid.columnWidth(0), textWidth(grid, data)) << "a date wider than its column widens it";
    EXPECT_EQ(grid.columnWidth(1), 90) << "a column whose text fits keeps the width given";
    EXPECT_GT(grid.columnWidth(2), textWidth(grid, situacao));
    EXPECT_EQ(marovia::test::cutGridColumns(&grid), QStringList());
    EXPECT_GE(grid.columnWidth(3), 250);
    EXPECT_LE(grid.columnWidth(3), qMax(250, grid.viewport()->width()));

    // Wider than the columns: the last one reaches the grid's right edge.
    model.setItem(0, 3, new QStandardItem(QStringLiteral("ARROZ")));
    grid.resize(1200, 200);
    QApplication::processEvents();
    QHeaderView* h = grid.horizontalHeader();
    EXPECT_EQ(grid.columnWidth(1), 90);
    EXPECT_EQ(h->sectionViewportPosition(3) + h->sectionSize(3), grid.viewport()->width());
}

TEST(FitColumnsToContents, TreesFitToo) {
    QTreeWidget tree;
    tree.setHeaderLabels({QStringLiteral("ANEXOS"), QStringLiteral("DEMONSTRATIVO")});
    tree.resize(900, 300);
    marovia::ui::fitColumnsToContents(&tree);
    const QString anexo = QStringLiteral("TC nº 112 - ANEXO V-B");
    new QTreeWidgetItem(&tree, {anexo, QStringLiteral("Restos a Pagar")});
    tree.show();
    QApplication::processEvents();
    EXPECT_GT(tree.columnWidth(0), tree.fontMetrics().horizontalAdvance(anexo));
}

// A window narrower than its grid's columns is widened, within the screen,
// until every column shows whole; one already wide enough keeps its width.
TEST(GridColumns, AWindowWidensForItsGridsWholeColumns) {
    QWidget janela;
    auto* layout = new QVBoxLayout(&janela);
    QTreeWidget tree(&janela);
    layout->addWidget(&tree);
    tree.setHeaderLabels({QStringLiteral("Tipo"), QStringLiteral("Regime"), QStringLiteral("Valor Recol. Multas/Juros"),
                          QStringLiteral("Vl. Remuneratório")});
    new QTreeWidgetItem(&tree, {QStringLiteral("1"), QStringLiteral("REGIME GERAL"), QStringLiteral("121.000,00"),
                                QStringLiteral("119.500,00")});
    marovia::ui::fitColumnsToContents(&tree);
    janela.resize(200, 200);
    janela.show();
    QApplication::processEvents();
    const int precisa = marovia::ui::widthForWholeColumns(&tree);
    ASSERT_GT(precisa, tree.width());
    ASSERT_LT(precisa + 40, janela.screen()->availableGeometry().width());
    marovia::ui::widenForWholeColumns(&tree);
    QApplication::processEvents();
    marovia::ui::refitColumns(&tree);
    EXPECT_GE(tree.width(), precisa);
    EXPECT_EQ(marovia::test::cutGridColumns(&tree), QStringList());
    const int largura = janela.width();
    marovia::ui::widenForWholeColumns(&tree);
    EXPECT_EQ(janela.width(), largura);
}

// A dialog opened narrower than its title is widened, and so is one whose
// title grows; a frameless one is left alone.
TEST(WindowTitles, DialogsAreAsWideAsTheirTitles) {
    marovia::ui::keepTitlesWhole();
    const QString titulo = QStringLiteral("Ofício de Encaminhamento");
    const int largura = marovia::ui::titleBarWidth(titulo, QApplication::font());
    QFont negrito = QApplication::font();
    negrito.setBold(true);
    EXPECT_GT(largura, QFontMetrics(negrito).horizontalAdvance(titulo));

    QDialog d;
    d.setWindowTitle(titulo);
    d.resize(150, 100);
    d.show();
    QApplication::processEvents();
    EXPECT_GE(d.width(), largura);

    const QString maior = titulo + QStringLiteral(" dos Anexos ao Tribunal");
    d.setWindowTitle(maior);
    QApplication::processEvents();
    EXPECT_GE(d.width(), marovia::ui::titleBarWidth(maior, QApplication::font()));

    QDialog semMoldura(nullptr, Qt::FramelessWindowHint);
    semMoldura.setWindowTitle(titulo);
    semMoldura.resize(150, 100);
    semMoldura.show();
    QApplication::processEvents();
    EXPECT_EQ(semMoldura.width(), 150);
}

// An editable drop-down opens showing a text that is none of its items: it
// is as wide as that text needs, cursor included; a width the form fixed stays.
TEST(DropDowns, AnEditableOneShowsItsOpeningTextWhole) {
    marovia::ui::keepDropDownsWhole();
    const QString escolha = QStringLiteral(" <Escolha o Mês>");
    QWidget janela;
    auto* linha = new QHBoxLayout(&janela);
    QComboBox* caixas[2];
    for (QComboBox*& c : caixas) {
        c = new QComboBox(&janela);
        c->setEditable(true);
        c->addItems({QStringLiteral("01 - Jan"), QStringLiteral("02 - Fev")});
        c->setCurrentIndex(-1);
        c->setEditText(escolha);
        linha->addWidget(c);
    }
    linha->addStretch();
    caixas[1]->setFixedWidth(60);
    janela.show();
    QApplication::processEvents();
    EXPECT_EQ(marovia::test::cutDropDown(caixas[0]), QStringList());
    EXPECT_EQ(caixas[0]->lineEdit()->text(), escolha);
    EXPECT_EQ(caixas[1]->width(), 60);
}

// Enter in an editable drop-down chooses the item typed and adds nothing: not
// its opening text, not a text that is none of its items.
TEST(DropDowns, EnterNeverAddsTheTypedTextAsAnItem) {
    marovia::ui::keepDropDownItemsFixed();
    struct Case {
        const char* what;
        QString typed;
        int index;  // the item chosen after Enter
    } cases[] = {
        {"the opening text", QStringLiteral(" <Escolha o Mês>"), -1},
        {"an item's text", QStringLiteral("02 - Fev"), 1},
        {"another text", QStringLiteral("13 - Extra"), -1},
    };
    for (const Case& c : cases) {
        QWidget janela;
        auto* caixa = new QComboBox(&janela);
        (new QHBoxLayout(&janela))->addWidget(caixa);
        caixa->setEditable(true);
        caixa->addItems({QStringLiteral("01 - Jan"), QStringLiteral("02 - Fev")});
        caixa->setCurrentIndex(-1);
        janela.show();
        QApplication::processEvents();
        caixa->setEditText(c.typed);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(caixa->lineEdit(), &enter);
        EXPECT_EQ(caixa->count(), 2) << c.what;
        EXPECT_EQ(caixa->currentIndex(), c.index) << c.what;
        EXPECT_EQ(caixa->lineEdit()->text(), c.typed) << c.what;
    }
}

}  // namespace
