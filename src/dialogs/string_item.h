// StringItem: a node of the singly linked list of texts from which clusters are built,
// as in new RadioButtons(r, newStringItem("~O~ne", newStringItem("~T~wo", nullptr))).
#pragma once

#include <string_view>

#include "foundation/owned_string.h"

namespace ks {

struct StringItem {
    OwnedString value = nullptr;  // the text, with "~" around the hot-key letter
    StringItem* next = nullptr;
};

// A node on the ordinary heap holding a copy of the text, in front of next.
StringItem* newStringItem(std::string_view text, StringItem* next);
// Frees one node (not its text, not the rest of the list); accepts none.
void freeStringItem(StringItem* item);
// Frees a whole list with its texts; accepts none.
void freeStringItems(StringItem* first);

}  // namespace ks
