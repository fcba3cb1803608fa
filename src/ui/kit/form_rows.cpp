/*
 * Adds a captioned control to a grid row, with the caption in column 0 and the control in column
 * 1, or adds a button to a button row. Each control gets its control id, and each caption is
 * created without text and gets only its language key.
 */
#include "ui/kit/form_rows.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "ui/kit/digits_box.h"
#include "ui/kit/relabel.h"

namespace kov::ui {
namespace {

template <class Control>
Control* AddCaptioned(QGridLayout& grid, int row, Control* control, const char* captionKey,
                      QWidget* parent) {
    auto* caption = new QLabel(parent);
    SetCaptionKey(caption, captionKey);
    // As its buddy, the control takes the focus when the caption's mnemonic is used.
    caption->setBuddy(control);
    grid.addWidget(caption, row, 0);
    grid.addWidget(control, row, 1);
    return control;
}

}  // namespace

QComboBox* AddList(QGridLayout& grid, int row, int id, const char* captionKey, QWidget* parent) {
    auto* list = new QComboBox(parent);
    SetControlId(list, id);
    return AddCaptioned(grid, row, list, captionKey, parent);
}

DigitsBox* AddDigitsBox(OperatorDialogs& dialogs, QGridLayout& grid, int row, int id,
                        const char* captionKey, QWidget* parent) {
    return AddCaptioned(grid, row, new DigitsBox(dialogs, id, parent), captionKey, parent);
}

QPushButton* AddButton(QHBoxLayout& row, int id, QWidget* parent) {
    auto* button = new QPushButton(parent);
    SetControlId(button, id);
    row.addWidget(button);
    return button;
}

}  // namespace kov::ui
