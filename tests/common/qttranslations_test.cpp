#include "common/ui/qttranslations.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

QStringList buttonTexts(const QWidget& dialog)
{
    QStringList texts;
    for (const QPushButton* b : dialog.findChildren<QPushButton*>())
        texts << b->text().remove(QLatin1Char('&'));
    return texts;
}

QStringList labelTexts(const QWidget& dialog)
{
    QStringList texts;
    for (const QLabel* l : dialog.findChildren<QLabel*>())
        texts << l->text().remove(QLatin1Char('&'));
    return texts;
}

// What the user sees of Qt's own dialogs, made after the switch.
void expectDialogsIn(const QString& cancel, const QString& save, const QString& fileName)
{
    QFileDialog files;
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(QFileDialog::AcceptSave);
    EXPECT_TRUE(buttonTexts(files).contains(cancel)) << buttonTexts(files).join('|').toStdString();
    EXPECT_TRUE(buttonTexts(files).contains(save)) << buttonTexts(files).join('|').toStdString();
    EXPECT_TRUE(labelTexts(files).contains(fileName)) << labelTexts(files).join('|').toStdString();

    QInputDialog input;
    input.setLabelText(QStringLiteral("Zählernummer:"));
    input.show(); // the buttons are made on the first showing
    EXPECT_TRUE(buttonTexts(input).contains(cancel)) << buttonTexts(input).join('|').toStdString();
    input.hide();
}

// The German translation is part of what the programs need at run time
// (tools/bootstrap.sh installs it), so its absence is a failure here.
TEST(QtLanguage, GermanDialogsThenEnglishThenGermanAgain)
{
    ASSERT_TRUE(common::setQtLanguage(QLocale::German));
    expectDialogsIn(QStringLiteral("Abbrechen"), QStringLiteral("Speichern"),
                    QStringLiteral("Dateiname:"));

    // The calculator switched to English: Qt's own English, nothing stacked.
    ASSERT_TRUE(common::setQtLanguage(QLocale::English));
    expectDialogsIn(QStringLiteral("Cancel"), QStringLiteral("Save"), QStringLiteral("File name:"));

    ASSERT_TRUE(common::setQtLanguage(QLocale::German));
    ASSERT_TRUE(common::setQtLanguage(QLocale::German));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    ASSERT_TRUE(common::setQtLanguage(QLocale::English));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

TEST(QtLanguage, MissingTranslationLeavesQtsEnglish)
{
    // Qt ships no translation for Tongan.
    EXPECT_FALSE(common::setQtLanguage(QLocale::Tongan));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

} // namespace
