#include "sagres/ErrorList.h"

#include "sagres/funcoes_tce.h"

bool ErrorList::add(int seq, const QString& tipo, const QString& id, const QString& erro, const QString& solucao) {
    Row row;
    row.seq = seq;
    row.status = QStringLiteral("E");
    row.tipo = tipo.left(tipoWidth);
    row.id = funcoes_tce::ValorOuVazio(id).left(idWidth);
    row.erro = erro.left(erroWidth);
    row.solucao = solucao;
    // Compared as stored, so a key longer than its field still finds its row.
    for (const Row& existing : rows_) {
        if (existing.tipo.compare(row.tipo, Qt::CaseInsensitive) == 0 &&
            existing.id.compare(row.id, Qt::CaseInsensitive) == 0)
            return false;
    }
    rows_.append(row);
    return true;
}

namespace {

// Blank as a trim sees it: nothing but characters up to U+0020.
bool isBlank(const QString& text) {
    for (QChar c : text)
        if (c.unicode() > 0x20) return false;
    return true;
}

}  // namespace

void GenerationErrors::add(const QString& message) {
    if (isBlank(message)) return;
    if (!isBlank(text_)) text_ += QLatin1Char('\r');
    text_ += message;
}

QString GenerationErrors::failureMessage() const {
    return QStringLiteral("Erro gerando arquivos \r\r(") + text_ + QLatin1Char(')');
}
