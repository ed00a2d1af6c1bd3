/*
 * Tests ClientDataSet on its own, in memory, with fields defined by hand and no provider. def
 * builds a FieldDef. people builds a four-field dataset and appends the given rows. column walks
 * from first to eof collecting one field's text. errorOf runs a callable and returns the message
 * of any thrown Error, or "<no error>" if it returns normally. The tests cover error texts, the
 * change log, before and error handlers, unique indexes, placement after a post, ordering, locate,
 * filters, calculated fields, display formats, the table model and the field data link.
 */
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/FieldDataLink.h"

#include <gtest/gtest.h>

using namespace marovia;
using namespace marovia::dataset;
using db::FieldType;

namespace {

// Everything besides these four keeps FieldDef's defaults. Callers set scale, kind or
// displayFormat afterwards.
FieldDef def(const QString& name, FieldType type, int size = 0, bool required = false) {
    FieldDef d;
    d.name = name;
    d.type = type;
    d.size = size;
    d.required = required;
    return d;
}

// CODIGO integer required, NOME string(20), VALOR decimal(15,2), DATA date.
std::unique_ptr<ClientDataSet> people(const QList<std::tuple<int, QString, QString>>& rows = {}) {
    auto ds = std::make_unique<ClientDataSet>(QStringLiteral("cdsPessoas"));
    ds->addField(def("CODIGO", FieldType::Integer, 0, true));
    ds->addField(def("NOME", FieldType::String, 20));
    FieldDef valor = def("VALOR", FieldType::Decimal, 15);
    valor.scale = 2;
    ds->addField(valor);
    ds->addField(def("DATA", FieldType::Date));
    // Fields must all be added before createDataSet. Rows appended after it are posted inserts in
    // the change log, which is why several tests call mergeChangeLog right after people().
    ds->createDataSet();
    for (const auto& [codigo, nome, v] : rows) {
        ds->append();
        ds->fieldByName("CODIGO").setValue(codigo);
        ds->fieldByName("NOME").setValue(nome);
        // An empty text leaves VALOR NULL. Otherwise the text goes through setAsString, so "1,5"
        // is read with a comma decimal.
        if (!v.isEmpty()) ds->fieldByName("VALOR").setAsString(v);
        ds->post();
    }
    return ds;
}

QStringList column(ClientDataSet& ds, const QString& field) {
    QStringList out;
    // The cursor is left at eof afterwards.
    for (ds.first(); !ds.eof(); ds.next()) out << ds.fieldByName(field).asString();
    return out;
}

// Only Error and its subclasses are caught, so any other exception still propagates to the test.
template <typename F>
QString errorOf(F&& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

}  // namespace

// The exception handler translates these texts by exact match or by
// substring, so each must come out word for word.
TEST(ClientDataSet, PlatformErrorTextsAreExact) {
    // The closed dataset has a field but never had createDataSet called, so it stays closed.
    auto ds = people({{1, "Ana", "10"}});
    ClientDataSet closed(QStringLiteral("cdsFechado"));
    closed.addField(def("X", FieldType::Integer));

    struct Case {
        const char* what;
        std::function<void()> run;
        QString expected;
    } cases[] = {
        {"missing field", [&] { ds->fieldByName("NADA"); }, "cdsPessoas: Field 'NADA' not found"},
        {"closed dataset", [&] { closed.first(); }, "Cannot perform this operation on a closed dataset"},
        {"write in browse", [&] { ds->fieldByName("NOME").setValue("x"); }, "Dataset not in edit or insert mode"},
        {"required on post",
         [&] {
             // The cases share ds and run in order. This one leaves an unposted insert open. The
             // next cancels it and edits row 1, and the bad date case then runs inside that
             // still-open edit.
             ds->append();
             ds->fieldByName("NOME").setValue("Sem código");
             ds->post();
         },
         "Field 'CODIGO' must have a value"},
        {"bad float",
         [&] {
             ds->cancel();
             ds->edit();
             ds->fieldByName("VALOR").setAsString("abc");
         },
         "'abc' is not a valid floating point value for field 'VALOR'"},
        {"bad date", [&] { ds->fieldByName("DATA").setAsString("31/02/2020"); }, "'31/02/2020' is not a valid date"},
    };
    for (const auto& c : cases) EXPECT_EQ(errorOf(c.run), c.expected) << c.what;
}

TEST(ClientDataSet, ChangeLogTracksEachKindAndCancelUpdatesRestores) {
    auto ds = people({{1, "Ana", "10"}, {2, "Bia", "20"}, {3, "Caio", "30"}});
    // Merging first means the three appended rows are not counted as changes.
    ds->mergeChangeLog();
    EXPECT_EQ(ds->changeCount(), 0);

    ds->locate("CODIGO", 2);
    ds->edit();
    ds->fieldByName("NOME").setValue("Beatriz");
    ds->post();
    EXPECT_EQ(ds->updateStatus(), UpdateStatus::Modified);
    EXPECT_EQ(ds->fieldByName("NOME").oldValue().toString(), "Bia");

    ds->locate("CODIGO", 3);
    ds->deleteRecord();
    ds->append();
    ds->fieldByName("CODIGO").setValue(4);
    ds->post();
    // The three changes are one modify, one delete and one insert. The delete and the insert
    // cancel out in the count of three records.
    EXPECT_EQ(ds->changeCount(), 3);
    EXPECT_EQ(ds->recordCount(), 3);

    // Undoing everything brings back Bia and Caio and removes row 4.
    ds->cancelUpdates();
    EXPECT_EQ(ds->changeCount(), 0);
    EXPECT_EQ(column(*ds, "NOME"), QStringList({"Ana", "Bia", "Caio"}));
}

TEST(ClientDataSet, EditWithoutChangeLogsNothingAndCancelDropsInsert) {
    auto ds = people({{1, "Ana", ""}});
    ds->mergeChangeLog();
    // A post with no field changed adds nothing to the log.
    ds->edit();
    ds->post();
    EXPECT_EQ(ds->changeCount(), 0);
    ds->append();
    ds->fieldByName("CODIGO").setValue(2);
    // The record being appended is not counted until it is posted.
    EXPECT_EQ(ds->recordCount(), 1);
    ds->cancel();
    EXPECT_EQ(ds->recordCount(), 1);
    EXPECT_EQ(ds->state(), DataSetState::Browse);
}

TEST(ClientDataSet, BeforeHandlersVetoWithAbort) {
    auto ds = people({{1, "Ana", ""}});
    // Abort thrown from a before handler stops the operation. Nothing is deleted, no insert
    // starts, and the dataset stays in Browse.
    ds->beforeDelete = [](ClientDataSet&) { throw Abort(); };
    ds->beforeInsert = [](ClientDataSet&) { throw Abort(); };
    EXPECT_THROW(ds->deleteRecord(), Abort);
    EXPECT_THROW(ds->append(), Abort);
    EXPECT_EQ(ds->recordCount(), 1);
    EXPECT_EQ(ds->state(), DataSetState::Browse);
}

TEST(ClientDataSet, PostErrorHandlerCanRetryAfterFixingTheRecord) {
    auto ds = people();
    int calls = 0;
    // The handler fixes the record and asks for Retry. The second post succeeds, so the handler
    // runs exactly once.
    ds->onPostError = [&](ClientDataSet& d, const DatabaseError& e, PostErrorAction& action) {
        ++calls;
        EXPECT_EQ(e.message(), "Field 'CODIGO' must have a value");
        d.fieldByName("CODIGO").setValue(99);
        action = PostErrorAction::Retry;
    };
    ds->append();
    ds->post();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ds->fieldByName("CODIGO").asInteger(), 99);

    // With Abort, post throws Abort and the record stays unposted in Insert.
    ds->onPostError = [](ClientDataSet&, const DatabaseError&, PostErrorAction& a) { a = PostErrorAction::Abort; };
    ds->append();
    EXPECT_THROW(ds->post(), Abort);
    EXPECT_EQ(ds->state(), DataSetState::Insert);
}

// The check follows every way a key comes, goes or moves: posts, deletes
// and undone changes; a name is compared without regard to case.
TEST(ClientDataSet, UniqueIndexRaisesKeyViolation) {
    auto ds = people({{1, "Ana", ""}, {2, "Bia", ""}, {3, "Caio", ""}});
    ds->mergeChangeLog();
    // The last true makes both indexes unique, as the Key violation steps show. idxNome also names
    // NOME in its fourth entry, which the case-insensitive clash with "ANA" relies on.
    ds->indexDefs().append({"idxCodigo", "CODIGO", "", "", false, true});
    ds->indexDefs().append({"idxNome", "NOME", "", "NOME", false, true});
    // The step builders capture their values by copy and ds by reference, so each step runs later
    // against the dataset as it then is.
    const auto append = [&](int codigo, const QString& nome) {
        return [&ds, codigo, nome] {
            ds->append();
            ds->fieldByName("CODIGO").setValue(codigo);
            ds->fieldByName("NOME").setValue(nome);
            ds->post();
        };
    };
    const auto rename = [&](int codigo, int novo, const QString& nome) {
        return [&ds, codigo, novo, nome] {
            ASSERT_TRUE(ds->locate("CODIGO", codigo));
            ds->edit();
            ds->fieldByName("CODIGO").setValue(novo);
            ds->fieldByName("NOME").setValue(nome);
            ds->post();
        };
    };
    struct Step {
        const char* what;
        std::function<void()> run;
        QString expected;
    } steps[] = {
        {"a code in use", append(1, "Novo"), "Key violation"},
        {"a name in use, in other case", append(9, "ANA"), "Key violation"},
        {"free code and name", append(4, "Duda"), "<no error>"},
        {"the code just inserted", append(4, "Eva"), "Key violation"},
        {"a row keeping its own key", rename(1, 1, "ana"), "<no error>"},
        {"a row taking a key in use", rename(1, 3, "Ana"), "Key violation"},
        {"a row moving to a free key", rename(2, 20, "Bia"), "<no error>"},
        {"the key it left", append(2, "Beto"), "<no error>"},
        {"the key it took", append(20, "Zeca"), "Key violation"},
        {"a deleted row's key",
         [&] {
             ASSERT_TRUE(ds->locate("CODIGO", 3));
             ds->deleteRecord();
             append(3, "Caio")();
         },
         "<no error>"},
        {"keys back after the changes are undone",
         [&] {
             ds->cancelUpdates();
             append(2, "Outra")();
         },
         "Key violation"},
        {"a key only an undone change held", append(20, "Zeca"), "<no error>"},
    };
    // The steps build on one another. For example, rename(2, 20) frees 2 and takes 20, so
    // appending 2 works and appending 20 fails. The cancel drops any insert or edit a failed post
    // left open.
    for (const auto& s : steps) {
        EXPECT_EQ(errorOf(s.run), s.expected) << s.what;
        ds->cancel();
    }
}

// A post puts its record where a rebuild of the view would: on its row when
// the order keeps it there, moved when its key moved, out of the view when
// the filter no longer takes it, between equal keys in the records' natural
// order; and the record stays the current one.
TEST(ClientDataSet, PostPlacesTheRecordAsARebuildWould) {
    const auto change = [](int codigo, const QString& nome) {
        return [codigo, nome](ClientDataSet& ds) {
            ASSERT_TRUE(ds.locate("CODIGO", codigo));
            ds.edit();
            ds.fieldByName("NOME").setValue(nome);
            ds.post();
        };
    };
    const auto add = [](bool atEnd, int codigo, const QString& nome) {
        return [=](ClientDataSet& ds) {
            // Insert goes in before row 3 and append goes at the end. Either way, the post must
            // then move the record to where the order puts it.
            ds.setRecNo(3);
            atEnd ? ds.append() : ds.insert();
            ds.fieldByName("CODIGO").setValue(codigo);
            ds.fieldByName("NOME").setValue(nome);
            ds.post();
        };
    };
    struct Change {
        const char* what;
        std::function<void(ClientDataSet&)> run;
    } changes[] = {
        {"a field outside the order",
         [](ClientDataSet& ds) {
             ASSERT_TRUE(ds.locate("CODIGO", 3));
             ds.edit();
             ds.fieldByName("VALOR").setValue(99);
             ds.post();
         }},
        {"the key moved up", change(6, "Aaron")},
        {"the key moved down, out of the filter", change(1, "Zoe")},
        {"the key onto two equal ones", change(5, "Bia")},
        {"the key in other case", change(6, "duda")},
        {"the key to where it was", change(2, "Bia")},
        {"an append", add(true, 8, "Beto")},
        {"an insert on a key in use", add(false, 9, "Eva")},
        {"an append the filter hides", add(true, 10, "Zuleica")},
        {"an edit with nothing changed",
         [](ClientDataSet& ds) {
             ds.setRecNo(2);
             ds.edit();
             ds.post();
         }},
    };
    struct Order {
        const char* what;
        std::function<void(ClientDataSet&)> set;
    } orders[] = {
        {"natural", [](ClientDataSet&) {}},
        {"by name", [](ClientDataSet& ds) { ds.setIndexFieldNames("NOME"); }},
        {"by name without case, descending, then code",
         [](ClientDataSet& ds) {
             ds.indexDefs().append({"idx", "NOME;CODIGO", "NOME", "NOME", false, false});
             ds.setIndexName("idx");
         }},
    };
    // The view's codes in order, and the current one.
    const auto view = [](ClientDataSet& ds) {
        QStringList out;
        // Column 0 is CODIGO.
        for (int row = 0; row < ds.viewCount(); ++row) out << ds.valueAt(row, 0).toString();
        return (out.join(u' ') + QStringLiteral(" | ") + ds.fieldByName("CODIGO").asString()).toStdString();
    };
    for (const Change& c : changes)
        for (const Order& o : orders)
            for (const bool filtered : {false, true}) {
                // Two equal "Bia" names and a lower-case "ana" make ties and case matter. The
                // filter hides the names starting with Z.
                auto ds = people({{5, "Eva", "1"},
                                  {1, "ana", "2"},
                                  {3, "Caio", "3"},
                                  {2, "Bia", "4"},
                                  {4, "Bia", "5"},
                                  {6, "Duda", "6"},
                                  {7, "Zeca", "7"}});
                o.set(*ds);
                ds->setFilter([](ClientDataSet& d) { return !d.fieldByName("NOME").asString().startsWith(u'Z'); });
                ds->setFiltered(filtered);
                c.run(*ds);
                // Takes the view as the post left it. Setting the same order again forces a
                // rebuild, and the two views, including the current code, must match.
                const std::string posted = view(*ds);
                if (!ds->indexName().isEmpty())
                    ds->setIndexName(ds->indexName());
                else
                    ds->setIndexFieldNames(ds->indexFieldNames());
                EXPECT_EQ(posted, view(*ds)) << c.what << ", " << o.what << (filtered ? ", filtered" : "");
            }
}

TEST(ClientDataSet, IndexesOrderAscendingDescendingAndCaseInsensitive) {
    auto ds = people({{3, "caio", ""}, {1, "Bia", ""}, {2, "ana", ""}, {4, "Bia", ""}});
    ds->indexDefs().append({"idxNOMEAsc", "NOME", "", "NOME", false, false});
    // idxNOMEDec sorts NOME descending and without case, then CODIGO ascending. That gives caio
    // (3), Bia (1), Bia (4), ana (2).
    ds->indexDefs().append({"idxNOMEDec", "NOME;CODIGO", "NOME", "NOME", false, false});

    ds->setIndexName("idxNOMEAsc");
    EXPECT_EQ(column(*ds, "NOME"), QStringList({"ana", "Bia", "Bia", "caio"}));
    ds->setIndexName("idxNOMEDec");
    EXPECT_EQ(column(*ds, "CODIGO"), QStringList({"3", "1", "4", "2"}));
    // Setting field names clears the named index.
    ds->setIndexFieldNames("CODIGO");
    EXPECT_EQ(column(*ds, "CODIGO"), QStringList({"1", "2", "3", "4"}));
    EXPECT_TRUE(ds->indexName().isEmpty());
    ds->setIndexFieldNames("NOME");  // case-sensitive: upper case first
    EXPECT_EQ(column(*ds, "NOME"), QStringList({"Bia", "Bia", "ana", "caio"}));

    // A posted record takes its place in the order.
    ds->setIndexFieldNames("CODIGO");
    ds->append();
    ds->fieldByName("CODIGO").setValue(0);
    ds->post();
    // Code 0 sorts before 1 to 4, so after the post the record is the first one, at recNo 1.
    EXPECT_EQ(ds->recNo(), 1);
}

TEST(ClientDataSet, LocateWithOptionsAndSeveralFields) {
    auto ds = people({{1, "José", "1,5"}, {2, "Joana", "2"}, {3, "joão", "2"}});
    // The cases show how the options work: the first flag ignores case and the second matches a
    // prefix. For example, "Jo" with a prefix finds José first, and "JOÃ" with both finds joão.
    struct Case {
        QString fields;
        QVariantList values;
        LocateOptions options;
        int expectedCodigo;  // 0: not found
    } cases[] = {
        {"NOME", {"Joana"}, {}, 2},
        {"NOME", {"joana"}, {}, 0},
        {"NOME", {"joana"}, {true, false}, 2},
        {"NOME", {"Jo"}, {false, true}, 1},
        {"NOME", {"JOÃ"}, {true, true}, 3},
        {"VALOR;NOME", {"2", "joão"}, {}, 3},
        {"VALOR", {1.5}, {}, 1},
        {"CODIGO", {"x"}, {}, 0},
    };
    // Each locate starts from the first record. A value that cannot match the field type, such as
    // "x" for CODIGO, just finds nothing.
    for (const auto& c : cases) {
        ds->first();
        const bool found = ds->locate(c.fields, c.values, c.options);
        EXPECT_EQ(found, c.expectedCodigo != 0)
            << c.fields.toStdString() << " " << c.values.first().toString().toStdString();
        if (found) {
            EXPECT_EQ(ds->fieldByName("CODIGO").asInteger(), c.expectedCodigo);
        }
    }
}

TEST(ClientDataSet, FilterAndNavigationFlags) {
    auto ds = people({{1, "Ana", ""}, {2, "Bia", ""}, {3, "Caio", ""}});
    ds->setFilter([](ClientDataSet& d) { return d.fieldByName("CODIGO").asInteger() != 2; });
    ds->setFiltered(true);
    EXPECT_EQ(column(*ds, "NOME"), QStringList({"Ana", "Caio"}));
    // Prior on the first record keeps bof set. Next past the last sets eof but leaves Caio
    // current.
    ds->first();
    EXPECT_TRUE(ds->bof());
    ds->prior();
    EXPECT_TRUE(ds->bof());
    ds->last();
    ds->next();
    EXPECT_TRUE(ds->eof());
    EXPECT_EQ(ds->fieldByName("NOME").asString(), "Caio");
    ds->setFiltered(false);
    EXPECT_EQ(ds->recordCount(), 3);
}

TEST(ClientDataSet, CalculatedFieldsAndDisplayFormats) {
    ClientDataSet ds(QStringLiteral("cds"));
    FieldDef v = def("VLREMUN", FieldType::Float);
    // The expected text shows the format grouping with '.' and using ',' for decimals. asString
    // keeps the comma but has no grouping.
    v.displayFormat = "#,0.00;-#,0.00";
    ds.addField(v);
    FieldDef dobro = def("DOBRO", FieldType::Float);
    dobro.kind = FieldKind::Calculated;
    dobro.displayFormat = "#,0.00;-#,0.00";
    ds.addField(dobro);
    // DOBRO is computed from VLREMUN: -617283.95 × 2 = -1234567.9, shown as "-1.234.567,90".
    ds.onCalcFields = [](ClientDataSet& d) { d.fieldByName("DOBRO").setValue(d.fieldByName("VLREMUN").asFloat() * 2); };
    ds.createDataSet();
    ds.append();
    ds.fieldByName("VLREMUN").setValue(-617283.95);
    ds.post();
    EXPECT_EQ(ds.fieldByName("VLREMUN").displayText(), "-617.283,95");
    EXPECT_EQ(ds.fieldByName("DOBRO").displayText(), "-1.234.567,90");
    EXPECT_EQ(ds.fieldByName("VLREMUN").asString(), "-617283,95");
}

TEST(ClientDataSet, ModelShowsFormattedRowsAndFollowsChanges) {
    auto ds = people({{1, "Ana", "1234.5"}});
    ds->fieldByName("VALOR").setDisplayFormat("#,0.00;-#,0.00");
    ds->fieldByName("NOME").setDisplayLabel("Nome");
    // Model columns follow field order, so column 1 is NOME and column 2 is VALOR.
    DataSetTableModel model(ds.get());
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Nome");
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), "1.234,50");

    int current = 0;
    QObject::connect(&model, &DataSetTableModel::currentRowChanged, [&] { ++current; });
    // The row being appended shows in the model at once and goes away on cancel. Moving to it and
    // back signals currentRowChanged.
    ds->append();
    EXPECT_EQ(model.rowCount(), 2);
    ds->fieldByName("NOME").setValue("Bia");
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), "Bia");
    ds->cancel();
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_GT(current, 0);
}

TEST(ClientDataSet, FieldDataLinkEditsAndWritesPendingTextOnPost) {
    auto ds = people({{1, "Ana", ""}});
    FieldDataLink link;
    link.setDataSet(ds.get());
    // The lower-case name still finds NOME.
    link.setFieldName("nome");
    EXPECT_EQ(link.text(), "Ana");
    int changed = 0;
    QObject::connect(&link, &FieldDataLink::dataChanged, [&] { ++changed; });

    // A control with pending text writes it when the dataset posts.
    QObject::connect(&link, &FieldDataLink::updateData, [&] { link.setValue("Ana Maria"); });
    ASSERT_TRUE(link.edit());
    EXPECT_EQ(ds->state(), DataSetState::Edit);
    // setModified marks the link as holding pending text. The post then emits updateData, and the
    // handler above writes that text into the field.
    link.setModified();
    ds->post();
    EXPECT_EQ(ds->fieldByName("NOME").asString(), "Ana Maria");
    EXPECT_GT(changed, 0);

    // On a read-only field the link refuses to start editing, and a direct setValue throws.
    ds->fieldByName("NOME").setReadOnly(true);
    EXPECT_FALSE(link.edit());
    EXPECT_EQ(errorOf([&] {
                  ds->edit();
                  ds->fieldByName("NOME").setValue("x");
              }),
              "Field 'NOME' cannot be modified");
}
