// The host options of the command line, KSDEMO_SCALE and the program's name.
#include "platform/host.h"
#include "platform/host_internal.h"

namespace platform::host {

namespace {

// Values of the options that take one.
struct ValueOption {
    const char* name;
    std::string Options::*field;
};
const ValueOption valueOptions[] = {
    {"--script", &Options::scriptFile},         {"--snap-dir", &Options::snapDir},
    {"--screenshot", &Options::screenshotFile}, {"--dump-text", &Options::dumpTextFile},
    {"--record", &Options::recordFile},
};

}  // namespace

// args[0] and every argument not starting with "--" (single-dash ones included) are kept in order
// in rest. Everything after "--" is kept untouched. args is replaced only on success; an error
// leaves it as it was.
bool parseOptions(std::vector<std::string>& args, Options& options, std::string& error) {
    std::vector<std::string> rest;
    if (!args.empty()) rest.push_back(args[0]);
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--") {
            rest.insert(rest.end(), args.begin() + long(i) + 1, args.end());
            break;
        }
        if (a.rfind("--", 0) != 0) {
            rest.push_back(a);
            continue;
        }
        if (a == "--headless") {
            options.headless = true;
            continue;
        }
        if (a == "--terminal") {
            options.terminal = true;
            continue;
        }
        bool known = false;
        for (const auto& v : valueOptions) {
            std::string name = v.name;
            if (a == name) {
                // "--script" as the last argument has no value to take and fails here.
                if (i + 1 >= args.size()) {
                    error = name + " needs a value";
                    return false;
                }
                options.*(v.field) = args[++i];
                known = true;
            } else if (a.rfind(name + "=", 0) == 0) {
                options.*(v.field) = a.substr(name.size() + 1);
                known = true;
            }
            if (known) {
                // Both forms reject an empty value: "--record=" fails, and so does "--record"
                // followed by "".
                if ((options.*(v.field)).empty()) {
                    error = name + " needs a value";
                    return false;
                }
                break;
            }
        }
        if (!known) {
            error = "unknown option " + a;
            return false;
        }
    }
    args = rest;
    return true;
}

// Missing or empty text is accepted and leaves scale at 0. Otherwise exactly one digit from 1 to 8
// is allowed: "4" gives 4, while "0", "9" or "12" return false with scale 0.
bool parseScale(const char* text, int& scale) {
    scale = 0;
    if (!text || !*text) return true;
    if (text[1] != '\0' || text[0] < '1' || text[0] > '8') return false;
    scale = text[0] - '0';
    return true;
}

const Options& options() { return hostState.options; }

void setProgramName(const std::string& name) { hostState.programName = name; }
const std::string& programName() { return hostState.programName; }
bool isHeadless() { return hostState.options.headless; }

}  // namespace platform::host
