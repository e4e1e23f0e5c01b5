// The base of every facility that touches files: reading a whole file, and the two folders the engine reads
// its data from and keeps the player's files in. The program names both at start; the engine only asks.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine::files {

// The game's data folder: what the program set, else "data" under the working folder.
std::filesystem::path dataPath();
void setDataPath(std::filesystem::path folder);

// The persistent data folder for saves: what the program set, else "saves" under the working folder.
// Created when missing.
std::filesystem::path persistentDataPath();
void setPersistentDataPath(std::filesystem::path folder);

// The user's preference folder of an application (created by the system); empty when there is none.
std::filesystem::path preferencePath(const char* organisation, const char* application);

// Reads a whole file; nullopt when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& file);

}  // namespace engine::files
