#pragma once
// The host of the input diagram: it fits the diagram of the input frame (a resolution of the
// resolution table) into its area and builds and rescales the input cells from the records
// (see FieldHost).

#include "core/diagram/cell_binding.h"
#include "ui/diagram/field_host.h"
#include "ui/diagram/picture_ctrl.h"

namespace kov::ui {

class CInPutFieldDlg final : public FieldHost {
    Q_OBJECT

public:
    // notify receives the diagram's WM_CARD_SELECTED (the main window).
    CInPutFieldDlg(AppContext& context, QObject* notify, QWidget* parent = nullptr);

    // Resolution code 1, layout, cells built anew from the records (all hidden), every
    // highlight cleared, repaint.
    void Build();

    // The resolution of the input frame shown; the next Refresh uses it. A code that is not
    // in the resolution table leaves the previous layout and cells as they are.
    void SetResolutionCode(int code) { resolutionCode_ = code; }
    int ResolutionCode() const { return resolutionCode_; }

    CPictureCtrl& Picture() { return picture_; }

private:
    std::optional<diagram::FieldLayout> ComputeLayout(const diagram::Rect& client) override;
    void CreateCells(const RecordsView& records, const diagram::Rect& client) override;
    void RescaleCells(const RecordsView& records, const diagram::Rect& client) override;

    CPictureCtrl picture_;
    int resolutionCode_ = diagram::kInputBuildResolutionCode;
};

}  // namespace kov::ui
