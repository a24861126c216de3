# The grid follows the adapter and the VESA parameter.
. "$E2E_LIB"

check() {  # name size [arguments...]
    local name=$1 size=$2
    shift 2
    ks_run "$name" "$@" </dev/null
    expect_status 0
    expect_size "$size"
    expect_row_has $(($(ks_size | cut -dx -f2) - 1)) "Alt-X Exit"
}
check vga 80x30
check vesa1 100x37 /1
check vesa2 128x48 /2
check vesa3 128x48 -3
check other_parameter 80x30 /4
KS_ENV="KSDEMO_ADAPTER=ega" check ega 80x25 /2
