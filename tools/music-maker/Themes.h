// Themes: the game's two pieces of music, composed here as scores: a calm
// menu theme in C major and a driving battle theme in D minor. Each is a
// 16-bar loop whose last bar leads back into its first.
#pragma once

#include "Score.h"

#include <string>
#include <vector>

namespace tools {

class Themes {
public:
  // "menu_theme" or "battle_theme"; throws std::invalid_argument for any other name.
  static Score Make(const std::string& name);
  static const std::vector<std::string>& Names();

private:
  static Score Menu();
  static Score Battle();
};

}  // namespace tools
