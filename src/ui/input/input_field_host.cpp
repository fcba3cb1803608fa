/*
 * Connects the input diagram's picture control to the field host. Build sets the build resolution
 * code and builds the cells. The layout, create and rescale overrides pass the current resolution
 * code and the host's layout scales to the input-cell functions of the diagram module.
 */
#include "ui/input/input_field_host.h"

#include "core/store/card_records.h"

namespace kov::ui {

CInPutFieldDlg::CInPutFieldDlg(AppContext& context, QObject* notify, QWidget* parent)
    : FieldHost(context, parent), picture_(context, notify, this) {
    setObjectName("CInPutFieldDlg");
    Attach(picture_);
}

void CInPutFieldDlg::Build() {
    resolutionCode_ = diagram::kInputBuildResolutionCode;
    BuildCells();
}

std::optional<diagram::FieldLayout> CInPutFieldDlg::ComputeLayout(const diagram::Rect& client) {
    return diagram::ComputeInputFieldLayout(client, resolutionCode_);
}

void CInPutFieldDlg::CreateCells(const RecordsView& records, const diagram::Rect& client) {
    diagram::CreateInputCells(picture_.Model(), records.input, Layout().scales, client);
    // Highlights are cleared right after the cells are made, so a fresh build starts with none
    // highlighted.
    picture_.Model().ClearHighlights();
}

void CInPutFieldDlg::RescaleCells(const RecordsView& records, const diagram::Rect& client) {
    diagram::RescaleInputCells(picture_.Model(), records.input, resolutionCode_, Layout().scales,
                               client);
}

}  // namespace kov::ui
