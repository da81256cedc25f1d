// Qt's own dialogs in the user's language: under a Japanese locale the file dialog's buttons and
// labels are Qt's Japanese texts; under a locale Qt has no translation for they stay English.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QPushButton>
#include <QString>
#include <QTranslator>

#include "app/qt_language.h"

namespace revo::app {
namespace {

// The file dialog's texts that a user reads first, as the save dialog shows them.
struct DialogTexts {
    QString lookIn, fileName, accept, cancel;
};

DialogTexts SaveDialogTexts() {
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    DialogTexts texts;
    if (const auto* label = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"))) {
        texts.lookIn = label->text();
    }
    if (const auto* label = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"))) {
        texts.fileName = label->text();
    }
    if (const auto* box = dialog.findChild<QDialogButtonBox*>()) {
        for (const QAbstractButton* button : box->buttons()) {
            switch (box->buttonRole(const_cast<QAbstractButton*>(button))) {
                case QDialogButtonBox::AcceptRole:
                    texts.accept = button->text();
                    break;
                case QDialogButtonBox::RejectRole:
                    texts.cancel = button->text();
                    break;
                default:
                    break;
            }
        }
    }
    return texts;
}

// What the installed translators make of the dialog's English texts.
DialogTexts Translated() {
    return {QCoreApplication::translate("QFileDialog", "Look in:"),
            QCoreApplication::translate("QFileDialog", "File &name:"),
            QCoreApplication::translate("QFileDialog", "&Save"),
            QCoreApplication::translate("QPlatformTheme", "Cancel")};
}

const DialogTexts kEnglish{QStringLiteral("Look in:"), QStringLiteral("File &name:"),
                           QStringLiteral("&Save"), QStringLiteral("Cancel")};

void ExpectTexts(const DialogTexts& shown, const DialogTexts& expected) {
    EXPECT_EQ(shown.lookIn, expected.lookIn);
    EXPECT_EQ(shown.fileName, expected.fileName);
    EXPECT_EQ(shown.accept, expected.accept);
    EXPECT_EQ(shown.cancel, expected.cancel);
}

// The translation installed for one locale, for as long as the case runs: each case starts and
// ends with Qt's English texts.
class Installed {
  public:
    explicit Installed(const QLocale& locale) : translator_(InstallQtTranslation(locale)) {}
    ~Installed() {
        if (translator_ == nullptr) return;
        QCoreApplication::removeTranslator(translator_);
        delete translator_;
    }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;
    bool any() const { return translator_ != nullptr; }

  private:
    QTranslator* translator_;
};

class QtLanguageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                           QStringLiteral("/qtbase_ja.qm"))) {
            GTEST_SKIP() << "Qt's Japanese translation (qt6-translations-l10n) is not installed";
        }
    }
};

TEST_F(QtLanguageTest, JapaneseLocaleShowsQtsJapaneseTexts) {
    ExpectTexts(SaveDialogTexts(), kEnglish);  // nothing translates before
    const Installed japaneseLocale(QLocale(QStringLiteral("ja_JP")));
    ASSERT_TRUE(japaneseLocale.any());
    const DialogTexts japanese = Translated();
    // The translation is there: none of the texts is the English one any more.
    EXPECT_NE(japanese.lookIn, kEnglish.lookIn);
    EXPECT_NE(japanese.fileName, kEnglish.fileName);
    EXPECT_NE(japanese.accept, kEnglish.accept);
    EXPECT_EQ(japanese.cancel, QStringLiteral("キャンセル"));
    ExpectTexts(SaveDialogTexts(), japanese);
}

TEST_F(QtLanguageTest, LocaleWithoutTranslationStaysEnglish) {
    // Qt has no translation for the C locale; English needs none (whether a file for it is found
    // or not, nothing changes).
    for (const QLocale& locale : {QLocale::c(), QLocale(QStringLiteral("en_US"))}) {
        SCOPED_TRACE(locale.name().toStdString());
        const Installed installed(locale);
        if (locale == QLocale::c()) {
            EXPECT_FALSE(installed.any());
        }
        ExpectTexts(Translated(), kEnglish);
        ExpectTexts(SaveDialogTexts(), kEnglish);
    }
}

}  // namespace
}  // namespace revo::app
