#pragma once
// Puts a snapshot back into the records, as if they had been edited to it.

#include "core/store/card_records.h"

namespace kov::test {

inline void RestoreRecords(CardRecords& records, const RecordsSnapshot& snapshot) {
    records.Restore(snapshot);
}

}  // namespace kov::test
