// Qt's own buttons and dialogs speak Portuguese once start-up loads Qt's
// Brazilian translations (Debian's qt6-translations-l10n).
#include "app/QtTranslations.h"
#include "QtTestApplication.h"

#include <QDialogButtonBox>
#include <QLibraryInfo>
#include <QPushButton>

namespace {

inline ::testing::Environment* const translationsEnvironment =
    ::testing::AddGlobalTestEnvironment(new marovia::test::QtApplicationEnvironment<>);

TEST(QtTranslations, StandardButtonsInPortuguese) {
    ASSERT_TRUE(installQtTranslations()) << "qtbase_pt_BR.qm not found in "
                                         << QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString();
    EXPECT_TRUE(installQtTranslations());  // a second call keeps the one translator
    QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel |
                         QDialogButtonBox::Save);
    QStringList texts;
    for (auto b : {QDialogButtonBox::Yes, QDialogButtonBox::No, QDialogButtonBox::Cancel, QDialogButtonBox::Save})
        texts << box.button(b)->text().remove(u'&');
    EXPECT_EQ(texts, (QStringList{"Sim", "Não", "Cancelar", "Salvar"}));
}

}  // namespace
