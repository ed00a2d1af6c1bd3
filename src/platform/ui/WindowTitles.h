#pragma once

#include <QString>

class QFont;
class QWidget;

namespace marovia::ui {

// The width a window needs for its frame to show its whole title: the title
// in the bold face of the font, and room for the frame's icon and buttons.
int titleBarWidth(const QString& title, const QFont& font);

// Makes a dialog at least as wide as its title needs (never wider than its
// screen); nothing for a window without a title bar.
void fitWidthToTitle(QWidget* window);

// From now on every dialog of the application is fitted to its title when it
// opens and when its title changes. Installed once, by the application.
void keepTitlesWhole();

}  // namespace marovia::ui
