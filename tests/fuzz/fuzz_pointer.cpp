// Pointer positions through arbitrary canvas metrics: NaN, infinities,
// negative or zero sizes and absent members never give a position off the
// window, and a mouse position always passes through unchanged.

#include "screens/platform_utils.hpp"
#include "tests/fuzz/fuzz_input.hpp"

#include <cstdlib>

namespace {

std::optional<double> member(FuzzInput& input, std::uint8_t present_bits, int bit)
{
    // Read before the bit is tested, so an absent member uses up its eight bytes as well. The
    // eight members thus always take bytes 4 to 67, and flipping a presence bit does not shift the
    // values after it.
    const double value = input.real();
    return (present_bits >> bit) & 1 ? std::optional<double>(value) : std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::uint8_t present = input.byte();
    const std::uint8_t kind = input.byte();
    // From 1 to 2041: the window itself never has a zero size, unlike the canvas metrics.
    const int w = 1 + input.byte() * 8;
    const int h = 1 + input.byte() * 8;

    CanvasMetrics metrics;
    metrics.left = member(input, present, 0);
    metrics.top = member(input, present, 1);
    metrics.width = member(input, present, 2);
    metrics.height = member(input, present, 3);
    metrics.clientX = member(input, present, 4);
    metrics.clientY = member(input, present, 5);
    metrics.viewportWidth = member(input, present, 6);
    metrics.viewportHeight = member(input, present, 7);

    PointerEvent pointer;
    // Bit 0 makes a mouse position, otherwise bit 1 makes a touch given as fractions; with
    // neither, the pointer stays empty. Bit 2 decides separately whether there are any metrics.
    if ((kind & 1) != 0) {
        // From -50 to 205, so it may lie outside the window, and must still come back unchanged.
        pointer.window_pos = Point{static_cast<int>(input.byte()) - 50, static_cast<int>(input.byte()) - 50};
    } else if ((kind & 2) != 0) {
        pointer.fraction_x = input.real();
        pointer.fraction_y = input.real();
    }
    const std::optional<CanvasMetrics> page = (kind & 4) != 0 ? std::optional(metrics) : std::nullopt;
    const std::optional<Point> position = resolve_pointer_position(pointer, page, w, h);

    if (pointer.window_pos) {
        if (position != pointer.window_pos) {
            std::abort();
        }
    } else if (position && (position->x < 0 || position->x > w || position->y < 0 || position->y > h)) {
        // No position at all is an acceptable answer. One that is given may equal w or h, since
        // both ends of the range are allowed.
        std::abort();
    }
    // The mapping is also tried by itself, with client coordinates of any bit pattern and whether
    // or not there are metrics.
    const auto mapped = map_client_to_surface(page, w, h, input.real(), input.real());
    if (mapped && (mapped->x < 0 || mapped->x > w || mapped->y < 0 || mapped->y > h)) {
        std::abort();
    }
    return 0;
}
