#include "platform/Translations.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace exo {
namespace {

// Runs in the application that this test program's main makes.
TEST(SpanishTranslations, TheStandardDialogsSpeakSpanish) {
    ASSERT_TRUE(InstallSpanishTranslations()) << "Debian's qt6-translations-l10n is installed";
    QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Ver en:"));
}

} // namespace
} // namespace exo
