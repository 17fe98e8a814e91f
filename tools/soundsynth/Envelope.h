#pragma once

class JsonReader;

// Amplitude over a voice's life: linear attack to full level, exponential decay towards the
// sustain level while the gate is open, then an exponential release that lands exactly on
// zero. Decay and release times are the time to fall by 60 dB, the way a struck object
// rings out. A decay of 0 holds full level until the gate closes; a recipe that gives a
// decay but no sustain gets sustain 0, so the sound simply rings out.
class Envelope {
public:
    struct Shape {
        double attack = 0.002;
        double decay = 0.0;
        double sustain = 1.0;
        double release = 0.01;
    };

    Envelope(const Shape& shape, double gateSeconds);

    static Shape Read(const JsonReader& envelope);

    double LevelAt(double seconds) const;
    double Length() const;

private:
    double GatedLevel(double seconds) const;
    double ReleaseFactor(double secondsSinceGate) const;

    Shape shape;
    double gate;
};
