#include "platform/db/TextCheck.h"

#include "platform/Cp1252.h"

namespace marovia::db {

QString storableTextProblem(const QString& text, int maxChars) {
    if (text.contains(QChar(0))) return QStringLiteral("contém um caractere nulo (código 0), que não é aceito");
    if (const QString c = firstCharOutsideCp1252(text); !c.isEmpty())
        return QStringLiteral("contém o caractere %1, que o banco de dados não armazena").arg(c);
    if (maxChars > 0 && text.size() > maxChars)
        return QStringLiteral("tem %1 caracteres e aceita no máximo %2").arg(text.size()).arg(maxChars);
    return {};
}

}  // namespace marovia::db
