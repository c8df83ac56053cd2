/*
 * Records the time of the last progress and the best distance so far, which expired measures a
 * stall against.
 */
#include "autoplay/Watchdog.h"

namespace vb {

void Watchdog::progress(double now, std::string stage) {
    lastProgress_ = now;
    best_.reset();
    stage_ = std::move(stage);
}

void Watchdog::distance(double now, float metres) {
    if (!best_ || metres <= *best_ - kCloser) {
        // The first distance after a step only sets the mark to beat.
        if (best_) lastProgress_ = now;
        best_ = metres;
    }
}

}  // namespace vb
