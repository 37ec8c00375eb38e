// What the serial layer and its users tell the person about the ports, each
// text written once.
#pragma once

namespace serial {

inline constexpr const char* kCouldNotOpenPrimary =
    "Could not open COM Port - Be sure correct COM port is selected.";
inline constexpr const char* kCouldNotOpenSecondary =
    "Could not open Secondary COM Port - Be sure correct COM port is selected.";
inline constexpr const char* kErrorClosingPrimary = "Error closing COM port.";
inline constexpr const char* kErrorClosingSecondary = "Error closing Secondary COM port.";
inline constexpr const char* kErrorWritingSecondary = "Error writing to Secondary COM port.";

}  // namespace serial
