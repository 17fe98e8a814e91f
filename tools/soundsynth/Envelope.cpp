/*
 * Computes a voice's loudness at any moment from its shape and the time its gate stays open.
 * LevelAt picks the phase: GatedLevel covers attack and decay, and ReleaseFactor scales the level
 * reached at the gate down to zero. Nothing is stored between calls, so times may be asked for in
 * any order.
 */
#include "Envelope.h"

#include "JsonReader.h"

#include <algorithm>
#include <cmath>

namespace {
// A fall of 60 dB is a factor of 1000.
const double sixtyDecibels = std::log(1000.0);
}  // namespace

Envelope::Envelope(const Shape& envelopeShape, double gateSeconds) : shape(envelopeShape), gate(gateSeconds) {}

Envelope::Shape Envelope::Read(const JsonReader& envelope) {
    envelope.RejectUnknownFields({"attack", "decay", "sustain", "release"});
    Shape shape;
    shape.attack = envelope.Number("attack", shape.attack, 0.0, 60.0);
    shape.decay = envelope.Number("decay", shape.decay, 0.0, 60.0);
    shape.sustain = envelope.Number("sustain", envelope.Has("decay") ? 0.0 : 1.0, 0.0, 1.0);
    shape.release = envelope.Number("release", shape.release, 0.0005, 60.0);
    return shape;
}

double Envelope::Length() const { return gate + shape.release; }

double Envelope::GatedLevel(double seconds) const {
    // With an attack of 0 this branch is never taken, which also avoids dividing by zero.
    if (seconds < shape.attack) {
        return seconds / shape.attack;
    }
    if (shape.decay <= 0.0) {
        return 1.0;
    }
    // Only the part above sustain decays: with sustain 0.5 and decay 1, one second after the
    // attack gives 0.5 + 0.5 * 0.001 = 0.5005.
    const double fall = std::exp(-(seconds - shape.attack) * sixtyDecibels / shape.decay);
    return shape.sustain + (1.0 - shape.sustain) * fall;
}

double Envelope::ReleaseFactor(double secondsSinceGate) const {
    // The exponential is shifted and rescaled so it reaches zero at the end instead of
    // stopping at -60 dB with a tiny step.
    const double floor = 1.0 / 1000.0;
    const double fall = std::exp(-secondsSinceGate * sixtyDecibels / shape.release);
    return std::max(0.0, (fall - floor) / (1.0 - floor));
}

double Envelope::LevelAt(double seconds) const {
    if (seconds < 0.0 || seconds >= Length()) {
        return 0.0;
    }
    if (seconds < gate) {
        return GatedLevel(seconds);
    }
    // Starting from the level at the gate avoids a jump when it closes early: attack 0.1 with gate
    // 0.05 releases from 0.5.
    return GatedLevel(gate) * ReleaseFactor(seconds - gate);
}
