# The About box opens from the system menu with its text centred, and closes with Enter,
# with Esc and with a click on O~K~.
. "$E2E_LIB"

for how in enter esc click; do
    case $how in
    enter) closing="key Enter" ;;
    esc) closing="key Esc" ;;
    click) closing="click 38 17" ;;
    esac
    ks_run "about_$how" <<SCRIPT
key Alt+Space
key Enter
snap about
$closing
SCRIPT
    expect_status 0
    A=$KS_DIR/about.txt
    # A 40 x 11 box centred on the 80 x 28 desktop: columns 20-59, rows 9-19.
    expect_text 9 20 "╔═[■]═══════════ About ════════════════╗" "$A"
    expect_text 19 20 "╚══════════════════════════════════════╝" "$A"
    # Each line centred between the frame's sides.
    expect_text 11 21 "             Kestrel Demo             " "$A"
    line=$(ks_text 13 "$A")
    left=${line:21:38}
    trimmed=${left#"${left%%[! ]*}"}
    lead=$((${#left} - ${#trimmed}))
    trimmed=${trimmed%"${trimmed##*[! ]}"}
    trail=$((38 - lead - ${#trimmed}))
    [ $((lead - trail)) -ge 0 ] && [ $((lead - trail)) -le 1 ] || fail "second line not centred: '$left'"
    # The default button, O~K~, in the middle of the bottom rows.
    expect_text 17 35 "    OK   ▄" "$A"
    expect_text 18 37 "▀▀▀▀▀▀▀▀" "$A"
    expect_attr 17 39 2F 1 "$A"
    expect_attr 17 40 2E 1 "$A"
    # Closed: the desktop shows again where the box was.
    expect_text 9 20 "░░░░░░░░░░" "$KS_DIR/screen.txt"
    expect_text 17 35 "░░░░░░░░░░" "$KS_DIR/screen.txt"
done
