/*
 * Maps the program's language name to a Qt locale and keeps at most one of Qt's own translators
 * installed in the application. Apply replaces the installed translator with a fresh one, or
 * removes it for English. The destructor removes whatever translator is still installed.
 */
#include "ui/shell/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kov::ui {

QString QtLocaleOf(const std::string& languageName) {
    // Only "chinese", compared without regard to letter case, maps to a locale; every other name
    // yields an empty locale.
    if (QString::fromStdString(languageName)
            .compare(QLatin1String("chinese"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("zh_CN");
    return {};
}

QString QtTranslationName(const QString& locale) {
    return QStringLiteral("qtbase_") + locale;
}

QString QtTranslationFolder() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

QtTranslations::QtTranslations() : translator_(std::make_unique<QTranslator>()) {}

QtTranslations::~QtTranslations() {
    if (!installed_.isEmpty())
        QCoreApplication::removeTranslator(translator_.get());
}

bool QtTranslations::Apply(const std::string& languageName) {
    const QString locale = QtLocaleOf(languageName);
    // The same locale is left as it is; this covers two English languages in a row, where both
    // locales are empty.
    if (locale == installed_)
        return true;
    if (!installed_.isEmpty()) {
        QCoreApplication::removeTranslator(translator_.get());
        installed_.clear();
    }
    if (locale.isEmpty())
        return true;
    // A fresh translator: loading into the one just removed would keep its old texts if
    // the new file cannot be read.
    translator_ = std::make_unique<QTranslator>();
    // When loading fails, installed_ is already empty and no translator is installed, so Qt's
    // texts fall back to English.
    if (!translator_->load(QtTranslationName(locale), QtTranslationFolder()))
        return false;
    QCoreApplication::installTranslator(translator_.get());
    installed_ = locale;
    return true;
}

}  // namespace kov::ui
