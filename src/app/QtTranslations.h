#pragma once

// Loads Qt's own Brazilian Portuguese texts (standard buttons, file and print
// dialogs, system error texts) from the folder where Debian's
// qt6-translations-l10n installs them. False when they are not there: the
// program then runs with Qt's English texts.
bool installQtTranslations();
