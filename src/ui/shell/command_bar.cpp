/*
 * Builds the row along the top of the main window: the resolution list in its group box, six
 * action buttons that call the window, and the two fade buttons with their seconds box. Buttons
 * are kept in buttons_ under their control ID, so Button(id) can return them later. Each button
 * and the list forward straight to a method of CKovDlg or to the editor; nothing else is kept here
 * beyond the fade box.
 */
#include "ui/shell/command_bar.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/link/commands.h"
#include "core/store/profile.h"
#include "core/store/tables.h"
#include "ui/kit/app_context.h"
#include "ui/kit/relabel.h"
#include "ui/shell/kov_window.h"
#include "ui/shell/main_window_ids.h"

namespace kov::ui {

namespace main_ids = ids::main_window;

CommandBar::CommandBar(AppContext& context, CKovDlg& window, QWidget& central)
    : QObject(&window), context_(context), window_(window) {
    auto* top = new QHBoxLayout;
    row_ = top;
    // A little closer than usual, so that the row fits the window's default width in English.
    top->setSpacing(4);

    auto* group = new QGroupBox(&central);
    SetControlId(group, main_ids::kResolutionGroup);
    resolutions_ = new QComboBox(group);
    SetControlId(resolutions_, main_ids::kResolutionList);
    for (const ListItem& item : ResolutionListItems()) {
        resolutions_->addItem(ToQString(item.label), item.data);
    }
    // No entry is chosen until the card area picks the first input's resolution with findData.
    resolutions_->setCurrentIndex(-1);
    // activated fires only on the operator's choice, so a selection set by code does not change
    // the resolution again.
    connect(resolutions_, &QComboBox::activated, this,
            [this](int index) { window_.ChangeResolution(index); });
    (new QHBoxLayout(group))->addWidget(resolutions_);
    top->addWidget(group);

    // The lambdas hold the window by pointer; this object is the window's child, so it never
    // outlives it.
    CKovDlg* w = &window;
    connect(AddButton(main_ids::kSaveProject, QStyle::SP_DialogSaveButton), &QPushButton::clicked,
            this, [w] { w->SaveProject(); });
    connect(AddButton(main_ids::kOpenProject, QStyle::SP_DialogOpenButton), &QPushButton::clicked,
            this, [w] { w->OpenProject(false); });
    connect(AddButton(main_ids::kAutoAdjust, QStyle::SP_BrowserReload), &QPushButton::clicked, this,
            [w] { w->AutoAdjust(); });
    connect(AddButton(main_ids::kFactoryReset, QStyle::SP_DialogResetButton), &QPushButton::clicked,
            this, [w] { w->FactoryReset(); });
    connect(AddButton(main_ids::kCommSettings, QStyle::SP_ComputerIcon), &QPushButton::clicked,
            this, [w] { w->CommunicationSettings(); });
    connect(AddButton(main_ids::kPortToggle, QStyle::SP_DriveNetIcon), &QPushButton::clicked, this,
            [w] { w->TogglePort(); });
    // Buttons join the row in this fixed order, whatever order the map keeps them in.
    for (int id : {main_ids::kSaveProject, main_ids::kOpenProject, main_ids::kAutoAdjust,
                   main_ids::kFactoryReset, main_ids::kCommSettings, main_ids::kPortToggle})
        top->addWidget(buttons_[id]);

    auto* outputLabel = new QLabel(&central);
    SetControlId(outputLabel, main_ids::kOutputLabel);
    top->addWidget(outputLabel);
    connect(AddButton(main_ids::kFadePicture1, QStyle::SP_MediaPlay), &QPushButton::clicked, this,
            [this] { Fade(0); });
    connect(AddButton(main_ids::kFadePicture2, QStyle::SP_MediaSeekForward), &QPushButton::clicked,
            this, [this] { Fade(1); });
    top->addWidget(buttons_[main_ids::kFadePicture1]);
    top->addWidget(buttons_[main_ids::kFadePicture2]);
    fadeTime_ = new QLineEdit(&central);
    SetControlId(fadeTime_, main_ids::kFadeTime);
    // The validator limits typing to whole numbers 0 to 99; OnFadeEdited also holds the value to
    // kMaxFadeSeconds.
    fadeTime_->setValidator(new QIntValidator(0, 99, fadeTime_));
    fadeTime_->setMaximumWidth(40);
    connect(fadeTime_, &QLineEdit::textEdited, this, &CommandBar::OnFadeEdited);
    top->addWidget(fadeTime_);
    auto* seconds = new QLabel(&central);
    SetControlId(seconds, main_ids::kSecondsLabel);
    top->addWidget(seconds);
    top->addStretch(1);
}

QPushButton* CommandBar::AddButton(int id, QStyle::StandardPixmap icon) {
    auto* button = new QPushButton(&window_);
    SetControlId(button, id);
    button->setIcon(window_.style()->standardIcon(icon));
    // A repeated id replaces the earlier button in the map.
    buttons_[id] = button;
    return button;
}

QPushButton* CommandBar::Button(int id) const {
    const auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second;
}

void CommandBar::Fade(int picture) {
    // The fade time is read from the box at the moment of the click, so an edit takes effect on
    // the next fade.
    context_.editor.Fade(picture == 0 ? FadeTarget::kPicture1 : FadeTarget::kPicture2,
                         DecimalValue(fadeTime_->text().toStdString()));
}

// textEdited comes only from the operator's typing, so the setText calls here do not call this
// again.
void CommandBar::OnFadeEdited(const QString& text) {
    const int value = DecimalValue(text.toStdString());
    if (value > kMaxFadeSeconds)
        fadeTime_->setText(QString::asprintf("%d", kMaxFadeSeconds));
    if (value < 0)
        fadeTime_->setText(QString::asprintf("%d", 0));
}

}  // namespace kov::ui
