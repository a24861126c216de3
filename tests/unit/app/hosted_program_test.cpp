// The program's name that the library's start-up gives the host, for messages and the
// window's title.
#include <gtest/gtest.h>

#include "app/hosted_program.h"

namespace ks {
namespace {

TEST(HostedProgram, NameIsTheFileNameOfArgv0) {
    struct Case {
        const char* argv0;
        const char* name;
    };
    const Case cases[] = {
        {"/usr/lib/ksdemo/ksdemo", "ksdemo"},
        {"./build-hello/hello", "hello"},
        {"form", "form"},
        {"/opt/app/bin/", "bin"},  // a trailing slash names the folder
        {"", "kestrel"},
        {"/", "kestrel"},
        {nullptr, "kestrel"},
    };
    for (const Case& c : cases) EXPECT_EQ(programNameFrom(c.argv0), c.name) << (c.argv0 ? c.argv0 : "(none)");
}

}  // namespace
}  // namespace ks
