/*
 * Copies a client dataset's field names into a RowSet's columns and, when the dataset is active,
 * each row of its view as a list of values.
 */
#include "platform/report/DataSetRows.h"

#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/Field.h"

namespace marovia::report {

RowSet rowsOf(const dataset::ClientDataSet& ds) {
    std::vector<RowSet::Column> columns;
    for (int i = 0; i < ds.fieldCount(); ++i) columns.push_back({ds.field(i).name()});
    RowSet rows(columns);
    if (!ds.active()) return rows;
    for (int r = 0; r < ds.viewCount(); ++r) {
        QVariantList values;
        // Values go in by the same field index as the columns, so the value at position i in each
        // row belongs to column i.
        for (int i = 0; i < ds.fieldCount(); ++i) values << ds.valueAt(r, i);
        rows.addRow(values);
    }
    return rows;
}

}  // namespace marovia::report
