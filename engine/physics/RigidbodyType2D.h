#pragma once

// How a body moves: Dynamic bodies are moved by the simulation, Kinematic and Static ones only
// by code (through their Transform).
enum class RigidbodyType2D { Dynamic, Kinematic, Static };
