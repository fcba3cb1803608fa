/*
 * Builds five yes/no confirmations from constant templates, plus the about box and two helpers
 * that ask first and then act. ConfirmDialog lays out one text line with OK and Cancel and tags
 * each control with its template's control id. It sets the language texts once the controls exist,
 * and again on every show. OK runs the stored callback and only then closes. The subclasses differ
 * only in their template and, for factory reset and internal bus reset, the editor call that OK
 * makes. The two helpers show a dialog through context.dialogs.ShowModal and call the editor only
 * when the result is QDialog::Accepted.
 */
#include "ui/kit/confirm_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/link/commands.h"
#include "core/link/exchange.h"
#include "core/platform/version.h"
#include "core/store/tables.h"
#include "ui/kit/app_context.h"
#include "ui/kit/card_page_frame.h"
#include "ui/kit/confirm_dialog_ids.h"
#include "ui/kit/operator_dialogs.h"
#include "ui/kit/relabel.h"

namespace kov::ui {
namespace {

// dialogId selects the language texts that Relabel applies. The three control ids are put on the
// label, OK and Cancel by SetControlId.
constexpr ConfirmTemplate kAutoAdjust = {
    .dialogId = 134,
    .textId = ids::auto_adjust_confirm::kText,
    .okId = ids::auto_adjust_confirm::kOk,
    .cancelId = ids::auto_adjust_confirm::kCancel,
    .title = "自动调整",
    .text = "将进行自动调整，请确认!",
};
constexpr ConfirmTemplate kCardReset = {
    .dialogId = 158,
    .textId = ids::card_reset_confirm::kText,
    .okId = ids::card_reset_confirm::kOk,
    .cancelId = ids::card_reset_confirm::kCancel,
    .title = "板卡复位",
    .text = "板卡复位,请确认！",
};
constexpr ConfirmTemplate kFactoryReset = {
    .dialogId = 135,
    .textId = ids::factory_reset_confirm::kText,
    .okId = ids::factory_reset_confirm::kOk,
    .cancelId = ids::factory_reset_confirm::kCancel,
    .title = "恢复出厂设置",
    .text = "恢复出厂设置，请确认！",
};
constexpr ConfirmTemplate kInternalBus = {
    .dialogId = 157,
    .textId = ids::internal_bus_confirm::kText,
    .okId = ids::internal_bus_confirm::kOk,
    .cancelId = ids::internal_bus_confirm::kCancel,
    .title = "内部通道复位",
    .text = "内部通道复位，请确认！",
};
constexpr ConfirmTemplate kExit = {
    .dialogId = 155,
    .textId = ids::exit_confirm::kText,
    .okId = ids::exit_confirm::kOk,
    .cancelId = ids::exit_confirm::kCancel,
    .title = "退出系统",
    .text = "系统将退出,请确认！",
};

// The about box's OK button carries control id 1. Its icon is drawn as a 32 by 32 pixmap.
constexpr int kAboutOkId = 1;
constexpr int kAboutIconSize = 32;

// Puts a button row (stretch first, so the buttons sit on the right) under layout.
QHBoxLayout* ButtonRow(QVBoxLayout* layout) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    layout->addLayout(row);
    return row;
}

}  // namespace

// context is held by reference, so the dialog must not outlive it. onOk may be empty, and three of
// the five subclasses pass {}.
ConfirmDialog::ConfirmDialog(AppContext& context, const ConfirmTemplate& form,
                             std::function<void()> onOk, QWidget* parent)
    : QDialog(parent), context_(context), dialogId_(form.dialogId), onOk_(std::move(onOk)) {
    setWindowTitle(QString::fromUtf8(form.title));

    auto* text = new QLabel(QString::fromUtf8(form.text), this);
    SetControlId(text, form.textId);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    SetControlId(ok, form.okId);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    SetControlId(cancel, form.cancelId);
    // Cancel goes to reject, so the callback never runs on Cancel, Escape or the close box.
    connect(ok, &QPushButton::clicked, this, &ConfirmDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &ConfirmDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    QHBoxLayout* buttons = ButtonRow(layout);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    // Runs after the label and both buttons exist, so the first relabel covers all of them.
    Relabel();
}

void ConfirmDialog::Relabel() {
    RelabelDialog(this, dialogId_, context_.language);
}

void ConfirmDialog::showEvent(QShowEvent* event) {
    // Runs before the base showEvent, so the texts are in place before the dialog appears.
    Relabel();
    QDialog::showEvent(event);
}

void ConfirmDialog::accept() {
    // An empty std::function is skipped. The callback runs before QDialog::accept, so the command
    // goes out before exec returns Accepted.
    if (onOk_)
        onOk_();
    QDialog::accept();
}

CAutoImprove::CAutoImprove(AppContext& context, QWidget* parent)
    : ConfirmDialog(context, kAutoAdjust, {}, parent) {
    setObjectName("CAutoImprove");
}

CCardDefaultDlg::CCardDefaultDlg(AppContext& context, QWidget* parent)
    : ConfirmDialog(context, kCardReset, {}, parent) {
    setObjectName("CCardDefaultDlg");
}

CDefaultSetup::CDefaultSetup(AppContext& context, QWidget* parent)
    : ConfirmDialog(
          context, kFactoryReset, [&context] { context.editor.FactoryResetDevice(); }, parent) {
    setObjectName("CDefaultSetup");
}

CIntBusDlg::CIntBusDlg(AppContext& context, QWidget* parent)
    : ConfirmDialog(
          context, kInternalBus, [&context] { context.editor.ResetInternalBus(); }, parent) {
    setObjectName("CIntBusDlg");
}

CTipDlg::CTipDlg(AppContext& context, QWidget* parent) : ConfirmDialog(context, kExit, {}, parent) {
    setObjectName("CTipDlg");
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("CAboutDlg");
    setWindowTitle(QStringLiteral("关于 KOV-Q730"));

    // The program's icon; the style's information icon until the application has one.
    QIcon icon = QApplication::windowIcon();
    // A null window icon means the application has none set.
    if (icon.isNull()) {
        icon = style()->standardIcon(QStyle::SP_MessageBoxInformation);
    }
    auto* picture = new QLabel(this);
    picture->setPixmap(icon.pixmap(kAboutIconSize, kAboutIconSize));

    auto* lines = new QVBoxLayout;
    // The version the executables print with --version, by its major and minor part.
    lines->addWidget(new QLabel(
        QStringLiteral("KOV-Q730，V") + QString::fromLatin1(ProgramShortVersion()), this));
    lines->addWidget(new QLabel(QStringLiteral("KOV video wall splicing processor"), this));

    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(lines, 1);

    // This box is not relabelled, so the fixed texts stay in every language.
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    SetControlId(ok, kAboutOkId);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CAboutDlg::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    ButtonRow(layout)->addWidget(ok);
}

int ResetCardAfterConfirm(AppContext& context, CardPageFrame& page, const QComboBox& resolution,
                          const std::function<void(int cardId)>& refresh) {
    // The dialog is on the stack and parented to the page, so it is destroyed when the function
    // returns.
    CCardDefaultDlg confirm(context, &page);
    // Any result other than Accepted returns 0 before the page is read.
    if (context.dialogs.ShowModal(confirm) != QDialog::Accepted)
        return 0;
    // The card is read after the dialog closes, so it is the card the page shows at that moment. A
    // page without a card gives 0.
    const int card = page.CurrentCardId();
    if (card == 0)
        return 0;
    const ResolutionEntry* entry =
        resolution.currentIndex() < 0 ? nullptr : FindResolution(resolution.currentData().toInt());
    // The lambda captures card and refresh by reference, so both refer to this call's locals. A
    // false result from ResetCard makes the function return 0.
    return context.editor.ResetCard(card, entry, [&] { refresh(card); }) ? card : 0;
}

void AutoAdjustCard(AppContext& context, QWidget* parent, int cardId) {
    CAutoImprove confirm(context, parent);
    // cardId is passed on unchecked. Only the Accepted result is tested here.
    if (context.dialogs.ShowModal(confirm) == QDialog::Accepted)
        context.editor.AutoAdjust(cardId);
}

}  // namespace kov::ui
