#pragma once

#include <QString>

class QComboBox;

namespace marovia::ui {

// The width a drop-down needs to show `text` whole in its field: measured as
// the platform measures its items, and, for an editable drop-down, with the
// room its edit field keeps beside the text (margins and the cursor).
int dropDownWidthFor(const QComboBox* combo, const QString& text);

// Makes a drop-down at least as wide as the text it shows needs. The platform
// sizes a drop-down by its items (and the text shown while none is chosen);
// the text that an editable drop-down shows before one is chosen ("<Escolha o
// Mês>") counts too.
void fitDropDownToText(QComboBox* combo);

// From now on every drop-down of the application is fitted to the text it
// shows when it is shown. Installed once, by the application.
void keepDropDownsWhole();

// From now on no drop-down of the application takes what is typed into it as
// a new item: Enter in an editable one chooses the item whose text was typed
// and adds nothing (its first text, such as " <Escolha o Mês>", never becomes
// a thirteenth month). Typing stays possible where a drop-down is editable.
// Installed once, by the application.
void keepDropDownItemsFixed();

}  // namespace marovia::ui
