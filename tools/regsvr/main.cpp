// regsvr [/u] LIBRARY: registers an in-process server in the registry store (ZUV_REGISTRY, else
// registry.reg beside this program), or with /u removes it: loads LIBRARY through the module
// loader and calls its DllRegisterServer or DllUnregisterServer. LIBRARY is a host path (it
// holds a '/'), a Windows-form path or a module name such as "Pronounce.dll".
#include <cstdio>
#include <string>
#include <string_view>

#include <platform/com.h>
#include <platform/loader.h>
#include <platform/paths.h>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: regsvr [/u] LIBRARY\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace platform;
    bool unregister = argc == 3 && (std::string_view(argv[1]) == "/u" || std::string_view(argv[1]) == "-u");
    if (argc != 2 + (unregister ? 1 : 0)) return usage();
    std::string library = argv[argc - 1];
    if (library.find('/') != std::string::npos) library = toWindowsPath(library);

    std::string error;
    ModuleHandle module = loadLibrary(library, &error);
    if (!module) {
        std::fprintf(stderr, "regsvr: %s\n", error.c_str());
        return 1;
    }
    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    const com::ServerExports exports = com::serverExports(module);
    com::DllRegisterServerFn* call = unregister ? exports.unregisterServer : exports.registerServer;
    if (!call) {
        std::fprintf(stderr, "regsvr: %s has no %s\n", library.c_str(), entry);
        return 1;
    }
    com::HRESULT hr = call();
    if (com::failed(hr)) {
        std::fprintf(stderr, "regsvr: %s in %s failed: 0x%08X\n", entry, library.c_str(), static_cast<unsigned>(hr));
        return 1;
    }
    std::printf("regsvr: %s in %s succeeded\n", entry, library.c_str());
    return 0;
}
