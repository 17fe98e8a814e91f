#pragma once

class AudioBuffer;
class JsonReader;

// Feedback delay that gives the mix some space. On a looping buffer the echo runs round the
// loop twice and keeps the second lap, so echoes of the last bar sound over the first one
// and the loop point stays seamless.
class Echo {
public:
    struct Settings {
        double time = 0.3;
        double feedback = 0.3;
        double mix = 0.2;
    };

    explicit Echo(const Settings& settings);

    static Settings Read(const JsonReader& echo);

    void Apply(AudioBuffer& buffer) const;

private:
    Settings settings;
};
