#include "app/program_paths.h"

#include <filesystem>    // executable location
#include <system_error>  // error_code

namespace qel {

std::string DefaultGameRoot() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "game";
  const std::filesystem::path beside = exe.parent_path() / "game";
  if (std::filesystem::is_directory(beside, ec)) return beside.string();
  // QEL_INSTALLED_GAME_DIR is the installed game folder relative to the installed program.
  const std::filesystem::path installed = (exe.parent_path() / QEL_INSTALLED_GAME_DIR).lexically_normal();
  if (std::filesystem::is_directory(installed, ec)) return installed.string();
  return beside.string();
}

}  // namespace qel
