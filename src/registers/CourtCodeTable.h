#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

namespace marovia::dataset {
class ClientDataSet;
}

// One of the court's code tables, kept as a data-packet file in the
// auxiliary-tables folder: found there without regard to the case of its
// name, loaded whole, and looked up by CODIGO through an index (codes
// compared without trailing blanks: the table's fields are fixed-length).
// Loading or looking up never writes a file.
class CourtCodeTable {
public:
    CourtCodeTable();
    ~CourtCodeTable();

    // The file's path in the auxiliary-tables folder, or empty when missing.
    static QString find(const QString& fileName);
    // The file of a pick-list code ("08", "03", "01", "11", "15"); empty for others.
    static QString fileOfList(const QString& list);
    // The built-in rows of "08", "03" and "01" (code, description), in order.
    static QList<QPair<QString, QString>> builtInRows(const QString& list);
    // Writes the built-in table of a list as a data packet with exactly
    // CODIGO and DESCRICAO (strings of 256), whole: beside, then renamed.
    static void writeBuiltIn(const QString& list, const QString& path);

    // Loads the file (false, with nothing loaded, when it is missing).
    bool load(const QString& fileName);
    bool loaded() const;
    marovia::dataset::ClientDataSet& data() const { return *data_; }
    // The description of a code, or a null text when the table lacks it.
    QString description(const QString& code) const;
    bool contains(const QString& code) const { return index_.contains(key(code)); }
    static QString key(const QString& code);

private:
    std::unique_ptr<marovia::dataset::ClientDataSet> data_;
    QHash<QString, QString> index_;
};
