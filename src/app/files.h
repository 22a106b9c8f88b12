// The files in the documents directory: score files (one number as decimal text) and target
// files (one text, its bytes kept).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvora {

// The whole content of the file, bytes as they are; nothing when it is missing or is not a
// regular file that can be read.
std::optional<std::string> readText(const std::string& fileName);

// The file's number: 0 when it is missing, empty or does not hold a number.
double readNumber(const std::string& fileName);

// The file's content as text, "0" when it cannot be read (what a package screen shows).
std::string loadScore(const std::string& fileName);

// Replaces the files' whole contents. All are written to fresh temporary files first and then
// renamed over the old ones one after another under a journal, so a crash leaves each file
// whole and the app never reads a half-new set beside an old one (the next read or write
// finishes the renames a crash cut short). A file that is there but cannot be opened for writing
// (read-only) is skipped and keeps its content. False when any file was not written.
bool writeFiles(const std::vector<std::pair<std::string, std::string>>& files);

// One file; a number in the default number form.
bool writeText(const std::string& fileName, const std::string& text);
bool writeScore(const std::string& fileName, double value);

}  // namespace kelvora
