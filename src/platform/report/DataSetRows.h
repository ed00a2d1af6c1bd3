#pragma once

#include "platform/report/RowSet.h"

namespace marovia::dataset {
class ClientDataSet;
}

namespace marovia::report {

// The rows a client dataset shows now (its filter and order applied), in
// its field order, for a report to print. An inactive dataset gives its
// columns and no rows.
RowSet rowsOf(const dataset::ClientDataSet& ds);

}  // namespace marovia::report
