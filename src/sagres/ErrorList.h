#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <utility>

namespace marovia::dataset {
class ClientDataSet;
}

// The fields of the export's data-error list. The rows themselves live in
// the export data module's client dataset (saved as "LOG_ERROS.XML") and are
// added only through its GravaErro, the one rule of what a row is and when a
// second error of a key is dropped.
class ErrorList {
public:
    // Widths of the fixed text fields; longer texts are cut to them.
    static constexpr int statusWidth = 1;
    static constexpr int tipoWidth = 60;
    static constexpr int idWidth = 60;
    static constexpr int erroWidth = 256;
    // CORRIGIR, the solution as the grid shows it.
    static constexpr int corrigirWidth = 250;
};

// The subjects and keys already in an error list, so that recording an error
// asks one question instead of reading every row: a run with thousands of
// errors otherwise spends its time re-reading the list. The index lives
// beside the list (a child of it, found again by of()) and answers as a read
// of the list's rows would: subject and key compared without regard to
// letter case. Whatever changes the list other than add() (emptied,
// recreated, a row removed or edited, another order or filter) makes it
// read the rows again on the next question.
class ErrorKeys : public QObject {
    Q_OBJECT
public:
    // The index of the list, made on first use.
    static ErrorKeys& of(marovia::dataset::ClientDataSet& list);

    // Whether a row of the list has this subject and key.
    bool contains(const QString& tipo, const QString& id);
    // Appends a row through `fill` (which sets its fields and posts it) and
    // takes the posted row's subject and key in.
    template <typename Fill>
    void add(Fill&& fill) {
        Adding adding(*this);
        fill();
        adding.done();
    }

private:
    explicit ErrorKeys(marovia::dataset::ClientDataSet& list);
    using Key = std::pair<QString, QString>;
    static Key key(const QString& tipo, const QString& id);
    void changedElsewhere();
    void rebuild();
    void takePosted();

    // Our own append and post change the list too: while one runs, the
    // list's signals are ours and the posted row goes into the index.
    class Adding {
    public:
        explicit Adding(ErrorKeys& keys) : keys_(keys) { keys_.adding_ = true; }
        Adding(const Adding&) = delete;
        Adding& operator=(const Adding&) = delete;
        void done() {
            keys_.adding_ = false;
            keys_.takePosted();
            finished_ = true;
        }
        ~Adding() {
            if (finished_) return;
            // An append that failed half-way: read the rows again.
            keys_.adding_ = false;
            keys_.changedElsewhere();
        }

    private:
        ErrorKeys& keys_;
        bool finished_ = false;
    };

    marovia::dataset::ClientDataSet& list_;
    QSet<Key> keys_;
    bool current_ = false;
    bool adding_ = false;
};

// ErrosGeracao: the messages of the exceptions the generators caught, and the
// message of the failure that ends the run. The run clears it when it starts,
// so a failure does not repeat the messages of an earlier run.
class GenerationErrors {
public:
    // Appends a message whose trimmed text is not empty, after a CR when the
    // collected text is not blank.
    void add(const QString& message);
    const QString& text() const { return text_; }
    void clear() { text_.clear(); }
    // "Erro gerando arquivos \r\r(" + the collected messages + ")".
    QString failureMessage() const;

private:
    QString text_;
};
