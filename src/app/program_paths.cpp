#include "app/program_paths.h"

#include <filesystem>    // executable location
#include <system_error>  // error_code

namespace qel {

std::string DefaultGameRoot() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "game";
  return (exe.parent_path() / "game").string();
}

}  // namespace qel
