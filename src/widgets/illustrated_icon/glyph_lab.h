#pragma once

namespace veltram::art {

class Ink;

/// The glyphs of medicine and laboratory objects.
struct LabArt {
    static void vials(Ink& pad);
    static void elimination(Ink& pad);
    static void molecule(Ink& pad);
    static void dose(Ink& pad);
    static void microscope(Ink& pad);
    static void tubes(Ink& pad);
    static void pill(Ink& pad);
    static void jar(Ink& pad);
    static void shield(Ink& pad);
    static void female(Ink& pad);
};

} // namespace veltram::art
