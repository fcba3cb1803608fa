/*
 * Hosts the output field picture. The layout comes from the whole-screen size, and the picture's
 * cells are built or rescaled from the output records, the layout's scales and that size.
 */
#include "output/output_field_host.h"

#include "diagram/cell_binding.h"
#include "shell/app_context.h"
#include "store/card_records.h"

namespace kov::ui {

COutPutFieldDLg::COutPutFieldDLg(AppContext& context, QObject* notify, QWidget* parent)
    : FieldHost(context, parent), picture_(context, notify, this) {
    setObjectName("COutPutFieldDLg");
    Attach(picture_);
}

std::optional<diagram::FieldLayout> COutPutFieldDLg::ComputeLayout(const diagram::Rect& client) {
    // The screen is copied under the records lock, so the layout is computed after the lock is
    // released.
    WholeScreen screen;
    {
        const auto lock = Context().records.Lock();
        screen = Context().records.screen;
    }
    return diagram::ComputeOutputFieldLayout(client, screen);
}

void COutPutFieldDLg::CreateCells(const CardRecords& records, const diagram::Rect& client) {
    // The model is cleared first, so building the cells again leaves none from before.
    picture_.Model().Clear();
    diagram::CreateOutputCells(picture_.Model(), records.output, Layout().scales, records.screen,
                               client);
}

void COutPutFieldDLg::RescaleCells(const CardRecords& records, const diagram::Rect& client) {
    diagram::RescaleOutputCells(picture_.Model(), records.output, Layout().scales, records.screen,
                                client);
}

}  // namespace kov::ui
