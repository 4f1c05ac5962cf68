// Assistive technology's view of controls that draw their own items. Private to the platform.
#pragma once

namespace quoril {

/// Makes Qt ask the platform for the accessible interface of every control's widget, so that
/// controls with TAccessibleItems show as lists. Application->Initialize calls it, before any
/// window shows; later calls do nothing.
void InstallAccessibleItems();

}  // namespace quoril
