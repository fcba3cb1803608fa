#pragma once
// The host of a diagram control, shared by the input and the output diagram: it fits the
// control into its area, builds and rescales the cells from the records, publishes the
// smallest cell the diagrams may produce, lays the diagram out again for every size it was not
// laid out for, forwards its own mouse input to the control and takes the keyboard focus after
// a mouse release. It sends nothing itself; a dragged window is applied by the diagram control.
// A subclass supplies the layout of its frame and the cells of its card kind.

#include <QSize>
#include <QWidget>

#include <optional>

#include "core/diagram/field_layout.h"

namespace kov {
class CardRecords;
struct RecordsView;
}  // namespace kov

namespace kov::ui {

struct AppContext;
class DiagramCtrl;

class FieldHost : public QWidget {
    Q_OBJECT

public:
    // Layout, the control moved onto the diagram, every cell mapped again from its record
    // (selection and hidden flags stay), repaint.
    void Refresh();

    // The layout last computed.
    const diagram::FieldLayout& Layout() const { return layout_; }

protected:
    FieldHost(AppContext& context, QWidget* parent);

    // The control this host lays out and forwards its mouse input to; the subclass's
    // constructor calls it once with the control it holds.
    void Attach(DiagramCtrl& diagram);

    // Layout, then every cell built anew from the records, repaint.
    void BuildCells();

    AppContext& Context() const { return context_; }

    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The layout for the host's client rectangle; none leaves the previous layout and cells
    // as they are.
    virtual std::optional<diagram::FieldLayout> ComputeLayout(const diagram::Rect& client) = 0;
    // Build the cells anew, or map them again, in the control's client rectangle; the
    // caller holds the records' lock.
    virtual void CreateCells(const RecordsView& records, const diagram::Rect& client) = 0;
    virtual void RescaleCells(const RecordsView& records, const diagram::Rect& client) = 0;

    // Computes the layout, publishes the minimum cell size and moves the control; the client
    // rectangle of the control afterwards.
    diagram::Rect LayOut();

    AppContext& context_;
    DiagramCtrl* diagram_ = nullptr;
    diagram::FieldLayout layout_;
    QSize laidOutFor_;  // host size of the last layout
};

}  // namespace kov::ui
