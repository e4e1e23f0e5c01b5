// Where the game reads its data and keeps the player's files.
#pragma once

#include <filesystem>

namespace engine::system {

// The game's data folder: $TESSALOOM_DATA when set, else the data/ folder the build was made from.
std::filesystem::path dataPath();

// The persistent data folder for saves: $TESSALOOM_SAVE_DIR when set (tests, portable installs),
// else the user's preference folder for the game. Created when missing.
std::filesystem::path persistentDataPath();

}  // namespace engine::system
