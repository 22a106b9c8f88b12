// The image generator: every image of the app, drawn from code and the texts under content/.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "canvas.h"

namespace kvgen {

// Font files by role, given on the command line (--font NAME=PATH).
struct Fonts {
  std::map<std::string, std::string> files;
  Font get(const std::string& role, int size) const;
};
const Fonts& fonts();
inline Font font(const std::string& role, int size) { return fonts().get(role, size); }

// One image to make: its path under the resource root and how to draw it.
struct Job {
  std::string path;
  std::function<Canvas()> draw;
};

// Palette shared by every image.
namespace pal {
inline const Color blue = rgb(0x1180bf), blueDark = rgb(0x0b5c8e), blueLight = rgb(0x4fb3ee),
                   sky = rgb(0xeaf5fd), orange = rgb(0xe98918), orangeLight = rgb(0xf5a83a),
                   gold = rgb(0xdfc134), goldPale = rgb(0xf3d372), goldDeep = rgb(0xea9809),
                   green = rgb(0x2eaa5c), red = rgb(0xdf4a3c), ink = rgb(0x1f2d3d),
                   grey = rgb(0x6b7a89), white = rgb(0xffffff), navy = rgb(0x0d2a57);
}

void addArtJobs(std::vector<Job>& jobs);
// Question and explanation images of every test, from the texts in `contentDir`.
void addQuestionJobs(std::vector<Job>& jobs, const std::string& contentDir);

}  // namespace kvgen
