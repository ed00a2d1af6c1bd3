#include "platform/sys/SafeSave.h"

#include "platform/Error.h"

#include <QDir>
#include <QSaveFile>

#include <cerrno>

namespace marovia::sys {

const QString SafeSave::defaultPattern = QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2");

QString fileErrorReason(int code, const QString& fallback) {
    switch (code) {
        case ENOSPC:
            return QStringLiteral("não há espaço livre no disco");
#ifdef EDQUOT
        case EDQUOT:
            return QStringLiteral("a cota de disco do usuário foi excedida");
#endif
        case EACCES:
        case EPERM:
            return QStringLiteral("permissão negada");
        case EROFS:
            return QStringLiteral("o disco ou a pasta só permite leitura");
        case ENOENT:
            return QStringLiteral("a pasta não existe");
        case ENOTDIR:
            return QStringLiteral("uma parte do caminho não é uma pasta");
        case EISDIR:
            return QStringLiteral("o nome é de uma pasta");
        case EIO:
            return QStringLiteral("erro de leitura ou gravação no dispositivo");
        case EFBIG:
            return QStringLiteral("o arquivo é grande demais");
        case ENAMETOOLONG:
            return QStringLiteral("o nome do arquivo é longo demais");
        case EMFILE:
        case ENFILE:
            return QStringLiteral("arquivos abertos demais");
        default:
            return fallback.isEmpty() ? QStringLiteral("erro desconhecido") : fallback;
    }
}

SafeSave::SafeSave(const QString& path, const QString& pattern)
    : path_(path), pattern_(pattern), file_(std::make_unique<QSaveFile>(path)) {
    // A folder that refuses the temporary file must fail here: writing the
    // target in place would leave a partial file under its name.
    file_->setDirectWriteFallback(false);
    errno = 0;
    if (!file_->open(QIODevice::WriteOnly)) fail(errno);
}

SafeSave::~SafeSave() {
    if (file_->isOpen()) file_->cancelWriting();
}

void SafeSave::write(const QByteArray& bytes) {
    errno = 0;
    if (!file_->isOpen() || file_->write(bytes) != bytes.size()) fail(errno);
}

QIODevice& SafeSave::device() {
    return *file_;
}

void SafeSave::commit() {
    // commit() alone may report success although its final flush failed, so
    // the buffers are flushed and the sticky error checked first.
    errno = 0;
    if (!file_->flush() || file_->error() != QFileDevice::NoError) fail(errno);
    errno = 0;
    if (!file_->commit() || file_->error() != QFileDevice::NoError) fail(errno);
}

void SafeSave::fail(int code) {
    const QString reason = fileErrorReason(code, file_->errorString());
    if (file_->isOpen()) file_->cancelWriting();
    throw Error(pattern_.arg(QDir::toNativeSeparators(path_), reason));
}

void saveFile(const QString& path, const QByteArray& bytes, const QString& pattern) {
    SafeSave file(path, pattern);
    file.write(bytes);
    file.commit();
}

}  // namespace marovia::sys
