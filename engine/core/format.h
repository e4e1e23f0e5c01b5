// "{0}"-style string formatting, the placeholder form the game's log texts use.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

namespace detail {
// A vector as log texts show it: "(5.50, 2.50, 0.00)", two decimals, a point whatever the locale.
std::string vectorText(Vec3 v);
std::string vectorText(Vec2 v);
template <class T>
std::string toText(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_same_v<T, Vec3> || std::is_same_v<T, Vec2>) {
        return vectorText(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else {
        std::ostringstream out;
        out << value;
        return out.str();
    }
}
std::string substitute(std::string_view pattern, const std::vector<std::string>& args);
}  // namespace detail

// Replaces "{n}" by the n-th argument; "{{" and "}}" stand for braces; an unknown index is kept as written.
template <class... Args>
std::string format(std::string_view pattern, const Args&... args) {
    return detail::substitute(pattern, std::vector<std::string>{detail::toText(args)...});
}

}  // namespace engine
