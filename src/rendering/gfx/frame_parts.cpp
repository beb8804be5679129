// Marks at the ends of a frame's parts, for whoever observes them.
#include "rendering/gfx/frame_parts.h"

namespace {

frame_part_observer current_observer = nullptr;

} // namespace

void frame_parts_observe(frame_part_observer observer) {
    current_observer = observer;
}

void frame_part_done(frame_part finished) {
    if (current_observer)
        current_observer(finished);
}
