#pragma once
// Time and date boxes that take typing as any time field does. Qt places the text cursor
// where a click lands, and a digit typed into a full part ("12" of "12:34:56") is refused,
// so clicking and typing changed nothing. Here a click selects the part it lands in
// (hours, minutes or seconds; year, month or day): typed digits replace that part, and
// the box moves on to the next part once the typed part is full.

class QDateTimeEdit;

namespace kov::ui {

// From now on a plain click into box selects the part under the pointer; a drag keeps the
// selection it makes.
void SelectPartOnClick(QDateTimeEdit& box);

}  // namespace kov::ui
