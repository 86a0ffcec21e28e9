// A song as tracker-style data (one-bar patterns arranged in parts) and its stereo rendering.
#include "assets/tune/song.h"

#include "assets/tune/voices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <stdexcept>
#include <string>

namespace {

// Renders a Song to 16-bit stereo by passing each lane through the same stages. laneBars lays the
// lane out as one slot per bar of the whole song, drumHits or noteEvents turns the slots into
// events on a song-wide step count, and renderDrums or renderNotes plays each event into a scratch
// buffer that addVoice sums into the shared Mix. SongTiming alone converts steps to frames, so
// lanes and echo agree on where a step falls. The echo has to run after all lanes have filled its
// send, and the offset filter, fade and rounding come last.
struct Chord {
    std::string_view name;
    std::array<int, 3> notes;  // voiced close around middle C, so changes move little
    int rootShift;             // semitones from A to the chord's bass note
};

// Slots hold pointers into this table, which works because it lives as long as the program. With
// the shifts, a bass "A1" (33) in an F bar becomes 33 - 4 = 29, which is F1.
constexpr std::array chordTable{
    Chord{"Am", {57, 60, 64}, 0}, Chord{"F", {53, 57, 60}, -4}, Chord{"C", {55, 60, 64}, 3},
    Chord{"G", {55, 59, 62}, -2}, Chord{"Dm", {57, 62, 65}, 5}, Chord{"E", {56, 59, 64}, -5},
};

// How a lane's tokens become notes.
enum class Pitch { written, overChordRoot, chord, chordOctaveUp };

// How a lane sits in the mix.
struct Channel {
    // Also tells renderDrums and renderNotes which voice to play, so a channel must be paired with
    // events read from the same lane.
    Lane Part::*lane;
    float gain;
    float pan;       // -1 left .. 1 right
    float echoSend;  // share that also feeds the ping-pong echo
};

constexpr Channel kickChannel{&Part::kick, 0.95f, 0, 0};
constexpr Channel snareChannel{&Part::snare, 0.75f, 0.08f, 0.05f};
constexpr Channel hatsChannel{&Part::hats, 1.0f, 0.35f, 0};
constexpr Channel bassChannel{&Part::bass, 0.55f, 0, 0};
constexpr Channel arpChannel{&Part::arp, 0.13f, -0.5f, 0.45f};
constexpr Channel leadChannel{&Part::lead, 0.3f, 0.12f, 0.35f};
constexpr Channel padChannel{&Part::pad, 0.3f, 0, 0.1f};

constexpr std::int64_t echoSteps = 3;  // a dotted eighth: the classic off-beat answer
// Gain of one full trip left, right and back to left. It has to stay below 1 or the echo would
// never die away.
constexpr double echoFeedback = 0.4;
constexpr int arpTicksPerStep = 6;  // the tracker tick that the arpeggio turns on

// One bar of one lane, with what the bar shares with the other lanes.
struct BarSlot {
    // A view into the text the song refers to, so that text must outlive the slots.
    std::string_view pattern;  // empty: the lane is silent in this bar
    const Chord* chord;
    float level;
};

// The step counts from the start of the song, not of the bar.
struct Hit {
    std::int64_t step;
    char kind;
    float level;
};

// Bass and lead events carry one note, arp and pad events the three of the chord. endStep is
// exclusive and equals startStep until noteEvents meets whatever ends the note.
struct NoteEvent {
    std::int64_t startStep;
    std::int64_t endStep;
    std::vector<int> notes;
    float level;
};

// The three buffers are equally long, one value per output frame. The echo send is mono.
struct Mix {
    std::vector<float> left, right, echoSend;
};

[[noreturn]] void unreadable(std::string_view what, std::string_view text)
{
    throw std::invalid_argument("cannot read " + std::string(what) + " \"" + std::string(text) +
                                "\"");
}

std::vector<std::string_view> splitTokens(std::string_view text)
{
    std::vector<std::string_view> tokens;
    std::size_t pos = 0;
    while (true) {
        pos = text.find_first_not_of(' ', pos);
        if (pos == std::string_view::npos) return tokens;
        // At the last token find returns npos, the largest size_t, so min turns it into the end of
        // the text. Runs of spaces yield no empty tokens.
        std::size_t end = std::min(text.find(' ', pos), text.size());
        tokens.push_back(text.substr(pos, end - pos));
        pos = end;
    }
}

std::vector<const Chord*> readChords(std::string_view text)
{
    std::vector<const Chord*> chords;
    for (std::string_view name : splitTokens(text)) {
        auto found = std::ranges::find(chordTable, name, &Chord::name);
        if (found == chordTable.end()) unreadable("chord", name);
        chords.push_back(&*found);
    }
    // laneBars takes a bar number modulo the chord count, so an empty list must not get through.
    if (chords.empty()) unreadable("chords", text);
    return chords;
}

// Silent bars get a slot too, so a slot's index is its bar number in the song for whichever lane
// is read. The bar count restarts with each part: in the fourth bar of a part (i = 3) with two
// patterns and "Am F C G", the lane plays its second pattern over G.
std::vector<BarSlot> laneBars(const Song& song, Lane Part::*lane)
{
    std::vector<BarSlot> slots;
    for (const Part& part : song.parts) {
        std::vector<const Chord*> chords = readChords(part.chords);
        const Lane& played = part.*lane;
        for (int bar = 0; bar < part.bars; ++bar) {
            std::size_t i = static_cast<std::size_t>(bar);
            std::string_view pattern =
                played.bars.empty() ? "" : played.bars[i % played.bars.size()];
            slots.push_back({pattern, chords[i % chords.size()], played.level});
        }
    }
    return slots;
}

// Returns the hits in rising step order, which the hat choking in renderDrums relies on. The
// character at index 4 of bar 2 lands on step 2 * 16 + 4 = 36.
std::vector<Hit> drumHits(const std::vector<BarSlot>& slots, std::string_view kinds)
{
    std::vector<Hit> hits;
    for (std::size_t bar = 0; bar < slots.size(); ++bar) {
        std::string_view pattern = slots[bar].pattern;
        if (pattern.empty()) continue;
        if (pattern.size() != stepsPerBar) unreadable("drum pattern", pattern);
        for (std::size_t s = 0; s < pattern.size(); ++s) {
            if (pattern[s] == '.') continue;
            // The allowed set differs by lane: an accent 'X' is refused on the hats and an open
            // 'o' on the kick and snare.
            if (kinds.find(pattern[s]) == std::string_view::npos)
                unreadable("drum pattern", pattern);
            hits.push_back(
                {static_cast<std::int64_t>(bar * stepsPerBar + s), pattern[s], slots[bar].level});
        }
    }
    return hits;
}

std::vector<int> pitches(std::string_view token, const Chord& chord, Pitch pitch,
                         std::string_view pattern)
{
    if (pitch == Pitch::chord || pitch == Pitch::chordOctaveUp) {
        if (token != "x") unreadable("chord pattern", pattern);
        // An octave up, Am's 57, 60, 64 become 69, 72, 76, which lifts the arp clear of the pad
        // playing the same chord.
        int shift = pitch == Pitch::chordOctaveUp ? 12 : 0;
        return {chord.notes[0] + shift, chord.notes[1] + shift, chord.notes[2] + shift};
    }
    int note = noteNumber(token);
    // The lowest number a valid name can give is 11, for "Cb0", so a negative result can only mean
    // failure.
    if (note < 0) unreadable("note pattern", pattern);
    return {pitch == Pitch::overChordRoot ? note + chord.rootShift : note};
}

// A note starts with its length unknown and is closed by the next note, a "-", a silent bar or the
// end of the song. Holding runs across bar and part borders, and a held note keeps the pitch of
// the chord it began on. A start on step 4 of bar 1 followed by another on step 8 gives steps 20
// to 24.
std::vector<NoteEvent> noteEvents(const std::vector<BarSlot>& slots, Pitch pitch)
{
    std::vector<NoteEvent> events;
    bool sounding = false;
    auto end = [&](std::int64_t step) {
        // The flag keeps back() off an empty list and stops a later rest from stretching a note
        // that has already ended.
        if (sounding) events.back().endStep = step;
        sounding = false;
    };
    for (std::size_t bar = 0; bar < slots.size(); ++bar) {
        const std::int64_t barStep = static_cast<std::int64_t>(bar) * stepsPerBar;
        std::string_view pattern = slots[bar].pattern;
        if (pattern.empty()) {
            end(barStep);
            continue;
        }
        std::vector<std::string_view> tokens = splitTokens(pattern);
        if (tokens.size() != stepsPerBar) unreadable("note pattern", pattern);
        for (std::size_t s = 0; s < tokens.size(); ++s) {
            if (tokens[s] == ".") continue;
            const std::int64_t step = barStep + static_cast<std::int64_t>(s);
            // Must come before the push, because end() writes to the last event in the list.
            end(step);
            if (tokens[s] == "-") continue;
            events.push_back({step, step, pitches(tokens[s], *slots[bar].chord, pitch, pattern),
                              slots[bar].level});
            sounding = true;
        }
    }
    // A note still held after the last bar is released where the tail begins, so its release rings
    // into the tail.
    end(static_cast<std::int64_t>(slots.size()) * stepsPerBar);
    return events;
}

class SongTiming {
public:
    explicit SongTiming(const Song& song)
        : framesPerStep_(sampleRate * 60.0 / (song.beatsPerMinute * 4))
    {
        std::int64_t steps = 0;
        for (const Part& part : song.parts)
            steps += static_cast<std::int64_t>(part.bars) * stepsPerBar;
        tailFrames_ = std::llround(song.tailSeconds * sampleRate);
        totalFrames_ = stepFrame(steps) + tailFrames_;
    }

    std::int64_t stepFrame(std::int64_t step) const
    {
        // Rounds from the song's start rather than adding up rounded steps, so errors don't build
        // up: steps 1 and 2 fall on frames 5513 and 11025.
        return std::llround(static_cast<double>(step) * framesPerStep_);
    }
    double stepSeconds() const { return framesPerStep_ / sampleRate; }
    std::int64_t totalFrames() const { return totalFrames_; }
    std::int64_t tailFrames() const { return tailFrames_; }

    // Frames from `start` for a sound of `seconds`, cut where the song ends.
    std::size_t frames(std::int64_t start, double seconds) const
    {
        // addVoice writes without a bounds check, so this cut is what keeps a voice inside the
        // mix. A start at or past the end gives length 0.
        std::int64_t wanted = std::llround(seconds * sampleRate);
        return static_cast<std::size_t>(
            std::max<std::int64_t>(0, std::min(wanted, totalFrames_ - start)));
    }

private:
    double framesPerStep_;
    std::int64_t tailFrames_ = 0;
    std::int64_t totalFrames_ = 0;
};

void addVoice(Mix& mix, std::int64_t start, std::span<const float> left,
              std::span<const float> right, const Channel& channel)
{
    // Louder on one side as much as quieter on the other; both at 1 in the middle.
    const float toLeft = channel.gain * std::sqrt(1 - channel.pan);
    // The squares of the two side factors add up to 2, so panning keeps the power steady. At pan
    // -0.5 they are about 1.22 and 0.71.
    const float toRight = channel.gain * std::sqrt(1 + channel.pan);
    // Pan is left out here: the echo gets the mono average of both sides and does its own placing.
    const float toEcho = channel.gain * channel.echoSend;
    for (std::size_t i = 0; i < left.size(); ++i) {
        std::size_t at = static_cast<std::size_t>(start) + i;
        mix.left[at] += toLeft * left[i];
        mix.right[at] += toRight * right[i];
        mix.echoSend[at] += toEcho * 0.5f * (left[i] + right[i]);
    }
}

void renderDrums(Mix& mix, const SongTiming& timing, const std::vector<Hit>& hits,
                 const Channel& channel)
{
    std::vector<float> voice;
    for (std::size_t h = 0; h < hits.size(); ++h) {
        const Hit& hit = hits[h];
        const std::int64_t start = timing.stepFrame(hit.step);
        const bool hat = channel.lane == &Part::hats;
        const bool open = hat && hit.kind == 'o';
        double seconds = hat ? (open ? openHatSeconds : closedHatSeconds)
                             : (channel.lane == &Part::kick ? kickSeconds : snareSeconds);
        // A hat is cut at the next hat hit even when that falls in a later bar. The last one rings
        // for its full time. The voice fades at the end of the shortened buffer, so the cut
        // doesn't click.
        if (hat && h + 1 < hits.size()) {
            double untilNext =
                static_cast<double>(timing.stepFrame(hits[h + 1].step) - start) / sampleRate;
            seconds = std::min(seconds, untilNext);
        }
        const float velocity = hit.level * (hit.kind == 'X'   ? 1.0f
                                            : hit.kind == 'g' ? 0.4f
                                                              : 0.75f);
        // Taking the seed from the hit's index gives successive hits different noise while a
        // repeated render stays identical. The product wraps modulo 2^32.
        const std::uint32_t seed = 0x9e3779b9u * static_cast<std::uint32_t>(h + 1);
        // Voices add to what the buffer holds, so the reused buffer has to be zeroed for each hit.
        voice.assign(timing.frames(start, seconds), 0);
        if (channel.lane == &Part::kick)
            renderKick(voice, velocity);
        else if (channel.lane == &Part::snare)
            renderSnare(voice, velocity, seed);
        else
            renderHat(voice, velocity, open, seed);
        addVoice(mix, start, voice, voice, channel);
    }
}

void renderNotes(Mix& mix, const SongTiming& timing, const std::vector<NoteEvent>& events,
                 const Channel& channel)
{
    std::vector<float> left;
    std::vector<float> right;
    for (const NoteEvent& event : events) {
        const std::int64_t start = timing.stepFrame(event.startStep);
        // Taken between two rounded step frames, so the gate ends exactly where an event on that
        // step starts.
        const double gate =
            static_cast<double>(timing.stepFrame(event.endStep) - start) / sampleRate;
        if (channel.lane == &Part::pad) {
            // The buffer covers the release after the gate, so consecutive notes overlap in the
            // mix.
            left.assign(timing.frames(start, gate + padEnvelope.release), 0);
            right.assign(left.size(), 0);
            renderPad(left, right, event.notes, gate, event.level);
            addVoice(mix, start, left, right, channel);
            continue;
        }
        // Used here just to size the buffer, so it has to be the envelope that the voice itself
        // applies. A shorter one would cut the release off.
        const Envelope& envelope = channel.lane == &Part::bass  ? bassEnvelope
                                   : channel.lane == &Part::arp ? arpEnvelope
                                                                : leadEnvelope;
        left.assign(timing.frames(start, gate + envelope.release), 0);
        if (channel.lane == &Part::bass)
            renderBass(left, event.notes[0], gate, event.level);
        else if (channel.lane == &Part::lead)
            renderLead(left, event.notes[0], gate, event.level);
        else
            renderArp(left, event.notes, gate, timing.stepSeconds() / arpTicksPerStep, event.level);
        addVoice(mix, start, left, left, channel);
    }
}

// Each echo comes back on the other side, a little darker than the one before.
void addPingPongEcho(Mix& mix, std::size_t delayFrames)
{
    // With a delay of D frames, a sound sent at frame 0 returns left at D, right at 2D, then left
    // again at 3D with 0.4 of its level. D must be at least 1, as it is used as a modulus.
    std::vector<float> ringLeft(delayFrames, 0);
    std::vector<float> ringRight(delayFrames, 0);
    const double darken = onePoleFactor(2800);
    double dark = 0;
    for (std::size_t n = 0; n < mix.left.size(); ++n) {
        std::size_t slot = n % delayFrames;
        double input = n >= delayFrames ? mix.echoSend[n - delayFrames] : 0;
        dark += darken * (input + echoFeedback * ringRight[slot] - dark);
        float echoLeft = static_cast<float>(dark);
        // The slot still holds the left echo of one delay ago, so it has to be read before the
        // next line overwrites it.
        float echoRight = ringLeft[slot];
        ringLeft[slot] = echoLeft;
        ringRight[slot] = echoRight;
        mix.left[n] += echoLeft;
        mix.right[n] += echoRight;
    }
}

std::int16_t toSample(double value)
{
    // Clamping comes first because a value beyond 16 bits would not survive the cast. Full scale
    // is symmetric, from -32767 to 32767.
    return static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767));
}

}  // namespace

std::int64_t songFrames(const Song& song) { return SongTiming(song).totalFrames(); }

int noteNumber(std::string_view token)
{
    // A letter's position is its semitone above C: D at 2, F at 5, B at 11. The dots stand for the
    // black keys, so a '.' token has to be refused before the search finds one.
    constexpr std::string_view letters = "C.D.EF.G.A.B";
    if (token.size() < 2 || token.size() > 3 || token[0] == '.') return -1;
    std::size_t semitone = letters.find(token[0]);
    if (semitone == std::string_view::npos) return -1;
    int note = static_cast<int>(semitone);
    std::size_t octaveAt = 1;
    if (token.size() == 3) {
        if (token[1] == '#')
            ++note;
        else if (token[1] == 'b')
            --note;
        else
            return -1;
        octaveAt = 2;
    }
    char octave = token[octaveAt];
    if (octave < '0' || octave > '9') return -1;
    // Octave 4 starts at 60, hence the + 1. "Bb3" gives 12 * 4 + 10 = 58.
    return 12 * (octave - '0' + 1) + note;
}

std::vector<std::int16_t> renderSong(const Song& song)
{
    const SongTiming timing(song);
    const std::size_t frames = static_cast<std::size_t>(timing.totalFrames());
    Mix mix{std::vector<float>(frames, 0), std::vector<float>(frames, 0),
            std::vector<float>(frames, 0)};

    renderDrums(mix, timing, drumHits(laneBars(song, &Part::kick), "xXg"), kickChannel);
    renderDrums(mix, timing, drumHits(laneBars(song, &Part::snare), "xXg"), snareChannel);
    renderDrums(mix, timing, drumHits(laneBars(song, &Part::hats), "xgo"), hatsChannel);
    renderNotes(mix, timing, noteEvents(laneBars(song, &Part::bass), Pitch::overChordRoot),
                bassChannel);
    renderNotes(mix, timing, noteEvents(laneBars(song, &Part::arp), Pitch::chordOctaveUp),
                arpChannel);
    renderNotes(mix, timing, noteEvents(laneBars(song, &Part::pad), Pitch::chord), padChannel);
    renderNotes(mix, timing, noteEvents(laneBars(song, &Part::lead), Pitch::written), leadChannel);
    addPingPongEcho(mix, static_cast<std::size_t>(timing.stepFrame(echoSteps)));

    // A high-pass far below the bass takes out the offset that the kick's first half-wave and
    // the lead's changing pulse width leave, which would only eat headroom.
    const double blockerPole = 1 - onePoleFactor(12);
    // Filter memory of the previous frame, kept apart for each side.
    double lastLeft = 0, lastRight = 0, outLeft = 0, outRight = 0;
    // The tail fades to exact zero, so the song ends without a click whatever still rings.
    const std::size_t fadeStart = frames - static_cast<std::size_t>(timing.tailFrames());
    std::vector<std::int16_t> samples(frames * 2);
    for (std::size_t n = 0; n < frames; ++n) {
        // A steady input cancels in the difference, and what remains of it in the output shrinks
        // by the pole each frame. The previous input must be used before it is replaced below.
        outLeft = mix.left[n] - lastLeft + blockerPole * outLeft;
        outRight = mix.right[n] - lastRight + blockerPole * outRight;
        lastLeft = mix.left[n];
        lastRight = mix.right[n];
        double gain = song.masterLevel;
        if (n >= fadeStart) {
            // Runs from 0 to just under 1, with half the gain left in the middle. Without a tail
            // fadeStart equals frames, so this division by zero length is never reached.
            double x = static_cast<double>(n - fadeStart) / static_cast<double>(frames - fadeStart);
            gain *= 0.5 * (1 + std::cos(std::numbers::pi * x));
        }
        samples[2 * n] = toSample(gain * outLeft);
        samples[2 * n + 1] = toSample(gain * outRight);
    }
    return samples;
}
