// The game's data, and saves in a scratch folder of their own, for the life of a benchmark that runs the
// game's scenes or templates.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/files/files.h"

class GameFolders {
  public:
    explicit GameFolders(const std::string& tag)
        : saves_(std::filesystem::temp_directory_path() /
                 ("tessaloom-bench-" + tag + "-" + std::to_string(::getpid()))) {
        engine::files::setDataPath(TESSALOOM_DATA_DIR);
        engine::files::setPersistentDataPath(saves_);
    }
    ~GameFolders() {
        engine::files::setDataPath(previousData_);
        engine::files::setPersistentDataPath(previousSaves_);
        std::error_code ec;
        std::filesystem::remove_all(saves_, ec);
    }
    GameFolders(const GameFolders&) = delete;
    GameFolders& operator=(const GameFolders&) = delete;

  private:
    std::filesystem::path previousData_ = engine::files::dataPath();
    std::filesystem::path previousSaves_ = engine::files::persistentDataPath();
    std::filesystem::path saves_;
};
