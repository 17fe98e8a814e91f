#pragma once

class AudioBuffer;

// Final touches before quantising: remove any DC offset, close a one-shot's end without a
// click, and bring the level to a target loudness without letting the peak pass a ceiling.
class Mastering {
public:
    struct Levels {
        double peakDb = -120.0;
        double rmsDb = -120.0;
        double loudestWindowDb = -120.0;  // RMS of the loudest 50 ms: how loud a short effect feels
    };

    Mastering(double loudnessDb, double peakCeilingDb);

    void Apply(AudioBuffer& buffer) const;
    static Levels Measure(const AudioBuffer& buffer);

private:
    static void RemoveDcOffset(AudioBuffer& buffer);
    static void FadeOutEnd(AudioBuffer& buffer);
    void Normalise(AudioBuffer& buffer) const;

    double loudnessDb;
    double peakCeilingDb;
};
