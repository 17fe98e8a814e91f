#pragma once
#include <cstdint>
#include <string>

// One knife of the catalogue, in display order. characterName (upper-cased) is the knife's
// unlock key in the preference store; picture is the art name of the knife's sprite.
struct KnifeCatalogueEntry {
    std::string characterName;
    std::int32_t characterPrice = 0;
    bool isFree = false;
    std::string picture;
};
