#pragma once

namespace veltram::art {

class Ink;

/// The glyphs of the application's top level.
struct NavigationArt {
    static void news(Ink& pad);
    static void book(Ink& pad);
    static void calculator(Ink& pad);
    static void dashboard(Ink& pad);
    static void shop(Ink& pad);
    static void profile(Ink& pad);
    static void compass(Ink& pad);
    static void people(Ink& pad);
};

} // namespace veltram::art
