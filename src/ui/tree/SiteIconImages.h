// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QString>
#include <map>
#include <string>

namespace ui {

// The pictures of the site icons' files, read once and kept until the files change. A
// file is read as a picture only when its header gives a size of at most 256 pixels each
// way, within a small allocation, so that a hostile file costs nothing: it shows no icon.
class SiteIconImages {
 public:
  // The icon of a file (a UTF-8 path); a null icon for an empty path or a file that is no
  // such picture.
  QIcon Icon(const std::string& path);
  // The files may have changed: they are read again when next asked for.
  void Forget() { icons_.clear(); }

 private:
  std::map<std::string, QIcon> icons_;
};

}  // namespace ui
