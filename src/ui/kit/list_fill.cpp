/*
 * Refills a combo box or selects an item with the box's signals blocked, so these program changes
 * emit no index-change signals.
 */
#include "ui/kit/list_fill.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "ui/kit/relabel.h"

namespace kov::ui {

void FillList(QComboBox& list, const std::vector<ListItem>& items) {
    const QSignalBlocker quiet(list);
    list.clear();
    for (const ListItem& item : items)
        list.addItem(ToQString(item.label), item.data);
}

void SelectListData(QComboBox& list, int data) {
    const QSignalBlocker quiet(list);
    // findData gives -1 when nothing matches, which clears the selection.
    list.setCurrentIndex(list.findData(data));
}

}  // namespace kov::ui
