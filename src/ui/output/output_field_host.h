#pragma once
// The host of the output diagram: it fits a scaled drawing of the whole screen into its area
// and builds and rescales the output cells from the records (see FieldHost). A whole screen
// of size 0 leaves an empty black diagram in which nothing can be pressed or dragged.

#include "ui/diagram/field_host.h"
#include "ui/diagram/output_pic_ctrl.h"

namespace kov::ui {

class COutPutFieldDLg final : public FieldHost {
    Q_OBJECT

public:
    // notify receives the diagram's WM_CARD_SELECTED (the main window).
    COutPutFieldDLg(AppContext& context, QObject* notify, QWidget* parent = nullptr);

    // Layout, then every cell built anew from the records (all hidden), repaint.
    void Initialise() { BuildCells(); }

    COutputPicCtrl& Picture() { return picture_; }

private:
    // Always a layout; one for a whole screen of size 0 is not usable and publishes nothing.
    std::optional<diagram::FieldLayout> ComputeLayout(const diagram::Rect& client) override;
    void CreateCells(const RecordsView& records, const diagram::Rect& client) override;
    void RescaleCells(const RecordsView& records, const diagram::Rect& client) override;

    COutputPicCtrl picture_;
};

}  // namespace kov::ui
