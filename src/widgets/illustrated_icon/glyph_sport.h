#pragma once

namespace veltram::art {

class Ink;

/// The glyphs of training, nutrition and the body.
struct SportArt {
    static void dumbbell(Ink& pad);
    static void nutrition(Ink& pad);
    static void tape(Ink& pad);
    static void chart(Ink& pad);
    static void fire(Ink& pad);
    static void heart(Ink& pad);
    static void trophy(Ink& pad);
    static void body(Ink& pad);
    static void pin(Ink& pad);
    static void stopwatch(Ink& pad);
};

} // namespace veltram::art
