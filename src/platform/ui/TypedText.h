#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace marovia::ui {

// The refusal of typed text that holds a NUL character (pasted in, or typed
// with a compose key): in a search, a statement or a folder name the text
// would end there, so what ran would not be what the user typed.
QString nulRefusalMessage();

// True when none of the texts holds a NUL. Otherwise tells the user through
// the message layer and returns false, so the form stops before using them:
//
//   if (!ui::acceptTypedText({edtBusca->text()}, this)) return;
bool acceptTypedText(const QStringList& texts, QWidget* owner = nullptr);

}  // namespace marovia::ui
