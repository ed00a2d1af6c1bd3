#include "platform/db/TextCheck.h"

#include "platform/Cp1252.h"

#include <QList>

namespace marovia::db {

QString storableTextProblem(const QString& text, int maxChars) {
    if (text.contains(QChar(0))) return QStringLiteral("contém um caractere nulo (código 0), que não é aceito");
    if (!fitsCp1252(text)) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype len = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString c = text.mid(i, len);
            if (fitsCp1252(c)) continue;
            const QString code = QString::number(c.toUcs4().value(0), 16).toUpper().rightJustified(4, QLatin1Char('0'));
            return QStringLiteral("contém o caractere \"%1\" (U+%2), que o banco de dados não armazena").arg(c, code);
        }
    }
    if (maxChars > 0 && text.size() > maxChars)
        return QStringLiteral("tem %1 caracteres e aceita no máximo %2").arg(text.size()).arg(maxChars);
    return {};
}

}  // namespace marovia::db
