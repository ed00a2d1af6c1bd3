#pragma once

#include <QList>
#include <QString>

// The rows of the export's data-error list as the generators record them.
// The export data module keeps them in its client dataset (saved as
// "LOG_ERROS.XML") and reacts to an appended row (ComErro, status "0", the
// error panel); this class holds only the rule of what a row is and when a
// second error is dropped.
class ErrorList {
public:
    // Widths of the fixed text fields; longer texts are cut to them.
    static constexpr int statusWidth = 1;
    static constexpr int tipoWidth = 60;
    static constexpr int idWidth = 60;
    static constexpr int erroWidth = 256;
    // CORRIGIR, the solution as the grid shows it.
    static constexpr int corrigirWidth = 250;

    struct Row {
        int seq = 0;
        QString status;
        QString tipo;
        QString id;
        QString erro;
        QString solucao;
        QString corrigir() const { return solucao.left(corrigirWidth); }
    };

    // Appends SEQ, "E", TIPO, ID (through ValorOuVazio, so a blank key reads
    // "VÁZIO"), ERRO, SOLUCAO, unless a row with the same TIPO and ID
    // (ignoring letter case) is already there: the first error of a key wins
    // even when the second says something else. True when a row was appended.
    bool add(int seq, const QString& tipo, const QString& id, const QString& erro, const QString& solucao);

    const QList<Row>& rows() const { return rows_; }
    bool isEmpty() const { return rows_.isEmpty(); }
    qsizetype size() const { return rows_.size(); }
    void clear() { rows_.clear(); }

private:
    QList<Row> rows_;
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
