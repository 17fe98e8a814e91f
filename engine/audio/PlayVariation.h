#pragma once

// How one one-shot play differs from its clip as recorded: its playback rate (pitch; 1.06
// plays 6% faster and higher, and ends sooner) and a factor on its level. Both stay positive.
struct PlayVariation {
    float pitch = 1;
    float gain = 1;
};
