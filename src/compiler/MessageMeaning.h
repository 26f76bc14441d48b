// What each line of the build's message list means, for the window's tool tips.
#pragma once

#include <string>
#include <vector>

namespace torvale {

// A sentence or two on the line: for an error line, what is wrong at its
// column and row and how to mend the drawing. Empty for a line no build writes.
std::string BuildMessageMeaning(const std::string& line);

// Every code an error line can carry, in the order a build looks for them.
const std::vector<std::string>& BuildErrorCodes();

} // namespace torvale
