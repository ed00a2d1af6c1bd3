// The pictures come from the installed icon theme, found even where the
// platform names no icon folders (the offscreen one), else from Qt's own.
#include "app/AppIcons.h"
#include "QtTestApplication.h"

#include <QFileInfo>

namespace {

inline ::testing::Environment* const iconsEnvironment =
    ::testing::AddGlobalTestEnvironment(new marovia::test::QtApplicationEnvironment<>);

TEST(AppIcons, ThemeFoundWithTheBuiltInIconsAsFallback) {
    installIconTheme();
    EXPECT_FALSE(themedIcon(QStringLiteral("no-such-icon-anywhere"), QStyle::SP_DialogSaveButton).isNull());
    EXPECT_FALSE(menuGlyph(9).isNull());
    EXPECT_TRUE(menuGlyph(-1).isNull());
    if (!QFileInfo::exists(QStringLiteral("/usr/share/icons/Tango/index.theme")))
        GTEST_SKIP() << "tango-icon-theme is not installed";
    EXPECT_EQ(QIcon::themeName(), QStringLiteral("Tango"));
    EXPECT_TRUE(QIcon::hasThemeIcon(QStringLiteral("document-save")));
}

}  // namespace
