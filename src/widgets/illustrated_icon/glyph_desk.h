/*
 * Declares the desk glyphs as static functions that draw on the caller's Ink, so no instance is
 * needed.
 */
#pragma once

namespace veltram::art {

// Passed by reference only, so this declaration is enough here.
class Ink;

/// The glyphs of desk and planning objects.
struct DeskArt {
    static void program(Ink& pad);
    static void calendar(Ink& pad);
    static void checklist(Ink& pad);
    static void report(Ink& pad);
    static void clock(Ink& pad);
    static void sliders(Ink& pad);
    static void swap(Ink& pad);
    static void link(Ink& pad);
    static void metronome(Ink& pad);
    static void flag(Ink& pad);
    static void moon(Ink& pad);
    static void scale(Ink& pad);
    static void balance(Ink& pad);
};

} // namespace veltram::art
