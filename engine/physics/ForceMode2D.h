#pragma once

// Force: applied over the next physics step (mass x acceleration). Impulse: an instant change
// of momentum.
enum class ForceMode2D { Force, Impulse };
