/*
 * Turns a size and an anchor position into a rectangle by stepping back from the anchor to the
 * top-left corner.
 */
#include "base/geometry.hpp"

Rect place_rect(int w, int h, Anchor anchor, Point at)
{
    switch (anchor) {
    case Anchor::center:
        return {at.x - w / 2, at.y - h / 2, w, h};
    case Anchor::midleft:
        return {at.x, at.y - h / 2, w, h};
    case Anchor::midtop:
        return {at.x - w / 2, at.y, w, h};
    case Anchor::topleft:
        return {at.x, at.y, w, h};
    case Anchor::topright:
        return {at.x - w, at.y, w, h};
    }
    // Reached only by a value outside the enumerators.
    return {at.x, at.y, w, h};
}
