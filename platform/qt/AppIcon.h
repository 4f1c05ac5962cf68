// A program's icon read from a folder of pictures. Private to the platform layer.
#pragma once

#include <vector>

class QIcon;
class QString;

namespace quoril {

/// Adds to icon every square PNG picture of folder, each as the icon's picture for its size,
/// and returns those sizes in pixels, ascending. A file that cannot be read or is not square,
/// and a second picture of a size already taken (files go by name), are passed over; a folder
/// that does not exist gives no sizes.
std::vector<int> ReadIconFolder(const QString& folder, QIcon& icon);

}  // namespace quoril
