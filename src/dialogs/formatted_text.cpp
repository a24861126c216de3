#include "dialogs/formatted_text.h"

#include <cstring>
#include <type_traits>
#include <vector>

#include "foundation/stream.h"

namespace ks {

static_assert(std::is_trivially_copyable_v<FormatParam>, "parameters are copied out of raw records");

FormattedText::FormattedText(const Rect& bounds, std::string_view aText, int16_t aParamCount)
    : StaticText(bounds, aText) {
    paramCount = aParamCount;
}

FormattedText::FormattedText(Stream& s) : StaticText(s) { paramCount = s.readInt16(); }

void FormattedText::store(Stream& s) const {
    StaticText::store(s);
    s.writeInt16(paramCount);
}

uint16_t FormattedText::dataSize() {
    return paramCount > 0 ? static_cast<uint16_t>(paramCount * formattedTextParamSize) : 0;
}

void FormattedText::setData(const void* rec) {
    paramList = rec;
    repaint();
}

std::string FormattedText::getText() {
    if (text == nullptr) return {};
    // The record lies inside the caller's data record at any byte offset: the entries
    // are copied out rather than addressed in place.
    std::vector<FormatParam> params;
    if (paramList != nullptr && paramCount > 0) {
        params.resize(static_cast<size_t>(paramCount));
        std::memcpy(static_cast<void*>(params.data()), paramList, params.size() * sizeof(FormatParam));
    }
    return formatText(stringView(text), params);
}

}  // namespace ks
