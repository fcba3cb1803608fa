#pragma once
// Qt's own texts (the buttons of message boxes, the file dialog, the context menus of text
// boxes) in the program's language, from the translations Qt ships (Debian package
// qt6-translations-l10n). The program's own texts come from its language files.

#include <QString>

#include <memory>
#include <string>

class QTranslator;

namespace kov::ui {

// The locale of Qt's translation for a language name of the program, letter case ignored:
// "zh_CN" for Chinese; empty for English (Qt's own language) and for names it does not know.
QString QtLocaleOf(const std::string& languageName);

// The file name of Qt's translation for a locale ("qtbase_zh_CN") and the folder Qt keeps
// its translations in.
QString QtTranslationName(const QString& locale);
QString QtTranslationFolder();

class QtTranslations {
public:
    QtTranslations();
    // Takes Qt's translation out of the application again.
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Puts Qt's translation for the language in place of the one before (none for
    // English). False when the language has one but it is not installed; Qt's texts are
    // then English.
    bool Apply(const std::string& languageName);

    // The locale whose translation is installed now (empty: none).
    const QString& Installed() const { return installed_; }

private:
    std::unique_ptr<QTranslator> translator_;
    QString installed_;
};

}  // namespace kov::ui
