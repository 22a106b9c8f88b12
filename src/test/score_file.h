// Score files: one whole number as decimal text in the documents directory.
#pragma once

#include <string>

namespace kelvora {

// Replaces the file's whole content with the number in one step (a temporary file beside it,
// then a rename), so a crash or a full disk never leaves it half-written or empty. False when
// it could not be written (a read-only file included); the old content then stays.
bool writeScore(const std::string& fileName, long value);

}  // namespace kelvora
