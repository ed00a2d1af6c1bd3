#pragma once

#include <QString>
#include <QStringList>

class QLineEdit;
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

// Typed text in its composed form: a letter typed with a combining accent
// ("JOSE" followed by U+0301) becomes the accented letter ("JOSÉ"), which the
// databases' code page (Windows-1252) holds; the decomposed form it does not.
QString composedText(const QString& typed);

// The name the user knows a typed-in field by: the caption written beside or
// above it on the form (its buddy label first), a data-aware edit's field
// label, or empty when the form shows none.
QString fieldCaption(const QLineEdit* edit);

// Why the text typed in the field cannot reach the database, said of that
// field ("O texto digitado no campo \"Nome\" contém o caractere ..."), or an
// empty string when it can. The text is judged in its composed form.
QString typedTextRefusal(const QString& caption, const QString& typed);

// The check a search makes of its box before the box's text reaches a query
// (a text set by the program, or one typing did not see): a character the
// database cannot store is refused naming the box by its caption, as typing
// does, instead of by the query's parameter; false then, and the search
// does not run.
bool acceptSearchText(const QLineEdit* box, QWidget* owner = nullptr);

// From now on every line edit of the application (a drop-down's edit field
// included) takes what the user types or pastes in its composed form, and
// refuses, naming the field, a character the databases cannot store: the
// field keeps the text it had. The file chooser's own fields are left alone
// (a file name is not stored). Installed once, by the application.
void keepTypedTextStorable();

}  // namespace marovia::ui
