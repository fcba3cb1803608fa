#pragma once
// The frames that take the device from one set of records to another: per card, in the
// synchronisation's order, only the parameters whose frame differs. Undo and redo send
// these, so the device follows the records they restore without a whole synchronisation.

#include <vector>

#include "app/undo_history.h"
#include "core/link/frame.h"
#include "core/store/card_records.h"

namespace kov {

// Cards are matched by card ID; a card found in only one of the two is left out. A card
// shown or hidden gets its display frame and then its capture window (input) or its
// splices (output), as when the operator shows or hides it; the picture word and the
// second picture's transparency are sent only when the device uses them (the word on, the
// second picture shown), as an edit would. The whole-screen size has no frame of its own:
// the splices it rescaled carry it.
std::vector<CommandFrame> TransitionFrames(const RecordsSnapshot& from, const RecordsSnapshot& to);

// What the device holds after a step: its records, except that a card reset within the
// step holds its baseline (a reset card keeps some fields in the record that the device
// does not keep).
RecordsSnapshot DeviceAfter(const UndoStep& step);

// The frames of undoing a step: from what the device holds after it back to its records
// before.
std::vector<CommandFrame> UndoFrames(const UndoStep& step);

// The frames of redoing a step: the Reset (and Resolution) frames of the cards it reset,
// then from its records before (the reset cards at their baseline) to what the device held
// after it.
std::vector<CommandFrame> RedoFrames(const UndoStep& step);

}  // namespace kov
