/*
 * Creates four digit boxes in consecutive grid rows and re-emits each box's applied signal tagged
 * with its WindowField, so one slot handles all four. ApplyWindowBox stores a typed value through
 * the card editor and writes back any value the editor adjusted.
 */
#include "ui/kit/window_boxes.h"

#include "ui/kit/digits_box.h"
#include "ui/kit/form_rows.h"

namespace kov::ui {

WindowBoxes::WindowBoxes(OperatorDialogs& dialogs, const std::array<int, 4>& ids,
                         const std::array<const char*, 4>& captionKeys, QGridLayout& grid,
                         int firstRow, QWidget* parent)
    : QObject(parent) {
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        auto* box = AddDigitsBox(dialogs, grid, firstRow + static_cast<int>(i), ids[i],
                                 captionKeys[i], parent);
        // Box i is field i, so ids and captionKeys must come in WindowField order.
        const auto field = static_cast<WindowField>(i);
        connect(box, &DigitsBox::applied, this,
                [this, box, field] { emit applied(field, box->Value()); });
        boxes_[i] = box;
    }
}

void WindowBoxes::Show(const WindowValues& window) {
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        boxes_[i]->SetValue(window[i]);
}

void WindowBoxes::Rewrite(WindowField field, int value) {
    Box(field)->SetValue(value);
}

bool ApplyWindowBox(CardEditor& editor, int cardId, CardWindow window, WindowBoxes& boxes,
                    WindowField field, int value) {
    const auto fitted = editor.SetWindowField(cardId, window, field, value);
    // An empty result means nothing was stored; the box keeps the typed text.
    if (!fitted)
        return false;
    // Example: typed 2000 stored as 1920 puts 1920 back in the box; a value stored as typed leaves
    // the box alone.
    if (*fitted != value)
        boxes.Rewrite(field, *fitted);
    return true;
}

}  // namespace kov::ui
