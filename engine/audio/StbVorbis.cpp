// Compiles stb_vorbis (Debian's libstb-dev header, which carries its implementation) into the
// engine, so the native and the web build decode Ogg Vorbis with the same code and no library
// to link. Its own warnings are not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#ifndef __clang__  // clang has no such warning and would warn of the unknown name
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wtype-limits"
#include "engine/audio/StbVorbisOptions.h"

#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop
