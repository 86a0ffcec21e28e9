// The show's clock as the frame step and the scenes read it: the windowing library's timer, unless
// the host holds it at the second of the frame it draws, as a recording host does.
#pragma once

// Seconds on the show's clock.
double showClock();

// Until released, every reading gives `second`: the whole frame is drawn at one instant of the
// show, however long it takes.
void holdShowClock(double second);

// Back to the windowing library's timer.
void releaseShowClock();
