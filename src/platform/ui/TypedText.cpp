#include "platform/ui/TypedText.h"

#include "platform/ui/MessageService.h"

#include <algorithm>

namespace marovia::ui {

QString nulRefusalMessage() {
    return QStringLiteral(
        "O texto digitado contém um caractere nulo (código 0), que não é aceito.\n"
        "Apague-o e digite o texto novamente.");
}

bool acceptTypedText(const QStringList& texts, QWidget* owner) {
    const bool nul = std::any_of(texts.cbegin(), texts.cend(), [](const QString& t) { return t.contains(QChar(0)); });
    if (!nul) return true;
    messageBox(nulRefusalMessage(), QStringLiteral("Atenção"), MB_OK | MB_ICONWARNING, owner);
    return false;
}

}  // namespace marovia::ui
