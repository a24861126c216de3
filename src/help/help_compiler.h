// The help compiler: turns a help source text into the bytes of a help file
// (the layout of help/help_file.h), written through HelpFile itself so that
// the reader and the writer share one definition of the format.
//
// The source is plain ASCII text, read line by line:
//
//   ; ...                 A comment (';' in the first column). It does not
//                         end a paragraph.
//   .define NAME VALUE    Gives a help context a name for this source. VALUE
//                         is decimal or 0x-hexadecimal, 0 to 65535.
//   .topic CTX [CTX ...]  Starts a topic: every following text line up to the
//                         next .topic belongs to it. Each CTX (a name or a
//                         number; blanks or commas between them) is indexed
//                         to this topic.
//   ..text                A text line starting with '.' (the first dot is
//                         dropped).
//
// Text lines of a topic:
//   - Lines that start with a non-blank character are running text:
//     consecutive ones join (with one blank) into a paragraph that the viewer
//     re-flows to its width.
//   - Lines that start with a blank are kept as they are (less their trailing
//     blanks): consecutive ones form a paragraph shown line by line, never
//     re-flowed. Switching between the two kinds starts a new paragraph.
//   - An empty line ends a paragraph and shows as an empty line between it
//     and the next one. Empty lines at the start and end of a topic are
//     dropped.
//   - {Text:CTX} is a cross reference: Text is shown and highlighted, and
//     following it shows the topic of CTX (a name or a number, which must
//     have a topic in the same source). "{{" stands for a literal '{'.
//
// Names come from the caller's table (the program's own help contexts) and
// from .define lines. The compiler refuses a source in which a known or
// defined context has no topic, a context has two topics, a cross reference
// leads nowhere, or a text is too long for the file format.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "help/help_contexts.h"

namespace ks {

struct HelpSourceError {
    int line;  // from 1; 0 for the source as a whole
    std::string message;
};

struct HelpCompilation {
    std::vector<uint8_t> file;  // the help file; empty when there are errors
    std::vector<HelpSourceError> errors;
    // Every named context: the caller's table, then the source's .define lines.
    std::vector<std::pair<std::string, uint16_t>> names;
    int topics = 0;

    bool ok() const { return errors.empty(); }
};

// Compiles a help source. `known` names contexts that need no .define and
// must each have a topic. Registers the help stream types when they are not
// yet registered.
HelpCompilation compileHelpSource(std::string_view source, std::span<const HelpContextName> known);

}  // namespace ks
