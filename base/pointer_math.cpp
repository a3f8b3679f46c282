/*
 * Resolves a mouse or touch event to a surface position by trying its sources from most to least
 * direct. A window position wins outright; then come the page's client coordinates, the touch
 * fractions taken through the viewport, and the bare fractions. Each step that lacks finite input
 * falls through to the next, and nullopt means none was usable.
 */
#include "base/pointer_math.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

double _clamp(double value, double minimum, double maximum)
{
    // Expects minimum <= maximum; otherwise minimum is returned whatever the value.
    return std::max(minimum, std::min(maximum, value));
}

} // namespace platform

namespace {

bool finite(const std::optional<double>& value)
{
    return value.has_value() && std::isfinite(*value);
}

Point scale_fraction(double fraction_x, double fraction_y, int surface_w, int surface_h)
{
    // Both fractions are clamped to [0, 1], so the truncation runs towards zero.
    return {static_cast<int>(platform::_clamp(fraction_x, 0.0, 1.0) * surface_w),
            static_cast<int>(platform::_clamp(fraction_y, 0.0, 1.0) * surface_h)};
}

} // namespace

std::optional<Point> map_client_to_surface(const std::optional<CanvasMetrics>& metrics, int surface_w, int surface_h,
                                           double client_x, double client_y)
{
    if (!metrics) {
        return std::nullopt;
    }
    const CanvasMetrics& m = *metrics;
    // The zero tests protect the divisions below, and the finite tests keep NaN away from the cast
    // to int, where it would be undefined behaviour.
    if (!finite(m.width) || !finite(m.height) || *m.width == 0.0 || *m.height == 0.0 || !finite(m.left) ||
        !finite(m.top) || !std::isfinite(client_x) || !std::isfinite(client_y)) {
        return std::nullopt;
    }
    // With left 100 and width 720, client x 460 is fraction 0.5, or x 720 on a 1440-wide surface.
    return scale_fraction((client_x - *m.left) / *m.width, (client_y - *m.top) / *m.height, surface_w, surface_h);
}

std::optional<Point> resolve_pointer_position(const PointerEvent& pointer,
                                              const std::optional<CanvasMetrics>& web_metrics, int surface_w,
                                              int surface_h)
{
    if (pointer.window_pos) {
        return pointer.window_pos;
    }
    const bool has_fractions = finite(pointer.fraction_x) && finite(pointer.fraction_y);
    if (web_metrics) {
        const CanvasMetrics& m = *web_metrics;
        if (finite(m.clientX) && finite(m.clientY)) {
            if (auto mapped = map_client_to_surface(web_metrics, surface_w, surface_h, *m.clientX, *m.clientY)) {
                return mapped;
            }
        }
        // Here the fractions count across the page's viewport, not the canvas. Fraction 0.5 of a
        // 1000-wide viewport is client x 500; a canvas at left 375, width 500, makes that 0.25, so
        // x 360 of 1440 rather than 720.
        if (has_fractions && finite(m.viewportWidth) && finite(m.viewportHeight) && *m.viewportWidth != 0.0 &&
            *m.viewportHeight != 0.0) {
            if (auto mapped =
                    map_client_to_surface(web_metrics, surface_w, surface_h, *pointer.fraction_x * *m.viewportWidth,
                                          *pointer.fraction_y * *m.viewportHeight)) {
                return mapped;
            }
        }
    }
    // Without usable metrics the fractions are applied to the surface directly; both must be
    // finite, as one alone gives no position.
    if (has_fractions) {
        return scale_fraction(*pointer.fraction_x, *pointer.fraction_y, surface_w, surface_h);
    }
    return std::nullopt;
}
