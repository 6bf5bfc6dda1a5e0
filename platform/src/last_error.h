#pragma once
// The calling thread's last system error code, kept for lastErrorCode() (file.h).
#include <string>

namespace platform::detail {

void setLastErrorCode(int code);
// "what: the system's description of code", and the code kept as the last error.
std::string failure(const std::string& what, int code);

}  // namespace platform::detail
