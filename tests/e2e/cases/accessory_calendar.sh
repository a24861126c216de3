# The calendar opens from the system menu at today's month (KSDEMO_NOW) with today
# highlighted, steps months across years with + / - and Down / Up and with clicks on
# its two marks, repeats while the mouse is held on a mark, and highlights today only
# in today's month.
. "$E2E_LIB"

# The window stands at (1, 2); the view inside it at (2, 3): its header on screen row
# 3 (the up mark at column 17, the down mark at 20), the weekdays on row 4 and the six
# week rows on rows 5-10, day columns starting at 2 + 3 x weekday.
header() { ks_field "$1" 3 2 14; }
expect_header() { expect_field header "$1" 3 2 14 "$2"; }
month_number() {
    local names=(January February March April May June July August September October November December) i
    for i in "${!names[@]}"; do
        [ "${names[$i]}" = "$1" ] && echo $((i + 1)) && return
    done
    echo 0
}
# How many day cells (rows 5-10, columns 2-21) have the attribute.
cells_in() {
    local r line
    for r in 5 6 7 8 9 10; do
        line=$(ks_attrs "$r" "$KS_DIR/$1.txt")
        echo "${line:4:40}" | fold -w2
    done | grep -cx "$2"
}

ks_run calendar <<'SCRIPT'
key Alt+Space
key l
snap opened
type +
snap plus
key Down
key Down
key Down
key Down
key Down
key Down
key Down
snap next_year
key Up
type -
snap back
click 20 3
snap down_mark
click 17 3
click 17 3
snap up_mark
type -------
snap may_again
type ------------
snap last_may
press 17 3
wait 30
release 17 3
snap held
SCRIPT
expect_status 0

O=$KS_DIR/opened.txt
expect_text 2 1 "╔═[■]═ Calendar ═════╗" "$O"
expect_text 3 2 "May       2024 ▲  ▼ " "$O"
expect_text 4 2 "Su Mo Tu We Th Fr Sa" "$O"
expect_text 5 2 "          1  2  3  4" "$O"
expect_text 7 2 "12 13 14 15 16 17 18" "$O"
expect_text 9 2 "26 27 28 29 30 31   " "$O"
expect_text 11 1 "╚════════════════════╝" "$O"
# Today, the 17th, in the bold colour; the 16th and 18th in the normal one.
attrs=$(ks_attrs 7 "$O")
normal=${attrs:4:2}
bold=${attrs:34:2}
[ "$bold" != "$normal" ] || fail "the 17th is not highlighted"
[ "${attrs:36:2}" = "$bold" ] || fail "both digits of the 17th highlighted"
[ "${attrs:28:2}" = "$normal" ] && [ "${attrs:40:2}" = "$normal" ] || fail "neighbours of the 17th highlighted"
[ "$(cells_in opened "$bold")" -eq 2 ] || fail "more than today highlighted"

expect_header plus "June      2024"
expect_text 5 2 "                   1" "$KS_DIR/plus.txt"
# Seven more months forward pass the year's end.
expect_header next_year "January   2025"
expect_text 5 2 "          1  2  3  4" "$KS_DIR/next_year.txt"
expect_header back "November  2024"
expect_header down_mark "October   2024"
expect_header up_mark "December  2024"
# The highlight only in May 2024: again there after stepping back, not in May 2023.
expect_header may_again "May       2024"
[ "$(cells_in may_again "$bold")" -eq 2 ] || fail "today not highlighted again"
expect_header last_may "May       2023"
[ "$(cells_in last_may "$bold")" -eq 0 ] || fail "a day of May 2023 highlighted"
expect_text 5 2 "    1  2  3  4  5  6" "$KS_DIR/last_may.txt"
for snap in plus next_year back; do
    [ "$(cells_in $snap "$bold")" -eq 0 ] || fail "a day highlighted in '$snap'"
done

# Held on the up mark for 30 ticks: the first step, then the auto-repeat.
H=$(header held)
name=${H%% *}
year=${H: -4}
steps=$(((year - 2023) * 12 + $(month_number "$name") - 5))
[ "$steps" -ge 5 ] || fail "holding the up mark stepped $steps months ('$H')"
