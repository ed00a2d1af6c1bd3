#pragma once

#include <QList>
#include <QString>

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
