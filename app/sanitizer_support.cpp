// The sanitizer build's support; see sanitizer_support.h.
#include "app/sanitizer_support.h"

#if defined(__SANITIZE_ADDRESS__)

#include <dlfcn.h>
#include <link.h>

extern "C" const char* __lsan_default_options() {
    return "suppressions=" TESSALOOM_LSAN_SUPPRESSIONS;
}

void keepLibrariesLoaded() {
    // Opening a loaded library again with RTLD_NODELETE makes a later dlclose leave it mapped.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

#else

void keepLibrariesLoaded() {}

#endif
