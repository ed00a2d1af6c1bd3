/*
 * Sets up how icons are looked up and builds the program's own icons. installIconTheme first adds
 * the freedesktop icon folders that exist to Qt's theme search paths. It then picks Tango or
 * Adwaita when the platform named no theme, or only hicolor. themedIcon and menuGlyph look names
 * up in that theme and fall back to the style's standard icons. programIcon paints its own pixmaps
 * and needs no theme.
 */
#include "app/AppIcons.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// The freedesktop icon folders: some platforms (the offscreen one among
// them) give Qt none but its own resources.
void addSystemIconFolders() {
    QStringList paths = QIcon::themeSearchPaths();
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    // With XDG_DATA_DIRS unset or empty, the usual freedesktop data folders stand in.
    if (dataDirs.isEmpty()) dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    QStringList folders{QDir::homePath() + QStringLiteral("/.local/share/icons")};
    // Example: "/opt/a::/usr/share" adds /opt/a/icons and /usr/share/icons after the user's own
    // folder; SkipEmptyParts drops the empty part.
    for (const QString& dir : dataDirs.split(u':', Qt::SkipEmptyParts)) folders << dir + QStringLiteral("/icons");
    for (const QString& folder : folders)
        if (!paths.contains(folder) && QFileInfo(folder).isDir()) paths << folder;
    QIcon::setThemeSearchPaths(paths);
}

}  // namespace

void installIconTheme() {
    addSystemIconFolders();
    const QString current = QIcon::themeName();
    // A theme the platform chose, other than hicolor, is kept as it is.
    if (!current.isEmpty() && current != QLatin1String("hicolor")) return;
    // Themes are the outer loop, so Tango in any folder wins over Adwaita; for each theme, the
    // first folder that holds its index.theme decides.
    for (const char* theme : {"Tango", "Adwaita"}) {
        for (const QString& folder : QIcon::themeSearchPaths()) {
            if (!QFileInfo::exists(folder + u'/' + QLatin1String(theme) + QStringLiteral("/index.theme"))) continue;
            QIcon::setThemeName(QLatin1String(theme));
            return;
        }
    }
}

QIcon themedIcon(const QString& name, QStyle::StandardPixmap fallback) {
    if (QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
    // Without a style, as before the application object exists, the result is a null icon.
    return QApplication::style() ? QApplication::style()->standardIcon(fallback) : QIcon();
}

QIcon programIcon() {
    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal s = side;
        // The band's colours: teal at the top left fading to near black.
        QLinearGradient band(0, 0, s, s);
        band.setColorAt(0, QColor(0x3f, 0x7f, 0x7c));
        band.setColorAt(1, QColor(0x0a, 0x1e, 0x1e));
        p.setPen(Qt::NoPen);
        p.setBrush(band);
        // The corners are rounded by 18% of the side at every size.
        p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.18, s * 0.18);
        QPainterPath m;
        // An open path of five points draws the M: from the bottom left up to the top, down to the
        // middle, up again and down to the bottom right.
        m.moveTo(s * 0.24, s * 0.76);
        m.lineTo(s * 0.24, s * 0.26);
        m.lineTo(s * 0.50, s * 0.56);
        m.lineTo(s * 0.76, s * 0.26);
        m.lineTo(s * 0.76, s * 0.76);
        // The stroke is 13% of the side with a floor of 2 pixels: 2.08 at 16, 33.28 at 256.
        QPen pen(Qt::white, qMax(2.0, s * 0.13), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(m);
        // Painting must end before the pixmap is handed to the icon.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon menuGlyph(int index) {
    // Indices without a case, among them 0 to 3, 5 and 11, give a null icon; 9 and 12 share the
    // print icon.
    switch (index) {
        case 4:  // relationships between the program's codes and the court's
            return themedIcon(QStringLiteral("emblem-symbolic-link"), QStyle::SP_ArrowRight);
        case 6:  // fixes of the data before an export
            return themedIcon(QStringLiteral("preferences-system"), QStyle::SP_FileDialogDetailedView);
        case 7:  // a checking report
            return themedIcon(QStringLiteral("edit-find"), QStyle::SP_FileDialogContentsView);
        case 8:  // the text editor
            return themedIcon(QStringLiteral("accessories-text-editor"), QStyle::SP_FileIcon);
        case 9:  // printed reports
        case 12:
            return themedIcon(QStringLiteral("document-print"), QStyle::SP_FileDialogListView);
        case 10:  // spreadsheets and layout files
            return themedIcon(QStringLiteral("x-office-spreadsheet"), QStyle::SP_FileIcon);
        default:
            return {};
    }
}
