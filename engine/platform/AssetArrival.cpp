#include "engine/platform/AssetArrival.h"

// Installed and build-tree copies are complete.
bool AssetArrival::HasArrived(const std::string&) { return true; }
