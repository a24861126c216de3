#!/usr/bin/env bash
# Each layer's library (src/<layer>/CMakeLists.txt, kestrel_layer(NAME DEPENDS ...))
# names exactly the layers its sources include ("x/..."), so that the installed
# package's link lines match what the code uses.
# Needs KS_SOURCE_DIR (CTest gives it).
set -u
: "${KS_SOURCE_DIR:?}"
status=0
for dir in "$KS_SOURCE_DIR"/src/*/; do
    layer=$(basename "$dir")
    [ -f "$dir/CMakeLists.txt" ] || continue
    declared=$(grep -oE "kestrel_layer\($layer( DEPENDS [^)]*)?\)" "$dir/CMakeLists.txt" |
        sed -E "s/kestrel_layer\($layer( DEPENDS)? ?//; s/\)//" | tr ' ' '\n' | grep -v '^$' | sort -u)
    used=$(grep -rhoE '#include "[a-z_]+/' "$dir" | sed -E 's/#include "//; s#/##' | sort -u | grep -vx "$layer")
    if [ "$declared" != "$used" ]; then
        echo "FAIL [layers]: $layer declares {$(echo $declared)} but includes {$(echo $used)}" >&2
        status=1
    fi
done
[ $status -eq 0 ] && echo "every layer declares the layers it includes"
exit $status
