/*
 * Opens a shared library, closes it and looks up its symbols, turning a failed open or lookup into
 * an Error.
 */
#include "apps/host/loaded_library.hpp"

#include "platform/core/errors.hpp"

#include <dlfcn.h>
#include <fmt/format.h>

namespace nomina {

// RTLD_NOW makes an unresolved symbol fail here, not at the first call into the library.
LoadedLibrary::LoadedLibrary(const std::string& path) : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_)
        throw Error(fmt::format("No se pudo cargar el módulo: {}", dlerror()));
}

LoadedLibrary::~LoadedLibrary() {
    dlclose(handle_);
}

void* LoadedLibrary::address(const char* name) const {
    void* found = dlsym(handle_, name);
    if (!found)
        throw Error(fmt::format("El módulo no exporta {}.", name));
    return found;
}

} // namespace nomina
