/*
 * Plays a 15-tile sliding puzzle on a 6x6 char board: a '?' border surrounds the 4x4 play area, so
 * looking at a neighbour of an edge tile reads a border cell instead of leaving the array. A key
 * slides the tile next to the gap into the gap, and a click slides the clicked tile if the gap is
 * beside it. Each move adds to a count capped at maxMoves. After every handled key or click,
 * winCheck compares all 36 bytes with SolvedBoard. Once solved, the next key or click scrambles
 * the board again. The board, the count and the solved flag are stored to and read from streams.
 */
#include "demo/puzzle.h"

#include <cstring>
#include <span>
#include <string>

#include "foundation/random.h"
#include "foundation/stream.h"

namespace ks {

namespace {

// The play area is filled row by row, with the gap in the bottom-right corner.
constexpr char BoardStart[] = "ABCDEFGHIJKLMNO ";
constexpr char SolvedBoard[] = "???????ABCD??EFGH??IJKL??MNO ???????";
// The colour choice of each letter: a checkerboard over the solved positions.
constexpr uint8_t BoardColorMap[15] = {0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1};
// Tiles use the owner's palette entries 6 and 7.
constexpr uint8_t puzzlePalette[] = {2, 6, 7};

constexpr uint16_t maxMoves = 1000;
// Scrambling stops after 500 counted moves. That is below maxMoves, so the counter can still reach
// the target.
constexpr int scrambleMoves = 500;
constexpr size_t boardBytes = 36;

// Whether the board is a puzzle at all: the '?' border, and inside the fifteen letters
// and one gap, each once.
bool wellFormed(const char (&board)[6][6]) {
    bool seen[16] = {};
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) {
            const char ch = board[r][c];
            if (r == 0 || r == 5 || c == 0 || c == 5) {
                if (ch != '?') return false;
                continue;
            }
            // 'A' to 'O' map to 0 to 14 and the gap to 15. Any other character, or any character
            // seen twice, rejects the board.
            const int index = ch == ' ' ? 15 : (ch >= 'A' && ch <= 'O') ? ch - 'A' : -1;
            if (index < 0 || seen[index]) return false;
            seen[index] = true;
        }
    return true;
}

void fillStart(char (&board)[6][6]) {
    std::memset(board, '?', sizeof board);
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c) board[r][c] = BoardStart[(r - 1) * 4 + (c - 1)];
}

}  // namespace

PuzzleView::PuzzleView(const Rect& bounds) : View(bounds) {
    randomize();
    options |= Option::Selectable;
    fillStart(board);
    scramble();
}

PuzzleView::PuzzleView(Stream& s) : View(s) {
    // The board is read as 36 raw bytes, so the check below must reject any content that would
    // break the moves.
    s.read(board, boardBytes);
    moves = s.readUInt16();
    solved = s.readBool();
    // A damaged board (from a damaged desktop file) would leave the puzzle without a
    // gap, where scrambling never ends: it becomes the solved board, so that the next
    // key or click scrambles it.
    if (!wellFormed(board)) {
        fillStart(board);
        moves = 0;
        solved = true;
    }
}

void PuzzleView::store(Stream& s) const {
    View::store(s);
    s.write(board, boardBytes);
    s.writeUInt16(moves);
    s.writeBool(solved);
}

Palette PuzzleView::getPalette() const { return puzzlePalette; }

void PuzzleView::countMove() {
    if (moves < maxMoves) ++moves;
}

// The key names the direction the tile moves: with the gap at (4,4), Down slides the tile at (3,4)
// down and leaves the gap at (3,4). A key with no tile on that side, and a board with no gap (gr
// 0), moves nothing and counts nothing.
void PuzzleView::moveKey(uint16_t keyCode) {
    int gr = 0, gc = 0;
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c)
            if (board[r][c] == ' ') gr = r, gc = c;
    if (gr != 0) {
        int fr = 0, fc = 0;  // the tile that slides into the gap
        if (keyCode == Key::Down && gr > 1)
            fr = gr - 1, fc = gc;
        else if (keyCode == Key::Up && gr < 4)
            fr = gr + 1, fc = gc;
        else if (keyCode == Key::Right && gc > 1)
            fr = gr, fc = gc - 1;
        else if (keyCode == Key::Left && gc < 4)
            fr = gr, fc = gc + 1;
        if (fr != 0) {
            board[gr][gc] = board[fr][fc];
            board[fr][fc] = ' ';
            countMove();
        }
    }
    repaint();
}

void PuzzleView::moveTile(Point where) {
    const Point p = toLocal(where);
    // Signed division, as the columns are three cells wide from column 0.
    const int c = (p.x + 3) / 3;
    const int r = p.y + 1;
    if (c < 1 || c > 4 || r < 1 || r > 4) return;
    static constexpr int dr[4] = {0, -1, 0, 1};  // left, above, right, below
    static constexpr int dc[4] = {-1, 0, 1, 0};
    // A border neighbour holds '?' and never matches. There is only one gap, so at most one slide
    // happens.
    for (int i = 0; i < 4; ++i) {
        char& neighbour = board[r + dr[i]][c + dc[i]];
        if (neighbour == ' ') {
            neighbour = board[r][c];
            board[r][c] = ' ';
            countMove();
        }
    }
    repaint();
}

void PuzzleView::scramble() {
    static constexpr uint16_t keys[4] = {Key::Up, Key::Down, Key::Right, Key::Left};
    moves = 0;
    solved = false;
    do {
        moveKey(keys[randomNumber(4)]);
    } while (moves < scrambleMoves);
    // The scrambling moves were counted only to end the loop, so the count shown starts again at
    // zero.
    moves = 0;
    repaint();
}

void PuzzleView::winCheck() {
    solved = std::memcmp(board, SolvedBoard, boardBytes) == 0;
    repaint();
}

void PuzzleView::handleEvent(Event& e) {
    View::handleEvent(e);
    if (solved && (e.what == EventKind::KeyDown || e.what == EventKind::MouseDown)) {
        scramble();
        clearEvent(e);
    }
    if (e.what == EventKind::MouseDown)
        moveTile(e.mouse.where);
    else if (e.what == EventKind::KeyDown)
        moveKey(e.keyDown.keyCode);
    else
        return;
    clearEvent(e);
    winCheck();
}

void PuzzleView::draw() {
    const uint8_t color0 = static_cast<uint8_t>(getColor(1));
    const uint8_t back = static_cast<uint8_t>(getColor(1));
    // A solved board draws every tile in the first colour, which removes the checkerboard.
    const uint8_t color1 = solved ? color0 : static_cast<uint8_t>(getColor(2));
    const int width = size.x < maxViewWidth ? size.x : maxViewWidth;
    const size_t w = width > 0 ? static_cast<size_t>(width) : 0;
    DrawBuffer b;
    const std::span<Cell> row(b.data(), w);
    // Text that would start at or beyond the view's width is not drawn at all.
    auto putAt = [&](int x, std::string_view text, uint8_t attr) {
        if (x < static_cast<int>(w)) putText(row.subspan(static_cast<size_t>(x)), text, attr);
    };

    for (int r = 1; r <= 4; ++r) {
        fillCells(row, ' ', back, w);
        if (r == 2) putAt(13, "Move", back);
        if (r == 3) {
            std::string count = std::to_string(moves);
            // The count is right-aligned in three cells: 7 becomes "  7".
            if (count.size() < 3) count.insert(0, 3 - count.size(), ' ');
            putAt(14, std::string_view(count).substr(0, 3), back);
        }
        for (int c = 1; c <= 4; ++c) {
            const char tile = board[r][c];
            uint8_t attr = color0;
            if (tile >= 'A' && tile <= 'O' && BoardColorMap[tile - 'A'] == 1) attr = color1;
            const char cells[3] = {' ', tile, ' '};
            // Each tile is drawn as " X " at column (c - 1) * 3, so the tiles fill columns 0 to
            // 11.
            putAt((c - 1) * 3, std::string_view(cells, 3), attr);
        }
        writeLine(0, r - 1, width, 1, b.data());
    }
}

// The window is 20 by 6. With the frame grown inward by one, the puzzle view gets 18 by 4: one row
// per board row.
PuzzleWindow::PuzzleWindow() : Window(Rect(1, 1, 21, 7), "Puzzle", 0) {
    // The Grow and Zoom flags are cleared and growMode is 0, so the window keeps the size of the
    // board.
    flags &= static_cast<uint8_t>(~(WindowFlag::Grow | WindowFlag::Zoom));
    growMode = 0;
    Rect r = getExtent();
    r.grow(-1, -1);
    insert(new PuzzleView(r));
}

}  // namespace ks
