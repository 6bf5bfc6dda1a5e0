#pragma once
// The module loader. loadLibrary("X.dll") finds libX.so in the program's directory first, then
// through the system loader; a name with a folder in it is a Windows-form path, loaded as it
// stands. On the first load in a process the module's exported DllMain(module, 1, nullptr) runs;
// an answer of 0 unloads it and the load fails. Later loads reuse the module without a second
// attach. Nothing is ever unloaded after a successful load.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

using ModuleHandle = void*;

inline constexpr uint32_t DLL_PROCESS_DETACH = 0;
inline constexpr uint32_t DLL_PROCESS_ATTACH = 1;
inline constexpr uint32_t DLL_THREAD_ATTACH = 2;
inline constexpr uint32_t DLL_THREAD_DETACH = 3;

// The entry that every module exports with C linkage.
using DllMainFn = int32_t(ModuleHandle module, uint32_t reason, void* reserved);

ModuleHandle loadLibrary(std::string_view fileName, std::string* error = nullptr);
// An export that the module itself defines (not one of the libraries it links), or null.
void* getProcAddress(ModuleHandle module, const char* name);
// The module's file in Windows form; the program's for a null module.
std::string moduleFileName(ModuleHandle module);

}  // namespace platform
