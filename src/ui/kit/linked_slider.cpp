/*
 * The box holds the value. Slider moves reach the box through SetValue, and every box text change
 * is clamped, copied to the slider and emitted. The slider is written with its signals blocked, so
 * its valueChanged never loops back into the box.
 */
#include "ui/kit/linked_slider.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSlider>

#include "core/store/value_rules.h"
#include "ui/kit/digits_box.h"
#include "ui/kit/operator_dialogs.h"
#include "ui/kit/relabel.h"

namespace kov::ui {
namespace {
constexpr int kBoxWidth = 48;
}

LinkedSlider::LinkedSlider(OperatorDialogs& dialogs, int sliderId, int boxId, ValueRange range,
                           QWidget* parent)
    : QWidget(parent),
      dialogs_(dialogs),
      range_(range),
      slider_(new QSlider(Qt::Horizontal, this)),
      box_(new DigitsBox(dialogs, boxId, this)) {
    SetControlId(slider_, sliderId);
    slider_->setTickPosition(QSlider::TicksBelow);
    box_->setFixedWidth(kBoxWidth);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(slider_, 1);
    layout->addWidget(box_);
    connect(box_, &DigitsBox::textChanged, this, &LinkedSlider::OnTextChanged);
    connect(slider_, &QSlider::valueChanged, box_, &DigitsBox::SetValue);
    // Runs after both connections, so the initial value passes through OnTextChanged and is
    // reported.
    Initialise();
}

void LinkedSlider::Write(int value) {
    if (value >= range_.low && value <= range_.high)
        box_->SetValue(value);
}

void LinkedSlider::Initialise() {
    {
        const QSignalBlocker quiet(slider_);
        // The slider is quiet here because setRange can move its value and emit valueChanged into
        // the box.
        slider_->setRange(range_.low, range_.high);
        slider_->setTickInterval(range_.tick);
        slider_->setPageStep(range_.tick);
    }
    Write(range_.initial);
}

int LinkedSlider::Value() const {
    return box_->Value();
}

void LinkedSlider::OnTextChanged(const QString&) {
    // With range 0..100, typing "150" clamps to 100 with a beep. SetValue(100) re-enters this
    // method unchanged, moves the slider and emits once. An empty box reads as 0, so a range
    // starting at 10 turns it into 10.
    const ClampedValue clamped = ClampToRange(box_->Value(), range_.low, range_.high);
    if (clamped.changed) {
        dialogs_.Beep();
        box_->SetValue(clamped.value);  // comes back here in range
        return;
    }
    {
        const QSignalBlocker quiet(slider_);
        slider_->setValue(clamped.value);
    }
    emit valueChanged(clamped.value);
}

}  // namespace kov::ui
