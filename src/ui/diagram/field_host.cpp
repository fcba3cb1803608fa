#include "ui/diagram/field_host.h"

#include <QMouseEvent>
#include <QResizeEvent>

#include "core/store/card_records.h"
#include "ui/diagram/diagram_ctrl.h"
#include "ui/kit/app_context.h"
#include "ui/kit/card_change_relay.h"

namespace kov::ui {

FieldHost::FieldHost(AppContext& context, QWidget* parent) : QWidget(parent), context_(context) {
    // Cells moved by a schedule or a remote client move here too.
    connect(new CardChangeRelay(context.editor, this), &CardChangeRelay::changed, this,
            [this](int, int) { Refresh(); });
}

void FieldHost::Attach(DiagramCtrl& diagram) {
    diagram_ = &diagram;
    // The host keeps the no-focus policy, so a press does not take the focus; it moves here
    // when the button goes up, after a drag has been applied.
    connect(diagram_, &DiagramCtrl::Released, this, [this] { setFocus(Qt::MouseFocusReason); });
}

diagram::Rect FieldHost::LayOut() {
    laidOutFor_ = size();
    const QRect client = rect();
    if (const std::optional<diagram::FieldLayout> layout = ComputeLayout(ToModelRect(client))) {
        layout_ = *layout;
        diagram::PublishMinimumCellSize(layout_, diagram::ProgramMinimumCellSize());
        diagram_->setGeometry(DiagramGeometry(layout_, client));
    }
    return diagram_->ClientRect();
}

void FieldHost::BuildCells() {
    const diagram::Rect client = LayOut();
    context_.records.Read([&](const RecordsView& records) { CreateCells(records, client); });
    diagram_->update();
}

void FieldHost::Refresh() {
    const diagram::Rect client = LayOut();
    context_.records.Read([&](const RecordsView& records) { RescaleCells(records, client); });
    update();
    diagram_->update();
}

void FieldHost::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Qt holds the size changes of a hidden widget back until it is shown, so the host often
    // gets its real size only after the cells were built with a provisional one: every size
    // the diagram was not laid out for lays it out again.
    if (laidOutFor_ != size())
        Refresh();
}

void FieldHost::mousePressEvent(QMouseEvent* event) {
    diagram_->HostMouseEvent(event);
}

void FieldHost::mouseMoveEvent(QMouseEvent* event) {
    diagram_->HostMouseEvent(event);
}

void FieldHost::mouseReleaseEvent(QMouseEvent* event) {
    diagram_->HostMouseEvent(event);
}

}  // namespace kov::ui
