#pragma once
// Engine-internal: how stb_vorbis is built and used (decoding from memory only). Include before
// <stb/stb_vorbis.h>.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
