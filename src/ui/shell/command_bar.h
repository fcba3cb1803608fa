#pragma once
// The row of commands at the top of the main window: the resolution list, the project,
// adjustment, reset and port buttons, and the two fades with their time in seconds.

#include <QObject>
#include <QStyle>

#include <map>

class QBoxLayout;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kov::ui {

struct AppContext;
class CKovDlg;

class CommandBar final : public QObject {
    Q_OBJECT

public:
    // Makes the row's controls inside central; the buttons run window's commands.
    CommandBar(AppContext& context, CKovDlg& window, QWidget& central);

    QBoxLayout* Row() const { return row_; }
    QPushButton* Button(int id) const;
    QComboBox* Resolutions() const { return resolutions_; }
    QLineEdit* FadeTime() const { return fadeTime_; }
    // Fades picture 0 or 1 over the seconds in the fade box.
    void Fade(int picture);

private:
    QPushButton* AddButton(int id, QStyle::StandardPixmap icon);
    // Keeps the fade time within 0 to the longest fade.
    void OnFadeEdited(const QString& text);

    AppContext& context_;
    CKovDlg& window_;
    QBoxLayout* row_ = nullptr;
    QComboBox* resolutions_ = nullptr;
    QLineEdit* fadeTime_ = nullptr;
    std::map<int, QPushButton*> buttons_;
};

}  // namespace kov::ui
