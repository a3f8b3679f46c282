#pragma once

#include "base/geometry.hpp"

#include <optional>

// Where a pointer lands in the window: mouse positions as they are, touches
// from their fractions of the surface or through the host page's canvas
// metrics (the browser build).

// The host page's `__vexoCanvasMetrics`, in page client coordinates.
// A member that is absent, null or not a finite number is empty.
struct CanvasMetrics {
    std::optional<double> left;
    std::optional<double> top;
    std::optional<double> width;
    std::optional<double> height;
    std::optional<double> clientX;
    std::optional<double> clientY;
    std::optional<double> viewportWidth;
    std::optional<double> viewportHeight;
};

// What a pointer event tells about where it happened.
struct PointerEvent {
    std::optional<Point> window_pos;  // mouse buttons: window pixels
    std::optional<double> fraction_x; // touches: fractions of the surface
    std::optional<double> fraction_y;
};

// The pointer position in window pixels for a surface of surface_w x surface_h;
// `web_metrics` is what the host page published (only ever given in the browser build).
[[nodiscard]] std::optional<Point> resolve_pointer_position(const PointerEvent& pointer,
                                                            const std::optional<CanvasMetrics>& web_metrics,
                                                            int surface_w, int surface_h);

// Page client coordinates to window pixels, clamped to the canvas.
[[nodiscard]] std::optional<Point> map_client_to_surface(const std::optional<CanvasMetrics>& metrics, int surface_w,
                                                         int surface_h, double client_x, double client_y);

namespace platform {

[[nodiscard]] double _clamp(double value, double minimum, double maximum);

} // namespace platform
