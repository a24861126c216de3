// FormattedText: a static text whose "%" specifiers are filled from the caller's
// parameter record, given through setData (so a dialog's data record can carry it).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogs/static_text.h"
#include "driver/format_text.h"

namespace ks {

// Bytes one parameter takes in a data record: one FormatParam (a number or a string).
constexpr uint16_t formattedTextParamSize = sizeof(FormatParam);

class FormattedText : public StaticText {
public:
    int16_t paramCount = 0;
    // The caller's record of paramCount FormatParam entries; not stored. None until
    // setData: the specifiers then read their parameters as 0.
    const void* paramList = nullptr;

    FormattedText(const Rect& bounds, std::string_view aText, int16_t aParamCount);
    // Reads the static text's fields and paramCount.
    explicit FormattedText(Stream& s);

    // paramCount parameters.
    uint16_t dataSize() override;
    // Remembers the record's address and redraws.
    void setData(const void* rec) override;
    // The text formatted with the parameters; empty without a text.
    std::string getText() override;

    void store(Stream& s) const;
};

}  // namespace ks
