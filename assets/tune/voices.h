// The tune's instruments: oscillators, envelopes, filters, noise, and the voices made of them.
#pragma once

#include <cstdint>
#include <span>

inline constexpr int sampleRate = 44100;

// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz).
double noteFrequency(double midiNote);

// Band-limited waveforms from a phase in [0, 1) that advances by `step` (frequency / sample rate)
// per sample. The polyBLEP terms round off the jumps, so high notes do not fold back as noise.
double sawWave(double phase, double step);
double pulseWave(double phase, double step, double duty);

// Attack-decay-sustain while the gate is open, then a release that reaches exactly zero.
struct Envelope {
    double attack;   // seconds to full level
    double decay;    // time constant of the fall towards the sustain level
    double sustain;  // level while held
    double release;  // seconds from the gate's end to silence
};

double envelopeLevel(const Envelope& envelope, double seconds, double gateSeconds);

// Smoothing factor of a one-pole low-pass filter at the given cut-off.
double onePoleFactor(double cutoffHz);

// Repeatable white noise in [-1, 1): the same seed gives the same sequence on every run.
struct Noise {
    std::uint32_t state;
    float next();
};

// Drums: one hit written from the span's start; the span's length is the hit's length, so a
// shorter span chokes it (the last few milliseconds fade out).
inline constexpr double kickSeconds = 0.45;
inline constexpr double snareSeconds = 0.3;
inline constexpr double closedHatSeconds = 0.1;
inline constexpr double openHatSeconds = 0.45;

void renderKick(std::span<float> out, float velocity);
void renderSnare(std::span<float> out, float velocity, std::uint32_t seed);
void renderHat(std::span<float> out, float velocity, bool open, std::uint32_t seed);

// Pitched voices: a note held for `gateSeconds`, then its release; the span holds both.
inline constexpr Envelope bassEnvelope{0.003, 0.25, 0.6, 0.04};
inline constexpr Envelope leadEnvelope{0.012, 0.35, 0.7, 0.15};
inline constexpr Envelope arpEnvelope{0.002, 0.12, 0.45, 0.06};
inline constexpr Envelope padEnvelope{0.7, 1.5, 0.8, 0.9};

// Saw through a low-pass whose cut-off falls after each attack: the bass "plucks".
void renderBass(std::span<float> out, int note, double gateSeconds, float velocity);
// Pulse with a slowly sweeping width and a vibrato that sets in once the note is held.
void renderLead(std::span<float> out, int note, double gateSeconds, float velocity);
// The chord's notes in turn, one per tracker tick, on a square wave.
void renderArp(std::span<float> out, std::span<const int> chord, double gateSeconds,
               double tickSeconds, float velocity);
// Two slightly detuned saws per chord note, one on each side, softened by a low-pass.
void renderPad(std::span<float> left, std::span<float> right, std::span<const int> chord,
               double gateSeconds, float velocity);
