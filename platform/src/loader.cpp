#include "platform/loader.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <set>

#include "ascii.h"
#include "platform/paths.h"

namespace platform {

namespace {

// Held for a whole load, attach included, as the Windows loader lock is: a DllMain may load
// further modules on the same thread, so it is recursive.
std::recursive_mutex loaderLock;
// Modules that attached (or are attaching) in this process, by dlopen handle.
std::set<void*> attachedModules;

void* refuse(std::string* error, std::string message)
{
    if (error) *error = std::move(message);
    return nullptr;
}

std::string dlopenError()
{
    const char* message = dlerror();
    return message ? message : "unknown reason";
}

// "X.dll" (any case) and "X" mean libX.so; a name with another extension stays as it is.
std::string hostFileName(std::string_view fileName)
{
    std::string_view stem = fileName;
    const auto dot = fileName.rfind('.');
    if (dot != std::string_view::npos) {
        if (!detail::equalsIgnoringAsciiCase(fileName.substr(dot), ".dll")) return std::string(fileName);
        stem = fileName.substr(0, dot);
    }
    return "lib" + std::string(stem) + ".so";
}

void* openModule(std::string_view fileName, std::string* error)
{
    const int mode = RTLD_NOW | RTLD_LOCAL;
    if (fileName.find_first_of("\\/") != std::string_view::npos) {
        std::string why;
        auto hostPath = toHostPath(fileName, &why);
        if (!hostPath) return refuse(error, "cannot load " + std::string(fileName) + ": " + why);
        void* handle = dlopen(hostPath->c_str(), mode);
        return handle ? handle : refuse(error, "cannot load " + std::string(fileName) + ": " + dlopenError());
    }
    const std::string name = hostFileName(fileName);
    const std::string besideProgram = programHostDir() + "/" + name;
    void* handle = ::access(besideProgram.c_str(), F_OK) == 0 ? dlopen(besideProgram.c_str(), mode)
                                                               : dlopen(name.c_str(), mode);
    return handle ? handle : refuse(error, "cannot load " + std::string(fileName) + ": " + dlopenError());
}

// A symbol that the module itself defines: dlsym on a handle would also find its dependencies'.
void* ownSymbol(ModuleHandle module, const char* name)
{
    link_map* moduleMap = nullptr;
    if (dlinfo(module, RTLD_DI_LINKMAP, &moduleMap) != 0) return nullptr;
    void* symbol = dlsym(module, name);
    if (!symbol) return nullptr;
    Dl_info info{};
    link_map* definingMap = nullptr;
    if (!dladdr1(symbol, &info, reinterpret_cast<void**>(&definingMap), RTLD_DL_LINKMAP)) return nullptr;
    return definingMap == moduleMap ? symbol : nullptr;
}

}  // namespace

ModuleHandle loadLibrary(std::string_view fileName, std::string* error)
{
    if (fileName.empty()) return refuse(error, "cannot load a module without a name");
    if (fileName.find('\0') != std::string_view::npos)
        return refuse(error, "cannot load a module whose name contains a NUL character");

    std::lock_guard lock(loaderLock);
    void* handle = openModule(fileName, error);
    if (!handle) return nullptr;
    if (!attachedModules.insert(handle).second) {
        dlclose(handle);  // the module stays loaded by its first reference
        return handle;
    }
    auto* dllMain = reinterpret_cast<DllMainFn*>(ownSymbol(handle, "DllMain"));
    if (dllMain && dllMain(handle, DLL_PROCESS_ATTACH, nullptr) == 0) {
        attachedModules.erase(handle);
        dlclose(handle);
        return refuse(error, "cannot load " + std::string(fileName) +
                                 ": the module refused to load (its DllMain answered 0)");
    }
    return handle;
}

void* getProcAddress(ModuleHandle module, const char* name)
{
    if (!module || !name) return nullptr;
    return ownSymbol(module, name);
}

std::string moduleFileName(ModuleHandle module)
{
    if (!module) return programFileName();
    link_map* map = nullptr;
    if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name || !*map->l_name) return programFileName();
    // The loader keeps the name it found the file by ("$ORIGIN/../stage/..."); the file's own
    // name is the canonical one, as the program's is.
    char* canonical = ::realpath(map->l_name, nullptr);
    const std::string name = canonical ? canonical : map->l_name;
    std::free(canonical);
    return toWindowsPath(name);
}

}  // namespace platform
