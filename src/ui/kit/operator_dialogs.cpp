/*
 * Implements the operator interface with Qt's message boxes and file dialogs, each titled with the
 * application display name. Both file choosers start in folder_. A successful choice moves folder_
 * to the chosen file's folder through RememberChoice. SaveFile also adds the default suffix when
 * the name has none. ShowModal just runs exec.
 */
#include "ui/kit/operator_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace kov::ui {
namespace {

// Adds the default suffix when the operator typed a name without one.
QString WithSuffix(const QString& path, const QString& suffix) {
    // For example, "plan" with suffix "cfg" becomes "plan.cfg", while "plan.txt" is kept. An empty
    // path from a cancel, or an empty suffix, comes back unchanged.
    if (path.isEmpty() || suffix.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + "." + suffix;
}

}  // namespace

void QtOperatorDialogs::Message(QWidget* parent, const QString& text, MessageIcon icon) {
    const QString title = QApplication::applicationDisplayName();
    // The switch has one case for each of the three MessageIcon values and no default.
    switch (icon) {
        case MessageIcon::kInformation:
            QMessageBox::information(parent, title, text);
            break;
        case MessageIcon::kWarning:
            QMessageBox::warning(parent, title, text);
            break;
        case MessageIcon::kError:
            QMessageBox::critical(parent, title, text);
            break;
    }
}

bool QtOperatorDialogs::Question(QWidget* parent, const QString& text) {
    return QMessageBox::question(parent, QApplication::applicationDisplayName(), text,
                                 QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

SaveChoice QtOperatorDialogs::AskToSave(QWidget* parent, const SaveQuestion& question) {
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), question.text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setObjectName("SaveQuestion");
    // An empty text leaves Qt's own label on that button.
    const auto label = [&box](QMessageBox::StandardButton which, const QString& text) {
        if (!text.isEmpty())
            box.button(which)->setText(text);
    };
    label(QMessageBox::Save, question.save);
    label(QMessageBox::Discard, question.discard);
    label(QMessageBox::Cancel, question.cancel);
    box.setDefaultButton(QMessageBox::Save);
    // With Escape as Cancel, any clicked button that is neither Save nor Discard, including none
    // at all, falls through to kCancel.
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    if (box.clickedButton() == box.button(QMessageBox::Save))
        return SaveChoice::kSave;
    if (box.clickedButton() == box.button(QMessageBox::Discard))
        return SaveChoice::kDiscard;
    return SaveChoice::kCancel;
}

void QtOperatorDialogs::RememberChoice(const QString& path) {
    if (!path.isEmpty())
        folder_ = QFileInfo(path).absolutePath();
}

QString QtOperatorDialogs::OpenFile(QWidget* parent, const QString& filter, const QString& suffix) {
    QFileDialog dialog(parent, QString(), folder_, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(suffix);
    // The isEmpty check guards the front() calls below.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    RememberChoice(dialog.selectedFiles().front());
    return dialog.selectedFiles().front();
}

QString QtOperatorDialogs::SaveFile(QWidget* parent, const QString& filter, const QString& suffix) {
    QFileDialog dialog(parent, QString(), folder_, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // The path is remembered before the suffix is added. The folder is the same either way.
    RememberChoice(dialog.selectedFiles().front());
    return WithSuffix(dialog.selectedFiles().front(), suffix);
}

int QtOperatorDialogs::ShowModal(QDialog& dialog) {
    // The result is exec's, normally QDialog::Accepted or Rejected.
    return dialog.exec();
}

void QtOperatorDialogs::Beep() {
    QApplication::beep();
}

}  // namespace kov::ui
