#include "sagres/ErrorList.h"

#include "sagres/funcoes_tce.h"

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
