// The hot-key letter of a text that marks it between "~" characters ("~Y~es",
// "O~K~"): buttons, labels and clusters react to Alt plus that letter, and to the
// plain letter when no focused control takes the key first.
#pragma once

#include <cstdint>
#include <string_view>

namespace ks {

// The character after the first "~", upper-cased (a-z only); 0 when the text has no
// "~", or when the "~" is its last character. An absent text is empty.
uint8_t hotKey(std::string_view text);

}  // namespace ks
