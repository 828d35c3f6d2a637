// SPDX-License-Identifier: MIT
#include "ui/tree/SiteIconImages.h"

#include <QImage>
#include <QImageReader>
#include <QPixmap>

#include "fetch/SiteIcons.h"
#include "ui/qt/QtText.h"

namespace ui {
namespace {

// The memory a picture may take while it is read, in megabytes: a 256 × 256 picture of
// 32 bits takes a quarter of one.
constexpr int kAllocationMegabytes = 2;

QIcon ReadIcon(const std::string& path) {
  QImageReader reader(PathToQString(path));
  reader.setAllocationLimit(kAllocationMegabytes);
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > fetch::kMaxIconSide || size.height() > fetch::kMaxIconSide) return {};
  const QImage image = reader.read();
  if (image.isNull()) return {};
  return QIcon(QPixmap::fromImage(image));
}

}  // namespace

QIcon SiteIconImages::Icon(const std::string& path) {
  if (path.empty()) return {};
  auto known = icons_.find(path);
  if (known == icons_.end()) known = icons_.emplace(path, ReadIcon(path)).first;
  return known->second;
}

}  // namespace ui
