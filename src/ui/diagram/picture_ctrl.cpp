/*
 * Ties the generic diagram control to input cards. It is built as the input kind, finds cell
 * rectangles in the input records, and hands each dragged change to the editor as an input-card
 * change.
 */
#include "ui/diagram/picture_ctrl.h"

#include "core/diagram/cell_binding.h"
#include "core/store/card_records.h"
#include "ui/kit/app_context.h"

namespace kov::ui {

CPictureCtrl::CPictureCtrl(AppContext& context, QObject* notify, QWidget* parent)
    : DiagramCtrl(context, notify, diagram::DiagramKind::kInput, parent) {
    setObjectName("CPictureCtrl");
}

diagram::RecordRectLookup CPictureCtrl::RecordLookup(const RecordsView& records) const {
    return diagram::InputRectLookup(records.input);
}

bool CPictureCtrl::ApplyChange(const diagram::RecordChange& change) {
    return Context().editor.ApplyDiagramChange(CardKind::kInput, change);
}

}  // namespace kov::ui
