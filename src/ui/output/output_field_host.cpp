/*
 * Hosts the output diagram. FieldHost asks ComputeLayout for a layout from a copy of the whole
 * screen, then calls CreateCells or RescaleCells with the records, and both fill the model of
 * picture_, which the constructor attaches to the host.
 */
#include "ui/output/output_field_host.h"

#include "core/diagram/cell_binding.h"
#include "core/store/card_records.h"
#include "ui/kit/app_context.h"

namespace kov::ui {

COutPutFieldDLg::COutPutFieldDLg(AppContext& context, QObject* notify, QWidget* parent)
    : FieldHost(context, parent), picture_(context, notify, this) {
    setObjectName("COutPutFieldDLg");
    Attach(picture_);
}

std::optional<diagram::FieldLayout> COutPutFieldDLg::ComputeLayout(const diagram::Rect& client) {
    return diagram::ComputeOutputFieldLayout(client, Context().records.ScreenCopy());
}

void COutPutFieldDLg::CreateCells(const RecordsView& records, const diagram::Rect& client) {
    // Cleared first so a rebuild keeps no cells from the previous records.
    picture_.Model().Clear();
    diagram::CreateOutputCells(picture_.Model(), records.output, Layout().scales, records.screen,
                               client);
}

void COutPutFieldDLg::RescaleCells(const RecordsView& records, const diagram::Rect& client) {
    // Keeps the existing cells and fits them to the current layout's scales.
    diagram::RescaleOutputCells(picture_.Model(), records.output, Layout().scales, records.screen,
                                client);
}

}  // namespace kov::ui
