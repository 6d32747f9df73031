/*
 * Declares the drawing functions for reading, messaging and devices, all static and with one
 * signature, so that the glyph table can hold them as plain function pointers.
 */
#pragma once

namespace veltram::art {

class Ink;

/// The glyphs of reading, messaging and devices.
struct ReadingArt {
    static void folder(Ink& pad);
    static void note(Ink& pad);
    static void bookmark(Ink& pad);
    static void key(Ink& pad);
    static void chat(Ink& pad);
    static void send(Ink& pad);
    static void lamp(Ink& pad);
    static void mail(Ink& pad);
    static void cloud(Ink& pad);
    static void devices(Ink& pad);
    static void bolt(Ink& pad);
    static void bell(Ink& pad);
    static void lock(Ink& pad);
    static void personLock(Ink& pad);
};

} // namespace veltram::art
