// Makes TQuoril readable from stored window descriptions.
#pragma once

namespace quoril {

/// Registers TQuoril and its published properties and events with the description reader.
/// Idempotent; call it before reading a description that holds a TQuoril.
void RegisterQuorilClasses();

}  // namespace quoril
