// The temporary folder of one window test run; TMPDIR points at it.
#pragma once

#include <filesystem>

namespace torvale::test {

const std::filesystem::path& RunFolder();

} // namespace torvale::test
