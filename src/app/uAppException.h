#pragma once

#include <QObject>
#include <QString>

#include <exception>

// The application-wide exception handler: every exception that reaches the
// event loop is shown here as a Portuguese message box chosen by the kind of
// the exception and by patterns in its text. A lost server connection is
// answered by one close-and-open of dm.Conexao.
class TfrmAppException : public QObject {
    Q_OBJECT
public:
    explicit TfrmAppException(QObject* owner = nullptr);
    ~TfrmAppException() override;

    // The handler; throws nothing but the program-end request of a reconnect
    // that found no database (ProgramEnd). Kinds: marovia::Abort is silent;
    // marovia::DatabaseError (db::SqlError among them) goes through the table
    // of database messages; marovia::ConvertError gets the conversion
    // message; anything else the general one.
    void AppException(QObject* sender, const std::exception& error);
};

// The one instance, owned by the application; created by the first call of
// InstalaTratadorExcecao.
extern TfrmAppException* frmAppException;

// Creates frmAppException when it does not exist yet and installs its
// AppException as the handler of MaroviaApplication.
void InstalaTratadorExcecao();

// The text of a Firebird error code as a message box (caption "Atenção",
// information icon); other codes show nothing. The message is appended where
// the code's text carries it.
void MostraErroInterbase(qint64 codigo, const QString& mensagem);
