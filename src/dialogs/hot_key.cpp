/*
 * Finds the first "~" and returns the upper-cased character after it; for example, "O~k~" yields
 * 'K'.
 */
#include "dialogs/hot_key.h"

namespace ks {

uint8_t hotKey(std::string_view text) {
    const size_t p = text.find('~');
    if (p == std::string_view::npos || p + 1 >= text.size()) return 0;
    const auto c = static_cast<uint8_t>(text[p + 1]);
    return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 'a' + 'A') : c;
}

}  // namespace ks
