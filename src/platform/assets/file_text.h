#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace dg {

// The whole content of a regular file, or nothing with the problem in words ("is a directory,
// not a file", "is not a regular file (a named pipe)", "cannot open the file (<reason>)",
// "cannot read the file (<reason>)"); the caller names the file. Never throws and never
// blocks: a named pipe or a device is refused before it is opened, not read from.
std::optional<std::string> ReadFileText(const std::filesystem::path& file, std::string& problem);

}  // namespace dg
