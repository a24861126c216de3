// helpc SOURCE OUTPUT: compiles a help source into a help file. The source
// format is described in help/help_compiler.h; the names of the
// demonstration's help contexts (help/help_contexts.h) are known to it.
// Errors are reported as SOURCE:LINE: message, and no file is written.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "help/help_compiler.h"
#include "help/help_contexts.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: helpc SOURCE OUTPUT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "helpc: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    ks::HelpCompilation result = ks::compileHelpSource(source, ks::demoHelpContexts);
    for (const ks::HelpSourceError& e : result.errors) {
        if (e.line > 0)
            std::fprintf(stderr, "%s:%d: %s\n", argv[1], e.line, e.message.c_str());
        else
            std::fprintf(stderr, "%s: %s\n", argv[1], e.message.c_str());
    }
    if (!result.ok()) return 1;

    // Written beside the target and renamed, so a failed run leaves no
    // half-written help file behind.
    std::string temp = std::string(argv[2]) + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(result.file.data()), std::streamsize(result.file.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "helpc: cannot write %s\n", temp.c_str());
            std::remove(temp.c_str());
            return 1;
        }
    }
    if (std::rename(temp.c_str(), argv[2]) != 0) {
        std::fprintf(stderr, "helpc: cannot write %s\n", argv[2]);
        std::remove(temp.c_str());
        return 1;
    }
    std::printf("helpc: %d topics, %zu bytes in %s\n", result.topics, result.file.size(), argv[2]);
    return 0;
}
