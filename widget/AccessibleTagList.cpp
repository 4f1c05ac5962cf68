// Placeholder until the accessible list lands.
#include "AccessibleTagList.h"
namespace quoril {
void InstallAccessibleTagList(AccessibleTagSource* (*)(QObject*)) {}
void NotifyAccessibleTagChange(QWidget*, AccessibleTagChange, int) {}
}  // namespace quoril
