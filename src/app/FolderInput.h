#pragma once

#include <QString>

// Folders that a user types or names, checked before anything is created or
// written in them.

// A typed output folder made absolute, or why it cannot be one.
struct TypedFolder {
    QString path;     // absolute and clean, without a final separator; empty when refused
    QString refusal;  // the message for the user; empty when accepted
    bool accepted() const { return refusal.isEmpty(); }
};

// A relative folder, "~" and "~/..." are read from the user's home (never
// from the program's folder), so that the user sees in full where the files
// will land. Refused: an empty text, a NUL character, a path longer than the
// system takes, an existing file that is not a folder.
TypedFolder resolveTypedFolder(const QString& typed, const QString& home);

// A typed file path made absolute by the same rule, or why it cannot be one.
struct TypedFile {
    QString path;     // absolute and clean; empty when refused
    QString refusal;  // the message for the user; empty when accepted
    bool accepted() const { return refusal.isEmpty(); }
};

// A file the program is to write, typed by the user: relative, "~" and
// "~/..." are read from the user's home like a typed folder. Refused: an
// empty text, a NUL character, a path longer than the system takes, a name
// that is a folder (or ends in a separator), a folder that does not exist.
TypedFile resolveTypedFile(const QString& typed, const QString& home);

// Why a name typed for a new folder is not one folder's name (a separator,
// "." or "..", blank, NUL), or empty when it is.
QString newFolderNameRefusal(const QString& name);
