#!/usr/bin/env bash
# Kestrel as others get it: installs the build into a temporary prefix and checks it
# from outside the source tree.
#  - the layout: headers under include/kestrel/<layer>/ (no demonstration, no test aids),
#    each of them compiling on its own includes; the libraries; the CMake package and
#    the pkg-config file with the version of foundation/version.h; no installed file,
#    the unstripped program and libraries included, names a folder of this machine;
#    the desktop entry passes desktop-file-validate (where installed) and takes files;
#  - the installed ksdemo finds its help file, and man reads its manual page;
#  - cpack makes the Debian packages; ksdemo's runs from the unpacked package;
#  - both examples configure and build out of tree with find_package(Kestrel) against
#    the prefix (hello also with pkg-config), and run headless with a script: the hello
#    window's text and Alt-X; the form's data record shown after OK.
# Needs KS_SOURCE_DIR and KS_BUILD_DIR (CTest gives them).
set -u
export LC_ALL=C.UTF-8
: "${KS_SOURCE_DIR:?}" "${KS_BUILD_DIR:?}"
T=$(mktemp -d "${TMPDIR:-/tmp}/kestrel-install.XXXXXX")
trap 'rm -rf "$T"' EXIT
P=$T/prefix

fail() {
    echo "FAIL [install]: $*" >&2
    exit 1
}
step() { echo "-- $*"; }

# run_headless NAME PROGRAM [args...] <<SCRIPT: runs PROGRAM --headless with the script
# in $T/NAME; the final text dump is $T/NAME/screen.txt, snapshots $T/NAME/<snap>.txt.
run_headless() {
    local name=$1 program=$2
    shift 2
    mkdir -p "$T/$name"
    cat >"$T/$name/script"
    (cd "$T/$name" && env KSDEMO_NOW=2024-05-17T09:30:00 timeout 60 "$program" --headless \
        --script "$T/$name/script" --snap-dir "$T/$name" --dump-text "$T/$name/screen.txt" "$@" \
        >"$T/$name/stdout" 2>"$T/$name/stderr") ||
        fail "$name: exit code $? ($(cat "$T/$name/stderr"))"
}
# has FILE TEXT: the dump's character rows hold TEXT.
has() {
    sed '/^$/q' "$1" | grep -qF -- "$2" || { cat "$1" >&2; fail "$1 lacks '$2'"; }
}

step "cmake --install"
cmake --install "$KS_BUILD_DIR" --prefix "$P" >"$T/install.log" || fail "install failed: $(cat "$T/install.log")"

step "layout"
for f in include/kestrel/app/application.h include/kestrel/app/hosted_program.h include/kestrel/driver/event.h \
    include/kestrel/platform/host.h include/kestrel/help/help_viewer.h include/kestrel/foundation/version.h \
    lib/libkestrel_platform.a lib/libkestrel_help.a lib/cmake/Kestrel/KestrelConfig.cmake \
    lib/cmake/Kestrel/KestrelConfigVersion.cmake lib/pkgconfig/kestrel.pc \
    bin/ksdemo lib/ksdemo/ksdemo lib/ksdemo/DEMOHELP.HLP share/applications/ksdemo.desktop \
    share/icons/hicolor/scalable/apps/ksdemo.svg share/man/man1/ksdemo.1; do
    [ -e "$P/$f" ] || fail "missing $f"
done
for layer in platform foundation driver views app dialogs stddlg editor help; do
    [ -d "$P/include/kestrel/$layer" ] || fail "no headers of $layer"
done
for extra in demo gfxdemo support; do
    [ ! -e "$P/include/kestrel/$extra" ] || fail "include/kestrel/$extra is installed"
done
libs=$(cd "$P/lib" && ls *.a | paste -sd' ')
[ "$libs" = "libkestrel_app.a libkestrel_dialogs.a libkestrel_driver.a libkestrel_editor.a libkestrel_foundation.a \
libkestrel_help.a libkestrel_platform.a libkestrel_stddlg.a libkestrel_views.a" ] || fail "installed libraries: $libs"
[ "$(readlink "$P/bin/ksdemo")" = ../lib/ksdemo/ksdemo ] || fail "bin/ksdemo is not a relative link"
# The desktop entry starts the installed program and shows the installed icon.
entry=$P/share/applications/ksdemo.desktop
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
icon_name=$(sed -n 's/^Icon=//p' "$entry")
[ -n "$exec_name" ] && [ -x "$P/bin/$exec_name" ] || fail "the desktop entry runs '$exec_name', not installed in bin"
[ -e "$P/share/icons/hicolor/scalable/apps/$icon_name.svg" ] || fail "the desktop entry's icon '$icon_name' is not installed"
# The entry opens the files it is given, as editor windows.
grep -qx 'Exec=ksdemo %F' "$entry" || fail "the desktop entry does not pass files: $(grep '^Exec=' "$entry")"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" >"$T/desktop.log" 2>&1 || fail "desktop-file-validate: $(cat "$T/desktop.log")"
fi
# (nor the folders the build read its fonts from: the fonts are compiled in)
leaks=$(grep -rIl -e "$KS_SOURCE_DIR" -e "$KS_BUILD_DIR" -e "$P" -e /consolefonts -e /hershey-fonts "$P" 2>/dev/null)
[ -z "$leaks" ] || fail "installed files name folders of this machine: $leaks"
# Unstripped, the program and the libraries keep their debugging information (in builds
# with it, as RelWithDebInfo), with the source and build folders mapped away at compile
# time.
readelf -S "$P/lib/ksdemo/ksdemo" | grep -qF .debug_info || echo "(the build has no debugging information)"
leaks=$(grep -rl -e "$KS_SOURCE_DIR" -e "$KS_BUILD_DIR" "$P/bin" "$P/lib" 2>/dev/null)
[ -z "$leaks" ] || fail "installed binaries name folders of this machine: $leaks"

version=$(sed -n 's/^#define KESTREL_VERSION_\(MAJOR\|MINOR\|PATCH\) \([0-9]*\)$/\2/p' \
    "$P/include/kestrel/foundation/version.h" | paste -sd.)
[ "$version" = "$(PKG_CONFIG_PATH=$P/lib/pkgconfig pkg-config --modversion kestrel)" ] ||
    fail "pkg-config's version differs from the header's $version"
grep -q "PACKAGE_VERSION \"$version\"" "$P/lib/cmake/Kestrel/KestrelConfigVersion.cmake" ||
    fail "the CMake package's version differs from the header's $version"

# Every installed header compiles with only the installed include folder.
(cd "$P/include/kestrel" && find . -name '*.h' | sort | sed 's|^\./\(.*\)|#include "\1"|') >"$T/all_headers.cpp"
c++ -std=c++20 -fsyntax-only -I"$P/include/kestrel" $(pkg-config --cflags sdl2) "$T/all_headers.cpp" 2>"$T/headers.log" ||
    fail "the installed headers do not compile on their own: $(head -20 "$T/headers.log")"

step "installed ksdemo finds its help"
run_headless help "$P/bin/ksdemo" <<'SCRIPT'
key F1
SCRIPT
has "$T/help/screen.txt" "Help"
has "$T/help/screen.txt" "This program demonstrates the Kestrel"
! sed '/^$/q' "$T/help/screen.txt" | grep -qF "Could not open help file" || fail "the installed ksdemo lacks its help"

step "man -l"
MANWIDTH=80 man -l "$P/share/man/man1/ksdemo.1" >"$T/man.txt" 2>"$T/man.err" || fail "man -l failed: $(cat "$T/man.err")"
[ ! -s "$T/man.err" ] || fail "man warns: $(cat "$T/man.err")"
for section in NAME SYNOPSIS OPTIONS KEYS ENVIRONMENT FILES "EXIT STATUS"; do
    grep -q "^$section" "$T/man.txt" || fail "the manual page has no $section"
done
grep -qF -- "--headless" "$T/man.txt" || fail "the manual page does not describe --headless"

step "cpack -G DEB"
(cd "$KS_BUILD_DIR" && cpack -G DEB -B "$T/deb" >"$T/cpack.log" 2>&1) || fail "cpack failed: $(tail "$T/cpack.log")"
deb=$(ls "$T"/deb/ksdemo_*.deb 2>/dev/null | head -1)
dev=$(ls "$T"/deb/libkestrel-dev_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] && [ -n "$dev" ] || fail "cpack made no ksdemo or libkestrel-dev package: $(ls "$T/deb")"
dpkg-deb -c "$deb" | tee "$T/deb.list"
for f in ./usr/bin/ksdemo ./usr/lib/ksdemo/ksdemo ./usr/lib/ksdemo/DEMOHELP.HLP ./usr/share/applications/ksdemo.desktop \
    ./usr/share/icons/hicolor/scalable/apps/ksdemo.svg ./usr/share/man/man1/ksdemo.1; do
    grep -q " $f\( ->.*\)\?$" "$T/deb.list" || fail "the package lacks $f"
done
! grep -q "include/\|\.a$" "$T/deb.list" || fail "the ksdemo package holds development files"
depends=$(dpkg-deb -f "$deb" Depends)
for d in libsdl2 libpng; do
    case "$depends" in *"$d"*) ;; *) fail "the package does not depend on $d: $depends" ;; esac
done
dpkg-deb -x "$deb" "$T/root"
# Every library the program is linked with comes from a package it depends on.
for so in $(readelf -d "$T/root/usr/lib/ksdemo/ksdemo" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'); do
    case $so in
    libSDL2-2.0.so.0) p=libsdl2-2.0-0 ;;
    libpng16.so.16) p=libpng16-16 ;;
    libz.so.1) p=zlib1g ;;
    libstdc++.so.6) p=libstdc++6 ;;
    libgcc_s.so.1) p=libgcc-s1 ;;
    libc.so.6 | libm.so.6) p=libc6 ;;
    *) fail "ksdemo is linked with $so, which this check cannot place in a package" ;;
    esac
    case ", $depends" in *", $p"[\ ,]* | *", $p" | *"| $p"*) ;; *) fail "ksdemo needs $so but does not depend on $p: $depends" ;; esac
done
dpkg-deb -c "$dev" | grep "/usr/include/kestrel/app/application.h" >/dev/null || fail "libkestrel-dev lacks the headers"
dpkg-deb -x "$dev" "$T/root"
# Stripped, the packaged files name no folder of this machine, binaries included.
leaks=$(grep -rl -e "$KS_SOURCE_DIR" -e "$KS_BUILD_DIR" "$T/root")
[ -z "$leaks" ] || fail "packaged files name folders of this machine: $leaks"
run_headless deb_help "$T/root/usr/bin/ksdemo" <<'SCRIPT'
key F1
SCRIPT
has "$T/deb_help/screen.txt" "This program demonstrates the Kestrel"

build_example() {  # NAME: configures and builds examples/NAME against the prefix
    cmake -S "$KS_SOURCE_DIR/examples/$1" -B "$T/build-$1" -DCMAKE_PREFIX_PATH="$P" -DCMAKE_BUILD_TYPE=Release \
        >"$T/$1-configure.log" 2>&1 || fail "$1: configure failed: $(tail "$T/$1-configure.log")"
    cmake --build "$T/build-$1" >"$T/$1-build.log" 2>&1 || fail "$1: build failed: $(tail -30 "$T/$1-build.log")"
}

step "examples/hello out of tree"
build_example hello
run_headless hello "$T/build-hello/hello" <"$KS_SOURCE_DIR/examples/hello/hello.script"
S=$T/hello/start.txt
has "$S" "Hello, world!"
has "$S" "This window is a Kestrel view."
sed -n 1p "$S" | grep -qF "File" || fail "hello has no File menu: $(sed -n 1p "$S")"
sed '/^$/q' "$S" | tail -2 | head -1 | grep -qF "Alt-X Exit" || fail "hello has no status line"
[ ! -e "$T/hello/after.txt" ] || fail "Alt-X did not end hello"

# The host's messages carry the program's own name, with ksdemo's exit codes.
hello=$T/build-hello/hello
(cd "$T" && timeout 60 "$hello" --headless --dump-text "$T/no-such-dir/screen.txt" </dev/null >/dev/null 2>"$T/hello.err") ||
    fail "hello with an unwritable dump: exit code $?"
grep -qxF "hello: cannot write $T/no-such-dir/screen.txt" "$T/hello.err" || fail "hello's message: $(cat "$T/hello.err")"
status=0
(cd "$T" && timeout 60 "$hello" --headless --no-such-option </dev/null >/dev/null 2>"$T/hello.err") || status=$?
[ $status = 2 ] || fail "hello with a bad option: exit code $status, expected 2"
grep -q "^hello: " "$T/hello.err" || fail "hello's message for a bad option: $(cat "$T/hello.err")"

step "hello with pkg-config"
# shellcheck disable=SC2046
c++ -std=c++20 -o "$T/hello-pc" "$KS_SOURCE_DIR/examples/hello/hello.cpp" \
    $(PKG_CONFIG_PATH=$P/lib/pkgconfig pkg-config --cflags --libs kestrel) 2>"$T/pc.log" ||
    fail "hello does not build with pkg-config: $(head -20 "$T/pc.log")"
run_headless hello_pc "$T/hello-pc" </dev/null
has "$T/hello_pc/screen.txt" "Hello, world!"

step "examples/form out of tree"
build_example form
run_headless form "$T/build-form/form" <"$KS_SOURCE_DIR/examples/form/form.script"
has "$T/form/dialog.txt" "Form"
has "$T/form/dialog.txt" "Green"
F=$T/form/screen.txt
has "$F" "Record"
has "$F" "Name:    Ann"
has "$F" "Town:    Oslo"
has "$F" "Style:   Bold, Underline"
has "$F" "Size:    Large"
has "$F" "Colour:  Red"

echo "install check passed"
