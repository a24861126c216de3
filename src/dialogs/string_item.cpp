/*
 * Allocates list nodes with getMem and frees them with freeMem; each node's text is a makeString
 * copy, released by freeString.
 */
#include "dialogs/string_item.h"

#include "foundation/memory.h"

namespace ks {

StringItem* newStringItem(std::string_view text, StringItem* next) {
    // Raw memory, so the member initializers do not run; both fields are set below.
    auto* item = static_cast<StringItem*>(getMem(sizeof(StringItem)));
    item->value = makeString(text);
    item->next = next;
    return item;
}

void freeStringItem(StringItem* item) { freeMem(item); }

void freeStringItems(StringItem* first) {
    while (first != nullptr) {
        // next is read before the node is freed.
        StringItem* next = first->next;
        freeString(first->value);
        freeStringItem(first);
        first = next;
    }
}

}  // namespace ks
