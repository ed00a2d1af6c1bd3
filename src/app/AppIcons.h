#pragma once

#include <QIcon>
#include <QString>
#include <QStyle>

// The pictures of the program's buttons and menus come from a freely licensed
// icon theme that Debian packages (Tango, tango-icon-theme, public domain;
// Adwaita as second choice), looked up by their freedesktop names through
// Qt's icon theme support. Where no theme has the name, Qt's own built-in
// standard icon stands in.

// Makes Tango (else Adwaita) the icon theme when the platform named none of
// its own. Harmless to call more than once.
void installIconTheme();

// The theme's icon of that name, or the style's built-in one.
QIcon themedIcon(const QString& name, QStyle::StandardPixmap fallback);

// The program's own icon, which every window of the program shows (the main
// window, its child windows, dialogs and message boxes): a white M on the
// dark teal of the main window's band, drawn here at each size, so it needs
// neither a font nor a file.
QIcon programIcon();

// The icon of a menu item by the glyph index its menu gives it (the image
// list of the pop-up menus), or a null icon for an index without one.
QIcon menuGlyph(int index);
