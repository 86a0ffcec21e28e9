// The show's tune as data: its patterns and the parts that follow the show's phases.
#pragma once

#include "assets/tune/song.h"

// 120 beats a minute, so one bar is two seconds and the parts change on the show's seconds:
// credits 0-16, greetings 16-24, cube show 24-74 (new stages at 40 and 54), lamp scene 74-90, and
// a last second that fades out. The tune starts when start-up is done, a second or two after the
// show's clock, so each change lands just after the picture's.
Song showTune();
