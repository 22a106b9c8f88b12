// Writing a surface as a PNG file, every write checked.
#pragma once

#include <string>

struct SDL_Surface;

namespace kv {

// False when the image could not be encoded or any write, or closing the file, failed (a full
// disk, a read-only folder): the caller reports it rather than a screenshot that is not there.
bool savePng(SDL_Surface* surface, const std::string& path);

}  // namespace kv
