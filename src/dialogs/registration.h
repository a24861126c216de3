// Stream registration of the dialog types.
#pragma once

namespace ks {

// Registers Dialog (10), Button (12), StaticText (17), Label (18) and FormattedText
// (20). Called once at start-up, after the view system's types; a second call does
// nothing.
void registerDialogTypes();

}  // namespace ks
