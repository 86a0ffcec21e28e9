// The tune's instruments: oscillators, envelopes, filters, noise, and the voices made of them.
#include "assets/tune/voices.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Synthesizes each instrument one frame at a time and adds it to the caller's buffer, so the
// caller decides what is there beforehand. Oscillators keep a phase in cycles from 0 up to 1 and
// move it by frequency / sampleRate per frame, and the wave functions need that same step to
// smooth their jumps. Drum voices decay by themselves and use chokeGain to end with the span,
// while note voices follow envelopeLevel around a gate time. Phase, filter and noise state are
// local to a call, so notes don't affect each other.
constexpr double twoPi = 2 * std::numbers::pi;

// The correction that turns a naive jump at phase 0 into a band-limited one.
double polyBlep(double phase, double step)
{
    // Just after the jump the correction runs from -1 to 0, and just before it from 0 to 1. A saw
    // that falls from 1 to -1 thus meets at 0 from both sides. The two windows stay apart while
    // step is below half a cycle.
    if (phase < step) {
        double x = phase / step;
        return x + x - x * x - 1;
    }
    if (phase > 1 - step) {
        double x = (phase - 1) / step;
        return x * x + x + x + 1;
    }
    return 0;
}

double advance(double phase, double step)
{
    phase += step;
    // One subtraction is enough because phase and step are both below 1.
    return phase >= 1 ? phase - 1 : phase;
}

// Fades the last milliseconds of a span so a choked hit ends without a click.
double chokeGain(std::size_t index, std::size_t length)
{
    // About 353 frames at 44.1 kHz. A shorter span starts below full gain, and the last frame gets
    // 1/353 rather than zero.
    constexpr double fadeFrames = 0.008 * sampleRate;
    return std::min(1.0, static_cast<double>(length - index) / fadeFrames);
}

double seconds(std::size_t frame) { return static_cast<double>(frame) / sampleRate; }

}  // namespace

// Takes fractions of a semitone, which the vibrato and the pad's detuning need. 69 gives 440 Hz
// and 81 gives 880.
double noteFrequency(double midiNote) { return 440 * std::exp2((midiNote - 69) / 12); }

double sawWave(double phase, double step) { return 2 * phase - 1 - polyBlep(phase, step); }

double pulseWave(double phase, double step, double duty)
{
    double naive = phase < duty ? 1 : -1;
    // The phase as seen from the falling edge, wrapped into 0..1: with duty 0.5, phase 0.2 becomes
    // 0.7. That puts the fall at 0, where polyBlep expects a jump. It is subtracted because this
    // jump goes down.
    double fall = phase - duty + (phase < duty ? 1 : 0);
    return naive + polyBlep(phase, step) - polyBlep(fall, step);
}

// Rises in a straight line to 1, then decays toward the sustain level. The release starts from the
// level reached at the gate, so a note let go during its attack doesn't jump. The fall is squared:
// halfway through the release a quarter is left.
double envelopeLevel(const Envelope& envelope, double seconds, double gateSeconds)
{
    auto held = [&](double t) {
        if (t < envelope.attack) return t / envelope.attack;
        return envelope.sustain +
               (1 - envelope.sustain) * std::exp(-(t - envelope.attack) / envelope.decay);
    };
    if (seconds < gateSeconds) return held(seconds);
    double left = 1 - (seconds - gateSeconds) / envelope.release;
    return left <= 0 ? 0 : held(gateSeconds) * left * left;
}

// The share of the distance to the input that a low-pass covers in one frame, near 0 for low
// cutoffs and near 1 for high ones. Input minus that low-pass serves as the high-pass in the
// drums.
double onePoleFactor(double cutoffHz) { return 1 - std::exp(-twoPi * cutoffHz / sampleRate); }

float Noise::next()
{
    state = state * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly, so the result runs from -1 to just below 1. The low
    // bits of such a generator are its least random and are dropped.
    return static_cast<float>(state >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

void renderKick(std::span<float> out, float velocity)
{
    Noise click{0x6b1cu};
    double phase = 0;
    // Dividing by this brings a peak of 1 back to 1 after the saturation.
    const double drive = std::tanh(1.8);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = seconds(i);
        // The pitch drops fast from a knock to a low thump.
        double frequency = 46 + 140 * std::exp(-t / 0.028);
        // Summing the phase keeps the wave continuous while the frequency slides from 186 toward
        // 46 Hz.
        phase = advance(phase, frequency / sampleRate);
        double body = std::sin(twoPi * phase) * std::exp(-t / 0.14);
        double attack = click.next() * 0.3 * std::exp(-t / 0.0015);
        double value = std::tanh(1.8 * (body + attack)) / drive;
        out[i] += static_cast<float>(velocity * value * chokeGain(i, out.size()));
    }
}

void renderSnare(std::span<float> out, float velocity, std::uint32_t seed)
{
    Noise noise{seed};
    const double highPass = onePoleFactor(1400);
    double phase = 0;
    double low = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = seconds(i);
        phase = advance(phase, (180 + 70 * std::exp(-t / 0.02)) / sampleRate);
        double tone = 0.5 * std::sin(twoPi * phase) * std::exp(-t / 0.05);
        double n = noise.next();
        // Follows the slow part of the noise, so n - low keeps the bright part. That rattle
        // outlasts the tone, with decays of 0.085 and 0.05 seconds.
        low += highPass * (n - low);
        double rattle = 0.75 * (n - low) * std::exp(-t / 0.085);
        out[i] += static_cast<float>(velocity * (tone + rattle) * chokeGain(i, out.size()));
    }
}

void renderHat(std::span<float> out, float velocity, bool open, std::uint32_t seed)
{
    Noise noise{seed};
    const double highPass = onePoleFactor(6500);
    const double decay = open ? 0.13 : 0.026;
    double low1 = 0;
    double low2 = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double n = noise.next();
        low1 += highPass * (n - low1);
        double once = n - low1;
        // A second high-pass in series makes the slope steeper, leaving little below the hiss.
        low2 += highPass * (once - low2);
        double value = (once - low2) * std::exp(-seconds(i) / decay);
        out[i] += static_cast<float>(velocity * value * chokeGain(i, out.size()));
    }
}

void renderBass(std::span<float> out, int note, double gateSeconds, float velocity)
{
    const double step = noteFrequency(note) / sampleRate;
    double phase = 0;
    double low1 = 0;
    double low2 = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = seconds(i);
        phase = advance(phase, step);
        double raw = sawWave(phase, step);
        // Worked out anew each frame because the cutoff sweeps from 2440 down to 240 Hz, giving a
        // bright start and a round sustain.
        double factor = onePoleFactor(240 + 2200 * std::exp(-t / 0.08));
        low1 += factor * (raw - low1);
        low2 += factor * (low1 - low2);
        out[i] += static_cast<float>(velocity * low2 * envelopeLevel(bassEnvelope, t, gateSeconds));
    }
}

void renderLead(std::span<float> out, int note, double gateSeconds, float velocity)
{
    const double soften = onePoleFactor(3800);
    double phase = 0;
    double low = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = seconds(i);
        // Vibrato is absent for the first quarter second and reaches its 0.2 semitones at 0.55 s,
        // so short notes stay straight.
        double vibratoDepth = 0.2 * std::clamp((t - 0.25) / 0.3, 0.0, 1.0);
        double step = noteFrequency(note + vibratoDepth * std::sin(twoPi * 5.5 * t)) / sampleRate;
        phase = advance(phase, step);
        // The duty sways between 0.33 and 0.67, well clear of 0 and 1 where the pulse would
        // vanish.
        double raw = pulseWave(phase, step, 0.5 + 0.17 * std::sin(twoPi * 0.8 * t));
        low += soften * (raw - low);
        out[i] += static_cast<float>(velocity * low * envelopeLevel(leadEnvelope, t, gateSeconds));
    }
}

void renderArp(std::span<float> out, std::span<const int> chord, double gateSeconds,
               double tickSeconds, float velocity)
{
    std::vector<double> steps;
    for (int note : chord) steps.push_back(noteFrequency(note) / sampleRate);
    const double soften = onePoleFactor(4500);
    double phase = 0;
    double low = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = seconds(i);
        // With ticks of 1/48 s, t = 0.05 is in tick 2 and plays the third note; tick 3 returns to
        // the first. The chord must not be empty. The phase runs on across changes, so switching
        // notes doesn't click.
        double step = steps[static_cast<std::size_t>(t / tickSeconds) % steps.size()];
        phase = advance(phase, step);
        low += soften * (pulseWave(phase, step, 0.5) - low);
        out[i] += static_cast<float>(velocity * low * envelopeLevel(arpEnvelope, t, gateSeconds));
    }
}

void renderPad(std::span<float> left, std::span<float> right, std::span<const int> chord,
               double gateSeconds, float velocity)
{
    constexpr double detune = 0.09;  // semitones each way: the slow beating makes it wide
    const double soften = onePoleFactor(1300);
    // Shares the level out so that a chord is no louder with more notes.
    const double perNote = velocity / static_cast<double>(chord.size());
    for (std::size_t k = 0; k < chord.size(); ++k) {
        const double stepLeft = noteFrequency(chord[k] - detune) / sampleRate;
        const double stepRight = noteFrequency(chord[k] + detune) / sampleRate;
        // Spread start phases so the chord does not open with one summed spike.
        double phaseLeft = 0.31 * static_cast<double>(k);
        // The right side starts half a cycle away from the left. For k = 2 that is 0.62 and 1.12,
        // which the floor below brings to 0.12, as advance expects a phase under 1.
        double phaseRight = phaseLeft + 0.5;
        phaseLeft -= std::floor(phaseLeft);
        phaseRight -= std::floor(phaseRight);
        // Each chord note has its own two filter stages per side, starting from silence.
        double lowLeft[2] = {0, 0};
        double lowRight[2] = {0, 0};
        // Both sides are written by the left span's length, so right must be at least as long.
        for (std::size_t i = 0; i < left.size(); ++i) {
            double level = perNote * envelopeLevel(padEnvelope, seconds(i), gateSeconds);
            phaseLeft = advance(phaseLeft, stepLeft);
            phaseRight = advance(phaseRight, stepRight);
            lowLeft[0] += soften * (sawWave(phaseLeft, stepLeft) - lowLeft[0]);
            lowLeft[1] += soften * (lowLeft[0] - lowLeft[1]);
            lowRight[0] += soften * (sawWave(phaseRight, stepRight) - lowRight[0]);
            lowRight[1] += soften * (lowRight[0] - lowRight[1]);
            left[i] += static_cast<float>(level * lowLeft[1]);
            right[i] += static_cast<float>(level * lowRight[1]);
        }
    }
}
