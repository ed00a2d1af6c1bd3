#pragma once

#include <QString>
#include <stdexcept>

namespace marovia {

// Base of every exception the program raises. The message is the text the
// user will read, so layers that catch an Error either show it or add context.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// A failure of data access: the datasets' own errors ("Key violation",
// "Field 'X' must have a value") and, through SqlError, the server's.
// The exception handler picks its translation table by this kind.
class DatabaseError : public Error {
public:
    using Error::Error;
};

// A text that does not convert to the number or date asked for.
class ConvertError : public Error {
public:
    using Error::Error;
};

// Ends an operation without a message: the handler ignores it (a data-aware
// edit that refuses its text, a check that already told the user).
class Abort : public Error {
public:
    Abort() : Error(QStringLiteral("Operation aborted")) {}
};

}  // namespace marovia
