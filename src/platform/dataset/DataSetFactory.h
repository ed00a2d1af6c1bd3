#pragma once

#include <QString>

class QObject;

namespace marovia::db {
class Connection;
class Query;
}  // namespace marovia::db

namespace marovia::dataset {

class ClientDataSet;
class Provider;

// A client dataset with the provider and query that feed it, all owned by
// the same object.
struct DataSetTriple {
    db::Query* sql = nullptr;
    Provider* dsp = nullptr;
    ClientDataSet* cds = nullptr;
};

// Makes the client dataset `cdsName` fed through a provider by `query`, or,
// when no query is given, by a new one on `connection` with `sqlText`. The
// components are named after the dataset as the forms name them: "cdsContas"
// has "dspContas" and "sqlContas" (the name without its first three letters).
DataSetTriple makeDataSet(QObject* owner, const QString& cdsName, db::Connection* connection,
                          const QString& sqlText = {}, db::Query* query = nullptr);

}  // namespace marovia::dataset
