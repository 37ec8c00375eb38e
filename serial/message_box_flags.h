// The message box flags modem control uses, with the window services' values
// (serial/ has no window dependency, so it keeps its own copy of the numbers).
#pragma once

namespace serial {

inline constexpr unsigned MbOk = 0x0;
inline constexpr unsigned MbIconStop = 0x10;
inline constexpr unsigned MbIconExclamation = 0x30;

}  // namespace serial
