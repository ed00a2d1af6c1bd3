// The data-aware controls and the editable grid over an in-memory dataset.

#include "QtTestApplication.h"
#include "platform/Error.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/ui/DBGridEdit.h"
#include "platform/ui/DataAwareControls.h"
#include "platform/ui/MessageService.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>

#include <memory>

using marovia::dataset::ClientDataSet;
using marovia::dataset::DataSetState;
using marovia::dataset::FieldDef;
using marovia::db::FieldType;

namespace {

::testing::Environment* const ambiente =
    ::testing::AddGlobalTestEnvironment(new marovia::test::QtApplicationEnvironment<>);

std::unique_ptr<ClientDataSet> tabela() {
    auto ds = std::make_unique<ClientDataSet>(QStringLiteral("cds"));
    for (const auto& [nome, tamanho] : {std::pair{"NOME", 10}, std::pair{"TIPO", 1}, std::pair{"ATIVO", 1}}) {
        FieldDef d;
        d.name = QString::fromLatin1(nome);
        d.type = FieldType::String;
        d.size = tamanho;
        ds->addField(d);
    }
    ds->createDataSet();
    for (const char* nome : {"ANA", "BETO"}) {
        ds->append();
        ds->fieldByName(QStringLiteral("NOME")).setValue(QString::fromLatin1(nome));
        ds->fieldByName(QStringLiteral("TIPO")).setValue(QStringLiteral("3"));
        ds->post();
    }
    ds->mergeChangeLog();
    ds->first();
    return ds;
}

}  // namespace

// The edit holds the field's width, enters edit mode on a keystroke and
// writes its text when the dataset posts; an emptied edit writes null.
TEST(DataAwareControls, EditWritesOnPost) {
    auto ds = tabela();
    TDBEdit edit;
    edit.setDataSource(ds.get());
    edit.setDataField(QStringLiteral("NOME"));
    EXPECT_EQ(edit.text(), QStringLiteral("ANA"));
    EXPECT_EQ(edit.maxLength(), 10);
    edit.setText(QStringLiteral("ANA MARIA"));
    emit edit.textEdited(edit.text());
    EXPECT_EQ(ds->state(), DataSetState::Edit);
    EXPECT_EQ(edit.text(), QStringLiteral("ANA MARIA"));
    ds->post();
    EXPECT_EQ(ds->fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("ANA MARIA"));
    edit.clear();
    emit edit.textEdited(QString());
    ds->post();
    EXPECT_TRUE(ds->fieldByName(QStringLiteral("NOME")).isNull());
    ds->next();
    EXPECT_EQ(edit.text(), QStringLiteral("BETO"));
}

// The combo shows an item's text and stores its value; the check box stores
// its checked and unchecked values.
TEST(DataAwareControls, ComboAndCheckBoxStoreValues) {
    auto ds = tabela();
    TRzDBComboBox combo;
    combo.setItemsAndValues({QStringLiteral("PREFEITO"), QStringLiteral("VEREADOR")},
                            {QStringLiteral("1"), QStringLiteral("3")});
    combo.setDataSource(ds.get());
    combo.setDataField(QStringLiteral("TIPO"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("VEREADOR"));
    combo.setCurrentIndex(0);
    emit combo.activated(0);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("TIPO")).asString(), QStringLiteral("1"));
    ds->fieldByName(QStringLiteral("TIPO")).setValue(QStringLiteral("9"));
    EXPECT_TRUE(combo.currentText().isEmpty());

    TRzDBCheckBox marca;
    marca.ValueChecked = QStringLiteral("N");
    marca.ValueUnchecked = QStringLiteral("S");
    marca.setDataSource(ds.get());
    marca.setDataField(QStringLiteral("ATIVO"));
    EXPECT_FALSE(marca.isChecked());
    marca.click();
    EXPECT_EQ(ds->fieldByName(QStringLiteral("ATIVO")).asString(), QStringLiteral("N"));
    marca.click();
    EXPECT_EQ(ds->fieldByName(QStringLiteral("ATIVO")).asString(), QStringLiteral("S"));
}

// The grid edits in place, keeps read-only columns, posts when the row
// changes, cancels on Esc, and keeps a refused row in edit.
TEST(DataAwareControls, EditableGrid) {
    auto ds = tabela();
    TDBGridEdit grade;
    grade.setDataSet(ds.get());
    grade.setColumnReadOnly(QStringLiteral("TIPO"));
    auto* modelo = grade.dataModel();
    EXPECT_FALSE(modelo->flags(modelo->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(modelo->setData(modelo->index(0, 1), QStringLiteral("X"), Qt::EditRole));
    ASSERT_TRUE(modelo->setData(modelo->index(0, 0), QStringLiteral("ANITA"), Qt::EditRole));
    EXPECT_EQ(ds->state(), DataSetState::Edit);
    grade.setCurrentIndex(modelo->index(1, 0));
    EXPECT_EQ(ds->state(), DataSetState::Browse);
    EXPECT_EQ(ds->changeCount(), 1);

    ASSERT_TRUE(modelo->setData(modelo->index(1, 0), QStringLiteral("BETINHO"), Qt::EditRole));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&grade, &esc);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("BETO"));
    EXPECT_EQ(ds->changeCount(), 1);

    // A refused post: the grid stays on the row, still in edit.
    ds->beforePost = [](ClientDataSet&) { throw marovia::Abort(); };
    ASSERT_TRUE(modelo->setData(modelo->index(1, 0), QStringLiteral("X"), Qt::EditRole));
    grade.setCurrentIndex(modelo->index(0, 0));
    EXPECT_EQ(ds->state(), DataSetState::Edit);
    EXPECT_EQ(ds->recNo(), 2);
    EXPECT_EQ(grade.currentIndex().row(), 1);
    EXPECT_EQ(modelo->rowCount(), 2);
}

// A form's table is often a member and its grid a child widget, destroyed
// after it: the shown grid outlives its dataset. From the dataset's end on,
// the grid shows no column and asks the gone dataset nothing (its header
// and cells are painted and read back after that).
TEST(DataAwareControls, GridOutlivesItsDataSet) {
    auto ds = tabela();
    TDBGridEdit grade;
    grade.setDataSet(ds.get());
    grade.show();
    QApplication::processEvents();
    auto* modelo = grade.dataModel();
    ASSERT_EQ(modelo->columnCount(), 3);
    ASSERT_EQ(modelo->headerData(0, Qt::Horizontal).toString(), QStringLiteral("NOME"));

    ds.reset();
    EXPECT_EQ(grade.dataSet(), nullptr);
    EXPECT_EQ(modelo->columnCount(), 0);
    EXPECT_EQ(modelo->rowCount(), 0);
    EXPECT_FALSE(modelo->headerData(0, Qt::Horizontal).isValid());
    EXPECT_EQ(grade.horizontalHeader()->count(), 0);
    grade.repaint();
    QApplication::processEvents();
}
