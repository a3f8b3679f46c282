#pragma once

// Integer window geometry shared by layout, drawing and input.
// Right and bottom edges are exclusive; halves truncate towards zero.

struct Point {
    int x = 0;
    int y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    friend bool operator==(const Rect&, const Rect&) = default;

    [[nodiscard]] int left() const { return x; }
    [[nodiscard]] int top() const { return y; }
    [[nodiscard]] int right() const { return x + w; }
    [[nodiscard]] int bottom() const { return y + h; }
    [[nodiscard]] Point center() const { return {x + w / 2, y + h / 2}; }

    [[nodiscard]] bool contains(Point p) const { return x <= p.x && p.x < x + w && y <= p.y && p.y < y + h; }

    // Grows (or, with negative amounts, shrinks) the rectangle around its centre.
    [[nodiscard]] Rect inflate(int dw, int dh) const { return {x - dw / 2, y - dh / 2, w + dw, h + dh}; }
};

// The named point of a rectangle that is placed on a given position.
enum class Anchor { center, midleft, midtop, topleft, topright };

// The rectangle of size w x h whose anchor point lies on `at`.
[[nodiscard]] Rect place_rect(int w, int h, Anchor anchor, Point at);
