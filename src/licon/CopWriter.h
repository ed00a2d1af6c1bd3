#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>

namespace marovia::db {
class Connection;
}

// "+" or "-" and the absolute amount in hundredths (rounded half away from
// zero on its exact decimal value), left-padded with zeros to 17 digits.
// Throws Error when the hundredths need more than 17 digits.
QString ValorComSinal(const QVariant& valor);

// Writes the COP budget-layout file: the entity's identification and the
// thirteen record groups, Windows-1252, CR LF after every record. The file
// is written beside the target and replaces it only when complete, so an
// error leaves the previous file as it was.
class CopWriter {
public:
    struct Input {
        qlonglong empresa = 0;
        QDate inicio;
        QDate fim;
        QString mexer;  // the working year
        QString caminho;
    };
    // What the form shows while a group is written.
    struct Observer {
        std::function<void(const QString& tipo, const QString& titulo)> groupStarted;
        std::function<void(int rows)> groupRows;
        std::function<void(int row)> rowRead;
        std::function<void(int rows)> groupEnded;  // rows read (0: nothing found)
    };

    explicit CopWriter(marovia::db::Connection* connection) : connection_(connection) {}
    void write(const Input& input, const Observer& observer = {});

    // The group captions in file order.
    static const QList<QPair<QString, QString>>& grupos();

private:
    marovia::db::Connection* connection_;
};
