#pragma once

// How one one-shot play differs from its clip as recorded: its playback rate (pitch; 1.06
// plays 6% faster and higher, and ends sooner). Its level is the volume scale alone.
struct PlayVariation {
    float pitch = 1;
};
