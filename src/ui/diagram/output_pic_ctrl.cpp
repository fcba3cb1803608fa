/*
 * Ties the generic diagram control to output cards. It is built as the output kind, finds each
 * cell's rectangle in the output records, and hands each dragged change to the editor as an
 * output-card change.
 */
#include "ui/diagram/output_pic_ctrl.h"

#include <optional>

#include "core/diagram/cell_binding.h"
#include "core/store/card_records.h"
#include "ui/kit/app_context.h"

namespace kov::ui {

COutputPicCtrl::COutputPicCtrl(AppContext& context, QObject* notify, QWidget* parent)
    : DiagramCtrl(context, notify, diagram::DiagramKind::kOutput, parent) {
    setObjectName("COutputPicCtrl");
}

diagram::RecordRectLookup COutputPicCtrl::RecordLookup(const RecordsView& records) const {
    return diagram::OutputRectLookup(records.output);
}

bool COutputPicCtrl::ApplyChange(const diagram::RecordChange& change) {
    return Context().editor.ApplyDiagramChange(CardKind::kOutput, change);
}

}  // namespace kov::ui
