// The version of the Kestrel library. The build reads the three numbers from here, so
// the installed package and this header always agree.
#pragma once

#define KESTREL_VERSION_MAJOR 0
#define KESTREL_VERSION_MINOR 1
#define KESTREL_VERSION_PATCH 0

#define KESTREL_VERSION_STRINGIFY(x) #x
#define KESTREL_VERSION_TEXT(major, minor, patch) \
    KESTREL_VERSION_STRINGIFY(major) "." KESTREL_VERSION_STRINGIFY(minor) "." KESTREL_VERSION_STRINGIFY(patch)

namespace ks {

inline constexpr int versionMajor = KESTREL_VERSION_MAJOR;
inline constexpr int versionMinor = KESTREL_VERSION_MINOR;
inline constexpr int versionPatch = KESTREL_VERSION_PATCH;
// "0.1.0"
inline constexpr char versionText[] =
    KESTREL_VERSION_TEXT(KESTREL_VERSION_MAJOR, KESTREL_VERSION_MINOR, KESTREL_VERSION_PATCH);

}  // namespace ks
