# The clipboard's help topic says what the clipboard holds: each Cut or Copy replaces
# its selected text. Two copies leave only the second in the clipboard window, and F1 on
# the Edit menu's "Show clipboard" item shows the topic that says so.
. "$E2E_LIB"

ks_run clipboard <<'SCRIPT'
key Alt+F
key n
type first
key Shift+Home
key Ctrl+Ins
key End
key Enter
type second
key Shift+Home
key Ctrl+Ins
key Alt+E
key Up
key Enter
snap clip
key Alt+E
key F1
snap help
SCRIPT
expect_status 0
# The clipboard window (zoomed to the desktop) holds the second copy alone.
C=$KS_DIR/clip.txt
expect_text 1 35 "Clipboard" "$C"
expect_text 2 1 "second " "$C"
expect_text 3 1 "      " "$C"
# The menu opens on the item last chosen; its topic in the help window, whose text
# rows run from row 9, column 16, 47 columns wide.
H=$KS_DIR/help.txt
expect_text 7 17 " Show clipboard (Edit menu)" "$H"
topic=""
for row in $(seq 9 22); do
    line=$(ks_text "$row" "$H")
    topic+=" ${line:16:47}"
done
topic=$(echo "$topic" | tr -s ' ')
case $topic in
*"Each Cut or Copy replaces that selected text with its own"*) ;;
*) fail "the topic does not say that each Cut or Copy replaces the clipboard's text: $topic" ;;
esac
case $topic in
*"every Cut and Copy"*) fail "the topic still says the clipboard holds every Cut and Copy" ;;
esac
