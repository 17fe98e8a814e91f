#pragma once
#include "engine/core/Core.h"

// Marks a boss target's object; it has no behaviour of its own.
class BossController : public Behaviour {};
