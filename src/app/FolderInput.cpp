#include "app/FolderInput.h"

#include <QDir>
#include <QFileInfo>

namespace {

// PATH_MAX of the Linux file systems, in bytes of the file name encoding.
constexpr qsizetype kMaxPathBytes = 4095;

// The typed text made absolute against the home folder.
QString fromHome(const QString& text, const QString& home) {
    QString path = text;
    if (path == u"~")
        path = home;
    else if (path.startsWith(QStringLiteral("~/")))
        path = home + path.mid(1);
    else if (QDir::isRelativePath(path))
        path = home + u'/' + path;
    return QDir::cleanPath(path);
}

}  // namespace

TypedFolder resolveTypedFolder(const QString& typed, const QString& home) {
    const QString text = typed.trimmed();
    if (text.isEmpty()) return {{}, QStringLiteral("Informe a pasta onde os arquivos serão gravados.")};
    if (text.contains(QChar(u'\0')))
        return {{}, QStringLiteral("A pasta informada contém um caractere inválido (NUL).")};

    const QString path = fromHome(text, home);
    if (QFile::encodeName(path).size() > kMaxPathBytes)
        return {{}, QStringLiteral("O caminho da pasta é longo demais (mais de %1 caracteres).").arg(kMaxPathBytes)};
    const QFileInfo info(path);
    if (info.exists() && !info.isDir()) return {{}, QStringLiteral("\"%1\" é um arquivo, não uma pasta.").arg(path)};
    return {path, {}};
}

TypedFile resolveTypedFile(const QString& typed, const QString& home) {
    const QString text = typed.trimmed();
    if (text.isEmpty()) return {{}, QStringLiteral("Informe o caminho do arquivo a ser gravado.")};
    if (text.contains(QChar(u'\0')))
        return {{}, QStringLiteral("O caminho informado contém um caractere inválido (NUL).")};
    if (text == u"~" || text.endsWith(u'/') || text.endsWith(u'\\'))
        return {{}, QStringLiteral("Informe também o nome do arquivo, não só a pasta.")};

    const QString path = fromHome(text, home);
    if (QFile::encodeName(path).size() > kMaxPathBytes)
        return {{}, QStringLiteral("O caminho do arquivo é longo demais (mais de %1 caracteres).").arg(kMaxPathBytes)};
    if (QFileInfo(path).isDir()) return {{}, QStringLiteral("\"%1\" é uma pasta, não um arquivo.").arg(path)};
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir()) return {{}, QStringLiteral("A pasta \"%1\" não existe.").arg(folder)};
    return {path, {}};
}

QString newFolderNameRefusal(const QString& name) {
    if (name.trimmed().isEmpty()) return QStringLiteral("Informe o nome da nova pasta.");
    if (name.contains(QChar(u'\0'))) return QStringLiteral("O nome da pasta contém um caractere inválido (NUL).");
    if (name.contains(u'/') || name.contains(u'\\'))
        return QStringLiteral("O nome da pasta não pode conter \"/\" nem \"\\\": informe só o nome da nova pasta.");
    if (name == u"." || name == u"..") return QStringLiteral("\"%1\" não é um nome de pasta válido.").arg(name);
    return {};
}
