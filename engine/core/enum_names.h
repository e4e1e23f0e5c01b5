// Names for the values of an enumeration, so that data files can name them instead of giving numbers.
#pragma once

#include <span>

// The names of an enumeration's values, 0, 1, 2, ... in order, so that scene files can name them; declared
// next to the enumeration (in its namespace): ENGINE_ENUM_NAMES(LightType, "Global", "Point")
#define ENGINE_ENUM_NAMES(Enum, ...)                          \
    inline ::std::span<const char* const> enumNames(Enum) {   \
        static constexpr const char* names[] = {__VA_ARGS__}; \
        return names;                                         \
    }
